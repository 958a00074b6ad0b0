// The MLT form through its real run: Input tab and file list, Console and
// result file, its options and its field checks.
#include "form_rig.h"
#include "mlt_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<MLTDialog>;

// The Console after a run: one input's three paragraphs.
QStringList result(const QString &file, const QString &line)
{
    // A run over several inputs gives one such triple each, in order, as french_and_english joins
    // them.
    return {file, line, QString()};
}

} // namespace

class TestMltDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void file_list_options_data();
    void file_list_options();
    void french_and_english();
    void result_file();
    void input_tab_data();
    void input_tab();
    void input_tab_to_file();
    void fields_data();
    void fields();
    void options_taken_at_press();
    void help_topic();
    void unreadable_transcript_ends_the_run();
};

// Finds each control by object name, checks its text and starting state, then the order of the
// rows in main_layout.
void TestMltDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    MLTDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Mean Length of Turn"));
    QVERIFY(!f.isVisible());
    // skip starts at 0; fields shows it is set from skip_box when Go is pressed.
    QCOMPARE(f.skip, qint64(0));

    auto *count_group = f.findChild<QGroupBox *>("count_group");
    QVERIFY(count_group);
    QCOMPARE(count_group->title(), QStringLiteral("Count"));
    auto *words = f.findChild<QRadioButton *>("words_button");
    auto *ms = f.findChild<QRadioButton *>("ms_button");
    QVERIFY(words && ms);
    QCOMPARE(words->text(), QStringLiteral("Words"));
    QCOMPARE(ms->text(), QStringLiteral("Seconds"));
    QVERIFY(words->isChecked());
    QVERIFY(!ms->isChecked());
    // Checking Seconds clears Words, then Words is clicked back so the form is at its defaults
    // again.
    ms->click();
    QVERIFY(!words->isChecked()); // one exclusive pair
    words->click();

    auto *unint_words = f.findChild<QCheckBox *>("unint_words_box");
    auto *unint_utts = f.findChild<QCheckBox *>("unint_utts_box");
    auto *no_words = f.findChild<QCheckBox *>("no_words_box");
    QVERIFY(unint_words && unint_utts && no_words);
    QCOMPARE(unint_words->text(), QStringLiteral("Count unintelligible words"));
    QCOMPARE(unint_utts->text(), QStringLiteral("Count utterances with unintelligible words"));
    QCOMPARE(no_words->text(), QStringLiteral("Count utterances with no words"));
    // Checked means counted: rows of file_list_options clear unint_utts_box to drop "xxx"
    // utterances and no_words_box to leave out wordless turns.
    QVERIFY(!unint_words->isChecked());
    QVERIFY(unint_utts->isChecked());
    QVERIFY(no_words->isChecked());

    QCOMPARE(f.findChild<QLabel *>("skip_label")->text(), QStringLiteral("Skip first"));
    QCOMPARE(f.findChild<QLineEdit *>("skip_box")->text(), QStringLiteral("0"));
    QCOMPARE(f.findChild<QLabel *>("utts_label")->text(), QStringLiteral("utterances"));
    QCOMPARE(f.findChild<QLabel *>("max_label")->text(), QStringLiteral("Read a maximum of"));
    // The maximum starts blank; the "blank fields" row gives the same result as an empty maximum.
    QCOMPARE(f.findChild<QLineEdit *>("max_box")->text(), QString());
    QCOMPARE(f.findChild<QLabel *>("utts2_label")->text(), QStringLiteral("utterances"));

    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    // file_list_options uses index 0 for the child, 1 for the mother, 3 for Caregiver, 4 for the
    // investigator and 7 for all speakers.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(3), QStringLiteral("Caregiver"));
    QCOMPARE(combo->currentIndex(), 0);
    // The speaker choice is the form's only combo box.
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1);

    // Ten rows in order: input, output, Count group, speaker row, the three check boxes, the skip
    // row, the max row and the buttons.
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->indexOf(count_group), 2);
    QCOMPARE(l->itemAt(3)->layout(), f.tier_layout);
    QCOMPARE(l->indexOf(unint_words), 4);
    QCOMPARE(l->indexOf(unint_utts), 5);
    QCOMPARE(l->indexOf(no_words), 6);
    // The skip and max rows are nested layouts, so the field is looked up inside them.
    QVERIFY(l->itemAt(7)->layout()->indexOf(f.skip_box) >= 0);
    QVERIFY(l->itemAt(8)->layout()->indexOf(f.max_box) >= 0);
    QCOMPARE(l->itemAt(9)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 10);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
}

// Each row sets the radio pair, the three boxes, the combo index and both fields, and gives the
// result line for mlt_eng.cha.
void TestMltDialog::file_list_options_data()
{
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<bool>("unint_words");
    QTest::addColumn<bool>("unint_utts");
    QTest::addColumn<bool>("no_words");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("expected");

    // The three boxes here match the form's starting state.
    QTest::newRow("child, words") << false << false << true << true << 0 << "0" << ""
        << "Turns: 3, Words: 5, MLT: 1.667, Std dev: 2.082";
    // The turn of 0 seconds is no turn, but its 0 joins the spread.
    QTest::newRow("child, seconds") << true << false << true << true << 0 << "0" << ""
        << "Turns: 2, Seconds: 2.25, MLT: 1.125, Std dev: 1.09";
    // With no_words_box cleared, wordless turns are left out in seconds too.
    QTest::newRow("seconds, wordless turns left out") << true << false << true << false << 0
        << "0" << "" << "Turns: 1, Seconds: 2.0, MLT: 2.0, Std dev: 1.414";
    QTest::newRow("xxx utterances dropped") << false << false << false << true << 0 << "0" << ""
        << "Turns: 2, Words: 5, MLT: 2.5, Std dev: 2.121";
    QTest::newRow("xxx words counted") << false << true << true << true << 0 << "0" << ""
        << "Turns: 3, Words: 6, MLT: 2.0, Std dev: 1.732";
    QTest::newRow("mother, seconds") << true << false << true << true << 1 << "0" << ""
        << "Turns: 3, Seconds: 3.75, MLT: 1.25, Std dev: 0.661";
    QTest::newRow("caregiver") << false << false << true << true << 3 << "0" << ""
        << "Turns: 3, Words: 6, MLT: 2.0, Std dev: 1.0";
    QTest::newRow("all") << false << false << true << true << 7 << "0" << ""
        << "Turns: 1, Words: 11, MLT: 11.0, Std dev: 0";
    // Index 4 matches no line of the fixture, so every figure is 0.
    QTest::newRow("investigator: none") << false << false << true << true << 4 << "0" << ""
        << "Turns: 0, Words: 0, MLT: 0, Std dev: 0";
    QTest::newRow("investigator: none, seconds") << true << false << true << true << 4 << "0" << ""
        << "Turns: 0, Seconds: 0, MLT: 0, Std dev: 0";
    QTest::newRow("skip 1, maximum 2") << false << false << true << true << 0 << "1" << "2"
        << "Turns: 2, Words: 2, MLT: 1.0, Std dev: 1.414";
    QTest::newRow("maximum 0") << false << false << true << true << 0 << "" << "0"
        << "Turns: 0, Words: 0, MLT: 0, Std dev: 0";
    // Fields of spaces alone count as blank and give the same result as the first row.
    QTest::newRow("blank fields") << false << false << true << true << 0 << " " << "   "
        << "Turns: 3, Words: 5, MLT: 1.667, Std dev: 2.082";
}

// Sets every option before pressing Go, then expects one result triple and no message box.
void TestMltDialog::file_list_options()
{
    TestEnv env;
    QFETCH(bool, seconds);
    QFETCH(bool, unint_words);
    QFETCH(bool, unint_utts);
    QFETCH(bool, no_words);
    QFETCH(int, speaker);
    QFETCH(QString, skip);
    QFETCH(QString, max);
    QFETCH(QString, expected);

    Rig rig;
    const QString path = copy_fixture(env, "mlt_eng.cha");
    rig.choose_files({path});
    (seconds ? rig.form.ms_button : rig.form.words_button)->setChecked(true);
    rig.form.unint_words_box->setChecked(unint_words);
    rig.form.unint_utts_box->setChecked(unint_utts);
    rig.form.no_words_box->setChecked(no_words);
    rig.form.tier_combo->setCurrentIndex(speaker);
    rig.form.skip_box->setText(skip);
    rig.form.max_box->setText(max);
    QVERIFY(rig.go());

    QCOMPARE(rig.console(), result(path, expected));
    QVERIFY(ui::shown_messages().isEmpty());
}

void TestMltDialog::french_and_english()
{
    TestEnv env;
    Rig rig;
    const QString fra = copy_fixture(env, "mlt_fra.cha");
    const QString eng = env.file("mlt_fra_as_eng.cha");
    // The copy differs only in its @Languages header, so any gap between the two results would
    // come from the language.
    write_all(eng, read_all(fra).replace("@Languages:\tfra", "@Languages:\teng"));
    rig.choose_files({fra, eng});
    QVERIFY(rig.go());
    QCOMPARE(rig.console(),
             result(fra, "Turns: 2, Words: 8, MLT: 4.0, Std dev: 1.414")
                 + result(eng, "Turns: 2, Words: 8, MLT: 4.0, Std dev: 1.414"));
}

// With Text File chosen, the result triples go to the file and the Console shows one line naming
// it.
void TestMltDialog::result_file()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "mlt_eng.cha");
    const QString b = copy_fixture(env, "mlt_fra.cha");
    rig.choose_files({a, b});
    const QString out = env.file("mlt.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.ms_button->setChecked(true);
    // The name is pushed before the chooser button is clicked, and the results are expected in
    // that file.
    ui::push_file_name(out);
    rig.form.choose_output_button->click();
    QVERIFY(rig.go());

    // In seconds mlt_fra.cha gives no counted turn, so all zeros.
    const QString want = a + "\nTurns: 2, Seconds: 2.25, MLT: 1.125, Std dev: 1.09\n\n"
        + b + "\nTurns: 0, Seconds: 0, MLT: 0, Std dev: 0\n\n";
    QCOMPARE(QString::fromUtf8(read_all(out)), want);
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

// Text typed into the Input tab, with no final line feed and, in some rows, no @End.
void TestMltDialog::input_tab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QString>("expected");

    const QString b = QStringLiteral("\x15");
    QTest::newRow("two turns") << QString("*CHI:\tmore juice .\n*MOT:\there .\n*CHI:\tyes .\n@End")
        << false << "Turns: 2, Words: 3, MLT: 1.5, Std dev: 0.707";
    QTest::newRow("three decimals")
        << QString("*CHI:\tgo . " + b + "0_100" + b + "\n*MOT:\tgo .\n*CHI:\tgo . " + b + "0_25" + b)
        << true << "Turns: 2, Seconds: 0.125, MLT: 0.062, Std dev: 0.053";
    QTest::newRow("one turn") << QString("*CHI:\tgo . " + b + "1000_2500" + b) << true
        << "Turns: 1, Seconds: 1.5, MLT: 1.5, Std dev: 0";
    QString tie = "*CHI:\tgo now .\n*MOT:\tyes .\n";
    // One two-word child turn and then fifteen one-word ones, each closed by a MOT line: 17 words
    // over 16 turns.
    for (int i = 0; i < 15; ++i)
        tie += "*CHI:\tgo .\n*MOT:\tyes .\n";
    QTest::newRow("17 over 16") << tie << false << "Turns: 16, Words: 17, MLT: 1.062, Std dev: 0.25";
}

void TestMltDialog::input_tab()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(bool, seconds);
    QFETCH(QString, expected);

    Rig rig;
    // The run adds its triple after text already in the Console.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text);
    rig.form.ms_button->setChecked(seconds);
    // Tab 1 is current at the press; after the run tab 0 is current again.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList{"earlier output"} + result("Input tab", expected));
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The Console cursor is expected on block 2 after the run.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

// Sets output_file directly instead of using the chooser; the file then gets the "Input tab"
// triple.
void TestMltDialog::input_tab_to_file()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*CHI:\tI want it .\n*MOT:\tok .");
    const QString out = env.file("input.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)),
             QStringLiteral("Input tab\nTurns: 1, Words: 3, MLT: 3.0, Std dev: 0\n\n"));
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

void TestMltDialog::fields_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("max");
    // skip_after is the value of the form's skip field once Go has been pressed.
    QTest::addColumn<QString>("message"); // empty: the run starts
    QTest::addColumn<qint64>("skip_after");

    const QString skip_msg = "Please enter an integer or blank in the 'Skip first' field.";
    const QString max_msg = "Please enter an integer or blank in the 'Maximum' field.";
    QTest::newRow("letters in skip") << "abc" << "" << skip_msg << qint64(0);
    QTest::newRow("decimal in skip") << "0.5" << "" << skip_msg << qint64(0);
    // skip is already stored from "4" when the maximum fails its check, though the run never
    // starts.
    QTest::newRow("letters in maximum") << "4" << "many" << max_msg << qint64(4);
    // A sign with no digits is rejected like letters.
    QTest::newRow("sign alone in maximum") << "" << "-" << max_msg << qint64(0);
    // Spaces around the numbers are trimmed and a negative skip is taken.
    QTest::newRow("padded and negative") << " -1 " << " 12 " << "" << qint64(-1);
    QTest::newRow("blank") << "" << "  " << "" << qint64(0);
}

// Go returns in both cases; a bad field shows one plain message titled MLT and leaves the Console
// with a single empty line.
void TestMltDialog::fields()
{
    TestEnv env;
    QFETCH(QString, skip);
    QFETCH(QString, max);
    QFETCH(QString, message);
    QFETCH(qint64, skip_after);

    Rig rig;
    rig.use_input_tab("*CHI:\tgo .");
    rig.form.skip_box->setText(skip);
    rig.form.max_box->setText(max);
    QVERIFY(rig.go());
    if (message.isEmpty()) {
        QVERIFY(ui::shown_messages().isEmpty());
        // Three lines are one result triple, so the run went through.
        QCOMPARE(rig.console().size(), 3);
    } else {
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage m = ui::shown_messages().first();
        QCOMPARE(m.icon, QMessageBox::NoIcon);
        QCOMPARE(m.title, QStringLiteral("MLT"));
        QCOMPARE(m.text, message);
        QCOMPARE(rig.console(), QStringList{QString()});
    }
    QCOMPARE(rig.form.skip, skip_after);
}

// Every option is changed after Go is clicked; the result still matches the "child, words"
// defaults row, so the run keeps what the form held at the press.
void TestMltDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "mlt_eng.cha");
    rig.choose_files({path});
    rig.form.go_button->click();
    rig.form.ms_button->setChecked(true);
    rig.form.unint_words_box->setChecked(true);
    rig.form.unint_utts_box->setChecked(false);
    rig.form.no_words_box->setChecked(false);
    rig.form.tier_combo->setCurrentIndex(7);
    rig.form.max_box->setText("1");
    rig.form.output_file_button->setChecked(true);
    QVERIFY(wait_for_runs(rig.form));
    QCOMPARE(rig.console(), result(path, "Turns: 3, Words: 5, MLT: 1.667, Std dev: 2.082"));
}

// The help button should ask for the topic "mlt".
void TestMltDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    rig.c.set_help(&help);
    rig.form.help_button->click();
    QCOMPARE(help.ids, QStringList{"mlt"});
    // Clears the pointer before help, declared after rig, is destroyed.
    rig.c.set_help(nullptr);
}

// A transcript that cannot be read stops the run: the good file's result comes first, and neither
// the bad file nor a later one is listed.
void TestMltDialog::unreadable_transcript_ends_the_run()
{
    TestEnv env;
    Rig rig;
    const QString log = start_log(env, rig.c);
    const QString good = copy_fixture(env, "mlt_eng.cha");
    const QString bad = env.file("bad.cha");
    // The byte 0xff is never valid in UTF-8.
    write_all(bad, "@Languages:\teng\n*CHI:\tgo \xff .\n@End\n");
    const QString later = env.file("later.cha");
    QFile::copy(good, later);
    rig.choose_files({good, bad, later});
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    QCOMPARE(console.mid(0, 1), QStringList{good});
    QVERIFY(!console.contains(later));
    QVERIFY(!console.contains(bad));
    // The failure is written to the log under "get_input: ".
    QVERIFY(read_log(log).contains("get_input: "));
}

// Runs the tests under a full application, as the form's widgets need.
QTEST_MAIN(TestMltDialog)
#include "tst_mlt_dialog.moc"
