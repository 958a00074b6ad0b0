/*
 * The lengths form: its widgets and its run steps, with all table work handed to the lengths::
 * functions. The constructor builds the speaker chooser, the display-maximum row, the
 * unintelligible-words box and the main buttons. validate_me checks the maximum field, and
 * snapshot_options copies that field and the checkbox into a LengthsOptions. proc_lines takes the
 * run's LengthsOptions from options<>(), adds the chosen speaker, and hands the lines from
 * calc_lengths to output_results.
 */
#include "lengths_dialog.h"

#include "chat_rules.h"
#include "ui_seams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LengthsDialog::LengthsDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Lengths"));

    // Plain speaker codes, compared with the code of each main line; "All"
    // lists every speaker.
    tiers = {{0, QStringLiteral("ALL")}, {1, QStringLiteral("CHI")}, {2, QStringLiteral("MOT")},
             {3, QStringLiteral("FAT")}, {4, QStringLiteral("INV")}, {5, QStringLiteral("PAR")},
             {6, QStringLiteral("OPE")}};
    // Display names, in the same order as the indices of tiers.
    tier_labels = {QStringLiteral("All"),         QStringLiteral("Child"),       QStringLiteral("Mother"),
                   QStringLiteral("Father"),      QStringLiteral("Investigator"), QStringLiteral("Participant"),
                   QStringLiteral("Operator")};
    add_tier_chooser();

    max_label = named(new QLabel(QStringLiteral("Display a maximum of"), this), "max_label");
    // The starting 12 matches the default maximum of LengthsOptions.
    max_box = named(new QLineEdit(QStringLiteral("12"), this), "max_box");
    utts2_label = named(new QLabel(QStringLiteral("results"), this), "utts2_label");
    max_layout = named(field_row(main_layout, max_label, max_box, utts2_label), "max_layout");
    max_layout->setAlignment(Qt::AlignLeft);

    unint_words_box = named(new QCheckBox(QStringLiteral("Count unintelligible words"), this), "unint_words_box");
    main_layout->addWidget(unint_words_box);

    add_main_buttons(QStringLiteral("len"));
}

// Static, since the filter needs no language or widget state.
QString LengthsDialog::filter_words(const QString &line, bool unint)
{
    return lengths::filter_words(line, unint);
}

lengths::LengthTable LengthsDialog::word_lengths(const QStringList &lines, std::optional<qint64> maximum,
                                                 bool unint) const
{
    // lang() is the language code of the transcript being read, used by the CHAT clean-up.
    return lengths::word_lengths(lines, lang(), maximum, unint);
}

lengths::LengthTable LengthsDialog::utt_lengths(const QStringList &lines, std::optional<qint64> maximum,
                                                bool unint) const
{
    return lengths::utt_lengths(lines, lang(), maximum, unint);
}

lengths::LengthTable LengthsDialog::turn_lengths_utts(const QStringList &lines,
                                                      std::optional<qint64> maximum) const
{
    // No language is passed, because the table of turns in utterances counts main lines without
    // cleaning their text.
    return lengths::turn_lengths_utts(lines, maximum);
}

lengths::LengthTable LengthsDialog::turn_lengths_words(const QStringList &lines, std::optional<qint64> maximum,
                                                       bool unint) const
{
    return lengths::turn_lengths_words(lines, lang(), maximum, unint);
}

// The parameter `tiers` is the table to print and hides the member of that name.
void LengthsDialog::output_tiers(const lengths::LengthTable &tiers, std::optional<qint64> maximum,
                                 const std::optional<QString> &do_tier)
{
    for (const QString &line : lengths::output_tiers(tiers, maximum, do_tier))
        output(line);
}

bool LengthsDialog::validate_me()
{
    // Only the maximum field is checked, since the checkbox and the chooser cannot hold bad input.
    if (!validate_input(max_box->text())) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("Length"),
                    QStringLiteral("Please enter an integer or blank in the 'Maximum' field."));
        return false;
    }
    return true;
}

std::any LengthsDialog::snapshot_options()
{
    lengths::LengthsOptions opts;
    // Blank gives no maximum; 0 and negative numbers cap nothing either.
    opts.maximum = chat::input_value(max_box->text());
    // calc_lengths always builds the words-by-characters table with unint false, so this box
    // changes only the utterance table and the turns-in-words table.
    opts.unint = unint_words_box->isChecked();
    return opts;
}

void LengthsDialog::proc_lines(const QStringList &lines, const QString &file)
{
    lengths::LengthsOptions opts = options<lengths::LengthsOptions>();
    // Index 0 is the "ALL" entry, which leaves do_tier empty, so every speaker gets a row.
    if (tier_index() > 0)
        opts.do_tier = tier_code();
    // calc_lengths cleans each main line once and builds all four tables from that result.
    output_results(lengths::calc_lengths(lines, file, opts, lang()));
}
