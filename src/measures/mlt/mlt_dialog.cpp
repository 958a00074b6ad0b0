/*
 * Builds the mean length of turn form and runs mlt::mlt_text on each input. snapshot_options
 * gathers the skip and max_utts values and the check boxes into an mlt::MltOptions. proc_lines
 * copies that snapshot for each input and points both tiers at the chosen speaker code. It then
 * outputs the single result text.
 */
#include "mlt_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

MLTDialog::MLTDialog(Controller *controller, QWidget *parent)
    : UttRangeForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Mean Length of Turn"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    count_group->setGeometry(20, 20, 400, 70);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(true);
    ms_button = named(new QRadioButton(QStringLiteral("Seconds"), count_group), "ms_button");
    ms_button->setChecked(false);
    add_choice_group(count_group, {words_button, ms_button}, "count_box_layout", "count_button_group");

    add_tier_chooser();

    unint_words_box = named(new QCheckBox(QStringLiteral("Count unintelligible words"), this),
                            "unint_words_box");
    main_layout->addWidget(unint_words_box);
    unint_utts_box = named(new QCheckBox(QStringLiteral("Count utterances with unintelligible words"), this),
                           "unint_utts_box");
    main_layout->addWidget(unint_utts_box);
    // Checked boxes are inverted in snapshot_options. So by default utterances with xxx, yyy or
    // www, and turns with no counted word, are counted, while the unchecked first box drops those
    // tokens themselves.
    unint_utts_box->setChecked(true);
    no_words_box = named(new QCheckBox(QStringLiteral("Count utterances with no words"), this),
                         "no_words_box");
    main_layout->addWidget(no_words_box);
    no_words_box->setChecked(true);

    add_range_rows();

    add_main_buttons(QStringLiteral("mlt"));
}

bool MLTDialog::validate_me()
{
    return read_range_fields(QStringLiteral("MLT"));
}

std::any MLTDialog::snapshot_options()
{
    mlt::MltOptions opts;
    opts.skip = skip;
    opts.max_utts = max_utts;
    opts.ignore_unint_words = !unint_words_box->isChecked();
    opts.ignore_unint_utts = !unint_utts_box->isChecked();
    opts.ignore_no_words = !no_words_box->isChecked();
    // With Seconds chosen, turns are measured from the media bullets on the speaker's main lines.
    opts.count_ms = ms_button->isChecked();
    return opts;
}

void MLTDialog::proc_lines(const QStringList &lines, const QString &file)
{
    mlt::MltOptions opts = options<mlt::MltOptions>();
    opts.main_tier = tier_code();
    // A sub tier equal to the speaker code makes calc_mlt count the main line's words rather than
    // a dependent tier's.
    opts.sub_tier = opts.main_tier;

    const QString text = mlt::mlt_text(lines, file, opts, lang());
    output_results({text});
}
