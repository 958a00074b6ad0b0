/*
 * Builds the comparison form's speaker, base and comparison rows, checks the choices before a run,
 * and turns each transcript into the pairing listing. snapshot_options turns the current widget
 * values into a model::Options. match and proc_lines read the options the run holds, so the pairs
 * come from those captured choices and not from the widgets as they stand during the run.
 * validate_me turns away two equal tier choices and any Match text that does not compile.
 */
#include "model_dialog.h"

#include "ui_seams.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Item k is the choice model::sub_tier(k), for k from 0 to 4, so a combo's current index is
// directly the tier index that Options.base and Options.comparison carry.
const QStringList TIER_ITEMS = {QStringLiteral("Main"), QStringLiteral("Phonetic"), QStringLiteral("Morpheme"),
                                QStringLiteral("Grammar"), QStringLiteral("Model")};

} // namespace

ModelDialog::ModelDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Comparison Match"));
    // sub_tiers keeps the same index-to-tier mapping as the combos, one entry per index below
    // model::kSubTiers.
    for (int i = 0; i < model::kSubTiers; ++i)
        sub_tiers.insert(i, model::sub_tier(i));

    main_tier_layout = named(new QHBoxLayout, "main_tier_layout");
    main_tier_layout->setAlignment(Qt::AlignLeft);
    main_tier_label = named(new QLabel(QStringLiteral("Speaker (Tier):"), this), "main_tier_label");
    main_tier_combo = named(new QComboBox(this), "main_tier_combo");
    // The speaker choices come from tier_labels; current_options maps the chosen index back
    // through tiers.
    main_tier_combo->addItems(tier_labels);
    main_tier_layout->addWidget(main_tier_label);
    main_tier_layout->addWidget(main_tier_combo);

    sub_tier1_layout = named(new QHBoxLayout, "sub_tier1_layout");
    sub_tier1_layout->setAlignment(Qt::AlignLeft);
    sub_tier1_label = named(new QLabel(QStringLiteral("Base:"), this), "sub_tier1_label");
    sub_tier1_combo = named(new QComboBox(this), "sub_tier1_combo");
    sub_tier1_combo->addItems(TIER_ITEMS);
    sub1_search_label = named(new QLabel(QStringLiteral("Match:"), this), "sub1_search_label");
    sub1_search_box = named(new QLineEdit(this), "sub1_search_box");
    for (QWidget *w : {static_cast<QWidget *>(sub_tier1_label), static_cast<QWidget *>(sub_tier1_combo),
                       static_cast<QWidget *>(sub1_search_label), static_cast<QWidget *>(sub1_search_box)})
        sub_tier1_layout->addWidget(w);

    sub_tier2_layout = named(new QHBoxLayout, "sub_tier2_layout");
    sub_tier2_layout->setAlignment(Qt::AlignLeft);
    sub_tier2_label = named(new QLabel(QStringLiteral("Comparison:"), this), "sub_tier2_label");
    sub_tier2_combo = named(new QComboBox(this), "sub_tier2_combo");
    sub_tier2_combo->addItems(TIER_ITEMS);
    sub2_search_label = named(new QLabel(QStringLiteral("Match:"), this), "sub2_search_label");
    sub2_search_box = named(new QLineEdit(this), "sub2_search_box");
    for (QWidget *w : {static_cast<QWidget *>(sub_tier2_label), static_cast<QWidget *>(sub_tier2_combo),
                       static_cast<QWidget *>(sub2_search_label), static_cast<QWidget *>(sub2_search_box)})
        sub_tier2_layout->addWidget(w);

    main_layout->addLayout(main_tier_layout);
    main_layout->addLayout(sub_tier1_layout);
    main_layout->addLayout(sub_tier2_layout);

    add_main_buttons(QStringLiteral("comp"));
}

model::Options ModelDialog::current_options() const
{
    model::Options o;
    o.speaker = tiers.value(main_tier_combo->currentIndex());
    o.base = sub_tier1_combo->currentIndex();
    o.comparison = sub_tier2_combo->currentIndex();
    o.base_match = sub1_search_box->text();
    o.comparison_match = sub2_search_box->text();
    return o;
}

bool ModelDialog::validate_me()
{
    // The check compares indices, so pairing a tier with itself is refused while any two different
    // choices pass.
    if (sub_tier1_combo->currentIndex() == sub_tier2_combo->currentIndex()) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("Model"),
                    QStringLiteral("The model and comparison tiers must be different."));
        return false;
    }
    // A pattern that does not compile is told now, before anything runs.
    const QList<QPair<QString, QString>> fields = {{QStringLiteral("Base"), sub1_search_box->text()},
                                                   {QStringLiteral("Comparison"), sub2_search_box->text()}};
    // The Base row is checked before the Comparison row and only the first invalid text is
    // reported; a blank text counts as valid, since match_error returns nothing for it.
    for (const auto &[row, text] : fields) {
        if (const std::optional<QString> error = model::match_error(text)) {
            ui::message(this, QMessageBox::Warning, QStringLiteral("Model"),
                        QStringLiteral("The 'Match:' text of the %1 row is not a valid pattern:\n%2")
                            .arg(row, *error));
            return false;
        }
    }
    return true;
}

std::any ModelDialog::snapshot_options()
{
    return current_options();
}

model::Pairs ModelDialog::match(const QStringList &lines) const
{
    // A pointer any_cast gives nullptr when the run's options hold no model::Options, for example
    // outside a run, and then the widgets are read as they stand.
    const model::Options *taken = std::any_cast<model::Options>(&run_settings().options);
    return model::match(lines, taken ? *taken : current_options(), lang());
}

void ModelDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const bool console = to_console();
    if (console)
        open_console();
    // The input's name first: a failure while pairing leaves it written.
    output(file);
    // If model::match throws, the exception leaves here with only the file name written.
    const QStringList result = model::listing(model::match(lines, options<model::Options>(), lang()), file);
    // The loop starts at 1 because listing puts the input's name first, and that line was already
    // written above.
    for (qsizetype i = 1; i < result.size(); ++i)
        output(result[i]);
    if (console)
        reset_console();
}
