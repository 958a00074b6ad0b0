// The MLU form through its real run: Input tab and file list, Console and
// result file, its options and its field checks.
#include "form_rig.h"
#include "mlu_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<MLUDialog>;

// The Console after a run: one input's three paragraphs.
QStringList result(const QString &file, const QString &line)
{
    // Each input's results on the Console are three lines: the input's name, its figures, and an
    // empty line that closes them. Tests join these lists to build the Console of a run with
    // several inputs.
    return {file, line, QString()};
}

} // namespace

// Each slot builds its own TestEnv and Rig, so no files, options or Console text carry over from
// one test to the next.
class TestMluDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void file_list_options_data();
    void file_list_options();
    void punctuation_is_no_word_data();
    void punctuation_is_no_word();
    void french_and_english();
    void elided_clitics_from_file_and_input_tab();
    void clean_up_rules_data();
    void clean_up_rules();
    void result_file();
    void input_tab_data();
    void input_tab();
    void input_tab_to_file();
    void fields_data();
    void fields();
    void options_taken_at_press();
    void help_topic();
    void unreadable_transcript_ends_the_run();
    void enter_in_a_number_field_runs_the_form();
    void tag_notes_data();
    void tag_notes();
    void later_english_codes();
};

void TestMluDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    MLUDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Mean Length of Utterance"));
    QVERIFY(!f.isVisible());
    // skip holds the value read from the 'Skip first' field at the last press of Go; before any
    // run it is 0. fields() checks the value it takes after a press.
    QCOMPARE(f.skip, qint64(0));

    auto *count_group = f.findChild<QGroupBox *>("count_group");
    QVERIFY(count_group);
    QCOMPARE(count_group->title(), QStringLiteral("Count"));
    auto *morphemes = f.findChild<QRadioButton *>("morphemes_button");
    auto *words = f.findChild<QRadioButton *>("words_button");
    QVERIFY(morphemes && words);
    QCOMPARE(morphemes->text(), QStringLiteral("Morphemes"));
    QCOMPARE(words->text(), QStringLiteral("Words"));
    QVERIFY(morphemes->isChecked());
    QVERIFY(!words->isChecked());
    words->click();
    // Clicking Words clears Morphemes, so the two buttons exclude each other. The click back
    // restores the default for the rest of the checks.
    QVERIFY(!morphemes->isChecked()); // one exclusive pair
    morphemes->click();

    auto *unint = f.findChild<QCheckBox *>("unint_box");
    auto *top5 = f.findChild<QCheckBox *>("top5_box");
    QVERIFY(unint && top5);
    QCOMPARE(unint->text(), QStringLiteral("Use utterances with unintelligible words"));
    QCOMPARE(top5->text(), QStringLiteral("Count only five longest utterances"));
    QVERIFY(!unint->isChecked());
    QVERIFY(!top5->isChecked());

    QCOMPARE(f.findChild<QLabel *>("skip_label")->text(), QStringLiteral("Skip first"));
    QCOMPARE(f.findChild<QLineEdit *>("skip_box")->text(), QStringLiteral("0"));
    QCOMPARE(f.findChild<QLabel *>("utts_label")->text(), QStringLiteral("utterances"));
    QCOMPARE(f.findChild<QLabel *>("max_label")->text(), QStringLiteral("Read a maximum of"));
    // An empty maximum means no limit. The "blank fields" row below gives the same figures as the
    // defaults.
    QCOMPARE(f.findChild<QLineEdit *>("max_box")->text(), QString());
    QCOMPARE(f.findChild<QLabel *>("utts2_label")->text(), QStringLiteral("utterances"));

    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    // Eight speaker choices: index 0 is the child and index 7 is "All". Other tests also use 1 for
    // the mother, 2 for the father and 3 for the caregiver.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(0), QStringLiteral("Child"));
    QCOMPARE(combo->itemText(7), QStringLiteral("All"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1); // one speaker chooser

    // Top to bottom: the base's groups, Count, speaker, the two boxes, the
    // two field rows, the buttons.
    QVBoxLayout *l = f.main_layout;
    // The layout's items are checked by index, so any widget or row inserted between these shifts
    // every later index and fails the test.
    const int count_at = l->indexOf(count_group);
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(count_at, 2);
    QCOMPARE(l->itemAt(3)->layout(), f.tier_layout);
    QCOMPARE(l->indexOf(unint), 4);
    QCOMPARE(l->indexOf(top5), 5);
    // The two field rows are sub-layouts that hold a label, a box and a label. The test only
    // checks that each row holds its box.
    QVERIFY(l->itemAt(6)->layout()->indexOf(f.skip_box) >= 0);
    QVERIFY(l->itemAt(7)->layout()->indexOf(f.max_box) >= 0);
    QCOMPARE(l->itemAt(8)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 9);
    QCOMPARE(f.findChild<QPushButton *>("go_button")->text(), QStringLiteral("Go"));
}

void TestMluDialog::file_list_options_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<bool>("use_unint");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("expected");

    // The mean has three decimals: 10 / 3 = 3.333. A whole mean such as 9 / 3 keeps ".0", while an
    // empty count prints plain "0".
    QTest::newRow("child, morphemes") << false << false << 0 << "0" << ""
        << "Utterances: 3, Morphemes: 10, MLU: 3.333, Std dev: 1.528";
    QTest::newRow("child, words") << true << false << 0 << "0" << ""
        << "Utterances: 3, Words: 9, MLU: 3.0, Std dev: 1.0";
    // With xxx utterances the child has one more utterance and one more morpheme: 11 / 4 = 2.75.
    QTest::newRow("child, with xxx utterances") << false << true << 0 << "0" << ""
        << "Utterances: 4, Morphemes: 11, MLU: 2.75, Std dev: 1.708";
    // The father's only utterance holds xxx, so leaving those out counts nothing.
    QTest::newRow("father: only an xxx utterance") << false << false << 2 << "0" << ""
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0";
    QTest::newRow("caregiver") << false << false << 3 << "0" << ""
        << "Utterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0";
    // The caregiver's xxx utterance adds 1 morpheme to her 3, giving 2 utterances of 3 and 1. The
    // mean is 2.0, and the sum of squared deviations (1 + 1) is divided by n − 1 = 1, so the
    // standard deviation is √2 = 1.414.
    QTest::newRow("caregiver, with xxx utterances") << false << true << 3 << "0" << ""
        << "Utterances: 2, Morphemes: 4, MLU: 2.0, Std dev: 1.414";
    QTest::newRow("all") << false << false << 7 << "0" << ""
        << "Utterances: 4, Morphemes: 13, MLU: 3.25, Std dev: 1.258";
    // Skipping the first utterance under a maximum of 2 leaves a single utterance of 3 morphemes.
    // With one utterance the standard deviation prints as "0".
    QTest::newRow("skip 1, maximum 2") << false << false << 0 << "1" << "2"
        << "Utterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0";
    // Fields of spaces only count as blank and give the default figures.
    QTest::newRow("blank fields") << false << false << 0 << "  " << " "
        << "Utterances: 3, Morphemes: 10, MLU: 3.333, Std dev: 1.528";
    // A maximum of 0 reads nothing.
    QTest::newRow("maximum 0") << true << false << 0 << "" << "0"
        << "Utterances: 0, Words: 0, MLU: 0, Std dev: 0";
    // A negative skip passes the field check as an integer. With a maximum of 3, one utterance of
    // 2 words is counted.
    QTest::newRow("skip -2, maximum 3") << true << false << 0 << "-2" << "3"
        << "Utterances: 1, Words: 2, MLU: 2.0, Std dev: 0";
}

void TestMluDialog::file_list_options()
{
    TestEnv env;
    QFETCH(bool, words);
    QFETCH(bool, use_unint);
    QFETCH(int, speaker);
    QFETCH(QString, skip);
    QFETCH(QString, max);
    QFETCH(QString, expected);

    Rig rig;
    const QString path = copy_fixture(env, "mlu_eng.cha");
    rig.choose_files({path});
    (words ? rig.form.words_button : rig.form.morphemes_button)->setChecked(true);
    rig.form.unint_box->setChecked(use_unint);
    rig.form.tier_combo->setCurrentIndex(speaker);
    rig.form.skip_box->setText(skip);
    rig.form.max_box->setText(max);
    QVERIFY(rig.go());

    QCOMPARE(rig.console(), result(path, expected));
    // A run with valid fields shows no message box and leaves the tabs on the Console, index 0.
    QVERIFY(ui::shown_messages().isEmpty());
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
}

// The mother's two utterances in punct_eng.cha have 6 and 4 words once the
// satellite and tag markers, the commas, the pause dots and the quotation
// marks are left out (9 and 6 with them), on the main line and on %mor.
void TestMluDialog::punctuation_is_no_word_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("expected");
    // The mother's 6 and 4 words give 10 / 2 = 5.0. Deviations of ±1 give √(2 / 1) = 1.414.
    QTest::newRow("mother, words") << true << 1 << "Utterances: 2, Words: 10, MLU: 5.0, Std dev: 1.414";
    QTest::newRow("mother, morphemes") << false << 1 << "Utterances: 2, Morphemes: 10, MLU: 5.0, Std dev: 1.414";
    QTest::newRow("child, morphemes") << false << 0 << "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0";
}

void TestMluDialog::punctuation_is_no_word()
{
    TestEnv env;
    QFETCH(bool, words);
    QFETCH(int, speaker);
    QFETCH(QString, expected);

    Rig rig;
    const QString path = copy_fixture(env, "punct_eng.cha");
    rig.choose_files({path});
    (words ? rig.form.words_button : rig.form.morphemes_button)->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(speaker);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), result(path, expected));
}

void TestMluDialog::french_and_english()
{
    TestEnv env;
    Rig rig;
    // Retracings and uncertain groups are cleaned alike whatever the
    // language code of the transcript.
    const QString fra = copy_fixture(env, "mlu_fra.cha");
    // The second file is the French fixture with only its language line changed to English. Equal
    // figures for both files show the clean-up does not depend on the code.
    const QString eng = env.file("mlu_fra_as_eng.cha");
    write_all(eng, read_all(fra).replace("@Languages:\tfra", "@Languages:\teng"));
    rig.choose_files({fra, eng});
    rig.form.words_button->setChecked(true);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(),
             result(fra, "Utterances: 2, Words: 8, MLU: 4.0, Std dev: 1.414")
                 + result(eng, "Utterances: 2, Words: 8, MLU: 4.0, Std dev: 1.414"));
}

// A retraced word or group goes, with the codes between it and its retracing
// code; every other group keeps its words, in English as in French.
// "hm:" is the communicator "hm", "ice+cream" one word, "n|+n|ice+n|cube-PL"
// one item with its suffix and "#" a pause, so words and morphemes count
// the same utterances; under "All" (index 7) the speakers SIS1 and MOT-CHI
// count too.
void TestMluDialog::clean_up_rules_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("words");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("expected");
    // 21 / 9 = 2.333 in words, against 23 / 9 = 2.556 in morphemes: the suffixes add two morphemes
    // over the nine utterances.
    QTest::newRow("english, words") << "retracing_eng.cha" << true << 0
                                    << "Utterances: 9, Words: 21, MLU: 2.333, Std dev: 0.866";
    QTest::newRow("english, morphemes") << "retracing_eng.cha" << false << 0
                                        << "Utterances: 9, Morphemes: 23, MLU: 2.556, Std dev: 1.13";
    QTest::newRow("french, words") << "retracing_fra.cha" << true << 0
                                   << "Utterances: 3, Words: 9, MLU: 3.0, Std dev: 2.0";
    // 7 words over 2 utterances, with a standard deviation of 0.707, means utterances of 3 and 4
    // words.
    QTest::newRow("compounds and lengthening, words") << "cleanup_eng.cha" << true << 0
                                                      << "Utterances: 2, Words: 7, MLU: 3.5, Std dev: 0.707";
    // Two utterances of 4 morphemes each give a computed deviation printed "0.0". A single
    // utterance prints "0" instead.
    QTest::newRow("compounds and lengthening, morphemes") << "cleanup_eng.cha" << false << 0
                                                          << "Utterances: 2, Morphemes: 8, MLU: 4.0, Std dev: 0.0";
    // "oh," is the communicator "oh" and a comma, "now," the word "now".
    QTest::newRow("commas that end a word, father, words") << "cleanup_commas_eng.cha" << true << 2
                                                          << "Utterances: 2, Words: 7, MLU: 3.5, Std dev: 0.707";
    // The child's 6 words in 2 utterances, with a deviation of 1.414, means utterances of 2 and 4
    // words.
    QTest::newRow("commas that end a word, child, words") << "cleanup_commas_eng.cha" << true << 0
                                                         << "Utterances: 2, Words: 6, MLU: 3.0, Std dev: 1.414";
    QTest::newRow("all speakers, words") << "cleanup_eng.cha" << true << 7
                                         << "Utterances: 4, Words: 10, MLU: 2.5, Std dev: 1.291";
    QTest::newRow("all speakers, morphemes") << "cleanup_eng.cha" << false << 7
                                             << "Utterances: 4, Morphemes: 11, MLU: 2.75, Std dev: 1.5";
}

void TestMluDialog::clean_up_rules()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(bool, words);
    QFETCH(int, speaker);
    QFETCH(QString, expected);

    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    (words ? rig.form.words_button : rig.form.morphemes_button)->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(speaker);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), result(path, expected));
}

void TestMluDialog::elided_clitics_from_file_and_input_tab()
{
    TestEnv env;
    Rig rig;
    // "$" joins an elided French clitic to its host on %mor: c'est and l'eau
    // are two morphemes each, from the file and from the Input tab alike.
    const QString path = copy_fixture(env, "mlu_fra_items.cha");
    rig.choose_files({path});
    // The first run reads the chosen file list. The second, after the switch to input_button,
    // reads the Input tab, and its results follow the first run's on the Console.
    rig.form.findChild<QRadioButton *>("input_files_button")->setChecked(true);
    rig.form.findChild<QRadioButton *>("morphemes_button")->setChecked(true);
    QVERIFY(rig.go());
    // The Input tab gets the file's own text, so both runs must give the same line: 9 / 2 = 4.5,
    // from utterances of 4 and 5 morphemes.
    rig.app.input->setPlainText(QString::fromUtf8(read_all(path)));
    rig.form.findChild<QRadioButton *>("input_button")->setChecked(true);
    QVERIFY(rig.go());
    const QString line = QStringLiteral("Utterances: 2, Morphemes: 9, MLU: 4.5, Std dev: 0.707");
    QCOMPARE(rig.console(), result(path, line) + result("Input tab", line));
}

void TestMluDialog::result_file()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "mlu_eng.cha");
    const QString b = copy_fixture(env, "mlu_fra.cha");
    rig.choose_files({a, b});
    const QString out = env.file("mlu results.txt");
    rig.form.output_file_button->setChecked(true);
    // push_file_name supplies the name that the Choose button receives, and the next check proves
    // the form stored it.
    ui::push_file_name(out);
    rig.form.choose_output_button->click();
    QCOMPARE(rig.form.output_file, out);
    QVERIFY(rig.go());

    // The file holds each input's three result lines, each ended by a newline, so every result
    // ends in "\n\n". The French transcript counts 0 morphemes.
    const QString want = a + "\nUtterances: 3, Morphemes: 10, MLU: 3.333, Std dev: 1.528\n\n"
        + b + "\nUtterances: 0, Morphemes: 0, MLU: 0, Std dev: 0\n\n";
    QCOMPARE(QString::fromUtf8(read_all(out)), want);
    // The French transcript has no %mor tier: the Console says so.
    QCOMPARE(rig.console(),
             (QStringList{b + ": it has no %mor tier for this speaker", "Results written to file " + out}));
}

void TestMluDialog::input_tab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("top5");
    QTest::addColumn<QString>("expected");

    QString seven = "@Languages:\teng\n";
    // Seven child utterances of 1, 7, 3, 7, 2, 9 and 4 "go", each with a %mor tier of as many
    // "v|go". Their total is 33, and 33 / 7 = 4.714.
    for (int n : {1, 7, 3, 7, 2, 9, 4}) {
        QStringList w;
        for (int i = 0; i < n; ++i)
            w << "go";
        // replaceInStrings changes its list in place, so it works on a copy. The main line keeps
        // the plain words.
        seven += "*CHI:\t" + w.join(' ') + " .\n%mor:\t" + QStringList(w).replaceInStrings("go", "v|go").join(' ') + " .\n";
    }
    seven += "@End";
    QTest::newRow("seven utterances") << seven << false
        << "Utterances: 7, Morphemes: 33, MLU: 4.714, Std dev: 2.984";
    // The five longest are 9, 7, 7, 4 and 3, giving 30 / 5 = 6.0. Their squared deviations total 9
    // + 1 + 1 + 4 + 9 = 24, and √(24 / 4) = 2.449.
    QTest::newRow("five longest") << seven << true
        << "Utterances: 5, Morphemes: 30, MLU: 6.0, Std dev: 2.449";
    // The first utterance has 2 morphemes (stem and -PAST) and the fifteen after it have 1 each:
    // 17 morphemes in 16 utterances.
    QString tie = "*CHI:\tgo .\n%mor:\tv|go-PAST .\n";
    for (int i = 0; i < 15; ++i)
        tie += "*CHI:\tgo .\n%mor:\tv|go .\n";
    // 17 / 16 = 1.0625 prints as 1.062. Fifteen deviations of −0.0625 and one of 0.9375 give
    // squares totalling 0.9375, and √(0.9375 / 15) = 0.25.
    QTest::newRow("17 over 16") << tie << false
        << "Utterances: 16, Morphemes: 17, MLU: 1.062, Std dev: 0.25";
    // Text without a child line and without @Languages gives the zero line.
    QTest::newRow("nothing of the child") << QString("*MOT:\tgo .\n") << false
        << "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0";
}

void TestMluDialog::input_tab()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(bool, top5);
    QFETCH(QString, expected);

    Rig rig;
    // Earlier Console text is kept; the run's results are appended after it.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text);
    rig.form.top5_box->setChecked(top5);
    // The tabs are moved off the Console first, so the check after the run shows that the run
    // switches back to index 0.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList{"earlier output"} + result("Input tab", expected));
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The caret is back at the start of this input's results, two lines on.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

void TestMluDialog::input_tab_to_file()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*CHI:\tI want it .\n%mor:\tpro|I v|want pro|it .");
    const QString out = env.file("input.txt");
    rig.form.output_file_button->setChecked(true);
    // Setting output_file directly skips the file chooser.
    rig.form.output_file = out;
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)),
             QStringLiteral("Input tab\nUtterances: 1, Morphemes: 3, MLU: 3.0, Std dev: 0\n\n"));
    // When results go to a file, the Console gets only the line that names the file.
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

void TestMluDialog::fields_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("message"); // empty: the run starts
    // The value form.skip holds after the press.
    QTest::addColumn<qint64>("skip_after");

    const QString skip_msg = "Please enter an integer or blank in the 'Skip first' field.";
    const QString max_msg = "Please enter an integer or blank in the 'Maximum' field.";
    QTest::newRow("letters in skip") << "abc" << "" << skip_msg << qint64(0);
    QTest::newRow("decimal in skip") << "1.5" << "" << skip_msg << qint64(0);
    // The skip field is read and stored before the maximum field is checked, so skip keeps 3 even
    // though the run does not start.
    QTest::newRow("letters in maximum") << "3" << "ten" << max_msg << qint64(3);
    // Only integers pass: "2.0" is rejected like letters.
    QTest::newRow("decimal in maximum") << "" << "2.0" << max_msg << qint64(0);
    // With both fields bad, one message is shown, and it is the skip field's.
    QTest::newRow("both bad: skip first") << "x" << "y" << skip_msg << qint64(0);
    // Surrounding spaces, a leading "+" and "_" between digit groups are accepted, so " +1_000 "
    // reads as 1000. A negative maximum also passes.
    QTest::newRow("padded and grouped") << " +1_000 " << " -5 " << "" << qint64(1000);
    QTest::newRow("blank") << "   " << "" << "" << qint64(0);
}

void TestMluDialog::fields()
{
    TestEnv env;
    QFETCH(QString, skip);
    QFETCH(QString, max);
    QFETCH(QString, message);
    QFETCH(qint64, skip_after);

    Rig rig;
    rig.use_input_tab("*CHI:\tgo .\n%mor:\tv|go .");
    rig.form.skip_box->setText(skip);
    rig.form.max_box->setText(max);
    // go() returns true whether or not a message stops the run, so the outcome is told by the
    // messages and the Console.
    QVERIFY(rig.go());
    if (message.isEmpty()) {
        QVERIFY(ui::shown_messages().isEmpty());
        // A run that starts writes the Input tab's three result lines.
        QCOMPARE(rig.console().size(), 3);
    } else {
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage m = ui::shown_messages().first();
        QCOMPARE(m.icon, QMessageBox::NoIcon);
        QCOMPARE(m.title, QStringLiteral("MLU"));
        QCOMPARE(m.text, message);
        // An empty Console reads as one empty line.
        QCOMPARE(rig.console(), QStringList{QString()}); // no run
    }
    QCOMPARE(rig.form.skip, skip_after);
}

void TestMluDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "mlu_eng.cha");
    rig.choose_files({path});
    // The click only starts the run, so the option changes below happen while it goes on.
    // wait_for_runs then waits for it to finish.
    rig.form.go_button->click();
    // Changes made while the run goes on do not reach it.
    rig.form.words_button->setChecked(true);
    rig.form.unint_box->setChecked(true);
    rig.form.top5_box->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(7);
    rig.form.skip_box->setText("2");
    rig.form.output_file_button->setChecked(true);
    QVERIFY(wait_for_runs(rig.form));
    QCOMPARE(rig.console(),
             result(path, "Utterances: 3, Morphemes: 10, MLU: 3.333, Std dev: 1.528"));
}

void TestMluDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    // set_help routes the help button to the FakeHelp, which records the topic ids it is asked
    // for.
    rig.c.set_help(&help);
    rig.form.help_button->click();
    QCOMPARE(help.ids, QStringList{"mlu"});
    // help is destroyed before rig, so the pointer is cleared before help goes out of scope.
    rig.c.set_help(nullptr);
}

void TestMluDialog::unreadable_transcript_ends_the_run()
{
    TestEnv env;
    Rig rig;
    // start_log sends the log to a file in the test folder so it can be read after the run.
    const QString log = start_log(env, rig.c);
    const QString good = copy_fixture(env, "mlu_eng.cha");
    const QString bad = env.file("bad.cha");
    write_all(bad, "@Languages:\teng\n*CHI:\tgo \xff .\n@End\n");
    const QString later = env.file("later.cha");
    // later is a copy of good, so it would give the same results if the run reached it.
    QFile::copy(good, later);
    rig.choose_files({good, bad, later});
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    // Only good's results reach the Console. Neither bad nor later is named there, so the run
    // stopped at bad.
    QCOMPARE(console.mid(0, 1), QStringList{good});
    QVERIFY(!console.contains(later));
    QVERIFY(!console.contains(bad));
    // The failure to read bad is logged with the "get_input: " prefix.
    QVERIFY(read_log(log).contains("get_input: "));
}

void TestMluDialog::enter_in_a_number_field_runs_the_form()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*CHI:\tgo home .\n%mor:\tv|go n|home .\n");
    rig.form.show();
    // The form must be shown and exposed before a key click can reach its field.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form, kWaitCapMs));
    // Return goes to the default button, which must be Go.
    QVERIFY(rig.form.go_button->isDefault());
    rig.form.skip_box->setFocus();
    // Were Enter to reach a "Choose..." button, its modal window is closed
    // again, so that the test fails rather than waits; the timer goes with
    // the form.
    QTimer::singleShot(3000, &rig.form, [] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    QTest::keyClick(rig.form.skip_box, Qt::Key_Return);
    QVERIFY(wait_for_runs(rig.form));
    // The run took place, and no picker was asked for.
    QVERIFY(ui::asked_dialogs().isEmpty());
    // "go home" with two %mor items gives one utterance of 2 morphemes.
    QCOMPARE(rig.console(), result("Input tab", "Utterances: 1, Morphemes: 2, MLU: 2.0, Std dev: 0"));
}

// In morphemes, a transcript whose %mor tags the count cannot read, or
// whose speaker has no %mor tier, is told on the Console within its results;
// the results themselves stay as they are.
void TestMluDialog::tag_notes_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<bool>("to_file");

    QTest::newRow("morphemes, Console") << false << false;
    QTest::newRow("morphemes, result file") << false << true;
    QTest::newRow("words: nothing to tell") << true << false;
}

void TestMluDialog::tag_notes()
{
    TestEnv env;
    QFETCH(bool, words);
    QFETCH(bool, to_file);

    Rig rig;
    // Three inputs in order: newer tags, no %mor tier, and the tags the counts read. Each file's
    // results and notes appear in that order.
    const QString newer = copy_fixture(env, "eng_newer_tags.cha");
    const QString none = copy_fixture(env, "eng_no_mor.cha");
    const QString older = copy_fixture(env, "mlu_eng.cha");
    rig.choose_files({newer, none, older});
    (words ? rig.form.words_button : rig.form.morphemes_button)->setChecked(true);
    const QString out = env.file("mlu.txt");
    if (to_file) {
        rig.form.output_file_button->setChecked(true);
        rig.form.output_file = out;
    }
    QVERIFY(rig.go());

    const QString unit = words ? QStringLiteral("Words") : QStringLiteral("Morphemes");
    // The newer-tag file gives the same figures in words and in morphemes. 5 / 2 = 2.5 with a
    // deviation of 2.121 means utterances of 1 and 4.
    const QStringList newer_res = result(newer, "Utterances: 2, " + unit + ": 5, MLU: 2.5, Std dev: 2.121");
    // Without a %mor tier, words are still counted from the main line, but morphemes count
    // nothing.
    const QStringList none_res = words ? result(none, "Utterances: 2, Words: 3, MLU: 1.5, Std dev: 0.707")
                                       : result(none, "Utterances: 0, Morphemes: 0, MLU: 0, Std dev: 0");
    const QStringList older_res = words ? result(older, "Utterances: 3, Words: 9, MLU: 3.0, Std dev: 1.0")
                                        : result(older, "Utterances: 3, Morphemes: 10, MLU: 3.333, Std dev: 1.528");
    const QString newer_note = newer + ": its %mor tags are in another style than the one these counts read";
    const QString none_note = none + ": it has no %mor tier for this speaker";
    if (words) {
        QCOMPARE(rig.console(), newer_res + none_res + older_res);
    } else if (to_file) {
        // The file gets only the results, three lines for each input. The notes go to the Console
        // before the line that names the file.
        QCOMPARE(QString::fromUtf8(read_all(out)), (newer_res + none_res + older_res).join(u'\n') + u'\n');
        QCOMPARE(rig.console(), (QStringList{newer_note, none_note, "Results written to file " + out}));
    } else {
        // The note stands before the empty line that closes the results.
        const QStringList want = newer_res.mid(0, 2) + QStringList{newer_note, QString()} + none_res.mid(0, 2)
            + QStringList{none_note, QString()} + older_res;
        QCOMPARE(rig.console(), want);
    }
}

// The later English tagger's -PROG and -PERF count as the -PRESP and
// -PASTP they replaced: the same transcript tagged by either tagger has the
// same MLU, and neither is told as unread.
void TestMluDialog::later_english_codes()
{
    TestEnv env;
    Rig rig;
    const QString older = copy_fixture(env, "eng_tags_older.cha");
    const QString later = copy_fixture(env, "eng_tags_later.cha");
    rig.choose_files({older, later});
    QVERIFY(rig.go());
    // 20 / 3 = 6.667, the same for both files, as in tst_tagger_generations.
    const QString line = QStringLiteral("Utterances: 3, Morphemes: 20, MLU: 6.667, Std dev: 1.528");
    QCOMPARE(rig.console(), result(older, line) + result(later, line));
}

QTEST_MAIN(TestMluDialog)
#include "tst_mlu_dialog.moc"
