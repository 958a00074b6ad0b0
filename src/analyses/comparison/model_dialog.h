#pragma once

#include "analysis_form.h"
#include "model_match.h"

#include <QMap>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// The comparison form: for each transcript, or for the Input tab, every word
// of the speaker's base tier with the words of the comparison tier that
// stood at the same position, and how often each did.
class ModelDialog : public AnalysisForm {
    Q_OBJECT
public:
    explicit ModelDialog(Controller *controller, QWidget *parent = nullptr);

    // The pairs of one transcript's lines with the choices as they stand
    // now (GUI thread) or as the run took them (during a run).
    model::Pairs match(const QStringList &lines) const;

    QMap<int, QString> sub_tiers;

    QHBoxLayout *main_tier_layout = nullptr;
    QLabel *main_tier_label = nullptr;
    QComboBox *main_tier_combo = nullptr;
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

protected:
    bool validate_me() override;
    std::any snapshot_options() override;
    void proc_lines(const QStringList &lines, const QString &file) override;

private:
    model::Options current_options() const;
};
