// The lexical class form through its real run: the Console report and the
// rows of a result file, from the file list and the Input tab, with the row
// of a transcript that has no counted word.
#include "form_rig.h"
#include "lex_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<LexDialog>;

// The header line expected at the top of a result file, the same 36 fields as lex::HEADER.
const QString HEADER = QStringLiteral(
    "#nouns,%nouns,#verbs,%verbs,#adj,%adj,#adv,%adv,#det,%det,#mod,%mod,#conj,%conj,#coord,%coord,#pro,%pro,"
    "#prep,%prep,#quan,%quan,#onom,%onom,#neg,%neg,#sing,%sing,#co,%co,#intj,%intj,#num,%num,#oth,%oth");

// The child in lex_eng.cha: 13 words (the comma is none).
const QStringList ENG_REPORT = {
    "total words = 13.",
    "nouns: 3 (23.08%), verbs: 3 (23.08%), adjectives: 1 (7.69%), adverbs: 0 (0.0%),",
    "determiners: 1 (7.69%), modifiers: 0 (0.0%), conjunctions: 0 (0.0%), coordinators: 0 (0.0%),",
    "pronouns: 3 (23.08%), prepositions: 0 (0.0%), quantifiers: 0 (0.0%), onomatopoeia: 0 (0.0%),",
    "negators: 1 (7.69%), singing: 0 (0.0%), communicators: 1 (7.69%), interjections: 0 (0.0%),",
    "numerals: 0 (0.0%), other: 0 (0.0%)",
    "",
};
// The child's 13 words: 3/13 is 23.08 and 1/13 is 7.69.
const QString ENG_ROW = QStringLiteral(
    "3,23.08,3,23.08,1,7.69,0,0.0,1,7.69,0,0.0,0,0.0,0,0.0,3,23.08,0,0.0,0,0.0,0,0.0,1,7.69,0,0.0,1,7.69,0,0.0,"
    "0,0.0,0,0.0");
// The child in lex_fra.cha: 14 words (the two blanks in a row are none).
const QString FRA_ROW = QStringLiteral(
    "3,21.43,3,21.43,0,0.0,0,0.0,1,7.14,0,0.0,2,14.29,0,0.0,3,21.43,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,1,7.14,"
    "1,7.14,0,0.0");
// The row for a transcript with no counted word: zeros, with empty percent fields.
const QString NO_WORD_ROW = QStringLiteral("0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,");

// A fixture is read as UTF-8 text and put in the Input tab as the transcript to count.
QString fixture_text(const QString &name)
{
    return QString::fromUtf8(read_all(QStringLiteral(LEMTARO_TEST_DATA "/") + name));
}

} // namespace

class TestLexDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void console_report();
    void transcript_without_a_word();
    void result_file();
    void speaker_choice();
    void input_tab();
    void input_tab_to_file();
    void help_page_example();
    void later_english_codes();
};

// The form starts hidden, with output to the Console. The tier combo has 8 entries, "All" last,
// and the four layout parts come in order.
void TestLexDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    LexDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Lexical classes"));
    QVERIFY(!f.isVisible());
    QVERIFY(f.console_button->isChecked());
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(7), QStringLiteral("All"));
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->itemAt(2)->layout(), f.tier_layout);
    QCOMPARE(l->itemAt(3)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 4);

    // FakeHelp records the page ids it is asked for. It is unset before the local object is
    // destroyed at the end of the slot.
    FakeHelp help;
    rig.c.set_help(&help);
    f.help_button->click();
    QCOMPARE(help.ids, QStringList{"lex"});
    rig.c.set_help(nullptr);
}

// The console shows the file path, a blank line and the report. The run switches to tab 0 and
// shows no message.
void TestLexDialog::console_report()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "lex_eng.cha");
    rig.choose_files({path});
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList({path, QString()}) + ENG_REPORT);
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    QVERIFY(ui::shown_messages().isEmpty());
}

// A file whose child has no %mor tier is still listed, with only "total words = 0.", and the next
// file follows.
void TestLexDialog::transcript_without_a_word()
{
    TestEnv env;
    Rig rig;
    const QString none = copy_fixture(env, "lex_nomor.cha");
    const QString eng = copy_fixture(env, "lex_eng.cha");
    rig.choose_files({none, eng});
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList({none, QString(), "total words = 0.", QString(), eng, QString()}) + ENG_REPORT);
}

// With a result file, the header is written once, then one row per file. The console gets only the
// note of where the results went.
void TestLexDialog::result_file()
{
    TestEnv env;
    Rig rig;
    const QString eng = copy_fixture(env, "lex_eng.cha");
    const QString none = copy_fixture(env, "lex_nomor.cha");
    const QString fra = copy_fixture(env, "lex_fra.cha");
    rig.choose_files({eng, none, fra});
    const QString out = env.file("classes.txt");
    rig.form.output_file_button->setChecked(true);
    ui::push_file_name(out);
    // push_file_name queues the name the file dialog will return, and choose_output_button stores
    // it in output_file.
    rig.form.choose_output_button->click();
    QCOMPARE(rig.form.output_file, out);
    QVERIFY(rig.go());
    // One row per transcript, in the list's order, each of 36 fields.
    const QString written = QString::fromUtf8(read_all(out));
    QCOMPARE(written, HEADER + "\n" + ENG_ROW + "\n" + NO_WORD_ROW + "\n" + FRA_ROW + "\n");
    for (const QString &line : written.split(u'\n', Qt::SkipEmptyParts))
        QCOMPARE(line.count(u',') + 1, 36);
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

// lex_nomor's mother has a %mor tier: 3 words, one each of verb, adverb and pronoun, each 33.33.
void TestLexDialog::speaker_choice()
{
    TestEnv env;
    Rig rig;
    const QString none = copy_fixture(env, "lex_nomor.cha");
    rig.choose_files({none});
    rig.form.tier_combo->setCurrentIndex(1); // Mother
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = env.file("mother.txt");
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(rig.form.output_file)),
             HEADER + "\n0,0.0,1,33.33,0,0.0,1,33.33,0,0.0,0,0.0,0,0.0,0,0.0,1,33.33,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,"
                      "0,0.0,0,0.0,0,0.0,0,0.0\n");
}

// The earlier console text stays, and the input is named "Input tab" instead of a path.
void TestLexDialog::input_tab()
{
    TestEnv env;
    Rig rig;
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(fixture_text("lex_eng.cha"));
    rig.app.tabs.setCurrentIndex(1);
    // The run starts from tab 1 and must leave tab 0 showing.
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList({"earlier output", "Input tab", QString()}) + ENG_REPORT);
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The caret is back two lines below the start of this input's results.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

void TestLexDialog::input_tab_to_file()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab(fixture_text("lex_fra.cha"));
    const QString out = env.file("input.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)), HEADER + "\n" + FRA_ROW + "\n");
}

// Four words: cm|cm is left out and n:prop|Mommy is a noun, so nouns are 2/4, or 50.0.
void TestLexDialog::help_page_example()
{
    TestEnv env;
    const QString text = "*CHI:\tI want cookies , Mommy .\n%mor:\tpro:sub|I v|want n|cookie-PL cm|cm n:prop|Mommy .\n";
    Rig rig;
    rig.use_input_tab(text);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(),
             (QStringList{"Input tab", "", "total words = 4.",
                          "nouns: 2 (50.0%), verbs: 1 (25.0%), adjectives: 0 (0.0%), adverbs: 0 (0.0%),",
                          "determiners: 0 (0.0%), modifiers: 0 (0.0%), conjunctions: 0 (0.0%), coordinators: 0 (0.0%),",
                          "pronouns: 1 (25.0%), prepositions: 0 (0.0%), quantifiers: 0 (0.0%), onomatopoeia: 0 (0.0%),",
                          "negators: 0 (0.0%), singing: 0 (0.0%), communicators: 0 (0.0%), interjections: 0 (0.0%),",
                          "numerals: 0 (0.0%), other: 0 (0.0%)", ""}));

    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = env.file("example.txt");
    // The same rig runs again with file output and writes the same counts as one row.
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(rig.form.output_file)),
             HEADER + "\n2,50.0,1,25.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,1,25.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,"
                      "0,0.0,0,0.0,0,0.0,0,0.0\n");
}

// One transcript tagged by the older and by the later English tagger: the
// same row, the possessive determiner my (det:poss|my, pro:poss:det|my) a
// determiner in both.
void TestLexDialog::later_english_codes()
{
    TestEnv env;
    Rig rig;
    const QString older = copy_fixture(env, "eng_tags_older.cha");
    const QString later = copy_fixture(env, "eng_tags_later.cha");
    rig.choose_files({older, later});
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = env.file("generations.txt");
    // Both transcripts give the same 16 words: 5/16 is 31.25 and 1/16 is 6.25.
    QVERIFY(rig.go());
    const QString row = QStringLiteral(
        "5,31.25,5,31.25,0,0.0,0,0.0,3,18.75,0,0.0,1,6.25,0,0.0,2,12.5,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,0,0.0,"
        "0,0.0,0,0.0");
    QCOMPARE(QString::fromUtf8(read_all(rig.form.output_file)), HEADER + "\n" + row + "\n" + row + "\n");
}

QTEST_MAIN(TestLexDialog)
#include "tst_lex_dialog.moc"
