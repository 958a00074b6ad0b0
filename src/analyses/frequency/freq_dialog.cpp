/*
 * Builds the frequency form and carries one run through its steps. validate_me checks the options
 * and stores the top limit, and snapshot_options freezes the widgets into a frequency::RunOptions.
 * On the worker, proc_lines counts each input through freq and writes its listing, and
 * print_summary prints the counts that freq summed into the run state. read_word_list loads the
 * optional word list, which the run only uses when its box is checked. The lookup set built from
 * that list is made for the first input and reused for the rest of the run.
 */
#include "freq_dialog.h"

#include "pyregex.h"
#include "text_file.h"
#include "ui_seams.h"
#include "worker.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chat_rules.h"

namespace {

// The wait cursor for as long as it lives.
struct WaitCursor {
    // Each object pushes one override cursor and its destructor pops it, so copying is deleted: a
    // copy would pop the cursor a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

FreqDialog::FreqDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Frequencies"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    count_group->setGeometry(20, 20, 400, 70);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    // With none of the other two checked, snapshot_options falls through to Mode::words, so this
    // default must stay consistent with that fallback.
    words_button->setChecked(true);
    lemmas_button = named(new QRadioButton(QStringLiteral("Lemmas"), count_group), "lemmas_button");
    morph_button = named(new QRadioButton(QStringLiteral("Morphemes"), count_group), "morph_button");
    const ChoiceGroup count = add_choice_group(count_group, {words_button, lemmas_button, morph_button},
                                               "count_box_layout", "count_button_group");
    count_box_layout = count.layout;
    count_button_group = count.buttons;

    sort_group = named(new QGroupBox(QStringLiteral("Sort results"), this), "sort_group");
    sort_group->setGeometry(20, 20, 400, 70);
    freq_button = named(new QRadioButton(QStringLiteral("By frequency"), sort_group), "freq_button");
    // freq_button checked means snapshot_options sets sort_freq; alphabetical order is simply its
    // absence.
    freq_button->setChecked(true);
    alpha_button = named(new QRadioButton(QStringLiteral("Alphabetically"), sort_group), "alpha_button");
    const ChoiceGroup sort = add_choice_group(sort_group, {freq_button, alpha_button}, "sort_box_layout",
                                              "sort_button_group");
    sort_box_layout = sort.layout;
    sort_button_group = sort.buttons;

    add_tier_chooser();

    words_layout = named(new QHBoxLayout, "words_layout");
    words_box = named(new QCheckBox(QStringLiteral("Count only words from file"), this), "words_box");
    choose_words_button = named(new QPushButton(QStringLiteral("Choose..."), this), "choose_words_button");
    // Loading a list does not tick words_box: the list only reaches the count when the box is
    // checked (see snapshot_options).
    connect(choose_words_button, &QPushButton::clicked, this, [this] { read_word_list(); });
    words_layout->addWidget(words_box);
    words_layout->addWidget(choose_words_button);
    main_layout->addLayout(words_layout);

    pat_layout = named(new QHBoxLayout, "pat_layout");
    pat_box = named(new QCheckBox(QStringLiteral("Count words matching pattern"), this), "pat_box");
    pat_edit = named(new QLineEdit(this), "pat_edit");
    pat_layout->addWidget(pat_box);
    pat_layout->addWidget(pat_edit);
    main_layout->addLayout(pat_layout);

    top_label = named(new QLabel(QStringLiteral("Display only the top"), this), "top_label");
    // validate_me accepts only an integer or a blank here and stores the parsed value in m_top.
    top_box = named(new QLineEdit(this), "top_box");
    res_label = named(new QLabel(QStringLiteral("results"), this), "res_label");
    top_layout = named(field_row(main_layout, top_label, top_box, res_label), "top_layout");

    count_box = named(new QCheckBox(QStringLiteral("Display summary counts only"), this), "count_box");
    main_layout->addWidget(count_box);

    add_main_buttons(QStringLiteral("freq"));
}

// ---- Word list -----------------------------------------------------------------

void FreqDialog::read_word_list()
{
    // The dialog is offered again only when a file was read and held no entry and the user answers
    // Yes; every other path returns.
    for (;;) {
        const QString path = ui::open_file_name(this, QStringLiteral("Choose a word list file"), QString(),
                                                QStringLiteral("All Files (*.*)"));
        // A cancelled dialog leaves the list and its path as they were.
        if (path.isEmpty())
            return;
        const auto fail = [this, &path](const std::exception &e) {
            ui::message(this, QMessageBox::NoIcon, QStringLiteral("Open File"),
                        QStringLiteral("Could not read from file ") + path + QStringLiteral("\nError: ")
                            + QString::fromUtf8(e.what()));
        };
        // A list of a few hundred thousand words takes a moment to read.
        std::optional<WaitCursor> wait(std::in_place);
        // Read as the transcripts are: only a regular file is opened (a FIFO
        // or a device would wait or go on without end).
        QFile file;
        try {
            textfile::open_regular_file(file, path);
        } catch (const std::exception &e) {
            // The list loaded before stays.
            wait.reset();
            // The cursor is restored before the message box opens, so the box is not shown under
            // the wait cursor.
            fail(e);
            return;
        }
        // From here on a failure leaves an empty list; the whole file is read
        // and decoded before any entry is taken.
        word_list = QStringList();
        // The path is set before the read, so after a read failure the empty but present list
        // still names this file, and validate_me keeps refusing it as the result file.
        m_word_list_file = path;
        QString text;
        try {
            text = textfile::read_opened_text(file, path);
        } catch (const std::exception &e) {
            wait.reset();
            fail(e);
            return;
        }
        // A byte-order mark is no part of the first word.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        word_list = frequency::word_list_entries(text);
        wait.reset();
        // Only a list with at least one entry ends the loop.
        if (!word_list->isEmpty())
            return;
        const auto again = ui::message(this, QMessageBox::Question, QStringLiteral("Choose word list"),
                                       QString::fromUtf8("The file didn't contain any words\u2014try again?"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (again != QMessageBox::Yes) {
            // On No, the list becomes absent rather than empty, so validate_me's guard no longer
            // applies and snapshot_options hands the count no list even with the box checked.
            word_list.reset();
            m_word_list_file.clear();
            return;
        }
    }
}

// ---- Before the run ------------------------------------------------------------------

bool FreqDialog::validate_me()
{
    // The run reads the word list: its results must not replace it.
    if (words_box->isChecked() && word_list && result_file_is(m_word_list_file)) {
        // output_file is the result file currently chosen; result_file_is decides the match
        // against the list's path.
        warn(QStringLiteral("The results would be written to %1, which is the chosen word list. "
                            "Please choose another file to save the results to.")
                 .arg(output_file));
        return false;
    }
    if (!validate_input(top_box->text())) {
        ui::message(this, QMessageBox::NoIcon, QStringLiteral("Frequency"),
                    QStringLiteral("Please enter an integer or blank in the 'Top results' field."));
        return false;
    }
    // The run reads the top limit from m_top, so snapshot_options relies on this line having run
    // for the same run.
    m_top = chat::input_value(top_box->text());
    if (pat_box->isChecked() && !pystr::is_blank(pat_edit->text())) {
        try {
            // The object is built only to see whether the pattern compiles; a blank pattern is not
            // checked, as snapshot_options ignores it too.
            PyRegex check(pat_edit->text());
        } catch (const RegexError &e) {
            ui::message(this, QMessageBox::Warning, QStringLiteral("Frequency"),
                        QStringLiteral("The pattern of 'Count words matching pattern' is not a valid regular "
                                       "expression:\n")
                            + QString::fromUtf8(e.what()));
            return false;
        }
    }
    return true;
}

std::any FreqDialog::snapshot_options()
{
    using frequency::Mode;
    // Lemmas wins over morphemes if both read as checked; either wins over words.
    const Mode mode = lemmas_button->isChecked() ? Mode::lemmas
        : morph_button->isChecked()              ? Mode::morphemes
                                                 : Mode::words;
    frequency::RunOptions run;
    // The speaker comes from tier_code() on the worker.
    run.count = frequency::count_options(mode, QString());
    if (words_box->isChecked())
        run.count.word_list = word_list;
    // The same blank test as validate_me, so only a checked pattern can reach the count.
    if (pat_box->isChecked() && !pystr::is_blank(pat_edit->text()))
        run.count.pattern = pat_edit->text();
    run.listing.sort_freq = freq_button->isChecked();
    run.listing.top = m_top;
    run.listing.show_ttr = frequency::shows_ttr(run.count, m_top);
    run.summary_only = count_box->isChecked();
    // The worker gets these back through options<frequency::RunOptions>(); the widgets are not
    // read again during the run.
    return run;
}

// ---- The run (worker) ---------------------------------------------------------------

frequency::Counts FreqDialog::freq(const QStringList &lines)
{
    // A copy, so the speaker code can be filled in without changing the run's shared snapshot.
    frequency::CountOptions o = options<frequency::RunOptions>().count;
    o.main_tier = tier_code();
    // The state belongs to the run, so it lasts across all inputs and is fresh for the next run.
    RunState &state = run_state<RunState>();
    // The word list's lookup set serves every input of the run.
    if (!state.listed)
        state.listed = frequency::word_lookup(o);
    // The lookup set is passed even when no list was chosen, as whatever word_lookup built from
    // the options.
    frequency::Counts counts = frequency::freq(lines, o, lang(), *state.listed);
    // Counts are summed here on every input, also when summary_only leaves this input's listing
    // unwritten, so print_summary still sees them.
    state.counts.merge(counts.counts);
    return counts;
}

void FreqDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const frequency::RunOptions &run = options<frequency::RunOptions>();
    // Everything is counted before anything of this input is written.
    const frequency::Counts counts = freq(lines);
    // Read once, so the console is opened and reset by the same decision.
    const bool console = to_console();
    if (console)
        open_console();
    if (!run.summary_only) {
        if (console) {
            open_console_tab();
            for (const QString &text : frequency::console_listing(file, counts, run.listing))
                console_append(text);
        } else if (ResultFile *out = output_handle()) {
            out->write(frequency::file_listing(file, counts, run.listing));
        }
    }
    // Reset also runs when summary_only wrote nothing to the opened console.
    if (console)
        reset_console();
}

void FreqDialog::print_summary()
{
    const frequency::RunOptions &run = options<frequency::RunOptions>();
    // The last argument is true when the texts go to the result file rather than the Console.
    for (const QString &text :
         frequency::summary_texts(run_state<RunState>().counts, run.listing, !to_console()))
        output(text);
}
