// The comparison form through its real run: its widgets, the Input tab and
// the file list, the Console and a result file, its check of the two tier
// choices and of the "Match:" patterns.
#include "form_rig.h"
#include "model_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<ModelDialog>;

// The lines that pairing cmp_pairs.cha gives after the file's path, for the Child with Main
// against Phonetic. Each base word comes first, then one tab-led line per comparison form with its
// count. The empty first word comes from an utterance that cleans to nothing.
const QStringList CHILD_MAIN_PHO = {"", "\t1 hɑ", "Dog", "\t1 dɔ", "ball", "\t1 bɑ", "\t1 bɔ",
                                    "dog", "\t2 dɔ", "\t1 gɔg", "\t1 xxx", "\t1 dɑ", "go", "\t1 go",
                                    "home", "\t1 hom"};

} // namespace

// Each test function builds its own TestEnv and Rig, so no form, file or message carries over from
// one function to the next.
class TestModelDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void help_topic();
    void same_tiers_refused();
    void invalid_patterns_data();
    void invalid_patterns();
    void file_list_to_console();
    void file_list_to_file();
    void input_tab_data();
    void input_tab();
    void options_taken_at_press();
    void catastrophic_pattern();
    void pattern_that_backtracks_on_every_word_data();
    void pattern_that_backtracks_on_every_word();
};

// Checks the form as built, before it is shown: its title, its defaults, the texts and items of
// its widgets, and the order of its layout.
void TestModelDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    ModelDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Comparison Match"));
    QVERIFY(!f.isVisible());
    // tier_combo stays null on this form. The tiers are chosen through the speaker combo and the
    // two sub-tier combos checked below.
    QVERIFY(!f.tier_combo);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
    QVERIFY(f.console_button->isChecked());

    const QList<QPair<const char *, const char *>> labels = {{"main_tier_label", "Speaker (Tier):"},
                                                             {"sub_tier1_label", "Base:"},
                                                             {"sub1_search_label", "Match:"},
                                                             {"sub_tier2_label", "Comparison:"},
                                                             {"sub2_search_label", "Match:"}};
    // QVERIFY2 reports the object name, so a missing label names itself, and the test stops before
    // a null label's text is read.
    for (const auto &[name, text] : labels) {
        auto *l = f.findChild<QLabel *>(name);
        QVERIFY2(l, name);
        QCOMPARE(l->text(), QString::fromUtf8(text));
    }
    auto *speaker = f.findChild<QComboBox *>("main_tier_combo");
    QVERIFY(speaker);
    const QStringList speakers = {"Child", "Mother", "Father", "Caregiver", "Investigator", "Participant",
                                  "Operator", "All"};
    QCOMPARE(speaker->count(), speakers.size());
    for (int i = 0; i < speakers.size(); ++i)
        QCOMPARE(speaker->itemText(i), speakers[i]);
    QCOMPARE(speaker->currentIndex(), 0);
    const QStringList items = {"Main", "Phonetic", "Morpheme", "Grammar", "Model"};
    // Both tier combos list the same five tiers and start on Main. That is why the form as first
    // shown refuses to run, as same_tiers_refused checks.
    for (const char *name : {"sub_tier1_combo", "sub_tier2_combo"}) {
        auto *combo = f.findChild<QComboBox *>(name);
        QVERIFY2(combo, name);
        QCOMPARE(combo->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(combo->itemText(i), items[i]);
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (const char *name : {"sub1_search_box", "sub2_search_box"}) {
        auto *box = f.findChild<QLineEdit *>(name);
        QVERIFY2(box, name);
        QVERIFY(box->text().isEmpty());
    }
    // sub_tiers maps each combo index to the tier label it stands for. Phonetic and Model take an
    // optional x, as %xpho and %xmod show in tst_model_match, while Morpheme is mor alone.
    QCOMPARE(f.sub_tiers, (QMap<int, QString>{{0, "Main"}, {1, "x?pho"}, {2, "mor"}, {3, "gra"}, {4, "x?mod"}}));

    // Three left-aligned rows below the base's groups, then the buttons.
    QVBoxLayout *l = f.main_layout;
    // The base's input and output groups stay at the top. This form's three rows follow at 2, 3
    // and 4, and the button row sits at 5, making six items.
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    const QList<QList<QWidget *>> rows = {
        {f.main_tier_label, f.main_tier_combo},
        {f.sub_tier1_label, f.sub_tier1_combo, f.sub1_search_label, f.sub1_search_box},
        {f.sub_tier2_label, f.sub_tier2_combo, f.sub2_search_label, f.sub2_search_box}};
    for (int r = 0; r < rows.size(); ++r) {
        // Each of these items must hold a nested layout rather than a widget; QVERIFY(row) stops
        // the test before a null row's alignment is read.
        QLayout *row = l->itemAt(2 + r)->layout();
        QVERIFY(row);
        QCOMPARE(row->alignment(), Qt::AlignLeft);
        QCOMPARE(row->count(), rows[r].size());
        for (int i = 0; i < rows[r].size(); ++i)
            QCOMPARE(row->itemAt(i)->widget(), rows[r][i]);
    }
    QCOMPARE(l->itemAt(5)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 6);
}

// The help button asks for the topic id "comp". Setting help back to nullptr keeps rig.c from
// holding a pointer to help, which is destroyed before rig.
void TestModelDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    rig.c.set_help(&help);
    rig.form.findChild<QPushButton *>("help_button")->click();
    QCOMPARE(help.ids, QStringList{"comp"});
    rig.c.set_help(nullptr);
}

void TestModelDialog::same_tiers_refused()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*CHI:\tdog .\n%pho:\tdɔ .");
    // As first shown: Main on both sides.
    QVERIFY(rig.go());
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::NoIcon);
    QCOMPARE(m.title, QStringLiteral("Model"));
    QCOMPARE(m.text, QStringLiteral("The model and comparison tiers must be different."));
    QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A Console with nothing written reads as one empty line.
    QCOMPARE(rig.console(), QStringList{QString()});

    ui::shown_messages().clear();
    // Grammar on both sides is refused the same way: the check compares the two choices, not only
    // Main.
    rig.form.sub_tier1_combo->setCurrentIndex(3);
    rig.form.sub_tier2_combo->setCurrentIndex(3);
    QVERIFY(rig.go());
    QCOMPARE(ui::shown_messages().size(), 1);
    QCOMPARE(rig.console(), QStringList{QString()});

    ui::shown_messages().clear();
    // Main against Phonetic differ, so the pair dog/dɔ is listed under the "Input tab" heading.
    rig.form.sub_tier1_combo->setCurrentIndex(0);
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    QCOMPARE(rig.console(), (QStringList{"Input tab", "dog", "\t1 dɔ"}));
}

// The pattern column is the text the message must quote. It is trimmed, as " d(o " is quoted as
// "d(o", and when both patterns fail, the base row is the one reported.
void TestModelDialog::invalid_patterns_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("base") << " d(o " << "" << "Base" << "d(o";
    QTest::newRow("comparison") << "" << "[ɔ" << "Comparison" << "[ɔ";
    QTest::newRow("both: the base first") << "*" << "(" << "Base" << "*";
    QTest::newRow("unknown escape") << "" << "\\p" << "Comparison" << "\\p";
}

void TestModelDialog::invalid_patterns()
{
    TestEnv env;
    QFETCH(QString, base);
    QFETCH(QString, comparison);
    QFETCH(QString, row);
    QFETCH(QString, pattern);
    Rig rig;
    const QString out = env.file("never.txt");
    // A file list and Text File output are set, so a run that went ahead would leave never.txt
    // behind.
    rig.choose_files({copy_fixture(env, "cmp_pairs.cha")});
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    // Comparison is set to Phonetic, so the tier check passes and only a pattern can refuse the
    // run.
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    rig.form.sub1_search_box->setText(base);
    rig.form.sub2_search_box->setText(comparison);
    QVERIFY(rig.go());
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, QStringLiteral("Model"));
    QVERIFY2(m.text.startsWith("The 'Match:' text of the " + row + " row is not a valid pattern:\n"),
             qPrintable(m.text));
    QVERIFY2(m.text.contains("'" + pattern + "'"), qPrintable(m.text));
    // Nothing ran: no result file, nothing on the Console.
    QVERIFY(!QFile::exists(out));
    QCOMPARE(rig.console(), QStringList{QString()});
}

void TestModelDialog::file_list_to_console()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "cmp_pairs.cha");
    // The same transcript under a second name. Each file is listed in full under its own path, so
    // the counts are not pooled across files.
    const QString b = copy_fixture(env, "cmp_pairs.cha", "second.cha");
    rig.choose_files({a, b});
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    // The run is started from tab 1; afterwards the tabs are checked to be back on index 0.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    // Each transcript on its own: its path, its pairs, nothing between.
    QCOMPARE(rig.console(), QStringList{a} + CHILD_MAIN_PHO + QStringList{b} + CHILD_MAIN_PHO);
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    QVERIFY(ui::shown_messages().isEmpty());
}

void TestModelDialog::file_list_to_file()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "cmp_pairs.cha");
    rig.choose_files({a});
    // Index 7 is All. Phonetic is the base and Main the comparison, and only base words starting
    // with d are kept.
    rig.form.main_tier_combo->setCurrentIndex(7);
    rig.form.sub_tier1_combo->setCurrentIndex(1);
    rig.form.sub_tier2_combo->setCurrentIndex(0);
    rig.form.sub1_search_box->setText("^d");
    const QString out = env.file("pairs.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());
    // All speakers, phonetic base words beginning with d against the main
    // tier ("*chi:" counts for "All" on both sides).
    QCOMPARE(QString::fromUtf8(read_all(out)),
             a + "\ndɑ\n\t1 dog\ndɔ\n\t2 dog\n\t1 Dog\ndɔg\n\t3 dog\n");
    // With output to a file, the results go to the file, path first, and the Console only names
    // the file.
    QCOMPARE(rig.console(), (QStringList{"Results written to file " + out}));
}

void TestModelDialog::input_tab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QStringList>("expected");
    // No "@End": the last utterance pairs.
    QTest::newRow("main against model") << "*CHI:\tthe dog .\n%mod:\tðə dɔg .\n*CHI:\tdog .\n%xmod:\tdɔg ." << 0 << 0
                                        << 4 << QStringList{"dog", "\t2 dɔg", "the", "\t1 ðə"};
    // Speaker 1 is the Mother, so only the *MOT utterance pairs.
    QTest::newRow("the mother") << "*CHI:\tdog .\n%pho:\tdɔ .\n*MOT:\tdoggie .\n%pho:\tdɔgi ." << 1 << 0 << 1
                                << QStringList{"doggie", "\t1 dɔgi"};
    // The example of the help page.
    QTest::newRow("help page") << "*CHI:\tthe dog is big .\n%pho:\tdə dɔ ɪ bɪg .\n*CHI:\tdog xxx .\n%pho:\tgɔg gɔ .\n"
                                  "*MOT:\ta big dog .\n%pho:\tə bɪg dɔg .\n*CHI:\tDog .\n%pho:\tdɔg ."
                               << 0 << 0 << 1
                               << QStringList{"Dog", "\t1 dɔg", "big", "\t1 bɪg", "dog", "\t1 dɔ", "\t1 gɔg",
                                              "is", "\t1 ɪ", "the", "\t1 də"};
    // Two base words against one %pho word: the lengths differ, nothing pairs, and only the
    // heading is printed.
    QTest::newRow("nothing paired") << "*CHI:\ta b .\n%pho:\ta ." << 0 << 0 << 1 << QStringList{};
}

void TestModelDialog::input_tab()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(int, speaker);
    QFETCH(int, base);
    QFETCH(int, comparison);
    QFETCH(QStringList, expected);
    Rig rig;
    // Earlier Console text stays, and the run's lines are appended after it.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text);
    rig.form.main_tier_combo->setCurrentIndex(speaker);
    rig.form.sub_tier1_combo->setCurrentIndex(base);
    rig.form.sub_tier2_combo->setCurrentIndex(comparison);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"earlier output", "Input tab"} + expected));
    // The caret is back near the start of this input's results (two lines
    // down, as far as they go).
    QCOMPARE(rig.app.console->textCursor().blockNumber(), qMin(2, rig.app.console->document()->blockCount() - 1));
}

// The options are read when Go is pressed. The later switch to Morpheme, the base filter that
// matches nothing and the switch to the Mother do not change the result.
void TestModelDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*CHI:\tdog .\n%pho:\tdɔ .\n%mor:\tn|dog .");
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    rig.form.go_button->click();
    rig.form.sub_tier2_combo->setCurrentIndex(2);
    rig.form.sub1_search_box->setText("zzz");
    rig.form.main_tier_combo->setCurrentIndex(1);
    // Waits for the run that the click started, since go() is not used here.
    QVERIFY(wait_for_runs(rig.form));
    QCOMPARE(rig.console(), (QStringList{"Input tab", "dog", "\t1 dɔ"}));
}

void TestModelDialog::catastrophic_pattern()
{
    // A pattern that backtracks without end on a long word stops the run
    // with a told failure, after the input's name.
    TestEnv env;
    Rig rig;
    // The log must record where the failure was raised; logging::shutdown() at the end closes the
    // log that start_log opened.
    const QString log = start_log(env, rig.c);
    // Forty a's followed by b make (a+)+$ try every split of the a's before it fails.
    rig.use_input_tab("*CHI:\t" + QString(40, u'a') + "b .\n%pho:\tx .");
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    rig.form.sub1_search_box->setText("(a+)+$");
    QVERIFY(rig.go());
    // The failure is told on the Console, not in a message box.
    QVERIFY(ui::shown_messages().isEmpty());
    const QStringList console = rig.console();
    QCOMPARE(console.size(), 2);
    QCOMPARE(console[0], QStringLiteral("Input tab"));
    QVERIFY2(console[1].startsWith(QStringLiteral("Run stopped: ")), qPrintable(console[1]));
    QVERIFY(read_log(log).contains(QStringLiteral("get_input: ")));
    logging::shutdown();
}

void TestModelDialog::pattern_that_backtracks_on_every_word_data()
{
    QTest::addColumn<bool>("base_side");
    QTest::newRow("base") << true;
    QTest::newRow("comparison") << false;
}

void TestModelDialog::pattern_that_backtracks_on_every_word()
{
    // A pattern that takes millions of steps at every word, each within
    // what one attempt may take, stops the run once the searches over the
    // input have spent its budget, with a told failure instead of a result.
    TestEnv env;
    QFETCH(bool, base_side);
    Rig rig;
    const QString log = start_log(env, rig.c);
    // 2000 utterances of a 20-letter word on both tiers. Each word stays under the limit for one
    // attempt, but together the searches pass the run's budget.
    rig.use_input_tab(QStringLiteral("*CHI:\tabcdefghijklmnopqrst .\n%pho:\tabcdefghijklmnopqrst .\n").repeated(2000));
    rig.form.sub_tier2_combo->setCurrentIndex(1);
    // The lookahead requires a "!" that never comes, so the nested \w+\w+ is retried over every
    // split of each word.
    const QString typed = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
    (base_side ? rig.form.sub1_search_box : rig.form.sub2_search_box)->setText(typed);
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    // The whole message is checked, with the typed pattern quoted unchanged.
    QCOMPARE(rig.console(),
             (QStringList{QStringLiteral("Input tab"),
                          QStringLiteral("Run stopped: Input tab: pattern '%1' cannot be matched against this text: "
                                         "the engine's match limit was reached (the pattern backtracks too much)")
                              .arg(typed)}));
    QVERIFY(read_log(log).contains(QStringLiteral("get_input: ")));
    logging::shutdown();
}

// QTEST_MAIN builds a full QApplication, which the form's widgets need; the match tests do without
// one.
QTEST_MAIN(TestModelDialog)
#include "tst_model_dialog.moc"
