#pragma once

#include "analysis_form.h"
#include "mlt_count.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The mean length of turn form: for each transcript, or for the Input tab,
// the number of turns of one speaker, their words or seconds, the mean and
// the spread. A turn is a run of the speaker's main lines that no other
// speaker's main line interrupts.
class MLTDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit MLTDialog(Controller *controller, QWidget *parent = nullptr);

    // Leading utterances to pass over and utterances to read at most, as the
    // last check before a run stored them.
    qint64 skip = 0;
    qint64 max_utts = 999999;

    QGroupBox *count_group = nullptr;
    QRadioButton *words_button = nullptr;
    QRadioButton *ms_button = nullptr;
    QCheckBox *unint_words_box = nullptr;
    QCheckBox *unint_utts_box = nullptr;
    QCheckBox *no_words_box = nullptr;
    QLabel *skip_label = nullptr;
    QLineEdit *skip_box = nullptr;
    QLabel *utts_label = nullptr;
    QLabel *max_label = nullptr;
    QLineEdit *max_box = nullptr;
    QLabel *utts2_label = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
};
