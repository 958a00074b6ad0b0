// The morpheme form through its real run: Input tab and file list, Console
// and CSV file, the header of each language, unsupported languages and the
// quoting of names.
#include "brown_dialog.h"
#include "chat_rules.h"
#include "form_rig.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<BrownDialog>;

// Fourteen count columns after File. ENG_CHI, ENG_MOT and ENG_ZEROS each hold fourteen values in
// this order.
const QString ENG = QStringLiteral(
    "File,PRESP,prep:in,prep:on,PL,irr_PAST,poss,un_cop,det:art,PAST,3S,irr_3S,un_aux,con_cop,con_aux");
// Eleven count columns after File, matched by FRA_CHI and FRA_ZEROS.
const QString FRA = QStringLiteral("File,art:le,art:un,agr,pl,prep:de,prep:a,sub:cl,pron:y,pron:en,futp,neg");
// The child's counts in the fixtures. The "@" on the first line of the
// child's last %mor tier cuts its continuation line off, from the file as
// from the Input tab.
const QString ENG_CHI = QStringLiteral("1,0,1,1,1,1,1,1,1,0,0,0,0,1");
// The mother's counts in brown_eng.cha, used when the speaker combo is at index 1.
const QString ENG_MOT = QStringLiteral("0,1,0,0,0,0,0,1,0,0,0,0,1,0");
const QString FRA_CHI = QStringLiteral("4,1,3,1,1,1,1,0,0,1,1");
// The Console lines for a transcript whose tags the counts do not read.
const QString UNREAD = QStringLiteral("%1: its %mor tags are in another style than the one these counts read");
const QString NO_TIER = QStringLiteral("%1: it has no %mor tier for this speaker");
const QString ENG_ZEROS = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0");
const QString FRA_ZEROS = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0");

// The fields of one CSV line (double quotes as CSV has them).
QStringList csv_fields(const QString &line)
{
    // Starting with one empty field means an empty line gives one field, and a leading comma gives
    // an empty first field.
    QStringList out{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character, and ++i skips its
            // second half. A single quote ends the quoted part. For example, "a,""b""",1 gives the
            // fields a,"b" and 1.
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                out.last() += line[++i];
            else if (ch == u'"')
                quoted = false;
            else
                out.last() += ch;
        } else if (ch == u'"') {
            // A quote outside quoted text opens a quoted part, even in the middle of a field, and
            // is not kept in the field.
            quoted = true;
        } else if (ch == u',') {
            // Only a comma outside quotes starts a new field.
            out << QString();
        } else {
            out.last() += ch;
        }
    }
    return out;
}

// A copy of a fixture with its "@Languages" line changed (or dropped, for
// an empty code).
QString with_language(const TestEnv &env, const QString &fixture, const QString &as, const QString &code)
{
    const QString to = env.file(as);
    QByteArray text = read_all(QStringLiteral(LEMTARO_TEST_DATA "/") + fixture);
    // The twelve characters "@Languages:\t" are followed by a three-letter code. The whole line,
    // up to its newline, is what gets replaced.
    const QByteArray from = "@Languages:\t" + text.mid(text.indexOf("@Languages:\t") + 12, 3) + "\n";
    // An empty code removes the line entirely, so the copy has no @Languages header.
    text.replace(from, code.isEmpty() ? QByteArray() : "@Languages:\t" + code.toUtf8() + "\n");
    write_all(to, text);
    return to;
}

} // namespace

class TestBrownDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void languages_in_a_run_data();
    void languages_in_a_run();
    void speaker_choice();
    void name_with_a_comma();
    void result_file();
    void input_tab();
    void each_run_writes_its_header();
    void help_page_examples_data();
    void help_page_examples();
    void unread_tags_told_data();
    void unread_tags_told();
    void tag_notes_data();
    void tag_notes();
};

void TestBrownDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    BrownDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Morphemes"));
    QVERIFY(!f.isVisible());
    QCOMPARE(f.findChild<QRadioButton *>("console_button")->text(), QStringLiteral("Console"));
    QVERIFY(f.console_button->isChecked());
    QCOMPARE(f.output_file_button->text(), QStringLiteral("CSV File"));
    QCOMPARE(f.out_format, QStringLiteral("CSV"));
    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(f.tier_label->text(), QStringLiteral("Speaker (Tier):"));
    // The base's groups, the speaker row and the buttons: nothing of its own.
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->itemAt(2)->layout(), f.tier_layout);
    QCOMPARE(l->itemAt(3)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 4);

    FakeHelp help;
    rig.c.set_help(&help);
    f.help_button->click();
    QCOMPARE(help.ids, QStringList{"morph"});
    rig.c.set_help(nullptr);
}

void TestBrownDialog::languages_in_a_run_data()
{
    QTest::addColumn<QStringList>("files"); // fixture, or name=fixture:code
    QTest::addColumn<QStringList>("expected");

    // Two English transcripts in a row share one header.
    QTest::newRow("two English transcripts")
        << QStringList{"a.cha=brown_eng.cha", "b.cha=brown_eng.cha"}
        << QStringList{ENG, "a.cha," + ENG_CHI, "b.cha," + ENG_CHI};
    QTest::newRow("French") << QStringList{"brown_fra.cha"} << QStringList{FRA, "brown_fra.cha," + FRA_CHI};
    // The header is written again each time the language differs from the one of the last header
    // written.
    QTest::newRow("switching languages: a header before each change")
        << QStringList{"a.cha=brown_eng.cha", "brown_fra.cha", "b.cha=brown_eng.cha"}
        << QStringList{ENG, "a.cha," + ENG_CHI, FRA, "brown_fra.cha," + FRA_CHI, ENG, "b.cha," + ENG_CHI};
    // An unsupported file gets a line of its own in place of a row. Since no other header came
    // between, the next English file adds no header.
    QTest::newRow("an unsupported language between two English ones")
        << QStringList{"a.cha=brown_eng.cha", "brown_spa.cha", "b.cha=brown_eng.cha"}
        << QStringList{ENG, "a.cha," + ENG_CHI, "brown_spa.cha: Morphemes: unsupported language - spa",
                       "b.cha," + ENG_CHI};
    QTest::newRow("only an unsupported language: no header")
        << QStringList{"brown_spa.cha"} << QStringList{"brown_spa.cha: Morphemes: unsupported language - spa"};
    // Language codes are matched case by case, so "ENG" is unsupported.
    QTest::newRow("ENG in capitals is unsupported")
        << QStringList{"caps.cha=brown_eng.cha:ENG", "a.cha=brown_eng.cha"}
        << QStringList{"caps.cha: Morphemes: unsupported language - ENG", ENG, "a.cha," + ENG_CHI};
    // A file without @Languages is counted in the language of the file before it.
    QTest::newRow("no @Languages: the language of the one before")
        << QStringList{"brown_fra.cha", "none.cha=brown_fra.cha:"}
        << QStringList{FRA, "brown_fra.cha," + FRA_CHI, "none.cha," + FRA_CHI};
    QTest::newRow("no @Languages first: the code the program holds")
        << QStringList{"none.cha=brown_eng.cha:"} << QStringList{ENG, "none.cha," + ENG_CHI};
    // Its tags are in another style than the one the English counts read:
    // the row stays, and the Console says so.
    QTest::newRow("French counted as English")
        << QStringList{"f.cha=brown_fra.cha:eng"} << QStringList{ENG, "f.cha," + ENG_ZEROS, UNREAD.arg("f.cha")};
}

void TestBrownDialog::languages_in_a_run()
{
    TestEnv env;
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    Rig rig;
    QStringList paths;
    // An entry is either a plain fixture, name=fixture for a renamed copy, or name=fixture:code
    // for a copy with a new language line. For example, "none.cha=brown_fra.cha:" has an empty
    // code, which drops the line.
    for (const QString &f : files) {
        if (!f.contains(u'='))
            paths << copy_fixture(env, f);
        else if (!f.contains(u':'))
            paths << copy_fixture(env, f.section(u'=', 1), f.section(u'=', 0, 0));
        else
            paths << with_language(env, f.section(u'=', 1).section(u':', 0, 0), f.section(u'=', 0, 0),
                                   f.section(u':', 1));
    }
    rig.choose_files(paths);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), expected);
    for (const QString &line : rig.console()) {
        if (line.contains(QStringLiteral(": "))) // a line that stands for a row or tells about one
            continue;
        // Each header or row line split as CSV has one field more than it has commas, so none of
        // these names needs quoting.
        QCOMPARE(csv_fields(line).size(), line.count(u',') + 1);
    }
}

void TestBrownDialog::speaker_choice()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "brown_eng.cha");
    rig.choose_files({path});
    rig.form.tier_combo->setCurrentIndex(1); // Mother
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{ENG, "brown_eng.cha," + ENG_MOT}));
    // The form's own call of the counter, with the language it holds.
    QCOMPARE(rig.form.morphs_eng(chat::file_lines(QString::fromUtf8(read_all(path))), "MOT"),
             (brown::EngCounts{0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

void TestBrownDialog::name_with_a_comma()
{
    TestEnv env;
    Rig rig;
    // The copy's name holds a comma, a semicolon and double quotes.
    const QString path = copy_fixture(env, "brown_eng.cha", "anna, 3;0 \"first\".cha");
    rig.choose_files({path});
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    QCOMPARE(console.size(), 2);
    // The name is put in quotes, and its own quotes are doubled.
    QCOMPARE(console[1], "\"anna, 3;0 \"\"first\"\".cha\"," + ENG_CHI);
    const QStringList fields = csv_fields(console[1]);
    // Split as CSV, the quoted row has as many fields as the header, and its first field reads
    // back as the plain name.
    QCOMPARE(fields.size(), csv_fields(console[0]).size());
    QCOMPARE(fields[0], QStringLiteral("anna, 3;0 \"first\".cha"));
}

void TestBrownDialog::result_file()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "brown_eng.cha", "a.cha");
    const QString f = copy_fixture(env, "brown_fra.cha");
    const QString s = copy_fixture(env, "brown_spa.cha");
    rig.choose_files({a, f, s});
    const QString out = env.file("morphemes.csv");
    rig.form.output_file_button->setChecked(true);
    ui::push_file_name(out);
    rig.form.choose_output_button->click();
    QCOMPARE(rig.form.output_file, out);
    QVERIFY(rig.go());
    // The file holds both headers, both rows and the unsupported line. The join over a final empty
    // string ends the text with a newline.
    QCOMPARE(QString::fromUtf8(read_all(out)),
             QStringList({ENG, "a.cha," + ENG_CHI, FRA, "brown_fra.cha," + FRA_CHI,
                          "brown_spa.cha: Morphemes: unsupported language - spa", QString()})
                 .join(u'\n'));
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

void TestBrownDialog::input_tab()
{
    TestEnv env;
    Rig rig;
    rig.app.console->setPlainText("earlier output");
    // The Input tab gives the counts of the file.
    rig.use_input_tab(QString::fromUtf8(read_all(QStringLiteral(LEMTARO_TEST_DATA "/brown_eng.cha"))));
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"earlier output", ENG, "Input tab," + ENG_CHI}));
    QCOMPARE(rig.app.tabs.currentIndex(), 0);

    // French text in the Input tab, to a file.
    rig.use_input_tab(QString::fromUtf8(read_all(QStringLiteral(LEMTARO_TEST_DATA "/brown_fra.cha"))));
    const QString out = env.file("input.csv");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)), FRA + "\nInput tab," + FRA_CHI + "\n");
}

void TestBrownDialog::each_run_writes_its_header()
{
    TestEnv env;
    Rig rig;
    // The header is that of the rows under it, not of the language the
    // previous run left behind.
    rig.choose_files({copy_fixture(env, "brown_eng.cha")});
    QVERIFY(rig.go());
    rig.choose_files({copy_fixture(env, "brown_fra.cha")});
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{ENG, "brown_eng.cha," + ENG_CHI, FRA, "brown_fra.cha," + FRA_CHI}));
    // After the two runs, the rig holds the language of the last transcript read.
    QCOMPARE(rig.c.lang(), QStringLiteral("fra"));
}

void TestBrownDialog::help_page_examples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("English")
        << "@Languages:\teng\n*CHI:\tthe dogs are running .\n"
           "%mor:\tdet:art|the n|dog-PL aux|be&PRES part|run-PRESP .\n*CHI:\the's walked on it .\n"
           "%mor:\tpro:sub|he~aux|be&3S v|walk-PAST prep|on pro|it .\n"
        << QStringList{ENG, "Input tab,1,0,1,1,0,0,0,1,1,0,0,0,0,1"};
    QTest::newRow("French")
        << "@Languages:\tfra\n*CHI:\tje vais manger la pomme .\n"
           "%mor:\tpron|je-Prs-Nom~verb|aller-Fin verb|manger-Inf det|le-Def-Fem-Sing noun|pomme-Fem-Sing .\n"
        << QStringList{FRA, "Input tab,1,0,1,0,0,0,1,0,0,1,0"};
}

void TestBrownDialog::help_page_examples()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.use_input_tab(text);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), expected);
}

void TestBrownDialog::unread_tags_told_data()
{
    QTest::addColumn<int>("speaker");
    QTest::addColumn<bool>("to_file");
    QTest::addColumn<QStringList>("rows");    // header and rows, wherever they go
    QTest::addColumn<QStringList>("console"); // without "Results written to file"

    const QString old = QStringLiteral("brown_fra_old.cha");
    const QString b = QStringLiteral("b.cha");
    // The child's tags are of an older style; the mother's are read.
    QTest::newRow("console") << 0 << false
                             << QStringList{FRA, old + "," + FRA_ZEROS, "b.cha," + FRA_CHI}
                             << QStringList{FRA, old + "," + FRA_ZEROS, UNREAD.arg(old), "b.cha," + FRA_CHI};
    // With a file, the rows go there, and the Console keeps only the note and the line that names
    // the file.
    QTest::newRow("result file") << 0 << true << QStringList{FRA, old + "," + FRA_ZEROS, b + "," + FRA_CHI}
                                 << QStringList{UNREAD.arg(old)};
    // An empty console list means nothing is told, so the Console must equal the rows.
    QTest::newRow("a speaker whose tags are read") << 1 << false
                                                   << QStringList{FRA, old + ",0,0,0,0,0,0,1,1,1,0,0",
                                                                  "b.cha,0,0,0,0,0,0,1,1,1,0,0"}
                                                   << QStringList{};
}

void TestBrownDialog::unread_tags_told()
{
    TestEnv env;
    QFETCH(int, speaker);
    QFETCH(bool, to_file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, console);
    Rig rig;
    rig.choose_files({copy_fixture(env, "brown_fra_old.cha"), copy_fixture(env, "brown_fra.cha", "b.cha")});
    rig.form.tier_combo->setCurrentIndex(speaker);
    const QString out = env.file("rows.csv");
    if (to_file) {
        rig.form.output_file_button->setChecked(true);
        rig.form.output_file = out;
    }
    QVERIFY(rig.go());
    if (to_file) {
        QCOMPARE(QString::fromUtf8(read_all(out)), rows.join(u'\n') + u'\n');
        QCOMPARE(rig.console(), console + QStringList{"Results written to file " + out});
    } else {
        QCOMPARE(rig.console(), console.isEmpty() ? rows : console);
    }
}

void TestBrownDialog::tag_notes_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QStringList>("console");

    // English transcripts tagged in the newer style: a row of zeros, told.
    QTest::newRow("English, newer tags")
        << QStringList{"eng_newer_tags.cha", "brown_eng.cha"} << 0
        << QStringList{ENG, "eng_newer_tags.cha," + ENG_ZEROS, UNREAD.arg("eng_newer_tags.cha"),
                       "brown_eng.cha," + ENG_CHI};
    // Tagged by the later English tagger: the same row as by the older one.
    QTest::newRow("later English codes")
        << QStringList{"eng_tags_older.cha", "eng_tags_later.cha"} << 0
        << QStringList{ENG, "eng_tags_older.cha,1,0,0,0,1,1,0,2,1,0,0,1,1,0",
                       "eng_tags_later.cha,1,0,0,0,1,1,0,2,1,0,0,1,1,0"};
    // A speaker without a %mor tier still gets a row of zeros, followed by the NO_TIER note.
    QTest::newRow("no %mor tier for the child")
        << QStringList{"eng_no_mor.cha"} << 0
        << QStringList{ENG, "eng_no_mor.cha," + ENG_ZEROS, NO_TIER.arg("eng_no_mor.cha")};
    // The mother's tier is in the style read.
    QTest::newRow("the mother has one") << QStringList{"eng_no_mor.cha"} << 1
                                        << QStringList{ENG, "eng_no_mor.cha,0,0,0,0,0,0,1,0,0,0,0,0,0,0"};
    // An unsupported language is told in its line, whatever its tags.
    QTest::newRow("another language") << QStringList{"brown_spa.cha"} << 0
                                      << QStringList{"brown_spa.cha: Morphemes: unsupported language - spa"};
}

void TestBrownDialog::tag_notes()
{
    TestEnv env;
    QFETCH(QStringList, files);
    QFETCH(int, speaker);
    QFETCH(QStringList, console);
    Rig rig;
    QStringList paths;
    for (const QString &f : files)
        paths << copy_fixture(env, f);
    rig.choose_files(paths);
    rig.form.tier_combo->setCurrentIndex(speaker);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), console);
}

QTEST_MAIN(TestBrownDialog)
#include "tst_brown_dialog.moc"
