// The maximums form through its real run: Input tab and file list, Console
// and result file, its options, the speaker table and its field checks.
#include "form_rig.h"
#include "max_dialog.h"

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

// Rig extends the shared form fixture with one lookup that the tests below use wherever they need
// the Words choice of Count longest.
struct Rig : FormRig<MaxDialog> {
    // The "Words" choice of "Count longest" has no attribute of its own.
    QRadioButton *longest_words()
    {
        // The first radio button under long_group that is not utts_button is taken as the Words
        // choice, so this relies on the group holding just those two buttons, the pair form_layout
        // finds at layout places 0 and 1.
        for (QRadioButton *b : form.long_group->findChildren<QRadioButton *>())
            if (b != form.utts_button)
                return b;
        // With no second radio button in the group the result is null, which is why form_layout
        // checks it with QVERIFY before reading its text.
        return nullptr;
    }
};

// Expected Console items wrap the utterance in double quotes before the count, so these two shared
// strings carry the quotes that several expected lists below need.
const QString I_WANTED = QStringLiteral("\"I wanted the cookies\"");
const QString BIG_DOG = QStringLiteral("\"oh it's a big dog\"");

} // namespace

// Each private slot runs as one QtTest case; a slot ending in _data fills the rows that the slot
// of the same name without the suffix fetches with QFETCH and runs once per row.
class TestMaxDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void help_topic();
    void update_ui();
    void file_list_data();
    void file_list();
    void french_and_english_to_file();
    void french_items_from_file_and_input_tab();
    void groups_and_retracings_data();
    void groups_and_retracings();
    void input_tab_data();
    void input_tab();
    void input_tab_to_file();
    void fields_data();
    void fields();
    void options_taken_at_press();
    void joins_and_compounds_data();
    void joins_and_compounds();
    void tag_notes_data();
    void tag_notes();
};

void TestMaxDialog::form_layout()
{
    // The environment is declared before the Rig, so by C++ destruction order the Rig and its form
    // go away first while the environment still stands.
    TestEnv env;
    Rig rig;
    MaxDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Maximum Length"));
    QVERIFY(!f.isVisible());

    auto *long_group = f.findChild<QGroupBox *>("long_group");
    auto *count_group = f.findChild<QGroupBox *>("count_group");
    QVERIFY(long_group && count_group);
    QCOMPARE(long_group->title(), QStringLiteral("Count longest"));
    QCOMPARE(count_group->title(), QStringLiteral("Measure utterances by"));
    auto *utts = f.findChild<QRadioButton *>("utts_button");
    QVERIFY(utts && utts->isChecked());
    QCOMPARE(utts->text(), QStringLiteral("Utterances"));
    QRadioButton *longest_words = rig.longest_words();
    QVERIFY(longest_words);
    QCOMPARE(longest_words->text(), QStringLiteral("Words"));
    QVERIFY(!longest_words->isChecked());
    // Utterances first; Morphemes before Words.
    QCOMPARE(f.long_box_layout->indexOf(utts), 0);
    QCOMPARE(f.long_box_layout->indexOf(longest_words), 1);
    auto *words = f.findChild<QRadioButton *>("words_button");
    auto *morphemes = f.findChild<QRadioButton *>("morphemes_button");
    QVERIFY(words && morphemes);
    // Defaults: Utterances in Count longest and Words in Measure utterances by, while Morphemes
    // sits first in its layout and Words second.
    QVERIFY(words->isChecked());
    QVERIFY(!morphemes->isChecked());
    QCOMPARE(f.count_box_layout->indexOf(morphemes), 0);
    QCOMPARE(f.count_box_layout->indexOf(words), 1);
    // Two exclusive pairs.
    morphemes->click();
    QVERIFY(!words->isChecked());
    QVERIFY(utts->isChecked());
    longest_words->click();
    QVERIFY(!utts->isChecked());
    QVERIFY(morphemes->isChecked());

    QCOMPARE(f.findChild<QLabel *>("max_label")->text(), QStringLiteral("Count top"));
    QCOMPARE(f.findChild<QLineEdit *>("max_box")->text(), QStringLiteral("1"));
    QCOMPARE(f.findChild<QLabel *>("utts2_label")->text(), QStringLiteral("utterances / words"));
    QCOMPARE(f.findChild<QLabel *>("min_label")->text(), QStringLiteral("Minimum utterance length"));
    QCOMPARE(f.findChild<QLineEdit *>("min_box")->text(), QStringLiteral("1"));
    QCOMPARE(f.findChild<QLabel *>("min2_label")->text(), QStringLiteral("(morphemes / words)"));
    // Each check box is looked up by object name, must show this text and must start unchecked.
    const QList<QPair<const char *, const char *>> boxes = {
        {"unint_box", "Count utterances with unintelligible words"},
        {"unint_words_box", "Count unintelligible words"},
        {"dups_box", "Allow duplicates"}};
    for (const auto &[name, text] : boxes) {
        auto *box = f.findChild<QCheckBox *>(name);
        // QVERIFY2 prints the object name, so a missing box is named in the failure.
        QVERIFY2(box, name);
        QCOMPARE(box->text(), QString::fromUtf8(text));
        QVERIFY(!box->isChecked());
    }

    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    // The speaker combo is the form's only combo box.
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1);
    // The item order sets the indexes the other tests pass to setCurrentIndex: 0 Child, 1 Mother,
    // 3 Caregiver, 4 Investigator, 7 All.
    const QStringList labels = {"Child", "Mother", "Father", "Caregiver", "Investigator", "Participant",
                                "Operator", "All"};
    QCOMPARE(combo->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(combo->itemText(i), labels[i]);
    QCOMPARE(combo->currentIndex(), 0);
    // The tiers entry at index 3, paired with the Caregiver item, is a parenthesized alternation
    // of six codes, so one choice covers several speakers.
    QCOMPARE(f.tiers.value(3), QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)"));

    // Top to bottom.
    QVBoxLayout *l = f.main_layout;
    // The main layout holds exactly 11 items in this order; places 4, 5, 6 and 10 are nested
    // layouts, and rows 5 and 6 hold their line edit second, after the label.
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->indexOf(long_group), 2);
    QCOMPARE(l->indexOf(count_group), 3);
    QCOMPARE(l->itemAt(4)->layout(), f.tier_layout);
    QVERIFY(l->itemAt(5)->layout()->indexOf(f.max_box) == 1);
    QVERIFY(l->itemAt(6)->layout()->indexOf(f.min_box) == 1);
    QCOMPARE(l->indexOf(f.unint_box), 7);
    QCOMPARE(l->indexOf(f.unint_words_box), 8);
    QCOMPARE(l->indexOf(f.dups_box), 9);
    QCOMPARE(l->itemAt(10)->layout(), f.main_button_layout);
    // Checking the count makes sure nothing extra slipped into the main layout.
    QCOMPARE(l->count(), 11);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
}

void TestMaxDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    // FakeHelp records the topic ids it is asked to show, so the click can be checked without a
    // real help window.
    FakeHelp help;
    rig.c.set_help(&help);
    rig.form.findChild<QPushButton *>("help_button")->click();
    QCOMPARE(help.ids, QStringList{"max"});
    // The form keeps a pointer to the help object that was installed, not a copy of it.
    QCOMPARE(rig.form.help_doc.get(), &help);
    // help lives on this stack frame, so it is removed from the controller before the test ends
    // and nothing is left pointing at it.
    rig.c.set_help(nullptr);
}

void TestMaxDialog::update_ui()
{
    TestEnv env;
    Rig rig;
    MaxDialog &f = rig.form;
    // These widgets only matter when utterances are counted; the second list stays enabled for
    // both kinds of search.
    const QList<QWidget *> utterance_only = {f.count_group, f.morphemes_button, f.words_button,
                                             f.min_label,   f.min_box,          f.min2_label};
    const QList<QWidget *> always = {f.utts_button, rig.longest_words(), f.tier_combo, f.max_label, f.max_box,
                                     f.utts2_label, f.unint_box, f.unint_words_box, f.dups_box};
    for (QWidget *w : utterance_only + always)
        QVERIFY(w->isEnabled());
    // Choosing longest words disables the whole utterance-only list, and going back to Utterances
    // enables it again; QVERIFY2 names any widget that stays enabled.
    rig.longest_words()->click();
    for (QWidget *w : utterance_only)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    for (QWidget *w : always)
        QVERIFY(w->isEnabled());
    f.utts_button->click();
    for (QWidget *w : utterance_only + always)
        QVERIFY(w->isEnabled());
}

void TestMaxDialog::file_list_data()
{
    // Each row sets the search kind, the measure, the speaker index, the two text fields and the
    // two unintelligible options, then gives the Console lines after the file path: a heading,
    // then the kept items from shortest to longest.
    QTest::addColumn<bool>("utterances");
    QTest::addColumn<bool>("morphemes");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("unint");
    QTest::addColumn<bool>("unint_words");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("presets: child, words")
        << true << false << 0 << "1" << "1" << false << false
        << QStringList{"Top 1 utterances by word count:", I_WANTED + " (4 words)"};
    // Top 3 by morphemes for the child keeps the lengths 1, 5 and 6 and lists them in rising
    // order.
    QTest::newRow("child, morphemes, top 3")
        << true << true << 0 << "3" << "1" << false << false
        << QStringList{"Top 3 utterances by morpheme count:", "\"doggie\" (1 morphemes)", BIG_DOG + " (5 morphemes)",
                       I_WANTED + " (6 morphemes)"};
    QTest::newRow("caregiver")
        << true << false << 3 << "2" << "1" << false << false
        << QStringList{"Top 2 utterances by word count:", "\"do you want more\" (4 words)",
                       "\"look at the doggie over there\" (6 words)"};
    // A blank minimum is accepted. Speaker index 7, All, draws items from more than one speaker.
    QTest::newRow("all")
        << true << false << 7 << "2" << "" << false << false
        << QStringList{"Top 2 utterances by word count:", "\"doggie\" (1 words)",
                       "\"look at the doggie over there\" (6 words)"};
    // With only the first box checked, "xxx cookie" joins the list but counts as 1 word. With both
    // boxes, as in the next row, the same utterance counts 2.
    QTest::newRow("utterances with unintelligible words")
        << true << false << 0 << "5" << "1" << true << false
        << QStringList{"Top 5 utterances by word count:", "\"xxx cookie\" (1 words)", "\"doggie\" (1 words)",
                       I_WANTED + " (4 words)", BIG_DOG + " (4 words)"};
    QTest::newRow("and unintelligible words")
        << true << false << 0 << "5" << "1" << true << true
        << QStringList{"Top 5 utterances by word count:", "\"doggie\" (1 words)", "\"xxx cookie\" (2 words)",
                       I_WANTED + " (4 words)", BIG_DOG + " (4 words)"};
    // Spaces around the minimum are allowed. With a minimum of 4, only the two 4-word utterances
    // are left, so top 5 lists just two.
    QTest::newRow("minimum 4")
        << true << false << 0 << "5" << " 4 " << false << false
        << QStringList{"Top 5 utterances by word count:", I_WANTED + " (4 words)", BIG_DOG + " (4 words)"};
    // A count top of 0 or below prints the heading with the number as given and lists no items.
    // The leading space of " -2" does not show in the heading.
    QTest::newRow("count top 0 lists nothing")
        << true << false << 0 << "0" << "1" << false << false << QStringList{"Top 0 utterances by word count:"};
    QTest::newRow("a negative count top lists nothing")
        << true << false << 0 << " -2" << "1" << false << false << QStringList{"Top -2 utterances by word count:"};
    // Index 4, Investigator, has no lines here, so only the heading is printed.
    QTest::newRow("a speaker without lines")
        << true << false << 4 << "3" << "1" << false << false << QStringList{"Top 3 utterances by word count:"};
    // In the word search the minimum of 99 drops nothing, and items are measured in characters,
    // rising from 6 to 7.
    QTest::newRow("longest words; the minimum is not used")
        << false << false << 0 << "3" << "99" << false << false
        << QStringList{"Longest 3 words by character count:", "\"wanted\" (6 characters)",
                       "\"cookie\" (6 characters)", "\"cookies\" (7 characters)"};
    // A blank count top falls back to 1, which the heading shows as "Longest 1".
    QTest::newRow("the mother's longest word")
        << false << false << 1 << "" << "1" << false << false
        << QStringList{"Longest 1 words by character count:", "\"want\" (4 characters)"};
}

void TestMaxDialog::file_list()
{
    TestEnv env;
    QFETCH(bool, utterances);
    QFETCH(bool, morphemes);
    QFETCH(int, speaker);
    QFETCH(QString, top);
    QFETCH(QString, minimum);
    QFETCH(bool, unint);
    QFETCH(bool, unint_words);
    QFETCH(QStringList, expected);

    Rig rig;
    const QString path = copy_fixture(env, "max_eng.cha");
    // The fixture is copied into the environment first and then chosen, so the run reads the copy
    // whose path the Console prints first.
    rig.choose_files({path});
    (utterances ? rig.form.utts_button : rig.longest_words())->setChecked(true);
    (morphemes ? rig.form.morphemes_button : rig.form.words_button)->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(speaker);
    rig.form.max_box->setText(top);
    rig.form.min_box->setText(minimum);
    rig.form.unint_box->setChecked(unint);
    rig.form.unint_words_box->setChecked(unint_words);
    // The second tab is made current before the run, so the check on tab 0 afterwards shows that
    // the run brings tab 0 back to the front.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());

    QCOMPARE(rig.console(), QStringList{path} + expected);
    // A good run raises no message box.
    QVERIFY(ui::shown_messages().isEmpty());
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
}

// The longest utterances as said: a retraced word or group goes, every other
// group keeps its words, an overlap code opens no group.
void TestMaxDialog::groups_and_retracings_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("morphemes");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("expected");
    // The English fixture is counted both ways: with words its longest utterance keeps the
    // repeated "I" as 4 words, and with morphemes a different utterance comes out on top.
    QTest::newRow("english, words") << "retracing_eng.cha" << false << "1"
                                    << QStringList{"Top 1 utterances by word count:", "\"I I need it\" (4 words)"};
    QTest::newRow("english, morphemes")
        << "retracing_eng.cha" << true << "1"
        << QStringList{"Top 1 utterances by morpheme count:", "\"the dog runs\" (4 morphemes)"};
    QTest::newRow("french, words")
        << "retracing_fra.cha" << false << "3"
        << QStringList{"Top 3 utterances by word count:", "\"oui\" (1 words)", "\"le chat dort\" (3 words)",
                       "\"tu veux qu'on les prenne\" (5 words)"};
}

void TestMaxDialog::groups_and_retracings()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(bool, morphemes);
    QFETCH(QString, top);
    QFETCH(QStringList, expected);

    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    // Utterances is set for every row even though it is the default, so only the measure and count
    // top change between rows.
    rig.form.utts_button->setChecked(true);
    (morphemes ? rig.form.morphemes_button : rig.form.words_button)->setChecked(true);
    rig.form.max_box->setText(top);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList{path} + expected);
}

void TestMaxDialog::french_and_english_to_file()
{
    TestEnv env;
    Rig rig;
    // Each transcript's language code decides the morpheme rules.
    const QString fra = copy_fixture(env, "max_fra.cha");
    const QString eng = copy_fixture(env, "max_eng.cha");
    // Files are reported in the order they were chosen, French first.
    rig.choose_files({fra, eng});
    rig.form.morphemes_button->setChecked(true);
    rig.form.max_box->setText("2");
    // The output name contains a space.
    const QString out = env.file("max results.txt");
    rig.form.output_file_button->setChecked(true);
    // The pushed name is what the chooser opened by choose_output_button returns, so output_file
    // takes it without a real dialog, as the next comparison checks.
    ui::push_file_name(out);
    rig.form.choose_output_button->click();
    QCOMPARE(rig.form.output_file, out);
    QVERIFY(rig.go());

    // The result file holds each transcript's path, its heading and its items, one per line and
    // each ending in a newline: the French items at 4 and 6 morphemes, the English at 5 and 6.
    const QString want = fra + "\nTop 2 utterances by morpheme count:\n"
                               "\"oui , il est là\" (4 morphemes)\n"
                               "\"j'ai mangé la pomme\" (6 morphemes)\n"
                         + eng + "\nTop 2 utterances by morpheme count:\n" + BIG_DOG + " (5 morphemes)\n" + I_WANTED
                         + " (6 morphemes)\n";
    QCOMPARE(QString::fromUtf8(read_all(out)), want);
    // When results go to a file, the Console only names that file.
    QCOMPARE(rig.console(), (QStringList{"Results written to file " + out}));
    QVERIFY(ui::shown_messages().isEmpty());
}

void TestMaxDialog::french_items_from_file_and_input_tab()
{
    TestEnv env;
    Rig rig;
    // "$" splits c'est and l'eau into two morphemes each, lined up with the
    // main line's split at the apostrophe; adv|d'accord takes the places of
    // de and accord. The same figures from the file and from the Input tab.
    const QString path = copy_fixture(env, "max_fra_items.cha");
    rig.choose_files({path});
    // Widgets are found by object name here, which also checks that the names exist.
    // input_files_button is set for the first run, and input_button for the second run on the same
    // text.
    rig.form.findChild<QRadioButton *>("input_files_button")->setChecked(true);
    rig.form.findChild<QRadioButton *>("morphemes_button")->setChecked(true);
    rig.form.findChild<QLineEdit *>("max_box")->setText("3");
    QVERIFY(rig.go());
    rig.app.input->setPlainText(QString::fromUtf8(read_all(path)));
    rig.form.findChild<QRadioButton *>("input_button")->setChecked(true);
    QVERIFY(rig.go());
    // The same three items from both runs, rising from 3 to 5 morphemes.
    const QStringList items = {"Top 3 utterances by morpheme count:", "\"c'est là\" (3 morphemes)",
                               "\"d'accord il est là\" (4 morphemes)", "\"l'eau est tombée\" (5 morphemes)"};
    // The second run's output is labeled "Input tab" where the first run printed the file path,
    // and it is added after the first run's output.
    QCOMPARE(rig.console(), QStringList{path} + items + QStringList{"Input tab"} + items);
}

void TestMaxDialog::input_tab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("dups");
    QTest::addColumn<QStringList>("expected");

    // Four child lines of 5, 2, 7 and 2 words; top 3 keeps one of the 2-word lines with the 5 and
    // 7 and lists them rising 2, 5, 7, leaving "o p" out.
    const QString spread = "*CHI:\ta b c d e .\n*CHI:\tf g .\n*CHI:\th i j k l m n .\n*CHI:\to p .";
    QTest::newRow("lengths 5 2 7 2, top 3")
        << spread << "3" << false
        << QStringList{"Top 3 utterances by word count:", "\"f g\" (2 words)", "\"a b c d e\" (5 words)",
                       "\"h i j k l m n\" (7 words)"};
    // The two child lines share their words and differ only in their ending mark, and the mother's
    // line is not counted because the speaker stays Child. Without duplicates "more milk" shows
    // once; with them it shows twice, though top 2 would have room for both.
    const QString twice = "*CHI:\tmore milk .\n*MOT:\there .\n*CHI:\tmore milk !";
    QTest::newRow("no duplicates") << twice << "2" << false
                                   << QStringList{"Top 2 utterances by word count:", "\"more milk\" (2 words)"};
    QTest::newRow("duplicates") << twice << "2" << true
                                << QStringList{"Top 2 utterances by word count:", "\"more milk\" (2 words)",
                                               "\"more milk\" (2 words)"};
    // A count top far beyond any integer type still runs; it shows in the heading as typed and
    // simply keeps every item.
    QTest::newRow("a huge count top")
        << twice << "123456789012345678901234567890" << false
        << QStringList{"Top 123456789012345678901234567890 utterances by word count:", "\"more milk\" (2 words)"};
    // Only the mother speaks and count top is blank, so the heading says 1 and lists nothing.
    QTest::newRow("nothing of the child") << QString("*MOT:\tgo .") << "" << false
                                          << QStringList{"Top 1 utterances by word count:"};
}

void TestMaxDialog::input_tab()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(QString, top);
    QFETCH(bool, dups);
    QFETCH(QStringList, expected);

    Rig rig;
    // Text already on the Console stays, and this run's output is added below it.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text);
    rig.form.max_box->setText(top);
    rig.form.dups_box->setChecked(dups);
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"earlier output", "Input tab"} + expected));
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The caret is back near the start of this input's results.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

void TestMaxDialog::input_tab_to_file()
{
    TestEnv env;
    Rig rig;
    // The quotes around cheese stay part of the word, so it measures 8 characters (6 letters and 2
    // quotes), and the file wraps it in a second pair. "no" has 2 characters and falls outside top
    // 2.
    rig.use_input_tab("*CHI:\tsay \"cheese\" .\n*CHI:\tno .");
    rig.longest_words()->setChecked(true);
    rig.form.max_box->setText("2");
    const QString out = env.file("input.txt");
    rig.form.output_file_button->setChecked(true);
    // output_file is set directly, so no chooser is involved.
    rig.form.output_file = out;
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)),
             QStringLiteral("Input tab\nLongest 2 words by character count:\n\"say\" (3 characters)\n"
                            "\"\"cheese\"\" (8 characters)\n"));
    QCOMPARE(rig.console(), (QStringList{"Results written to file " + out}));
}

void TestMaxDialog::fields_data()
{
    QTest::addColumn<bool>("utterances");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("minimum");
    // The message column holds the exact text of the box expected to stop the run.
    QTest::addColumn<QString>("message"); // empty: the run starts

    const QString top_msg = "Please enter an integer or blank (default 1) in the 'Count top' field.";
    const QString min_msg = "Please enter an integer or blank (default 1) in the 'Minimum' field.";
    QTest::newRow("letters in count top") << true << "abc" << "1" << top_msg;
    QTest::newRow("decimal in count top") << true << "1.5" << "1" << top_msg;
    QTest::newRow("letters in minimum") << true << "1" << "x" << min_msg;
    // With both fields bad, only the count top message appears, so count top is checked first.
    QTest::newRow("both bad: count top first") << true << "x" << "y" << top_msg;
    // The minimum is still checked in the word search, even though update_ui shows that its box is
    // disabled there. "2.0" is rejected like any decimal.
    QTest::newRow("minimum checked in the word search") << false << "2" << "2.0" << min_msg;
    // A blank or all-space field is accepted.
    QTest::newRow("blank fields") << true << "" << "   " << "";
    // A plus sign, spaces around the number and an underscore inside it are all accepted in count
    // top, and a negative minimum is accepted too.
    QTest::newRow("grouping and signs") << true << " +1_0 " << "-5" << "";
    // Values too large for any integer type pass the check in both fields.
    QTest::newRow("huge numbers") << true << "99999999999999999999999" << "99999999999999999999999" << "";
}

void TestMaxDialog::fields()
{
    TestEnv env;
    QFETCH(bool, utterances);
    QFETCH(QString, top);
    QFETCH(QString, minimum);
    QFETCH(QString, message);

    Rig rig;
    rig.use_input_tab("*CHI:\tgo home .");
    (utterances ? rig.form.utts_button : rig.longest_words())->setChecked(true);
    rig.form.max_box->setText(top);
    rig.form.min_box->setText(minimum);
    // go() is verified in both branches, so it returns true even when a message box stops the run.
    QVERIFY(rig.go());
    if (message.isEmpty()) {
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(rig.console().value(0), QStringLiteral("Input tab"));
    } else {
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage m = ui::shown_messages().first();
        // The rejection is an untitled-icon box titled "Maximum" holding exactly the expected
        // text.
        QCOMPARE(m.icon, QMessageBox::NoIcon);
        QCOMPARE(m.title, QStringLiteral("Maximum"));
        QCOMPARE(m.text, message);
        // A stopped run writes nothing, so the Console reads as a single empty line.
        QCOMPARE(rig.console(), QStringList{QString()}); // no run
    }
}

void TestMaxDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "max_eng.cha");
    rig.choose_files({path});
    // The button is clicked directly rather than through go(), and the form is changed before the
    // run is waited on.
    rig.form.go_button->click();
    // Changes made while the run goes on do not reach it.
    rig.longest_words()->setChecked(true);
    rig.form.morphemes_button->setChecked(true);
    rig.form.max_box->setText("5");
    rig.form.tier_combo->setCurrentIndex(7);
    rig.form.unint_box->setChecked(true);
    rig.form.output_file_button->setChecked(true);
    QVERIFY(wait_for_runs(rig.form));
    // The output matches the form as it was at the click: utterances by words, top 1, the child,
    // on the Console. None of the later changes to the kind, measure, count, speaker,
    // unintelligible box or output target show up.
    QCOMPARE(rig.console(), (QStringList{path, "Top 1 utterances by word count:", I_WANTED + " (4 words)"}));
}

// French items joined by "~" and "$" paired with the main line's places, and
// compound and underscore words kept whole, through the form's run.
void TestMaxDialog::joins_and_compounds_data()
{
    // Each row picks a fixture and a search kind. Morphemes is set for every row, so the
    // longest-word rows show that the word search still measures characters when the morpheme
    // measure is chosen.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("utterances");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("french, morphemes")
        << "max_fra_joins.cha" << true << "4"
        << QStringList{"Top 4 utterances by morpheme count:", "\"j'ai mangé\" (4 morphemes)",
                       "\"a-t-il mangé\" (5 morphemes)", "\"la pomme_de_terre est tombée\" (5 morphemes)",
                       "\"donne-le-moi et mange\" (7 morphemes)"};
    // Underscores count as characters, so "pomme_de_terre" is 14 characters long.
    QTest::newRow("french, longest word")
        << "max_fra_joins.cha" << false << "1"
        << QStringList{"Longest 1 words by character count:", "\"pomme_de_terre\" (14 characters)"};
    QTest::newRow("compounds, morphemes")
        << "max_compounds.cha" << true << "2"
        << QStringList{"Top 2 utterances by morpheme count:", "\"big hot_dog\" (2 morphemes)",
                       "\"ice+cream ice+cubes\" (3 morphemes)"};
    // The "+" counts toward the length, giving 9 characters for each "ice+" compound. Two words of
    // 9 characters both make the top 3.
    QTest::newRow("compounds, longest words")
        << "max_compounds.cha" << false << "3"
        << QStringList{"Longest 3 words by character count:", "\"hot_dog\" (7 characters)",
                       "\"ice+cream\" (9 characters)", "\"ice+cubes\" (9 characters)"};
}

void TestMaxDialog::joins_and_compounds()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(bool, utterances);
    QFETCH(QString, top);
    QFETCH(QStringList, expected);

    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    (utterances ? rig.form.utts_button : rig.longest_words())->setChecked(true);
    rig.form.morphemes_button->setChecked(true);
    rig.form.max_box->setText(top);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), QStringList{path} + expected);
}

// In morphemes, a transcript whose %mor tags the measure cannot read, or
// whose speaker has no %mor tier, is told on the Console under its results;
// the results themselves stay as they are.
void TestMaxDialog::tag_notes_data()
{
    QTest::addColumn<bool>("morphemes");
    QTest::addColumn<bool>("to_file");

    QTest::newRow("morphemes, Console") << true << false;
    QTest::newRow("morphemes, result file") << true << true;
    QTest::newRow("words: nothing to tell") << false << false;
}

void TestMaxDialog::tag_notes()
{
    TestEnv env;
    QFETCH(bool, morphemes);
    QFETCH(bool, to_file);

    Rig rig;
    // Three transcripts: two give morpheme results along with a note that their tags are read in
    // another style, and the third has no %mor tier for its speaker.
    const QString newer = copy_fixture(env, "eng_newer_tags.cha");
    const QString old_fra = copy_fixture(env, "brown_fra_old.cha");
    const QString none = copy_fixture(env, "eng_no_mor.cha");
    rig.choose_files({newer, old_fra, none});
    (morphemes ? rig.form.morphemes_button : rig.form.words_button)->setChecked(true);
    const QString out = env.file("max.txt");
    // When results go to a file, output_file is set directly rather than through the chooser.
    if (to_file) {
        rig.form.output_file_button->setChecked(true);
        rig.form.output_file = out;
    }
    QVERIFY(rig.go());

    const QString unit = morphemes ? QStringLiteral("morpheme") : QStringLiteral("word");
    const QString heading = "Top 1 utterances by " + unit + " count:";
    const QStringList newer_res{newer, heading,
                                morphemes ? QStringLiteral("\"the wheels go round\" (10 morphemes)")
                                          : QStringLiteral("\"the wheels go round\" (4 words)")};
    const QStringList fra_res{old_fra, heading,
                              morphemes ? QStringLiteral("\"les chats de Marie\" (4 morphemes)")
                                        : QStringLiteral("\"les chats de Marie\" (4 words)")};
    // In morphemes the transcript without a %mor tier gets only its heading, while in words it
    // lists "more cookie" at 2 words.
    QStringList none_res{none, heading};
    if (!morphemes)
        none_res << QStringLiteral("\"more cookie\" (2 words)");
    // Each note is a file path followed by one of these two endings.
    const QString unread = QStringLiteral(": its %mor tags are in another style than the one these counts read");
    const QString no_tier = QStringLiteral(": it has no %mor tier for this speaker");
    if (!morphemes) {
        // The word measure reads no %mor tags, so the Console shows only results.
        QCOMPARE(rig.console(), newer_res + fra_res + none_res);
    } else if (to_file) {
        // The file gets only the results, joined with newlines and ending in one. The Console gets
        // the notes, in the order the files were chosen, followed by the line naming the result
        // file.
        QCOMPARE(QString::fromUtf8(read_all(out)), (newer_res + fra_res + none_res).join(u'\n') + u'\n');
        QCOMPARE(rig.console(),
                 (QStringList{newer + unread, old_fra + unread, none + no_tier, "Results written to file " + out}));
    } else {
        // On the Console each file's note comes right after that file's results.
        QCOMPARE(rig.console(), newer_res + QStringList{newer + unread} + fra_res + QStringList{old_fra + unread}
                                    + none_res + QStringList{none + no_tier});
    }
}

// QTEST_MAIN supplies main() to run every slot. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMaxDialog)
#include "tst_max_dialog.moc"
