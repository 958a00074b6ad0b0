/*
 * Builds the filter form and runs it: the speaker row, three sub-tier rows, the Any/All choice and
 * the count-only box are read into filter::Options, checked with filter::pattern_problem before a
 * run, and snapshotted for the run. Each input then goes through filter::scan, which writes its
 * qualifying blocks; a count line follows. That input's counts are added to the FilterRun held by
 * run_state. print_summary writes those totals and resets them, so proc_lines must have run for
 * every input before it.
 */
#include "filter_dialog.h"

#include "controller.h"
#include "logger.h"
#include "ui_seams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// What belongs to one run: the totals over its inputs and the name of the
// input being read.
struct FilterRun {
    // Summed by filter() over the run's inputs, written and zeroed by print_summary.
    filter::Counts totals;
    // Set by proc_lines before filter() runs, so the count line names the input being read.
    QString file;
};

// Index order matches filter::sub_tier: item 0 is empty and leaves the row out, 1 to 4 are the
// phonetic, morpheme, grammar and model tiers.
const QStringList SUB_TIER_ITEMS = {QString(), QStringLiteral("Phonetic"), QStringLiteral("Morpheme"),
                                    QStringLiteral("Grammar"), QStringLiteral("Model")};

} // namespace

FilterDialog::FilterDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Filter"));
    // Index 0 is skipped, so the map holds only the four real tiers.
    for (int i = 1; i < filter::kSubTiers; ++i)
        sub_tiers.insert(i, filter::sub_tier(i));

    main_tier_label = named(new QLabel(QStringLiteral("Speaker (Tier):"), this), "main_tier_label");
    main_tier_combo = named(new QComboBox(this), "main_tier_combo");
    main_tier_combo->addItems(speaker_labels());
    main_search_label = named(new QLabel(QStringLiteral("Match:"), this), "main_search_label");
    main_search_box = named(new QLineEdit(this), "main_search_box");
    main_tier_layout =
        add_row("main_tier_layout", main_tier_label, main_tier_combo, main_search_label, main_search_box);

    struct RowWidgets {
        QLabel **label;
        QComboBox **combo;
        QLabel **search_label;
        QLineEdit **box;
        QHBoxLayout **layout;
    };
    // Pointers to the member pointers let one loop create and store each row's widgets; the array
    // order gives the row numbers 1 to 3.
    const RowWidgets rows[] = {
        {&sub_tier1_label, &sub_tier1_combo, &sub1_search_label, &sub1_search_box, &sub_tier1_layout},
        {&sub_tier2_label, &sub_tier2_combo, &sub2_search_label, &sub2_search_box, &sub_tier2_layout},
        {&sub_tier3_label, &sub_tier3_combo, &sub3_search_label, &sub3_search_box, &sub_tier3_layout},
    };
    for (int r = 0; r < filter::kRows; ++r) {
        // Gives object names such as "sub_tier2_combo" and "sub2_search_box" for row 2.
        const QByteArray n = QByteArray::number(r + 1);
        const RowWidgets &w = rows[r];
        *w.label = named(new QLabel(QStringLiteral("Sub-tier:"), this), ("sub_tier" + n + "_label").constData());
        *w.combo = named(new QComboBox(this), ("sub_tier" + n + "_combo").constData());
        (*w.combo)->addItems(SUB_TIER_ITEMS);
        *w.search_label = named(new QLabel(QStringLiteral("Match:"), this), ("sub" + n + "_search_label").constData());
        *w.box = named(new QLineEdit(this), ("sub" + n + "_search_box").constData());
        *w.layout = add_row(("sub_tier" + n + "_layout").constData(), *w.label, *w.combo, *w.search_label, *w.box);
    }

    and_or_group = named(new QGroupBox(QStringLiteral("Match"), this), "and_or_group");
    any_button = named(new QRadioButton(QStringLiteral("Any sub-tier"), and_or_group), "any_button");
    // Any is the default, so Options.match_all starts false.
    any_button->setChecked(true);
    all_button = named(new QRadioButton(QStringLiteral("All sub-tiers"), and_or_group), "all_button");
    all_button->setChecked(false);
    and_or_layout = named(new QHBoxLayout, "and_or_layout");
    and_or_layout->addWidget(any_button);
    and_or_layout->addWidget(all_button);
    and_or_group->setLayout(and_or_layout);

    count_box = named(new QCheckBox(QStringLiteral("Display match counts only"), this), "count_box");
    count_box->setChecked(false);

    for (QHBoxLayout *row : {main_tier_layout, sub_tier1_layout, sub_tier2_layout, sub_tier3_layout})
        main_layout->addLayout(row);
    main_layout->addWidget(and_or_group);
    main_layout->addWidget(count_box);

    add_main_buttons(QStringLiteral("filter"));
}

QHBoxLayout *FilterDialog::add_row(const char *layout_name, QLabel *label, QComboBox *combo, QLabel *search_label,
                                   QLineEdit *box)
{
    auto *row = named(new QHBoxLayout, layout_name);
    row->setAlignment(Qt::AlignLeft);
    row->addWidget(label);
    row->addWidget(combo);
    row->addWidget(search_label);
    row->addWidget(box);
    return row;
}

QStringList FilterDialog::speaker_labels()
{
    return {QStringLiteral("Child"),        QStringLiteral("Mother"),      QStringLiteral("Father"),
            QStringLiteral("Investigator"), QStringLiteral("Participant"), QStringLiteral("Operator")};
}

// The combo index picks a label from speaker_labels; that label's position in tier_labels picks
// the code from tiers.
QString FilterDialog::speaker_code(int index) const
{
    // The code that the speaker table gives to the same label.
    const QString label = speaker_labels().value(index);
    return tiers.value(int(tier_labels.indexOf(label)));
}

filter::Options FilterDialog::current_options() const
{
    filter::Options o;
    // One index gives both the code used in the main pattern and the label used in the count
    // lines.
    const int speaker = main_tier_combo->currentIndex();
    o.speaker_code = speaker_code(speaker);
    o.speaker_label = speaker_labels().value(speaker);
    o.main_text = main_search_box->text();
    const QComboBox *combos[] = {sub_tier1_combo, sub_tier2_combo, sub_tier3_combo};
    const QLineEdit *boxes[] = {sub1_search_box, sub2_search_box, sub3_search_box};
    for (int r = 0; r < filter::kRows; ++r)
        o.rows[size_t(r)] = {combos[r]->currentIndex(), boxes[r]->text()};
    o.match_all = all_button->isChecked();
    o.count_only = count_box->isChecked();
    return o;
}

bool FilterDialog::validate_me()
{
    // A pattern that does not compile is told now, before anything runs.
    if (const std::optional<filter::PatternProblem> p = filter::pattern_problem(current_options())) {
        ui::message(this, QMessageBox::Warning, QStringLiteral("Filter"),
                    QStringLiteral("The 'Match:' text of the %1 is not a valid pattern:\n%2").arg(p->field, p->error));
        return false;
    }
    return true;
}

std::any FilterDialog::snapshot_options()
{
    return current_options();
}

void FilterDialog::proc_lines(const QStringList &lines, const QString &file)
{
    // Read from the run's snapshot, so widget changes during a run do not affect it.
    const bool count_only = options<filter::Options>().count_only;
    run_state<FilterRun>().file = file;
    if (to_console()) {
        open_console();
        filter(lines, count_only);
        reset_console();
    } else {
        filter(lines, count_only);
    }
}

void FilterDialog::filter(const QStringList &lines, bool count_only)
{
    filter::Options o = options<filter::Options>();
    // The argument replaces the snapshot's value; callers that omit it get full output.
    o.count_only = count_only;
    // Patterns that cannot be used on a line are only logged, and only when a logger exists.
    Logger *log = controller ? controller->logger : nullptr;
    const filter::Counts c = filter::scan(
        lines, o, lang(), [this](const QString &line) { output(line); },
        [log](const QString &error) {
            if (log)
                log->debug(error);
        });
    FilterRun &run = run_state<FilterRun>();
    // For example, "a.cha: There were 3 matches on 2 Child tiers." followed by a blank line; only
    // the base name of the path is kept.
    output(filter::count_line(run.file, o.speaker_label, c));
    filter::Counts &totals = run.totals;
    totals.matches += c.matches;
    totals.blocks += c.blocks;
}

void FilterDialog::print_summary()
{
    filter::Counts &totals = run_state<FilterRun>().totals;
    // The file count comes from the run settings, not from the number of inputs read.
    output(filter::total_line(options<filter::Options>().speaker_label, totals, run_settings().files.size()));
    // Zeroed so the next run starts its totals from nothing.
    totals = {};
}
