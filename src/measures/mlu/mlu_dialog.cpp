/*
 * Builds the mean length of utterance form on top of UttRangeForm: a Morphemes/Words choice, the
 * tier chooser, two check boxes and the range rows. snapshot_options packs the choices into a
 * RunOptions value. proc_lines reads that value back for each transcript, fills in the speaker and
 * the counted tier, and passes the lines to the mlu count. Word counts go straight to
 * output_results. Morpheme counts go through a MorTagWatch, so a note about %mor tags the count
 * cannot read can join the results.
 */
#include "mlu_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

MLUDialog::MLUDialog(Controller *controller, QWidget *parent)
    : UttRangeForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Mean Length of Utterance"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    count_group->setGeometry(20, 20, 400, 70);
    morphemes_button = named(new QRadioButton(QStringLiteral("Morphemes"), count_group), "morphemes_button");
    morphemes_button->setChecked(true);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(false);
    const ChoiceGroup count = add_choice_group(count_group, {morphemes_button, words_button}, "count_box_layout",
                                               "count_button_group");
    count_box_layout = count.layout;
    count_button_group = count.buttons;

    add_tier_chooser();

    unint_box = named(new QCheckBox(QStringLiteral("Use utterances with unintelligible words"), this),
                      "unint_box");
    unint_box->setChecked(false);
    main_layout->addWidget(unint_box);
    top5_box = named(new QCheckBox(QStringLiteral("Count only five longest utterances"), this), "top5_box");
    top5_box->setChecked(false);
    main_layout->addWidget(top5_box);

    add_range_rows();

    add_main_buttons(QStringLiteral("mlu"));
}

bool MLUDialog::validate_me()
{
    return read_range_fields(QStringLiteral("MLU"));
}

std::any MLUDialog::snapshot_options()
{
    RunOptions run;
    run.words = words_button->isChecked();
    run.count.skip = skip;
    run.count.max_utts = max_utts;
    // The box asks to use utterances with unintelligible words, so a ticked box keeps them.
    // Unticked, as built, it gives ignore_unint true, which is also the count's own default.
    run.count.ignore_unint = !unint_box->isChecked();
    run.count.top5 = top5_box->isChecked();
    return run;
}

void MLUDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const RunOptions &run = options<RunOptions>();
    mlu::MluOptions opts = run.count;
    opts.main_tier = tier_code();
    // Naming the speaker code itself as the counted tier is how the count is told to count
    // main-line words instead of %mor morphemes.
    opts.sub_tier = run.words ? opts.main_tier : QStringLiteral("mor");

    if (run.words) {
        output_results({mlu::mlu_text(lines, file, opts, lang())});
        return;
    }
    // In morphemes, a transcript whose %mor tags the count cannot read is
    // told on the Console, in the transcript's results before their closing
    // empty line, whatever the destination of the results.
    chat::MorTagWatch watch(mlu::MOR_STYLE_READ);
    const QString text = mlu::mlu_result(file, mlu::calc_mlu(lines, opts, lang(), &watch), opts);
    // chopped(1) removes the line feed that mlu_result ends with, so the result text and the
    // closing empty line are passed as two separate entries.
    output_noted({text.chopped(1), QString()}, chat::mor_note_line(file, watch.note()), 1);
}
