#pragma once

#include "analysis_form.h"
#include "sampling.h"
#include "word_list.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;

// The lexical diversity form: for each English transcript, or for the Input
// tab, the chosen speaker's tokens (one echo line per utterance), then three
// independent estimates of D, each a table over the sample sizes 35 to 50
// and its best-fit D.
class DiversityDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit DiversityDialog(Controller *controller, QWidget *parent = nullptr);

    QGroupBox *count_group = nullptr;
    QHBoxLayout *count_box_layout = nullptr;
    QButtonGroup *count_button_group = nullptr;
    QRadioButton *stems_button = nullptr;
    QRadioButton *words_button = nullptr;
    QRadioButton *lemmas_button = nullptr;

protected:
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;

    // The data of one estimate, drawn with the program's generator (the
    // caller holds it for the run). A test stands in here.
    virtual DModelFitter::Data draw_ratios(const diversity::Tokens &words, diversity::Generator &gen,
                                           QStringList &errors);

private:
    void log_debug(const QStringList &texts) const;
};
