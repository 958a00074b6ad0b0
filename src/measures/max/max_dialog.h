#pragma once

#include "analysis_form.h"
#include "max_count.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The maximums form: for each transcript, or for the Input tab, the longest
// utterances of one speaker (in main-line words or %mor morphemes) or the
// speaker's longest words (in characters), shortest first.
class MaxDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit MaxDialog(Controller *controller, QWidget *parent = nullptr);

    // Enables the utterance-only widgets while "Utterances" is checked.
    void update_ui();

    // The searches with the language code of the transcript being read.
    maxcount::Tops max_utt(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI"),
                           bool bywords = true, bool ignore_utts = true, bool ignore_words = true, qint64 top = 1,
                           bool dups = true, qint64 minim = 1) const;
    maxcount::Tops max_word(const QStringList &lines, const QString &main_tier = QStringLiteral("CHI"),
                            qint64 top = 1, bool ignore_words = true, bool dups = true) const;

    QGroupBox *long_group = nullptr;
    QHBoxLayout *long_box_layout = nullptr;
    QRadioButton *utts_button = nullptr;
    QGroupBox *count_group = nullptr;
    QHBoxLayout *count_box_layout = nullptr;
    QRadioButton *words_button = nullptr;
    QRadioButton *morphemes_button = nullptr;
    QLabel *max_label = nullptr;
    QLineEdit *max_box = nullptr;
    QLabel *utts2_label = nullptr;
    QLabel *min_label = nullptr;
    QLineEdit *min_box = nullptr;
    QLabel *min2_label = nullptr;
    QCheckBox *unint_box = nullptr;
    QCheckBox *unint_words_box = nullptr;
    QCheckBox *dups_box = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
};
