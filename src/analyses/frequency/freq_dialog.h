#pragma once

#include "analysis_form.h"
#include "freq_count.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The word frequency form: for each transcript, or for the Input tab, how
// often each word of one speaker occurs (the words of the main lines, the
// lemmas or the morpheme stems of the %mor lines), and after a file-list run
// the counts over all of its transcripts.
class FreqDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit FreqDialog(Controller *controller, QWidget *parent = nullptr);

    // The words of the last list loaded; none until one is.
    std::optional<QStringList> word_list;

    QGroupBox *count_group = nullptr;
    QHBoxLayout *count_box_layout = nullptr;
    QButtonGroup *count_button_group = nullptr;
    QRadioButton *words_button = nullptr;
    QRadioButton *lemmas_button = nullptr;
    QRadioButton *morph_button = nullptr;
    QGroupBox *sort_group = nullptr;
    QHBoxLayout *sort_box_layout = nullptr;
    QButtonGroup *sort_button_group = nullptr;
    QRadioButton *freq_button = nullptr;
    QRadioButton *alpha_button = nullptr;
    QHBoxLayout *words_layout = nullptr;
    QCheckBox *words_box = nullptr;
    QPushButton *choose_words_button = nullptr;
    QHBoxLayout *pat_layout = nullptr;
    QCheckBox *pat_box = nullptr;
    QLineEdit *pat_edit = nullptr;
    QHBoxLayout *top_layout = nullptr;
    QLabel *top_label = nullptr;
    QLineEdit *top_box = nullptr;
    QLabel *res_label = nullptr;
    QCheckBox *count_box = nullptr;

public slots:
    // Loads word_list from a file the user chooses.
    void read_word_list();

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
    void print_summary() override;

    // Counts one input with the run's options and adds its counts to the
    // run's summary counts.
    frequency::Counts freq(const QStringList &lines);

private:
    // What one run keeps across its inputs.
    struct RunState {
        // The counts summed over the inputs.
        frequency::CountMap counts;
        // The run's word list as a lookup set, built for its first input.
        std::optional<QSet<QString>> listed;
    };
    // Set by validate_me for the run about to start.
    std::optional<qint64> m_top;
    // The file that word_list was loaded from (empty while there is none).
    QString m_word_list_file;
};
