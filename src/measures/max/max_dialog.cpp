/*
 * Builds the maximums form and runs its search on each input. The constructor lays out the
 * widgets, and update_ui enables the utterance-only ones while Utterances is chosen. validate_me
 * checks both number fields. snapshot_options copies the widgets into a maxcount::MaxOptions,
 * which proc_lines takes back for each input, completes with the chosen speaker code and hands to
 * maxcount::calc_max. Only a morpheme-measured utterance search also passes a MorTagWatch, whose
 * note goes out with the results.
 */
#include "max_dialog.h"

#include "chat_rules.h"
#include "ui_seams.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

MaxDialog::MaxDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Maximum Length"));
    setGeometry(50, 50, 325, 475);

    long_group = named(new QGroupBox(QStringLiteral("Count longest"), this), "long_group");
    utts_button = named(new QRadioButton(QStringLiteral("Utterances"), long_group), "utts_button");
    utts_button->setChecked(true);
    // The lambda ignores the toggled state and re-reads utts_button. Choosing Words unchecks
    // utts_button, which emits toggled too, so this one connection covers both choices.
    connect(utts_button, &QRadioButton::toggled, this, [this](bool) { update_ui(); });
    auto *long_words = new QRadioButton(QStringLiteral("Words"), long_group);
    long_words->setChecked(false);
    // Only the layout of the returned group is kept.
    long_box_layout = add_choice_group(long_group, {utts_button, long_words}, "long_box_layout", "long_button_group")
                          .layout;

    count_group = named(new QGroupBox(QStringLiteral("Measure utterances by"), this), "count_group");
    count_group->setGeometry(20, 20, 400, 70);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(true);
    morphemes_button = named(new QRadioButton(QStringLiteral("Morphemes"), count_group), "morphemes_button");
    morphemes_button->setChecked(false);
    // Morphemes to the left of Words.
    count_box_layout = add_choice_group(count_group, {morphemes_button, words_button}, "count_box_layout",
                                        "count_button_group")
                           .layout;

    // tier_code() in proc_lines reads the speaker from this chooser.
    add_tier_chooser();

    max_label = named(new QLabel(QStringLiteral("Count top"), this), "max_label");
    max_box = named(new QLineEdit(QStringLiteral("1"), this), "max_box");
    utts2_label = named(new QLabel(QStringLiteral("utterances / words"), this), "utts2_label");
    named(field_row(main_layout, max_label, max_box, utts2_label), "max_layout")->setAlignment(Qt::AlignLeft);

    min_label = named(new QLabel(QStringLiteral("Minimum utterance length"), this), "min_label");
    min_box = named(new QLineEdit(QStringLiteral("1"), this), "min_box");
    min2_label = named(new QLabel(QStringLiteral("(morphemes / words)"), this), "min2_label");
    named(field_row(main_layout, min_label, min_box, min2_label), "min_layout")->setAlignment(Qt::AlignLeft);

    // These boxes start unchecked. Each is inverted in snapshot_options, so the default run drops
    // unintelligible utterances and words and keeps no duplicates, as MaxOptions' own defaults do.
    unint_box = named(new QCheckBox(QStringLiteral("Count utterances with unintelligible words"), this), "unint_box");
    main_layout->addWidget(unint_box);
    unint_words_box = named(new QCheckBox(QStringLiteral("Count unintelligible words"), this), "unint_words_box");
    main_layout->addWidget(unint_words_box);
    dups_box = named(new QCheckBox(QStringLiteral("Allow duplicates"), this), "dups_box");
    main_layout->addWidget(dups_box);

    add_main_buttons(QStringLiteral("max"));
}

void MaxDialog::update_ui()
{
    const bool utterances = utts_button->isChecked();
    // The casts give the initializer list one element type, QWidget *, since the widgets are of
    // different classes.
    for (QWidget *w : {static_cast<QWidget *>(count_group), static_cast<QWidget *>(morphemes_button),
                       static_cast<QWidget *>(words_button), static_cast<QWidget *>(min_label),
                       static_cast<QWidget *>(min_box), static_cast<QWidget *>(min2_label)})
        w->setEnabled(utterances);
}

maxcount::Tops MaxDialog::max_utt(const QStringList &lines, const QString &main_tier, bool bywords,
                                  bool ignore_utts, bool ignore_words, qint64 top, bool dups, qint64 minim) const
{
    // No watch is passed, so searches made through these wrappers report nothing about %mor tags.
    return maxcount::max_utt(lines, lang(), main_tier, bywords, ignore_utts, ignore_words, top, dups, minim);
}

maxcount::Tops MaxDialog::max_word(const QStringList &lines, const QString &main_tier, qint64 top,
                                   bool ignore_words, bool dups) const
{
    return maxcount::max_word(lines, lang(), main_tier, top, ignore_words, dups);
}

bool MaxDialog::validate_me()
{
    // Both fields are checked in both searches, the disabled minimum too.
    if (!validate_input(max_box->text())) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("Maximum"),
                    QStringLiteral("Please enter an integer or blank (default 1) in the 'Count top' field."));
        return false;
    }
    if (!validate_input(min_box->text())) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("Maximum"),
                    QStringLiteral("Please enter an integer or blank (default 1) in the 'Minimum' field."));
        return false;
    }
    return true;
}

std::any MaxDialog::snapshot_options()
{
    // main_tier is left at its default here, because proc_lines fills it in for each input.
    maxcount::MaxOptions opts;
    opts.utterances = utts_button->isChecked();
    // bywords is read from morphemes_button: the two buttons share one group, so exactly one is
    // checked.
    opts.bywords = !morphemes_button->isChecked();
    opts.ignore_utts = !unint_box->isChecked();
    opts.ignore_words = !unint_words_box->isChecked();
    opts.dups = dups_box->isChecked();
    // A blank field gives 1. The digits the heading prints are kept apart from the count, so a
    // huge number is still printed as typed.
    maxcount::set_top(opts, max_box->text());
    maxcount::set_minim(opts, min_box->text());
    return opts;
}

void MaxDialog::proc_lines(const QStringList &lines, const QString &file)
{
    // This is a copy of the run's snapshot, so setting main_tier here leaves the stored options
    // unchanged for the next input.
    maxcount::MaxOptions opts = options<maxcount::MaxOptions>();
    opts.main_tier = tier_code();
    // Word searches and word-measured utterances read no %mor tier, so there is nothing to watch
    // and the results go out alone.
    if (!opts.utterances || opts.bywords) {
        output_results(maxcount::calc_max(lines, file, opts, lang()));
        return;
    }
    // In morphemes, a transcript whose %mor tags the measure cannot read is
    // told on the Console under its results, whatever their destination.
    chat::MorTagWatch watch(maxcount::mor_style_read(lang()));
    const QStringList results = maxcount::calc_max(lines, file, opts, lang(), &watch);
    // The note line is built from the file name and what the watch saw while calc_max read this
    // input.
    output_noted(results, chat::mor_note_line(file, watch.note()));
}
