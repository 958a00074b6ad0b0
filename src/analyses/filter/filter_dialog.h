#pragma once

#include "analysis_form.h"
#include "filter_scan.h"

#include <QMap>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The filter form: the utterances of one speaker whose main line matches a
// pattern and whose dependent tiers match further patterns, written with
// those tiers and counted per input, with a total after a file-list run.
class FilterDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit FilterDialog(Controller *controller, QWidget *parent = nullptr);

    // The speaker list of main_tier_combo: label and speaker code.
    static QStringList speaker_labels();
    QString speaker_code(int index) const;

    QMap<int, QString> sub_tiers;

    QHBoxLayout *main_tier_layout = nullptr;
    QLabel *main_tier_label = nullptr;
    QComboBox *main_tier_combo = nullptr;
    QLabel *main_search_label = nullptr;
    QLineEdit *main_search_box = nullptr;
    QHBoxLayout *sub_tier1_layout = nullptr;
    QLabel *sub_tier1_label = nullptr;
    QComboBox *sub_tier1_combo = nullptr;
    QLabel *sub1_search_label = nullptr;
    QLineEdit *sub1_search_box = nullptr;
    QHBoxLayout *sub_tier2_layout = nullptr;
    QLabel *sub_tier2_label = nullptr;
    QComboBox *sub_tier2_combo = nullptr;
    QLabel *sub2_search_label = nullptr;
    QLineEdit *sub2_search_box = nullptr;
    QHBoxLayout *sub_tier3_layout = nullptr;
    QLabel *sub_tier3_label = nullptr;
    QComboBox *sub_tier3_combo = nullptr;
    QLabel *sub3_search_label = nullptr;
    QLineEdit *sub3_search_box = nullptr;
    QGroupBox *and_or_group = nullptr;
    QHBoxLayout *and_or_layout = nullptr;
    QRadioButton *any_button = nullptr;
    QRadioButton *all_button = nullptr;
    QCheckBox *count_box = nullptr;

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;
    void print_summary() override;

    // Scans one input: its qualifying blocks (none when count_only), its
    // count line, and its counts added to the run's totals (worker).
    void filter(const QStringList &lines, bool count_only = false);

private:
    filter::Options current_options() const;
    // A row of `label`, `combo`, the "Match:" label and `box`, left-aligned.
    QHBoxLayout *add_row(const char *layout_name, QLabel *label, QComboBox *combo, QLabel *search_label,
                         QLineEdit *box);
};
