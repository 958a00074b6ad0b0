#pragma once

#include "measure_form.h"
#include "mlu_count.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;

// The mean length of utterance form: for each transcript, or for the Input
// tab, the number of utterances of one speaker, their morphemes (from the
// %mor tier) or words (from the main tier), the mean and the spread.
class MLUDialog : public UttRangeForm {
    Q_OBJECT
public:
    explicit MLUDialog(Controller *controller, QWidget *parent = nullptr);

    QGroupBox *count_group = nullptr;
    QHBoxLayout *count_box_layout = nullptr;
    QButtonGroup *count_button_group = nullptr;
    QRadioButton *morphemes_button = nullptr;
    QRadioButton *words_button = nullptr;
    QCheckBox *unint_box = nullptr;
    QCheckBox *top5_box = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;

private:
    // What a run takes at the press; the speaker comes from tier_code().
    struct RunOptions {
        mlu::MluOptions count;
        bool words = false;
    };
};
