#pragma once

#include "measure_form.h"
#include "mlt_count.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;

// The mean length of turn form: for each transcript, or for the Input tab,
// the number of turns of one speaker, their words or seconds, the mean and
// the spread. A turn is a run of the speaker's main lines that no other
// speaker's main line interrupts.
class MLTDialog : public UttRangeForm {
    Q_OBJECT
public:
    explicit MLTDialog(Controller *controller, QWidget *parent = nullptr);

    QGroupBox *count_group = nullptr;
    QRadioButton *words_button = nullptr;
    QRadioButton *ms_button = nullptr;
    QCheckBox *unint_words_box = nullptr;
    QCheckBox *unint_utts_box = nullptr;
    QCheckBox *no_words_box = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
};
