// The frequency form through its real run: Input tab and file list, Console
// and result file, the count modes, the word list, the pattern, the top
// field and the summary.
#include "form_rig.h"
#include "freq_dialog.h"
#include "made_up_words.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Rig = FormRig<FreqDialog>;

// The ratio is the number of entries over the sum of their counts: ENG_WORDS has 9 entries whose
// counts add up to 2 + 8 × 1 = 10, so 9 / 10 = 0.9. The French line works the same way with
// FRA_WORDS below: 6 entries and 2 + 5 = 7 tokens.
const QString TTR_ENG = "Type/token ratio (TTR) = 9 / 10 = 0.9";
const QString TTR_FRA = "Type/token ratio (TTR) = 6 / 7 = 0.8571428571428571";

// freq_eng.cha, Words, Child, by frequency: the entries as "key: n".
const QStringList ENG_WORDS = {"dog: 2",  "doggie: 1", "dogs: 1", "goes: 1", "look: 1",
                               "my: 1",   "that's: 1", "the: 1",  "there: 1"};
// freq_fra.cha, Words, Child.
const QStringList FRA_WORDS = {"l'a: 2", "il: 1", "je: 1", "qu'il: 1", "sais: 1", "vu: 1"};

// One input on the Console: heading, entries and the type/token paragraphs.
QStringList listed(const QString &file, const QStringList &entries, const QString &ttr)
{
    // The heading comes first and the entries follow it unchanged. An empty ttr marks a filtered
    // or truncated listing: the test expects one blank line after the entries instead of the
    // blank, ratio, blank block.
    QStringList out = QStringList{"File: " + file} + entries;
    if (ttr.isEmpty())
        out << QString();
    else
        out << QString() << ttr << QString();
    return out;
}

// The summary is preceded by a blank line, its heading and another blank line. The result-file
// tests build the same shape as "\nFrequencies summary:\n\n" before the entries.
QStringList summary(const QStringList &entries)
{
    return QStringList{QString(), "Frequencies summary:", QString()} + entries;
}

// The same entries as result-file lines.
QString file_lines(const QStringList &entries)
{
    // Turns each "key: n" entry into "key, n" plus a newline, so "dog: 2" becomes "dog, 2\n". That
    // is the form the result file is expected to hold.
    QString out;
    for (const QString &e : entries)
        out += QString(e).replace(": ", ", ") + '\n';
    return out;
}

// Sets the output path on the form directly and ticks the file button, without opening the
// chooser. The file_list_to_result_file test goes through the chooser instead.
void choose_output(Rig &rig, const QString &path)
{
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = path;
}

// Loads a word list through the form's "Choose..." button.
void load_word_list(Rig &rig, const QString &path)
{
    // The queued name is what the next file dialog returns. Queueing it before the click is what
    // makes the click load this path, and an empty name stands for a cancelled dialog.
    ui::push_file_name(path);
    rig.form.choose_words_button->click();
}

// Reads a fixture from the LEMTARO_TEST_DATA folder and decodes it as UTF-8, for tests that paste
// a transcript into the Input tab.
QString text_of(const QString &fixture)
{
    return QString::fromUtf8(read_all(QStringLiteral(LEMTARO_TEST_DATA "/") + fixture));
}

} // namespace

// QtTest runs every private slot below as one test function. Each slot whose name ends in _data
// fills a row table that the slot of the same name without the suffix reads through QFETCH, once
// per row.
class TestFreqDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void count_modes_data();
    void count_modes();
    void english_pairing();
    void file_list_to_console();
    void file_list_to_result_file();
    void input_tab_to_console();
    void input_tab_to_result_file();
    void summary_covers_its_run_only();
    void summary_only_data();
    void summary_only();
    void sort_and_code_point_ties_data();
    void sort_and_code_point_ties();
    void top_field_data();
    void top_field();
    void pattern_data();
    void pattern();
    void word_list_file();
    void word_list_not_utf8_or_missing();
    void word_list_without_words_data();
    void word_list_without_words();
    void word_list_not_a_regular_file_data();
    void word_list_not_a_regular_file();
    void word_list_byte_order_mark_data();
    void word_list_byte_order_mark();
    void word_list_leaves_no_wait_cursor();
    void word_list_of_each_run();
    void help_topic();
    void help_page_example_data();
    void help_page_example();
    void codes_and_verb_pairing_data();
    void codes_and_verb_pairing();
    void word_list_as_result_file_data();
    void word_list_as_result_file();
    void joins_and_verb_categories_data();
    void joins_and_verb_categories();
    void groups_and_retracings();
    void commas_that_end_a_word_data();
    void commas_that_end_a_word();
    void pattern_reads_the_item_as_written_data();
    void pattern_reads_the_item_as_written();
    void pattern_reads_the_whole_item_data();
    void pattern_reads_the_whole_item();
    void large_patterns_data();
    void large_patterns();
};

// Checks the form's widgets, their default state and the order of the main layout before anything
// runs.
void TestFreqDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    FreqDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Frequencies"));
    // The form starts hidden and with no word list loaded: word_list is an empty optional, which
    // is different from an empty list.
    QVERIFY(!f.isVisible());
    QVERIFY(!f.word_list);

    // Each row gives a radio button's object name, its label and whether it starts checked. The
    // defaults are Words and By frequency.
    const struct {
        const char *name, *text;
        bool checked;
    } radios[] = {{"words_button", "Words", true},         {"lemmas_button", "Lemmas", false},
                  {"morph_button", "Morphemes", false},    {"freq_button", "By frequency", true},
                  {"alpha_button", "Alphabetically", false}};
    for (const auto &r : radios) {
        auto *b = f.findChild<QRadioButton *>(r.name);
        QVERIFY2(b, r.name);
        QCOMPARE(b->text(), QString::fromUtf8(r.text));
        QCOMPARE(b->isChecked(), r.checked);
    }
    auto *count_group = f.findChild<QGroupBox *>("count_group");
    auto *sort_group = f.findChild<QGroupBox *>("sort_group");
    QVERIFY(count_group && sort_group);
    QCOMPARE(count_group->title(), QStringLiteral("Count"));
    QCOMPARE(sort_group->title(), QStringLiteral("Sort results"));
    // The Words and Alphabetically buttons sit inside their group boxes, which is how each one
    // takes the box's title.
    QCOMPARE(f.words_button->parentWidget(), count_group);
    QCOMPARE(f.alpha_button->parentWidget(), sort_group);
    QCOMPARE(count_group->layout(), f.count_box_layout);
    QCOMPARE(f.count_box_layout->objectName(), QStringLiteral("count_box_layout"));
    QCOMPARE(f.count_box_layout->count(), 3);
    QCOMPARE(f.count_button_group->buttons().size(), 3);
    QCOMPARE(f.sort_button_group->buttons().size(), 2);
    // Clicking Morphemes clears the other two count buttons, so the three count buttons form one
    // exclusive set.
    f.morph_button->click();
    QVERIFY(!f.words_button->isChecked() && !f.lemmas_button->isChecked());
    // Choosing a sort order leaves the count choice as it was, which shows that count and sort are
    // kept in two separate button groups.
    f.alpha_button->click();
    QVERIFY(!f.freq_button->isChecked());
    QVERIFY(f.morph_button->isChecked()); // two separate choices

    // All three check boxes start unchecked. That is why the word list, the pattern and the
    // summary-only mode stay off until a test ticks them.
    const struct {
        const char *name, *text;
    } boxes[] = {{"words_box", "Count only words from file"},
                 {"pat_box", "Count words matching pattern"},
                 {"count_box", "Display summary counts only"}};
    for (const auto &b : boxes) {
        auto *box = f.findChild<QCheckBox *>(b.name);
        QVERIFY2(box, b.name);
        QCOMPARE(box->text(), QString::fromUtf8(b.text));
        QVERIFY(!box->isChecked());
    }
    QCOMPARE(f.findChild<QPushButton *>("choose_words_button")->text(), QStringLiteral("Choose..."));
    QCOMPARE(f.findChild<QLineEdit *>("pat_edit")->text(), QString());
    QCOMPARE(f.findChild<QLabel *>("top_label")->text(), QStringLiteral("Display only the top"));
    QCOMPARE(f.findChild<QLineEdit *>("top_box")->text(), QString());
    QCOMPARE(f.findChild<QLabel *>("res_label")->text(), QStringLiteral("results"));
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));

    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    // The speaker combo has 8 entries, and index 7 is "All". The tests use index 0 for the child,
    // 1 for the mother and 2 for the father.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(7), QStringLiteral("All"));
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1);

    // Top to bottom: the base's groups, Count, Sort, speaker, the word-list,
    // pattern and top rows, the summary box, the buttons.
    QVBoxLayout *l = f.main_layout;
    // Indexes 0 and 1 hold the input and output groups. Indexes 4 to 7 hold nested layouts, which
    // is why itemAt(...)->layout() is compared there instead of indexOf.
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->indexOf(count_group), 2);
    QCOMPARE(l->indexOf(sort_group), 3);
    QCOMPARE(l->itemAt(4)->layout(), f.tier_layout);
    QCOMPARE(l->itemAt(5)->layout(), f.words_layout);
    QCOMPARE(f.words_layout->objectName(), QStringLiteral("words_layout"));
    QCOMPARE(f.words_layout->indexOf(f.words_box), 0);
    QCOMPARE(f.words_layout->indexOf(f.choose_words_button), 1);
    QCOMPARE(l->itemAt(6)->layout(), f.pat_layout);
    QCOMPARE(f.pat_layout->indexOf(f.pat_box), 0);
    QCOMPARE(f.pat_layout->indexOf(f.pat_edit), 1);
    QCOMPARE(l->itemAt(7)->layout(), f.top_layout);
    QCOMPARE(f.top_layout->indexOf(f.top_label), 0);
    QCOMPARE(f.top_layout->indexOf(f.top_box), 1);
    QCOMPARE(f.top_layout->indexOf(f.res_label), 2);
    QCOMPARE(l->indexOf(f.count_box), 8);
    QCOMPARE(l->itemAt(9)->layout(), f.main_button_layout);
    // Ten items in all; any widget added to the main layout would change this count and the
    // indexes above.
    QCOMPARE(l->count(), 10);
}

// Each row runs freq_eng.cha from the Input tab with one count mode and one speaker index and
// gives the expected entries with their ratio line. An empty entries list means "No results" is
// expected.
void TestFreqDialog::count_modes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("ttr");

    // The child's words are ENG_WORDS and give the 9 / 10 ratio.
    QTest::newRow("words, child") << "words" << 0 << ENG_WORDS << TTR_ENG;
    // The comma is no word, and the words after it count.
    QTest::newRow("words, mother")
        << "words" << 1 << QStringList{"big: 1", "dog: 1", "is: 1", "the: 1", "yes: 1"}
        << "Type/token ratio (TTR) = 5 / 5 = 1.0";
    // With all speakers the counts add across speakers: for example "dog" is 2 for the child and 1
    // for the mother, so 3. That gives 12 types and 3 + 2 + 10 × 1 = 15 tokens, so 12 / 15 = 0.8.
    QTest::newRow("words, all")
        << "words" << 7
        << QStringList{"dog: 3",  "the: 2",   "big: 1",    "doggie: 1", "dogs: 1", "goes: 1",
                       "is: 1",   "look: 1",  "my: 1",     "that's: 1", "there: 1", "yes: 1"}
        << "Type/token ratio (TTR) = 12 / 15 = 0.8";
    // The verb under the word as spoken; the clitic's copula as "is".
    QTest::newRow("morphemes, child")
        << "morphemes" << 0
        << QStringList{"dog: 3", "doggie: 1", "goes: 1", "is: 1", "look: 1", "my: 1", "that: 1",
                       "the: 1", "there: 1"}
        << "Type/token ratio (TTR) = 9 / 11 = 0.8181818181818182";
    QTest::newRow("morphemes, mother")
        << "morphemes" << 1 << QStringList{"big: 1", "dog: 1", "is: 1", "the: 1", "yes: 1"}
        << "Type/token ratio (TTR) = 5 / 5 = 1.0";
    // Lemmas use base forms such as "be" and "go" where Morphemes keep "is" and "goes". The type
    // and token totals stay 9 and 11.
    QTest::newRow("lemmas, child")
        << "lemmas" << 0
        << QStringList{"dog: 3", "be: 1", "doggie: 1", "go: 1", "look: 1", "my: 1", "that: 1",
                       "the: 1", "there: 1"}
        << "Type/token ratio (TTR) = 9 / 11 = 0.8181818181818182";
    // A father with nothing to count: the test expects the heading and "No results" only, with no
    // ratio.
    QTest::newRow("lemmas, father") << "lemmas" << 2 << QStringList{} << "";
}

// The verbs of pairing_eng.cha as spoken: the uncertain group has its %mor
// items, the retraced "I" and the punctuation have none that count.
void TestFreqDialog::english_pairing()
{
    // The expected 10 types and 11 tokens come from "yes" counted twice and nine entries counted
    // once each.
    TestEnv env;
    Rig rig;
    rig.use_input_tab(text_of("pairing_eng.cha"));
    rig.form.morph_button->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(0);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(),
             listed("Input tab",
                    {"yes: 2", "Cathy: 1", "I: 1", "home: 1", "house: 1", "ran: 1", "today: 1", "we: 1", "well: 1",
                     "went: 1"},
                    "Type/token ratio (TTR) = 10 / 11 = 0.9090909090909091"));
}

// Runs one count_modes_data row and also checks that no message box was shown.
void TestFreqDialog::count_modes()
{
    TestEnv env;
    QFETCH(QString, mode);
    QFETCH(int, speaker);
    QFETCH(QStringList, entries);
    QFETCH(QString, ttr);

    Rig rig;
    // The input is pasted into the Input tab, so the console heading reads "Input tab" and not a
    // path.
    rig.use_input_tab(text_of("freq_eng.cha"));
    (mode == "words" ? rig.form.words_button : mode == "lemmas" ? rig.form.lemmas_button : rig.form.morph_button)
        ->setChecked(true);
    // A combo index works here because the data rows map 0, 1, 2 and 7 to the child, the mother,
    // the father and All.
    rig.form.tier_combo->setCurrentIndex(speaker);
    QVERIFY(rig.go());
    // An empty expected list stands for a run that finds nothing, and the test expects that output
    // in place of the listing.
    if (entries.isEmpty())
        QCOMPARE(rig.console(), QStringList({"File: Input tab", "No results"}));
    else
        QCOMPARE(rig.console(), listed("Input tab", entries, ttr));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Two transcripts chosen in the file list should give one listing per file, in the order chosen,
// and then a summary of both.
void TestFreqDialog::file_list_to_console()
{
    TestEnv env;
    Rig rig;
    const QString eng = copy_fixture(env, "freq_eng.cha");
    const QString fra = copy_fixture(env, "freq_fra.cha");
    rig.choose_files({eng, fra});
    // Starts on tab 1 so that the later check shows the run switched the window to tab 0.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    // The summary adds both files' counts and sorts by count and then by code point. That puts
    // "dog: 2" before "l'a: 2", and the ones from both languages follow in one merged order.
    const QStringList total = {"dog: 2", "l'a: 2", "doggie: 1", "dogs: 1",  "goes: 1", "il: 1",    "je: 1",
                               "look: 1", "my: 1", "qu'il: 1",  "sais: 1", "that's: 1", "the: 1", "there: 1",
                               "vu: 1"};
    QCOMPARE(rig.console(), listed(eng, ENG_WORDS, TTR_ENG) + listed(fra, FRA_WORDS, TTR_FRA) + summary(total));
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // Checks that the console was opened at least twice during the run. The test does not fix the
    // exact number.
    QVERIFY(rig.app.open_console_calls >= 2);
}

// The output file is chosen through the Choose button with a queued name. The name contains a
// space, so the whole path is taken as one name.
void TestFreqDialog::file_list_to_result_file()
{
    TestEnv env;
    Rig rig;
    const QString eng = copy_fixture(env, "freq_eng.cha");
    const QString fra = copy_fixture(env, "freq_fra.cha");
    rig.choose_files({eng, fra});
    rig.form.morph_button->setChecked(true);
    const QString out = env.file("freq results.txt");
    ui::push_file_name(out);
    rig.form.output_file_button->setChecked(true);
    rig.form.choose_output_button->click();
    QVERIFY(rig.go());

    // Morpheme counts for English: "dog" is counted 3 times, giving 9 types and 3 + 8 = 11 tokens,
    // so 9 / 11.
    const QStringList eng_morph = {"dog: 3", "doggie: 1", "goes: 1", "is: 1",
                                   "look: 1", "my: 1", "that: 1", "the: 1", "there: 1"};
    // French: the elided words and the verbs as spoken.
    const QStringList fra_morph = {"a: 2", "il: 2", "le: 2", "je: 1", "que: 1", "sais: 1", "voir: 1"};
    // French morphemes give 7 types and 2 + 2 + 2 + 4 × 1 = 10 tokens, so 7 / 10 = 0.7. The
    // summary puts the three-count "dog" first, then the ties at 2 in code-point order.
    const QStringList total = {"dog: 3", "a: 2", "il: 2", "le: 2", "doggie: 1", "goes: 1", "is: 1",
                               "je: 1", "look: 1", "my: 1", "que: 1", "sais: 1", "that: 1", "the: 1",
                               "there: 1", "voir: 1"};
    // The file is expected to hold the same lines as the console would, joined with "\n": each
    // file's block, then a blank line, the summary heading and another blank line before the
    // summary entries.
    const QString want = "File: " + eng + "\n" + file_lines(eng_morph)
        + "\nType/token ratio (TTR) = 9 / 11 = 0.8181818181818182\n\n" + "File: " + fra + "\n"
        + file_lines(fra_morph) + "\nType/token ratio (TTR) = 7 / 10 = 0.7\n\n" + "\nFrequencies summary:\n\n"
        + file_lines(total);
    QCOMPARE(QString::fromUtf8(read_all(out)), want);
    // When writing to a file, the console gets only the one line that names the file.
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

// Output already on the console stays there, and the new results are added after it.
void TestFreqDialog::input_tab_to_console()
{
    TestEnv env;
    Rig rig;
    // Stands for output from an earlier run, which the new results must not replace.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text_of("freq_eng.cha"));
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    // No summary after an Input-tab run.
    QCOMPARE(rig.console(), QStringList{"earlier output"} + listed("Input tab", ENG_WORDS, TTR_ENG));
    // The run switches the window back to tab 0, which was left at 1 above.
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The caret is back at the start of this input's results, two lines on.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

// Same listing as on the console, but written with ", " in place of ": ". An Input-tab run is
// expected to add no summary, so the file ends after the ratio block.
void TestFreqDialog::input_tab_to_result_file()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab(text_of("freq_fra.cha"));
    const QString out = env.file("input.txt");
    // Sets the output file directly, with no chooser dialog involved.
    choose_output(rig, out);
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)),
             "File: Input tab\n" + file_lines(FRA_WORDS) + "\n" + TTR_FRA + "\n\n");
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

// Checks that the summary adds up only the files of the run in progress, and that counts from
// earlier runs (an Input-tab run and a run that stopped early) do not carry over.
void TestFreqDialog::summary_covers_its_run_only()
{
    TestEnv env;
    Rig rig;
    // Log output is captured here so that the error from the stopped run can be read back below.
    const QString log = start_log(env, rig.c);
    const QString eng = copy_fixture(env, "freq_eng.cha");
    const QString fra = copy_fixture(env, "freq_fra.cha");
    // The transcript holds a byte the run cannot decode, so the second file of the run fails after
    // the first has been counted.
    const QString bad = env.file("bad.cha");
    write_all(bad, "@Languages:\teng\n*CHI:\tgo \xff .\n@End\n");

    // An Input-tab run, then a run that stops at an unreadable transcript:
    // neither leaves counts for the next summary.
    rig.use_input_tab(text_of("freq_eng.cha"));
    QVERIFY(rig.go());
    // Switches the input back to the file list after the Input-tab run.
    rig.form.input_files_button->setChecked(true);
    rig.choose_files({eng, bad});
    QVERIFY(rig.go());
    // The run that stopped shows no summary, and the console's last line reports the stop. The log
    // records the error with the "get_input: " prefix.
    const QStringList failed = rig.console();
    QVERIFY(!failed.contains("Frequencies summary:"));
    QVERIFY(failed.last().startsWith("Run stopped: "));
    QVERIFY(read_log(log).contains("get_input: "));

    rig.app.console->clear();
    rig.choose_files({fra});
    QVERIFY(rig.go());
    // The summary is FRA_WORDS alone. Counts left over from freq_eng.cha in either earlier run
    // would have added English entries here.
    QCOMPARE(rig.console(), listed(fra, FRA_WORDS, TTR_FRA) + summary(FRA_WORDS));
    // And the next run starts from nothing again.
    rig.app.console->clear();
    // The same run again gives the same summary. Counts kept from the first run would have doubled
    // it, for example to "l'a: 4".
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed(fra, FRA_WORDS, TTR_FRA) + summary(FRA_WORDS));
}

// The four rows combine file list or Input tab with console or result file, all with only the
// summary requested.
void TestFreqDialog::summary_only_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("to_file");
    QTest::newRow("file list, console") << true << false;
    QTest::newRow("file list, result file") << true << true;
    QTest::newRow("input tab, console") << false << false;
    QTest::newRow("input tab, result file") << false << true;
}

// With only the summary requested, the file list is expected to show the summary and nothing else.
// The Input tab shows nothing, because an Input-tab run produces no summary.
void TestFreqDialog::summary_only()
{
    TestEnv env;
    QFETCH(bool, files);
    QFETCH(bool, to_file);
    Rig rig;
    if (files)
        rig.choose_files({copy_fixture(env, "freq_fra.cha")});
    else
        rig.use_input_tab(text_of("freq_fra.cha"));
    const QString out = env.file("summary.txt");
    if (to_file)
        choose_output(rig, out);
    // Ticking count_box turns on summary-only mode.
    rig.form.count_box->setChecked(true);
    QVERIFY(rig.go());
    if (to_file) {
        // For the Input tab the result file is expected to be empty, while the console still gets
        // the "Results written to file" line.
        QCOMPARE(QString::fromUtf8(read_all(out)),
                 files ? "\nFrequencies summary:\n\n" + file_lines(FRA_WORDS) : QString());
        QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
    } else {
        // An untouched console reads as one empty line, which is what the Input-tab row expects.
        QCOMPARE(rig.console(), files ? summary(FRA_WORDS) : QStringList{QString()});
    }
}

// Every word of freq_ties.cha is counted once, so only the tie rules decide the order.
void TestFreqDialog::sort_and_code_point_ties_data()
{
    QTest::addColumn<bool>("alphabetically");
    QTest::addColumn<QStringList>("entries");
    // By frequency, equal counts by code point: capitals first, accented
    // letters after z. Alphabetically, by lower case, equal ones in the
    // order first counted.
    QTest::newRow("by frequency")
        << false
        << QStringList{"Apple: 1", "Zoo: 1", "apple: 1", QString::fromUtf8("\u00c9clair: 1"),
                       QString::fromUtf8("\u00e9clair: 1")};
    // Alphabetical order compares lower-case forms: "apple" and "Apple" tie and keep the order
    // they were first counted in. "éclair" sorts after "zoo" because é has a higher code point
    // than z.
    QTest::newRow("alphabetically")
        << true
        << QStringList{"apple: 1", "Apple: 1", "Zoo: 1", QString::fromUtf8("\u00e9clair: 1"),
                       QString::fromUtf8("\u00c9clair: 1")};
}

// The listing and the summary are expected in the same order, so each row checks the sort twice.
void TestFreqDialog::sort_and_code_point_ties()
{
    TestEnv env;
    QFETCH(bool, alphabetically);
    QFETCH(QStringList, entries);
    Rig rig;
    const QString ties = copy_fixture(env, "freq_ties.cha");
    rig.choose_files({ties});
    (alphabetically ? rig.form.alpha_button : rig.form.freq_button)->setChecked(true);
    QVERIFY(rig.go());
    // Five distinct words counted once each, so the ratio is 5 / 5 = 1.0.
    QCOMPARE(rig.console(),
             listed(ties, entries, "Type/token ratio (TTR) = 5 / 5 = 1.0") + summary(entries));
}

// Each row gives the text of the top field, whether the output goes to a file, and either the
// expected text after the file's heading or, if it starts with "Please", the expected message.
void TestFreqDialog::top_field_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("to_file");
    QTest::addColumn<QString>("expected"); // the listing's entries and closing, or the message
    const QString all_entries = file_lines(ENG_WORDS);
    // A blank field or "0" means no limit, and the ratio block is kept.
    QTest::newRow("blank") << "  " << true << all_entries + "\n" + TTR_ENG + "\n\n";
    QTest::newRow("0") << "0" << true << all_entries + "\n" + TTR_ENG + "\n\n";
    // With a positive limit the ratio line is expected to be dropped. "1" keeps only "dog, 2",
    // followed by two blank lines.
    QTest::newRow("1") << "1" << true << "dog, 2\n\n\n";
    QTest::newRow("padded 2") << " 2 " << true << "dog, 2\ndoggie, 1\n\n\n";
    // A limit equal to the number of keys (9) keeps every entry and ends with two blank lines,
    // like the smaller limits.
    QTest::newRow("all nine") << "9" << true << all_entries + "\n\n";
    // A limit above the number of keys, or a negative one, is expected to end the file with a
    // single blank line and no ratio.
    QTest::newRow("more than the keys") << "50" << true << all_entries + "\n";
    QTest::newRow("negative") << "-3" << true << all_entries + "\n";
    // On the console, "1" gives the heading, the single entry and one empty line.
    QTest::newRow("1, console") << "1" << false << "dog: 2\n";
    // Text that is not a whole number, including "2.5", is refused with a message and nothing
    // runs.
    QTest::newRow("letters") << "ten" << false << "Please enter an integer or blank in the 'Top results' field.";
    QTest::newRow("decimal") << "2.5" << false << "Please enter an integer or blank in the 'Top results' field.";
}

// Runs freq_eng.cha from the Input tab with one top_field_data value.
void TestFreqDialog::top_field()
{
    TestEnv env;
    QFETCH(QString, top);
    QFETCH(bool, to_file);
    QFETCH(QString, expected);
    Rig rig;
    rig.use_input_tab(text_of("freq_eng.cha"));
    const QString out = env.file("top.txt");
    if (to_file)
        choose_output(rig, out);
    // The padded " 2 " row shows that spaces around the number are accepted.
    rig.form.top_box->setText(top);
    QVERIFY(rig.go());
    // Rows whose expected text is a message expect one box with no icon, titled "Frequency", and
    // an untouched console.
    if (expected.startsWith("Please")) {
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage m = ui::shown_messages().first();
        QCOMPARE(m.icon, QMessageBox::NoIcon);
        QCOMPARE(m.title, QStringLiteral("Frequency"));
        QCOMPARE(m.text, expected);
        QCOMPARE(rig.console(), QStringList{QString()}); // no run
        return;
    }
    QVERIFY(ui::shown_messages().isEmpty());
    // The expected text starts after the "File: Input tab" heading, so each row only has to give
    // the entries and how the file ends.
    if (to_file)
        QCOMPARE(QString::fromUtf8(read_all(out)), "File: Input tab\n" + expected);
    else
        QCOMPARE(rig.console(), QStringList({"File: Input tab", "dog: 2", QString()}));
}

// An empty expected list means the test expects a Warning box and no run. Any other list is the
// whole expected console.
void TestFreqDialog::pattern_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected"); // empty: the Warning box, no run
    const QStringList all = listed("Input tab", ENG_WORDS, TTR_ENG);
    // A matching pattern keeps the words that contain a match. Like other filtered listings, it is
    // expected to have no ratio line.
    QTest::newRow("valid") << true << "^d" << listed("Input tab", {"dog: 2", "doggie: 1", "dogs: 1"}, "");
    // In C++ source the backslashes are doubled. The pattern is \Ag\w+s\Z|': a word that runs from
    // "g" to a final "s" ("goes"), or any word containing an apostrophe ("that's").
    QTest::newRow("python classes") << true << "\\Ag\\w+s\\Z|'"
                                    << listed("Input tab", {"goes: 1", "that's: 1"}, "");
    // A pattern that matches nothing gives "No results" and no ratio.
    QTest::newRow("nothing found") << true << "z" << QStringList{"File: Input tab", "No results"};
    // An empty or all-blank pattern, even with the box ticked, filters nothing and keeps the
    // ratio.
    QTest::newRow("empty") << true << "" << all;
    QTest::newRow("blank") << true << "   " << all;
    QTest::newRow("invalid") << true << "do(g" << QStringList{};
    // An invalid pattern is not checked when the box is unticked, and the run counts everything.
    QTest::newRow("invalid, box not checked") << false << "do(g" << all;
    // An inline flag placed after the start of the pattern is refused, as Python's re refuses it.
    QTest::newRow("global flag after the start, as Python refuses") << true << "d(?i)og" << QStringList{};
    // A repeat this large is expected to be refused before the run, with the message below giving
    // the reason.
    QTest::newRow("too large for the engine") << true << "do{70000}g" << QStringList{};
}

// Runs one pattern_data row from the Input tab.
void TestFreqDialog::pattern()
{
    TestEnv env;
    QFETCH(bool, checked);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.use_input_tab(text_of("freq_eng.cha"));
    rig.form.pat_box->setChecked(checked);
    rig.form.pat_edit->setText(pattern);
    QVERIFY(rig.go());
    if (!expected.isEmpty()) {
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(rig.console(), expected);
        return;
    }
    // Told before anything runs.
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, QStringLiteral("Frequency"));
    QVERIFY2(m.text.contains("not a valid regular expression"), qPrintable(m.text));
    QVERIFY2(m.text.contains("'" + pattern + "'"), qPrintable(m.text));
    // Of the refused rows, only the one that is too large contains a brace, and its message must
    // give the engine's reason after the quoted pattern.
    if (pattern.contains(u'{'))
        QVERIFY2(m.text.contains("': the pattern is too large for the regular-expression engine ("),
                 qPrintable(m.text));
    // Nothing reached the console: it still reads as one empty line.
    QCOMPARE(rig.console(), QStringList{QString()});
}

// Loads a word list through the form's button, then checks what it parsed and how it filters a
// run.
void TestFreqDialog::word_list_file()
{
    TestEnv env;
    Rig rig;
    // An empty line is an empty entry, a TAB stays inside its entry, a line
    // with a blank is passed over.
    const QString list = env.file("words.txt");
    write_all(list, "dog\n\nlook\tnow\nthe end\n  my  \r\n");
    load_word_list(rig, list);
    QCOMPARE(ui::asked_dialogs(), QStringList{"Choose a word list file"});
    QCOMPARE(ui::asked_filters(), QStringList{"All Files (*.*)"});
    QVERIFY(ui::shown_messages().isEmpty());
    // "  my  \r\n" gives "my", so spaces at the ends and the CR are removed. "the end" has a space
    // inside and is dropped. The empty line stays as an empty entry.
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"dog", "", "look\tnow", "my"}));
    QVERIFY(!rig.form.words_box->isChecked()); // loading does not tick the box

    // Not in effect until the box is ticked.
    rig.use_input_tab(text_of("freq_eng.cha"));
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed("Input tab", ENG_WORDS, TTR_ENG));

    rig.app.console->clear();
    rig.form.words_box->setChecked(true);
    QVERIFY(rig.go());
    // "look\tnow" does not match "look", and the empty entry matches nothing, so only "dog" and
    // "my" are counted. A listing filtered by a word list is expected to have no ratio line.
    QCOMPARE(rig.console(), listed("Input tab", {"dog: 2", "my: 1"}, ""));

    // A cancelled choice changes nothing.
    ui::push_file_name(QString());
    rig.form.choose_words_button->click();
    // The empty queued name stands for a cancelled dialog, after which the four entries loaded
    // earlier are still there.
    QCOMPARE(rig.form.word_list->size(), 4);
}

// Covers a word-list file that cannot be opened and one that is not UTF-8; the two failures leave
// the list in different states.
void TestFreqDialog::word_list_not_utf8_or_missing()
{
    TestEnv env;
    Rig rig;
    const QString good = env.file("good.txt");
    write_all(good, "dog\n");
    load_word_list(rig, good);
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"dog"}));

    // A file that cannot be opened leaves the list as it was.
    const QString missing = env.file("missing.txt");
    load_word_list(rig, missing);
    QCOMPARE(ui::shown_messages().size(), 1);
    ui::ShownMessage m = ui::shown_messages().takeFirst();
    QCOMPARE(m.icon, QMessageBox::NoIcon);
    QCOMPARE(m.title, QStringLiteral("Open File"));
    QVERIFY2(m.text.startsWith("Could not read from file " + missing + "\nError: "), qPrintable(m.text));
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"dog"}));

    // Not UTF-8: the box names the first bad byte; no entry of the file is
    // taken and the list is left empty.
    const QString latin1 = env.file("latin1.txt");
    // Bytes d, o, g, \n, c, a and f take offsets 0 to 6, so the byte that cannot be decoded sits
    // at offset 7, as the expected message says.
    write_all(latin1, "dog\ncaf\xe9\nmy\n");
    load_word_list(rig, latin1);
    QCOMPARE(ui::shown_messages().size(), 1);
    m = ui::shown_messages().takeFirst();
    QCOMPARE(m.title, QStringLiteral("Open File"));
    QCOMPARE(m.text, "Could not read from file " + latin1 + "\nError: " + latin1
                         + " is not valid UTF-8 (byte 0xE9 at offset 7)");
    // The result is an empty list, not an empty optional: the earlier ["dog"] is gone, which is
    // different from the missing-file case.
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{}));

    // An empty list counts every word, with the type/token line.
    rig.form.words_box->setChecked(true);
    rig.use_input_tab(text_of("freq_eng.cha"));
    QVERIFY(rig.go());
    // An empty list, even with the box ticked, counts every word and keeps the ratio line, unlike
    // a list that has entries.
    QCOMPARE(rig.console(), listed("Input tab", ENG_WORDS, TTR_ENG));
}

// Answers to the "try again?" question: Yes followed by a usable file, or No.
void TestFreqDialog::word_list_without_words_data()
{
    QTest::addColumn<bool>("again");
    QTest::newRow("yes, then a list") << true;
    QTest::newRow("no") << false;
}

// Each line of the first file contains a space, so none counts as a word, and the form asks
// whether to choose another file.
void TestFreqDialog::word_list_without_words()
{
    TestEnv env;
    QFETCH(bool, again);
    Rig rig;
    const QString empty = env.file("phrases.txt");
    write_all(empty, "ice cream\nhot dog\n");
    const QString good = env.file("good.txt");
    write_all(good, "the\n");
    // The answer and both file names are queued before the click. With Yes, the second name is
    // used by the second dialog.
    ui::push_answer(again ? QMessageBox::Yes : QMessageBox::No);
    ui::push_file_name(empty);
    if (again)
        ui::push_file_name(good);
    rig.form.choose_words_button->click();

    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::Question);
    QCOMPARE(m.title, QStringLiteral("Choose word list"));
    QCOMPARE(m.text, QString::fromUtf8("The file didn't contain any words\u2014try again?"));
    QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes opens the file dialog a second time; No does not.
    QCOMPARE(ui::asked_dialogs().size(), again ? 2 : 1);

    rig.form.words_box->setChecked(true);
    rig.use_input_tab(text_of("freq_eng.cha"));
    QVERIFY(rig.go());
    if (again) {
        // After Yes, the second file's list is in effect and only "the" is counted, with no ratio
        // line.
        QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"the"}));
        QCOMPARE(rig.console(), listed("Input tab", {"the: 1"}, ""));
    } else {
        // No list: every word counts, with the type/token line.
        QVERIFY(!rig.form.word_list);
        QCOMPARE(rig.console(), listed("Input tab", ENG_WORDS, TTR_ENG));
    }
}

// Rows for paths that are not regular files. The FIFO and device rows need the POSIX calls, so
// they are built on Unix only.
void TestFreqDialog::word_list_not_a_regular_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device") << "device link";
    QTest::newRow("device") << "device";
#endif
}

// Checks that a path that is not a regular file is refused with a message and leaves the list
// loaded before unchanged.
void TestFreqDialog::word_list_not_a_regular_file()
{
    TestEnv env;
    QFETCH(QString, kind);
    Rig rig;
    const QString good = env.file("good.txt");
    write_all(good, "dog\n");
    load_word_list(rig, good);
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"dog"}));

    QString path = env.file("list");
    // Stays unstarted unless the FIFO row starts it, which the joinable() check below relies on.
    std::thread writer;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") {
        // Mode 0600 gives read and write to the owner only. The test stops at once if the FIFO
        // cannot be made.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // A writer that gives the FIFO a word once it is opened for reading,
        // so that a reader which opens it gets "cat" rather than waiting.
        writer = std::thread([name] {
            // Opening a FIFO for writing blocks until some reader opens it, so this thread waits
            // here until one does.
            const int fd = ::open(name.constData(), O_WRONLY);
            if (fd >= 0) {
                const ssize_t n = ::write(fd, "cat\n", 4);
                Q_UNUSED(n);
                ::close(fd);
            }
        });
    } else if (kind == "device link") {
        // A symbolic link to /dev/null. The expected message names the link's own path, not the
        // device.
        QCOMPARE(::symlink("/dev/null", name.constData()), 0);
    } else if (kind == "device") {
        // The device row uses /dev/null directly instead of a path in the test folder.
        path = QStringLiteral("/dev/null");
    }
#endif
    if (kind == "folder")
        QVERIFY(QDir().mkpath(path));

    // For the FIFO row, the form's refusal before any open leaves the writer still blocked in its
    // open.
    load_word_list(rig, path);
#ifdef Q_OS_UNIX
    // A read end opened without blocking wakes the writer's open, so join can return. The read end
    // is closed only after join, so the writer's write finds a reader; writing to a FIFO with no
    // reader raises SIGPIPE by default.
    if (writer.joinable()) {
        // Lets the writer go if nothing read the FIFO.
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0)
            ::close(fd);
    }
#endif
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::NoIcon);
    QCOMPARE(m.title, QStringLiteral("Open File"));
    // The path appears twice, once in the common "Could not read" prefix and once in the reason.
    QCOMPARE(m.text, "Could not read from file " + path + "\nError: " + path + " is not a regular file");
    // Nothing was opened: the list loaded before stays.
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(QStringList{"dog"}));
}

// Each row gives the word-list bytes, the entries expected after loading and the counts of the
// filtered run.
void TestFreqDialog::word_list_byte_order_mark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("counted");
    // The UTF-8 byte order mark at the start of the file is removed, so the first entry is "dog".
    QTest::newRow("before the first word") << QByteArray("\xEF\xBB\xBF" "dog\nmy\n") << QStringList{"dog", "my"}
                                           << QStringList{"dog: 2", "my: 1"};
    QTest::newRow("before CR LF") << QByteArray("\xEF\xBB\xBF" "the\r\nlook\r\n") << QStringList{"the", "look"}
                                  << QStringList{"look: 1", "the: 1"};
    // A mark alone on the first line leaves an empty entry there, which counts nothing.
    QTest::newRow("alone on the first line") << QByteArray("\xEF\xBB\xBF\ndog\n") << QStringList{"", "dog"}
                                             << QStringList{"dog: 2"};
    // Only the mark that starts the file goes.
    QTest::newRow("a second mark stays") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "dog\nmy\n")
                                         << QStringList{QString(QChar(0xFEFF)) + "dog", "my"}
                                         << QStringList{"my: 1"};
    // A mark that is not at the start of the file is kept as U+FEFF in its entry, so "my" is not
    // matched and only "dog" is counted.
    QTest::newRow("not at the start") << QByteArray("dog\n\xEF\xBB\xBF" "my\n")
                                      << QStringList{"dog", QString(QChar(0xFEFF)) + "my"}
                                      << QStringList{"dog: 2"};
}

// Loads one byte_order_mark row, then runs freq_eng.cha from the Input tab with the list in
// effect.
void TestFreqDialog::word_list_byte_order_mark()
{
    TestEnv env;
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, counted);
    Rig rig;
    const QString list = env.file("words.txt");
    write_all(list, bytes);
    load_word_list(rig, list);
    QVERIFY(ui::shown_messages().isEmpty());
    QCOMPARE(rig.form.word_list, std::optional<QStringList>(expected));

    rig.form.words_box->setChecked(true);
    rig.use_input_tab(text_of("freq_eng.cha"));
    QVERIFY(rig.go());
    // The lists here are not empty, so no ratio line is expected.
    QCOMPARE(rig.console(), listed("Input tab", counted, ""));
}

void TestFreqDialog::word_list_leaves_no_wait_cursor()
{
    // However the loading ends, the wait cursor is gone, and no box is
    // shown under it.
    TestEnv env;
    // The five paths cover a successful load, a missing file, non-UTF-8 text, a file without words
    // and a folder.
    Rig rig;
    const QString good = env.file("good.txt");
    write_all(good, "dog\n");
    const QString latin1 = env.file("latin1.txt");
    write_all(latin1, "caf\xe9\n");
    const QString phrases = env.file("phrases.txt");
    write_all(phrases, "hot dog\n");
    const QString folder = env.file("folder");
    QVERIFY(QDir().mkpath(folder));
    // Counts the boxes that actually appear. Each time, the hook checks that no override cursor is
    // set while the box is shown.
    int boxes = 0;
    for (const QString &path : {good, env.file("missing.txt"), latin1, phrases, folder}) {
        ui::on_next_message([&boxes] {
            ++boxes;
            QVERIFY(!QApplication::overrideCursor());
        });
        // A No is queued every time. The file without words asks its question and is answered No,
        // so no further dialog opens.
        ui::push_answer(QMessageBox::No);
        load_word_list(rig, path);
        QVERIFY2(!QApplication::overrideCursor(), qPrintable(path));
    }
    // All paths except the good file show one box each, so the count is 4.
    QCOMPARE(boxes, 4);
}

// Two copies of the same transcript are chosen, so each input gets the same filtered counts and
// the summary doubles them.
void TestFreqDialog::word_list_of_each_run()
{
    // Every input of a run is counted with the run's list, and the next run
    // with the list loaded since.
    TestEnv env;
    Rig rig;
    const QString eng = copy_fixture(env, "freq_eng.cha");
    const QString again = copy_fixture(env, "freq_eng.cha", "again.cha");
    rig.choose_files({eng, again});
    rig.form.words_box->setChecked(true);

    const QString first = env.file("first.txt");
    write_all(first, "dog\nthe\n");
    load_word_list(rig, first);
    QVERIFY(rig.go());
    const QStringList each = {"dog: 2", "the: 1"};
    // Each file gives "dog: 2" and "the: 1", so the summary reads 2 + 2 = 4 and 1 + 1 = 2.
    QCOMPARE(rig.console(), listed(eng, each, "") + listed(again, each, "") + summary({"dog: 4", "the: 2"}));

    rig.app.console->clear();
    const QString second = env.file("second.txt");
    write_all(second, "my\n");
    load_word_list(rig, second);
    QVERIFY(rig.go());
    // The second list replaces the first for the whole next run, leaving only "my": 1 per file and
    // 2 in the summary.
    QCOMPARE(rig.console(), listed(eng, {"my: 1"}, "") + listed(again, {"my: 1"}, "") + summary({"my: 2"}));
}

// Checks that the Help button asks for the "freq" topic.
void TestFreqDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    // The fake records each topic id it is asked to show, which the check below reads.
    rig.c.set_help(&help);
    rig.form.help_button->click();
    QCOMPARE(help.ids, QStringList{"freq"});
    // The fake is a local declared after rig, so it is destroyed first. Clearing the pointer here
    // leaves rig.c without a pointer to it.
    rig.c.set_help(nullptr);
}

// Expected counts for the short example pasted below, one row per count mode.
void TestFreqDialog::help_page_example_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("ttr");
    // Only the *CHI lines are counted. "doggie@c" counts as "doggie", giving 6 types and 2 + 2 + 4
    // × 1 = 8 tokens, so 6 / 8 = 0.75. The *MOT line "is it ?" adds nothing.
    QTest::newRow("words") << "words"
                           << QStringList{"doggie: 2", "my: 2", "big: 1", "is: 1", "it's: 1", "yes: 1"}
                           << "Type/token ratio (TTR) = 6 / 8 = 0.75";
    // Morphemes split "it's" into "it" and "is", so "is" reaches 2 and there are 9 tokens: 6 / 9.
    QTest::newRow("morphemes") << "morphemes"
                               << QStringList{"doggie: 2", "is: 2", "my: 2", "big: 1", "it: 1", "yes: 1"}
                               << "Type/token ratio (TTR) = 6 / 9 = 0.6666666666666666";
    // Lemmas turn both "is" into "be", with the same 6 types and 9 tokens.
    QTest::newRow("lemmas") << "lemmas"
                            << QStringList{"be: 2", "doggie: 2", "my: 2", "big: 1", "it: 1", "yes: 1"}
                            << "Type/token ratio (TTR) = 6 / 9 = 0.6666666666666666";
}

// The example of the help page's Frequencies section, as the page shows it.
void TestFreqDialog::help_page_example()
{
    TestEnv env;
    QFETCH(QString, mode);
    QFETCH(QStringList, entries);
    QFETCH(QString, ttr);
    Rig rig;
    // The %mor tier under each *CHI line pairs its items with the words of the line above it.
    rig.use_input_tab("*CHI:\tyes , my doggie@c is big .\n"
                      "%mor:\tco|yes cm|cm det|my n|doggie cop|be&3S adj|big .\n"
                      "*MOT:\tis it ?\n"
                      "*CHI:\tit's my doggie .\n"
                      "%mor:\tpro|it~cop|be&3S det|my n|doggie .");
    (mode == "words" ? rig.form.words_button : mode == "lemmas" ? rig.form.lemmas_button : rig.form.morph_button)
        ->setChecked(true);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed("Input tab", entries, ttr));
}

// Rows for freq_codes.cha: a count mode, an optional pattern, and the expected entries and ratio.
void TestFreqDialog::codes_and_verb_pairing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pattern"); // empty: none
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("ttr");
    // Bracketed codes are no words and cut nothing off; the replacement
    // counts beside the word it corrects, the retraced word goes.
    QTest::newRow("words") << "words" << ""
                           << QStringList{"I: 1",     "away: 1", "cookies: 1", "goed: 1", "he: 1",
                                          "juice: 1", "more: 1", "no: 1",      "now: 1",  "one: 1",
                                          "that: 1",  "there: 1", "want: 1",   "went: 1"}
                           << "Type/token ratio (TTR) = 14 / 14 = 1.0";
    // The tokens that the pattern leaves out keep their places, so each
    // verb is listed as spoken.
    QTest::newRow("morphemes, the verbs") << "morphemes" << "^v\\|" << QStringList{"goed: 1", "want: 1"} << "";
}

// Words mode: a retraced word or group goes with its codes, every other
// group keeps its words, in English too.
void TestFreqDialog::groups_and_retracings()
{
    // Every one of the 15 words below belongs to the retracing fixture's counts: 3 + 2 + 2 + 2 + 2
    // + 10 × 1 = 21 tokens, so 15 / 21.
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "retracing_eng.cha");
    rig.choose_files({path});
    rig.form.words_button->setChecked(true);
    // Summary-only mode is turned off explicitly, so the full listing is compared.
    rig.form.count_box->setChecked(false);
    QVERIFY(rig.go());
    const QStringList entries{"dog: 3",   "I: 2",     "cookie: 2", "more: 2", "the: 2",
                              "and: 1",   "give: 1",  "go: 1",     "going: 1", "it: 1",
                              "me: 1",    "need: 1",  "now: 1",    "runs: 1",  "to: 1"};
    QCOMPARE(rig.console(),
             listed(path, entries, "Type/token ratio (TTR) = 15 / 21 = 0.7142857142857143") + summary(entries));
}

// Runs one codes_and_verb_pairing_data row through the file list, with the pattern box ticked only
// when the row gives a pattern.
void TestFreqDialog::codes_and_verb_pairing()
{
    TestEnv env;
    QFETCH(QString, mode);
    QFETCH(QString, pattern);
    QFETCH(QStringList, entries);
    QFETCH(QString, ttr);
    Rig rig;
    const QString path = copy_fixture(env, "freq_codes.cha");
    rig.choose_files({path});
    (mode == "words" ? rig.form.words_button : rig.form.morph_button)->setChecked(true);
    // An empty pattern leaves the box unticked, so the words row runs unfiltered and keeps its
    // ratio.
    rig.form.pat_box->setChecked(!pattern.isEmpty());
    rig.form.pat_edit->setText(pattern);
    rig.form.count_box->setChecked(false);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed(path, entries, ttr) + summary(entries));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Each row names the result file as a path relative to the test folder. All four lead to the
// word-list file: directly, through "..", through a symbolic link and through a hard link.
void TestFreqDialog::word_list_as_result_file_data()
{
    QTest::addColumn<QString>("spelling"); // of the result file, in the test's folder
    QTest::newRow("its path") << "words.txt";
    QTest::newRow("another way to it") << "sub/../words.txt";
    QTest::newRow("symbolic link") << "link.txt";
    QTest::newRow("hard link in another folder") << "other/hard.txt";
}

// The word list is an input of the run: its results never go over it.
void TestFreqDialog::word_list_as_result_file()
{
    // Covers several ways of naming the word-list file as the result file; each one is refused
    // before the run.
    QFETCH(QString, spelling);
    TestEnv env;
    Rig rig;
    const QString list = env.file("words.txt");
    const QByteArray words = "dog\nmy\n";
    write_all(list, words);
    // The symbolic and hard links are made for every row, so each spelling exists when the run is
    // attempted.
    QVERIFY(QFile::link(list, env.file("link.txt")));
    QVERIFY(QDir().mkpath(env.file("other")));
#ifdef Q_OS_UNIX
    // The hard link lives in another folder, so its path shares nothing with the list's path.
    QCOMPARE(::link(QFile::encodeName(list).constData(), QFile::encodeName(env.file("other/hard.txt")).constData()),
             0);
#else
    // Elsewhere, only the hard-link row is skipped; the other rows still run.
    if (spelling.startsWith("other/"))
        QSKIP("hard links are made on Unix only");
#endif
    load_word_list(rig, list);
    rig.form.words_box->setChecked(true);
    const QString eng = copy_fixture(env, "freq_eng.cha");
    rig.choose_files({eng});
    // The path is joined as written, without cleaning, so "sub/../words.txt" reaches the form in
    // that form.
    const QString result = QDir(env.path()).filePath(spelling);
    choose_output(rig, result);
    const QStringList before = rig.console();
    // The button is clicked directly, and the test then checks that no run is left going.
    rig.form.go_button->click();
    QCOMPARE(rig.form.runs_going(), 0);
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().takeFirst();
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, QStringLiteral("Lemtaro"));
    QCOMPARE(m.text, QStringLiteral("The results would be written to %1, which is the chosen word list. "
                                    "Please choose another file to save the results to.")
                         .arg(result));
    // The list's bytes are unchanged, and the console kept its earlier lines, so nothing was
    // written anywhere.
    QCOMPARE(read_all(list), words);
    QCOMPARE(rig.console(), before);

    // From the Input tab too.
    rig.use_input_tab(text_of("freq_eng.cha"));
    // The result path is still the list, so the same warning comes back for an Input-tab run.
    rig.form.go_button->click();
    QCOMPARE(rig.form.runs_going(), 0);
    QCOMPARE(ui::shown_messages().size(), 1);
    QCOMPARE(ui::shown_messages().takeFirst().text, m.text);
    QCOMPARE(read_all(list), words);

    // Another result file takes the results of the list's words.
    const QString out = env.file("results.txt");
    choose_output(rig, out);
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    // A different result file is accepted and holds the list's words with no ratio line.
    QCOMPARE(QString::fromUtf8(read_all(out)), "File: Input tab\n" + file_lines({"dog: 2", "my: 1"}) + "\n");
    QCOMPARE(read_all(list), words);
}

// Each row gives a fixture, a count mode, the expected entries and the ratio, covering French "$"
// joins, English verb subcategories, clitics, compounds and French keys.
void TestFreqDialog::joins_and_verb_categories_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("ttr");
    // French "$" joins pair with the main line's elision split; "d'accord"
    // and "aujourd'hui" take both of their places: each verb as spoken.
    QTest::newRow("french joins, words")
        << "freq_fra_joins.cha" << "words"
        << QStringList{"aujourd'hui: 1", "c'est: 1", "d'accord: 1", "je: 1", "l'eau: 1", "pars: 1", "tu: 1",
                       "viens: 1"}
        << "Type/token ratio (TTR) = 8 / 8 = 1.0";
    // Morphemes split "c'est" into "ce" and "est" and "l'eau" into "le" and "eau", while
    // "d'accord" and "aujourd'hui" stay whole: 10 types, 10 tokens.
    QTest::newRow("french joins, morphemes")
        << "freq_fra_joins.cha" << "morphemes"
        << QStringList{"aujourd'hui: 1", "ce: 1", "d'accord: 1", "eau: 1", "est: 1", "je: 1", "le: 1",
                       "pars: 1", "tu: 1", "viens: 1"}
        << "Type/token ratio (TTR) = 10 / 10 = 1.0";
    // Lemmas turn "est" into "être" and the two verbs into "partir" and "venir". The count stays
    // 10 / 10.
    QTest::newRow("french joins, lemmas")
        << "freq_fra_joins.cha" << "lemmas"
        << QStringList{"aujourd'hui: 1", "ce: 1", "d'accord: 1", "eau: 1", "je: 1", "le: 1",
                       "partir: 1", "tu: 1", "venir: 1", QString::fromUtf16(u"\u00eatre: 1")}
        << "Type/token ratio (TTR) = 10 / 10 = 1.0";
    // Verbs tagged with a subcategory are listed as spoken, as "cop|" is.
    QTest::newRow("english verb subcategories, words")
        << "freq_eng_subcat.cha" << "words"
        << QStringList{"I: 1", "are: 1", "big: 1", "could: 1", "go: 1", "going: 1", "happy: 1", "he: 1", "is: 1",
                       "it's: 1", "we: 1"}
        << "Type/token ratio (TTR) = 11 / 11 = 1.0";
    // "it's" gives a second "is", so 11 types over 12 tokens.
    QTest::newRow("english verb subcategories, morphemes")
        << "freq_eng_subcat.cha" << "morphemes"
        << QStringList{"is: 2", "I: 1", "are: 1", "big: 1", "could: 1", "go: 1", "going: 1", "happy: 1", "he: 1",
                       "it: 1", "we: 1"}
        << "Type/token ratio (TTR) = 11 / 12 = 0.9166666666666666";
    // Lemmas merge "is", "are" and the second "is" into "be" and "go" and "going" into "go": 9
    // types, 3 + 2 + 7 × 1 = 12 tokens, so 9 / 12 = 0.75.
    QTest::newRow("english verb subcategories, lemmas")
        << "freq_eng_subcat.cha" << "lemmas"
        << QStringList{"be: 3", "go: 2", "I: 1", "big: 1", "can: 1", "happy: 1", "he: 1", "it: 1", "we: 1"}
        << "Type/token ratio (TTR) = 9 / 12 = 0.75";
    // A clitic ("~") takes no place among the main line's words, which keep
    // it in its host's word, so the verbs after it are listed as spoken; an
    // item splits at each join; a compound and an underscore word are one
    // word each.
    QTest::newRow("english clitics and compounds, words")
        << "freq_clitics_eng.cha" << "words"
        << QStringList{"I: 2",     "Daddy's: 1",   "ball: 1",      "cookies: 1", "doing: 1",  "don't: 1",
                       "eating: 1", "go: 1",       "have_to: 1",   "he's: 1",    "how_about: 1",
                       "ice+cubes: 1", "it: 1",    "that's: 1",    "want: 1",    "whatcha: 1"}
        << "Type/token ratio (TTR) = 16 / 17 = 0.9411764705882353";
    // Morphemes split the clitics ("he's", "that's", "Daddy's", "don't", "whatcha") and
    // singularise "cookies" and "ice+cubes". The result is 21 types and 2 + 2 + 19 × 1 = 23
    // tokens.
    QTest::newRow("english clitics and compounds, morphemes")
        << "freq_clitics_eng.cha" << "morphemes"
        << QStringList{"I: 2",       "is: 2",        "Daddy: 1", "are: 1",  "ball: 1",  "cookie: 1",
                       "doing: 1",   "don't: 1",     "eating: 1", "go: 1",  "have_to: 1", "he: 1",
                       "how_about: 1", "ice+cube: 1", "it: 1",   "not: 1",  "s: 1",     "that: 1",
                       "want: 1",    "what: 1",      "you: 1"}
        << "Type/token ratio (TTR) = 21 / 23 = 0.9130434782608695";
    // Lemmas further merge "doing" into "do" and "eating" into "eat": 20 types, 2 + 2 + 2 + 17 × 1
    // = 23 tokens.
    QTest::newRow("english clitics and compounds, lemmas")
        << "freq_clitics_eng.cha" << "lemmas"
        << QStringList{"I: 2",   "be: 2",        "do: 2",         "Daddy: 1", "are: 1", "ball: 1",
                       "cookie: 1", "eat: 1",    "go: 1",         "have_to: 1", "he: 1", "how_about: 1",
                       "ice+cube: 1", "it: 1",   "not: 1",        "s: 1",     "that: 1", "want: 1",
                       "what: 1", "you: 1"}
        << "Type/token ratio (TTR) = 20 / 23 = 0.8695652173913043";
    // French keys without features and glosses; the clitic of "dis-moi"
    // takes no place, the "$" part of "c'est" takes one.
    QTest::newRow("french keys, words")
        << "freq_keys_fra.cha" << "words"
        << QStringList{"c'est: 1", "chemin+de+fer: 1", "dis-moi: 1", "la: 1", "le: 1", "oui: 1", "tu: 1",
                       QString::fromUtf16(u"t\u00e9l\u00e9: 1"), "viens: 1"}
        << "Type/token ratio (TTR) = 9 / 9 = 1.0";
    QTest::newRow("french keys, morphemes")
        << "freq_keys_fra.cha" << "morphemes"
        << QStringList{"ce: 1", "chemin+de+fer: 1", "dis-moi: 1", "est: 1", "la: 1", "le: 1", "moi: 1",
                       "oui: 1", "tu: 1", QString::fromUtf16(u"t\u00e9l\u00e9: 1"), "viens: 1"}
        << "Type/token ratio (TTR) = 11 / 11 = 1.0";
    QTest::newRow("french keys, lemmas")
        << "freq_keys_fra.cha" << "lemmas"
        << QStringList{"ce: 1", "chemin+de+fer: 1", "dire: 1", "la: 1", "le: 1", "moi: 1", "oui: 1", "tu: 1",
                       QString::fromUtf16(u"t\u00e9l\u00e9: 1"), "venir: 1", QString::fromUtf16(u"\u00eatre: 1")}
        << "Type/token ratio (TTR) = 11 / 11 = 1.0";
}

// Runs one row through the file list, and the single file's summary repeats its listing.
void TestFreqDialog::joins_and_verb_categories()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(QStringList, entries);
    QFETCH(QString, ttr);
    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    (mode == "words" ? rig.form.words_button : mode == "lemmas" ? rig.form.lemmas_button : rig.form.morph_button)
        ->setChecked(true);
    QVERIFY(rig.go());
    // With one input file the summary holds the same entries as the listing.
    QCOMPARE(rig.console(), listed(path, entries, ttr) + summary(entries));
    QVERIFY(ui::shown_messages().isEmpty());
}

// A comma that ends a word is punctuation: "now," is the word "now", "oh,"
// the word "oh", and a verb paired with its spoken word takes "sit", not
// "sit,".
void TestFreqDialog::commas_that_end_a_word_data()
{
    // Rows for cleanup_commas_eng.cha: all speakers in Words mode and the father in Morphemes
    // mode.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("ttr");
    // "now," and "oh," join the plain "now" and "oh", giving 2 each: 13 types and 2 + 2 + 11 × 1 =
    // 15 tokens.
    QTest::newRow("words, all")
        << "words" << 7
        << QStringList{"now: 2", "oh: 2",    "I: 1",  "going: 1", "here: 1", "it: 1",      "more: 1",
                       "no: 1",  "okay: 1",  "sit: 1", "want: 1", "we: 1",   "where're: 1"}
        << "Type/token ratio (TTR) = 13 / 15 = 0.8666666666666667";
    // In Morphemes mode "where're" splits into "where" and a form counted as "be", and "going" is
    // counted as "go".
    QTest::newRow("morphemes, father")
        << "morphemes" << 2
        << QStringList{"be: 1", "go: 1", "here: 1", "now: 1", "oh: 1", "okay: 1", "sit: 1", "we: 1", "where: 1"}
        << "Type/token ratio (TTR) = 9 / 9 = 1.0";
}

// Runs one comma row through the file list with the given speaker index.
void TestFreqDialog::commas_that_end_a_word()
{
    TestEnv env;
    QFETCH(QString, mode);
    QFETCH(int, speaker);
    QFETCH(QStringList, entries);
    QFETCH(QString, ttr);
    Rig rig;
    const QString path = copy_fixture(env, "cleanup_commas_eng.cha");
    rig.choose_files({path});
    (mode == "words" ? rig.form.words_button : rig.form.morph_button)->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(speaker);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed(path, entries, ttr) + summary(entries));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Morphemes mode on a transcript of the later English tagger: the pattern
// finds the codes that the transcript writes (v:cop|, -PROG), not the older
// ones they read as; the items it finds count as before, a verb and a clitic
// as spoken.
void TestFreqDialog::pattern_reads_the_item_as_written_data()
{
    // Each row gives a pattern and the entries it should find in freq_later_tags.cha; an empty
    // list means nothing is found.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("a later category") << "^v" << QStringList{"is: 2"};
    QTest::newRow("a later feature") << "PROG" << QStringList{"run: 1"};
    // Codes that a later tag only reads as, and that the tier does not write, match nothing.
    QTest::newRow("an older feature") << "PRESP" << QStringList{};
    QTest::newRow("an older category") << "^cop" << QStringList{};
}

void TestFreqDialog::pattern_reads_the_item_as_written()
{
    TestEnv env;
    QFETCH(QString, pattern);
    QFETCH(QStringList, entries);
    Rig rig;
    const QString path = copy_fixture(env, "freq_later_tags.cha");
    rig.choose_files({path});
    rig.form.morph_button->setChecked(true);
    rig.form.pat_box->setChecked(true);
    rig.form.pat_edit->setText(pattern);
    QVERIFY(rig.go());
    // When nothing matches, both the file's listing and the summary read "No results".
    if (entries.isEmpty())
        QCOMPARE(rig.console(), QStringList({"File: " + path, "No results"}) + summary({"No results"}));
    else
        QCOMPARE(rig.console(), listed(path, entries, "") + summary(entries));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Morphemes mode on a French transcript whose %mor items carry glosses and
// parentheses: the pattern finds them in each part as the tier writes it,
// after a linker and a punctuation item, over a continuation line, past a code
// that holds an item; the items count as before, a verb as spoken.
void TestFreqDialog::pattern_reads_the_whole_item_data()
{
    // Each row gives a pattern for freq_whole_items.cha and the entries it should find there.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("a gloss, also on a continuation line") << "=yes" << QStringList{"oui: 2"};
    QTest::newRow("a verb after an elision") << "^v\\|\u00eatre&PRES&3s=be$" << QStringList{"est: 1"};
    QTest::newRow("parentheses") << "\\(a\\)mi=friend" << QStringList{"ami: 1"};
    QTest::newRow("the item after a code") << "=cat$" << QStringList{"chat: 1"};
    // A bare "=" matches every part that has a gloss, so this row lists all the glossed items
    // together.
    QTest::newRow("every glossed part")
        << "=" << QStringList{"oui: 2", "ami: 1", "ce: 1", "chat: 1", "est: 1", "le: 1", "maman: 1"};
}

// Runs one whole-item pattern row through the file list in Morphemes mode.
void TestFreqDialog::pattern_reads_the_whole_item()
{
    TestEnv env;
    QFETCH(QString, pattern);
    QFETCH(QStringList, entries);
    Rig rig;
    const QString path = copy_fixture(env, "freq_whole_items.cha");
    rig.choose_files({path});
    rig.form.morph_button->setChecked(true);
    rig.form.pat_box->setChecked(true);
    rig.form.pat_edit->setText(pattern);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), listed(path, entries, "") + summary(entries));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Patterns that Python's re compiles however large they are count as they
// read: long bounded repeats, a fixed repeat longer than the line it
// matches on, many nested groups, a word list pasted as alternatives. The
// engine's form of them that counts the steps of a costly search may be too
// large for it; the run never ends with the engine's failure.
void TestFreqDialog::large_patterns_data()
{
    // Each row gives a large pattern and the entries it should find. An empty list means "No
    // results" is expected.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("entries");
    // The 3000-letter word that the test adds as the mother's line below.
    const QString long_word(3000, u'x');
    // No counted item contains whitespace, so "\s+" can never match and the row finds nothing.
    QTest::newRow("bounded repeat, then a repeat") << "[^\\s]{1,1500}\\s+" << QStringList{};
    QTest::newRow("long fixed repeat, then a repeat") << "a{20000}b*" << QStringList{};
    // 1700 non-space characters fit inside the 3000-letter word, and no other word is that long.
    QTest::newRow("fixed repeat of a class, a long word") << "\\S{1700}" << QStringList{long_word + ": 1"};
    QTest::newRow("fixed repeat of letters, a long word") << "[a-z]{2900}" << QStringList{long_word + ": 1"};
    // 250 levels of nesting around o*g+ match each word that contains a "g", which gives the five
    // entries listed.
    QTest::newRow("250 nested groups") << QString(250, u'(') + "o*g+" + QString(250, u')')
                                       << QStringList{"dog: 3", "big: 1", "doggie: 1", "dogs: 1", "goes: 1"};
    // Made-up words plus "dog" and "look", joined with "|" between word boundaries into one
    // alternation. Only the two real words appear in the transcript.
    QStringList list = made_up_words(3500, 11, 5, 5);
    list << "dog" << "look";
    QTest::newRow("word list") << "\\b(?:" + list.join(u'|') + ")\\b" << QStringList{"dog: 3", "look: 1"};
}

// Runs one large pattern from the Input tab, with the long word added as a mother's line and all
// speakers selected.
void TestFreqDialog::large_patterns()
{
    TestEnv env;
    QFETCH(QString, pattern);
    QFETCH(QStringList, entries);
    Rig rig;
    // Adds the long line right after the first *CHI line, so the rest of the transcript stays as
    // it was.
    rig.use_input_tab(text_of("freq_eng.cha").replace("*CHI:\tdog dogs xxx .",
                                                      "*CHI:\tdog dogs xxx .\n*MOT:\t" + QString(3000, u'x') + " ."));
    // All speakers: the long word is the mother's.
    rig.form.tier_combo->setCurrentIndex(7);
    // Each pattern here is expected to run without a message box, however large its compiled form
    // is.
    rig.form.pat_box->setChecked(true);
    rig.form.pat_edit->setText(pattern);
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    const QStringList console = rig.console();
    const QStringList expected = entries.isEmpty() ? QStringList{"File: Input tab", "No results"}
                                                   : listed("Input tab", entries, "");
    // Compares only the last expected.size() lines of the console with the expected listing, so
    // any lines before it are not checked.
    QCOMPARE(console.mid(console.size() - expected.size()), expected);
}

// Builds a main that creates the application object and runs every slot of TestFreqDialog.
QTEST_MAIN(TestFreqDialog)
#include "tst_freq_dialog.moc"

