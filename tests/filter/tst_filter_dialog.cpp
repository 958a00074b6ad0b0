// The filter form through its real run: its widgets, the Input tab and the
// file list, the Console and a result file, the count and total lines, the
// run's own totals and the check of every typed pattern.
#include "form_rig.h"
#include "filter_dialog.h"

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

namespace {

using Rig = FormRig<FilterDialog>;

// Lines as the Console shows them: the main line has a space after the code and loses its closing
// punctuation, and the %mor line is written as it stands.
const QString U1 = QStringLiteral("*CHI: I want the cookie");
const QString U1_MOR = QStringLiteral("%mor:\tpro|I v|want det|the n|cookie n|cookie .");
const QString U3 = QStringLiteral("*CHI: more cookie please");
const QString U3_MOR = QStringLiteral("%mor:\tqn|more n|cookie adv|please .");

// Rows 0 to 3: the speaker row, then sub-tier rows 1 to 3, in the same order as combo() so that
// one index picks a row's pair.
QLineEdit *box(FilterDialog &f, int row)
{
    return QList<QLineEdit *>{f.main_search_box, f.sub1_search_box, f.sub2_search_box, f.sub3_search_box}[row];
}

// Row 0 is the speaker combo and rows 1 to 3 are the sub-tier combos.
QComboBox *combo(FilterDialog &f, int row)
{
    return QList<QComboBox *>{f.main_tier_combo, f.sub_tier1_combo, f.sub_tier2_combo, f.sub_tier3_combo}[row];
}

} // namespace

class TestFilterDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void help_topic();
    void file_list_to_console();
    void wrapped_tier_from_file_and_input_tab();
    void file_list_to_file();
    void counts_only();
    void totals_belong_to_one_run();
    void input_tab_data();
    void input_tab();
    void invalid_patterns_data();
    void invalid_patterns();
    void debug_records_in_the_log();
    void catastrophic_pattern_data();
    void catastrophic_pattern();
    void pattern_that_backtracks_on_every_line_data();
    void pattern_that_backtracks_on_every_line();
};

// The form as built: its title, hidden state, widgets, their defaults and the order of the main
// layout.
void TestFilterDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    FilterDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Filter"));
    QVERIFY(!f.isVisible());
    QVERIFY(!f.tier_combo);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
    // The keys 1 to 4 line up with the sub-tier items below. Item 0, the empty one, has no entry.
    QCOMPARE(f.sub_tiers, (QMap<int, QString>{{1, "x?pho"}, {2, "x?mor"}, {3, "x?gra"}, {4, "x?mod"}}));

    auto *speaker = f.findChild<QComboBox *>("main_tier_combo");
    QVERIFY(speaker);
    // speaker_code(i) gives the code of combo item i, so "Investigator" at index 3 gives "INV".
    const QStringList speakers = {"Child", "Mother", "Father", "Investigator", "Participant", "Operator"};
    const QStringList codes = {"CHI", "MOT", "FAT", "INV", "PAR", "OPE"};
    QCOMPARE(speaker->count(), speakers.size());
    for (int i = 0; i < speakers.size(); ++i) {
        QCOMPARE(speaker->itemText(i), speakers[i]);
        QCOMPARE(f.speaker_code(i), codes[i]);
    }
    QCOMPARE(speaker->currentIndex(), 0);
    QCOMPARE(f.findChild<QLabel *>("main_tier_label")->text(), QStringLiteral("Speaker (Tier):"));
    QCOMPARE(f.findChild<QLabel *>("main_search_label")->text(), QStringLiteral("Match:"));
    QVERIFY(f.findChild<QLineEdit *>("main_search_box")->text().isEmpty());

    // The empty first item stands for "no sub-tier".
    const QStringList items = {"", "Phonetic", "Morpheme", "Grammar", "Model"};
    for (int r = 1; r <= 3; ++r) {
        // Builds each object name from the row number, as in "sub_tier2_combo".
        const QByteArray n = QByteArray::number(r);
        auto *label = f.findChild<QLabel *>("sub_tier" + n + "_label");
        auto *c = f.findChild<QComboBox *>("sub_tier" + n + "_combo");
        auto *search_label = f.findChild<QLabel *>("sub" + n + "_search_label");
        auto *b = f.findChild<QLineEdit *>("sub" + n + "_search_box");
        QVERIFY(label && c && search_label && b);
        QCOMPARE(label->text(), QStringLiteral("Sub-tier:"));
        QCOMPARE(search_label->text(), QStringLiteral("Match:"));
        QCOMPARE(c->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(c->itemText(i), items[i]);
        QCOMPARE(c->currentIndex(), 0);
        QVERIFY(b->text().isEmpty());
    }

    auto *group = f.findChild<QGroupBox *>("and_or_group");
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Match"));
    QCOMPARE(group->parentWidget(), &f);
    auto *any = group->findChild<QRadioButton *>("any_button");
    auto *all = group->findChild<QRadioButton *>("all_button");
    QVERIFY(any && all);
    QCOMPARE(any->text(), QStringLiteral("Any sub-tier"));
    QCOMPARE(all->text(), QStringLiteral("All sub-tiers"));
    QVERIFY(any->isChecked() && !all->isChecked());
    // Any and All are exclusive: clicking All unchecks Any.
    all->click();
    QVERIFY(!any->isChecked());
    auto *count = f.findChild<QCheckBox *>("count_box");
    QVERIFY(count);
    QCOMPARE(count->text(), QStringLiteral("Display match counts only"));
    QVERIFY(!count->isChecked());

    // Expected order: input group, output group, the four rows, the Match group, the count box,
    // and the button layout, for nine items.
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    for (int r = 0; r < 4; ++r) {
        // The rows start after the two groups. Each holds a label, a combo, a label and a box, so
        // the combo is at 1 and the box at 3.
        QLayout *row = l->itemAt(2 + r)->layout();
        QVERIFY(row);
        QCOMPARE(row->alignment(), Qt::AlignLeft);
        QCOMPARE(row->count(), 4);
        QCOMPARE(row->itemAt(1)->widget(), combo(f, r));
        QCOMPARE(row->itemAt(3)->widget(), box(f, r));
    }
    QCOMPARE(l->indexOf(group), 6);
    QCOMPARE(l->indexOf(count), 7);
    QCOMPARE(l->itemAt(8)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 9);
}

// The Help button asks the help object for the topic "filter".
void TestFilterDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    rig.c.set_help(&help);
    rig.form.findChild<QPushButton *>("help_button")->click();
    QCOMPARE(help.ids, QStringList{"filter"});
    // Clears the help object before the local one goes out of scope.
    rig.c.set_help(nullptr);
}

// Sub-tier 2 is set to Morpheme with no Match text, so the speaker row alone decides the match and
// each %mor line is written under its main line.
void TestFilterDialog::file_list_to_console()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "filter_blocks.cha");
    const QString b = copy_fixture(env, "filter_open.cha");
    rig.choose_files({a, b});
    rig.form.main_search_box->setText("cookie");
    rig.form.sub_tier2_combo->setCurrentIndex(2);
    // Starts on tab 1; the run must bring the first tab back.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    // A dependent line read from a file keeps its line end: an empty
    // paragraph follows it. The second transcript has no "@End".
    QCOMPARE(rig.console(),
             (QStringList{U1, U1_MOR, "", U3, U3_MOR, "", "filter_blocks.cha: There were 2 matches on 2 Child tiers.",
                          "", "", "*CHI: cookie cookie", "%mor:\tn|cookie n|cookie .", "", "*CHI: no cookie",
                          "%mor:\tqn|no n|cookie .", "", "filter_open.cha: There were 3 matches on 2 Child tiers.", "",
                          "", "There were 5 matches on 4 Child tiers in 2 files."}));
    // The run has switched back to the first tab.
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    QVERIFY(ui::shown_messages().isEmpty());
}

// One fixture is run twice: first from the file list, then pasted into the Input tab.
void TestFilterDialog::wrapped_tier_from_file_and_input_tab()
{
    TestEnv env;
    Rig rig;
    // The child's first %mor tier goes on on a second line: its text there
    // is found from the file as from the Input tab, and the tier is written
    // as it came in.
    const QString path = copy_fixture(env, "filter_wrapped.cha");
    rig.choose_files({path});
    rig.form.findChild<QRadioButton *>("input_files_button")->setChecked(true);
    rig.form.findChild<QComboBox *>("sub_tier1_combo")->setCurrentIndex(2);
    rig.form.findChild<QLineEdit *>("sub1_search_box")->setText("maman");
    QVERIFY(rig.go());
    const QStringList file_run = rig.console();
    // Clears the Console so the second run can be compared by itself.
    rig.app.console->clear();
    rig.app.input->setPlainText(QString::fromUtf8(read_all(path)));
    rig.form.findChild<QRadioButton *>("input_button")->setChecked(true);
    QVERIFY(rig.go());
    const QString main1 = QStringLiteral("*CHI: c'est l'eau de la maman");
    const QString mor1 = QString::fromUtf8("%mor:\tpro:dem|ce$v:aux|\u00eatre&PRES&3s det:art|le$n|eau&f prep|de");
    const QString mor1_rest = QStringLiteral("det:art|la n|maman .");
    const QString main3 = QStringLiteral("*CHI: la maman");
    const QString mor3 = QStringLiteral("%mor:\tdet:art|la n|maman .");
    // From the file the wrapped line stays a line of its own, and each block is followed by an
    // empty paragraph.
    QCOMPARE(file_run, (QStringList{main1, mor1, " " + mor1_rest, "", main3, mor3, "",
                                    "filter_wrapped.cha: There were 2 matches on 2 Child tiers.", "", "",
                                    "There were 2 matches on 2 Child tiers in 1 files."}));
    // From the Input tab the continuation is joined to its tier with one space. No empty
    // paragraphs or total line follow the blocks.
    QCOMPARE(rig.console(), (QStringList{main1, mor1 + " " + mor1_rest, main3, mor3,
                                         "Input tab: There were 2 matches on 2 Child tiers.", "", ""}));
}

// Mother (index 1) with the Morpheme sub-tier. "n\\|cookie" escapes the bar so that it matches the
// literal "n|cookie" rather than an alternation.
void TestFilterDialog::file_list_to_file()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "filter_blocks.cha");
    rig.choose_files({a});
    rig.form.main_tier_combo->setCurrentIndex(1);
    rig.form.sub_tier1_combo->setCurrentIndex(2);
    rig.form.sub1_search_box->setText("n\\|cookie");
    const QString out = env.file("filtered.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());
    // The result file gets the per-file count and the total, while the Console only says where the
    // results went.
    QCOMPARE(QString::fromUtf8(read_all(out)),
             QStringLiteral("*MOT: here is a cookie\n%mor:\tadv|here v|be det|a n|cookie .\n\n"
                            "filter_blocks.cha: There were 1 matches on 1 Mother tiers.\n\n\n"
                            "There were 1 matches on 1 Mother tiers in 1 files.\n"));
    QCOMPARE(rig.console(), (QStringList{"Results written to file " + out}));
}

// "dog|cat" is an alternation. With counts only, no tier lines are written: 4 matches on 3 tiers
// means one tier holds two of them.
void TestFilterDialog::counts_only()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "filter_blocks.cha");
    rig.choose_files({a});
    rig.form.main_search_box->setText("dog|cat");
    rig.form.count_box->setChecked(true);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"filter_blocks.cha: There were 4 matches on 3 Child tiers.", "", "",
                                         "There were 4 matches on 3 Child tiers in 1 files."}));
}

// Each run reports its own counts; nothing carries over from one run's totals to the next.
void TestFilterDialog::totals_belong_to_one_run()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "filter_blocks.cha");
    rig.choose_files({a});
    rig.form.count_box->setChecked(true);
    // An Input-tab run first: its counts do not reach the next run's total.
    rig.use_input_tab("*CHI:\tone .\n*CHI:\ttwo .");
    // With no Match text each Child tier counts once: two lines give 2 matches on 2 tiers.
    QVERIFY(rig.go());
    rig.form.input_files_button->setChecked(true);
    // Two runs queued at once: each total is its own.
    rig.form.go_button->click();
    rig.form.go_button->click();
    QVERIFY(wait_for_runs(rig.form));
    const QString count = QStringLiteral("filter_blocks.cha: There were 5 matches on 5 Child tiers.");
    const QString total = QStringLiteral("There were 5 matches on 5 Child tiers in 1 files.");
    // Both file runs total 5, not 5 plus the Input tab's 2, and the second total is not 10.
    QCOMPARE(rig.console(), (QStringList{"Input tab: There were 2 matches on 2 Child tiers.", "", "", count, "", "",
                                         total, count, "", "", total}));
}

// The speaker and tier columns are combo indexes. The Match texts go in the speaker row and
// sub-tier row 3, and "all" chooses between All and Any.
void TestFilterDialog::input_tab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("main_text");
    QTest::addColumn<int>("tier");
    QTest::addColumn<QString>("tier_text");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("expected");

    const QString text = QStringLiteral("*INV:\twhat is that ?\n%mor:\tpro:int|what cop|be&3S pro:dem|that ?\n"
                                        "*CHI:\ta doggie .\n%pho:\tə dɔgi .\n*INV:\tand that ?\n%gra:\t1|0|ROOT");
    // Lines of the Input tab have no line end; no "@End" closes the last block.
    // The examples of the help page.
    const QString help = QStringLiteral("*CHI:\tmore cookie .\n%mor:\tqn|more n|cookie .\n*MOT:\there is a cookie .\n"
                                        "%mor:\tadv|here v|be det|a n|cookie .\n*CHI:\tcookie please .\n"
                                        "%mor:\tn|cookie adv|please .\n*CHI:\tno .\n%mor:\tqn|no .\n@End");
    // Child, with the Match text "cookie" and Morpheme set to "n\\|cookie". The Mother line is
    // left out by speaker, and "no" has no cookie.
    QTest::newRow("help page, a word") << help << 0 << "cookie" << 2 << "n\\|cookie" << false
                                       << QStringList{"*CHI: more cookie", "%mor:\tqn|more n|cookie .",
                                                      "*CHI: cookie please", "%mor:\tn|cookie adv|please .",
                                                      "Input tab: There were 2 matches on 2 Child tiers.", "", ""};
    // "\\1" in the sub-tier stands for what group 1 of the speaker row caught on that utterance:
    // "qn|more", then "qn|no".
    QTest::newRow("help page, a group") << help << 0 << "(more|no)" << 2 << "qn\\|\\1" << false
                                        << QStringList{"*CHI: more cookie", "%mor:\tqn|more n|cookie .", "*CHI: no",
                                                       "%mor:\tqn|no .",
                                                       "Input tab: There were 2 matches on 2 Child tiers.", "", ""};
    // The empty speaker text lets both INV lines through. Only the first has a %mor line with
    // "be", so there is 1 match.
    QTest::newRow("investigator") << text << 3 << "" << 2 << "be" << false
                                  << QStringList{"*INV: what is that", "%mor:\tpro:int|what cop|be&3S pro:dem|that ?",
                                                 "Input tab: There were 1 matches on 1 Investigator tiers.", "", ""};
    // "root" finds "ROOT", so the match ignores letter case. Under All, the first INV line fails
    // because it has no %gra tier.
    QTest::newRow("investigator, grammar") << text << 3 << "that" << 3 << "root" << true
                                           << QStringList{"*INV: and that", "%gra:\t1|0|ROOT",
                                                          "Input tab: There were 1 matches on 1 Investigator tiers.",
                                                          "", ""};
    // Group 1 catches "doggie", which the %pho line never holds because it has "ɔ" in place of
    // "o", so nothing matches.
    QTest::newRow("child, group reference") << text << 0 << "(do\\w+)" << 1 << "\\1" << false
                                            << QStringList{"Input tab: There were 0 matches on 0 Child tiers.", "",
                                                           ""};
    // Group 1 catches "d", so the sub-tier looks for "dɔ", which the %pho line holds.
    QTest::newRow("child, phonetic") << text << 0 << "(d)o" << 1 << "\\1ɔ" << false
                                     << QStringList{"*CHI: a doggie", "%pho:\tə dɔgi .",
                                                    "Input tab: There were 1 matches on 1 Child tiers.", "", ""};
}

void TestFilterDialog::input_tab()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(int, speaker);
    QFETCH(QString, main_text);
    QFETCH(int, tier);
    QFETCH(QString, tier_text);
    QFETCH(bool, all);
    QFETCH(QStringList, expected);
    Rig rig;
    // Earlier Console text stays, and the run's lines follow it.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab(text);
    rig.form.main_tier_combo->setCurrentIndex(speaker);
    rig.form.main_search_box->setText(main_text);
    rig.form.sub_tier3_combo->setCurrentIndex(tier);
    rig.form.sub3_search_box->setText(tier_text);
    (all ? rig.form.all_button : rig.form.any_button)->setChecked(true);
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    // No total line after the Input tab.
    QCOMPARE(rig.console(), QStringList{"earlier output"} + expected);
    // The text cursor is left on the third block of the Console.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

// Row 0 is the speaker row. The tier is the combo item set for a sub-tier row, and field names the
// row that the warning must name.
void TestFilterDialog::invalid_patterns_data()
{
    QTest::addColumn<int>("row");       // 0: the speaker row
    QTest::addColumn<int>("tier");      // of the sub-tier row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field"); // empty: no box, the run goes
    // The group is never closed.
    QTest::newRow("speaker row") << 0 << 0 << "(dog" << "speaker row";
    // The group is closed before it is opened.
    QTest::newRow("speaker row, ends a group it did not open") << 0 << 0 << "dog)|(cat" << "speaker row";
    QTest::newRow("sub-tier 1") << 1 << 1 << "[a-" << "sub-tier row 1";
    QTest::newRow("sub-tier 2") << 2 << 2 << "a{2,1}" << "sub-tier row 2";
    // "?" has nothing to repeat.
    QTest::newRow("sub-tier 3") << 3 << 4 << "?x" << "sub-tier row 3";
    // With the speaker row empty there is no group for "\\1" to refer to.
    QTest::newRow("a reference to no group") << 2 << 3 << "\\1" << "sub-tier row 2";
    QTest::newRow("speaker row, a recursion Python refuses") << 0 << 0 << "|(?0)" << "speaker row";
    // The look-behind has two alternatives of different lengths.
    QTest::newRow("sub-tier 1, a look-behind of two widths") << 1 << 1 << "(?<=a|bb)c" << "sub-tier row 1";
    // On the empty item the row's text is not checked: the run goes ahead and writes the file.
    QTest::newRow("a row on the empty item") << 1 << 0 << "(" << "";
}

void TestFilterDialog::invalid_patterns()
{
    TestEnv env;
    QFETCH(int, row);
    QFETCH(int, tier);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    Rig rig;
    rig.choose_files({copy_fixture(env, "filter_blocks.cha")});
    const QString out = env.file("never.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    box(rig.form, row)->setText(typed);
    // Row 0 keeps the default Child speaker, and only a sub-tier row needs its item chosen.
    if (row > 0)
        combo(rig.form, row)->setCurrentIndex(tier);
    QVERIFY(rig.go());
    if (field.isEmpty()) {
        QVERIFY(ui::shown_messages().isEmpty());
        // The result file exists, so the run went ahead.
        QVERIFY(QFile::exists(out));
        return;
    }
    QCOMPARE(ui::shown_messages().size(), 1);
    const ui::ShownMessage m = ui::shown_messages().first();
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, QStringLiteral("Filter"));
    QVERIFY2(m.text.startsWith("The 'Match:' text of the " + field + " is not a valid pattern:\n"),
             qPrintable(m.text));
    QVERIFY2(m.text.contains("'" + typed + "'"), qPrintable(m.text));
    // The file was never created: the check comes before any output.
    QVERIFY(!QFile::exists(out));
    // The Console holds a single empty paragraph; nothing was written.
    QCOMPARE(rig.console(), QStringList{QString()});
}

void TestFilterDialog::debug_records_in_the_log()
{
    TestEnv env;
    Rig rig;
    const QString log = start_log(env, rig.c);
    rig.use_input_tab("*CHI:\tdog .\n%mor:\tn|dog .\n*CHI:\tcat .\n%mor:\tn|cat .");
    // Group 2 takes no part in "dog": told at debug level, and the run goes on.
    rig.form.main_search_box->setText("(dog)|(cat)");
    rig.form.sub_tier1_combo->setCurrentIndex(2);
    rig.form.sub1_search_box->setText("\\2");
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"*CHI: cat", "%mor:\tn|cat .", "Input tab: There were 1 matches on 1 Child tiers.",
                                         "", ""}));
    const QString text = read_log(log);
    QVERIFY2(text.contains(QStringLiteral("[DEBUG] main: group 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[DEBUG] main: invalid pattern")), qPrintable(text));
    // No get_input record is logged, unlike when a run stops in catastrophic_pattern.
    QVERIFY(!text.contains(QStringLiteral("get_input")));
    // Closes the log after it has been read.
    logging::shutdown();
}

void TestFilterDialog::catastrophic_pattern_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("speaker row") << 0 << "(a+)+$" << "speaker row";
    // The quoted text in the failure lacks the blanks around it, so the typed text is trimmed.
    QTest::newRow("speaker row, blanks around") << 0 << "  (a+)+$ " << "speaker row";
    QTest::newRow("sub-tier row") << 1 << "(a+)+$" << "sub-tier row 1";
}

void TestFilterDialog::catastrophic_pattern()
{
    // A pattern that backtracks without end on a long line stops the run
    // with a told failure; it is not taken for a line that does not match.
    TestEnv env;
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    Rig rig;
    const QString log = start_log(env, rig.c);
    // Forty a's and then a "b": "$" never follows the a's, so the engine tries every way of
    // splitting them.
    const QString as = QString(40, u'a');
    rig.use_input_tab("*CHI:\t" + as + "b .\n%mor:\tn|" + as + "b .");
    box(rig.form, row)->setText(typed);
    // The sub-tier row gets Morpheme in every case, so row 1 has a tier to search.
    rig.form.sub_tier1_combo->setCurrentIndex(2);
    QVERIFY(rig.go());
    // The failure goes to the Console, not to a message box.
    QVERIFY(ui::shown_messages().isEmpty());
    const QStringList console = rig.console();
    // The failure names the field and what was typed in it, not the pattern
    // built around it, and the input it met.
    QCOMPARE(console.last(), QStringLiteral("Run stopped: Input tab: the 'Match:' text of the %1, '(a+)+$', cannot be "
                                            "matched against a line: the engine's match limit was reached (the "
                                            "pattern backtracks too much)")
                                 .arg(field));
    // No count or total line is written: the run stopped before them.
    QVERIFY(!console.join('|').contains(QStringLiteral("There were")));
    // The stop is logged with a get_input record.
    QVERIFY(read_log(log).contains(QStringLiteral("get_input: ")));
    logging::shutdown();
}

void TestFilterDialog::pattern_that_backtracks_on_every_line_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("utterance");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("cheap_alone"); // one utterance alone ends with its count
    // Two words of 22 letters take the pattern past what one attempt may
    // take; one of 20 letters a line takes it a few million steps, within
    // it, so that only the budget of the whole input stops the run.
    const QString two_words = QStringLiteral("*CHI:\t%1 %1 .\n%mor:\tn|%1 n|%1 .\n");
    const QString one_word = QStringLiteral("*CHI:\t%1 .\n%mor:\tn|%1 .\n");
    const QString long_word = QStringLiteral("abcdefghijklmnopqrstuv");
    const QString short_word = QStringLiteral("abcdefghijklmnopqrst");
    // 2000 utterances of two 22-letter words each.
    QTest::newRow("speaker row") << 0 << "speaker row" << long_word << two_words << 2000 << false;
    QTest::newRow("sub-tier row") << 1 << "sub-tier row 1" << long_word << two_words << 2000 << false;
    // 500 utterances of one 20-letter word each.
    QTest::newRow("speaker row, each line cheap alone")
        << 0 << "speaker row" << short_word << one_word << 500 << true;
    QTest::newRow("sub-tier row, each line cheap alone")
        << 1 << "sub-tier row 1" << short_word << one_word << 500 << true;
}

void TestFilterDialog::pattern_that_backtracks_on_every_line()
{
    // A pattern that takes millions of steps at every word stops the run
    // once the searches over the input have spent its budget, instead of
    // running for minutes; one utterance alone is searched to its end.
    TestEnv env;
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, word);
    QFETCH(QString, utterance);
    QFETCH(int, count);
    QFETCH(bool, cheap_alone);
    Rig rig;
    const QString log = start_log(env, rig.c);
    // The look-ahead needs a "!" after the words, and the input has none, so at each word start
    // every split of the word into \w+\w+ pieces is tried.
    const QString typed = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
    box(rig.form, row)->setText(typed);
    rig.form.sub_tier1_combo->setCurrentIndex(2);
    // A single utterance first runs to its count, so only the repeated input can reach the
    // whole-input budget.
    if (cheap_alone) {
        rig.use_input_tab(utterance.arg(word));
        QVERIFY(rig.go());
        QVERIFY2(rig.console().contains(QStringLiteral("Input tab: There were 0 matches on 0 Child tiers.")),
                 qPrintable(rig.console().join('|')));
        rig.app.console->clear();
    }
    // repeated(count) gives count copies of the utterance.
    rig.use_input_tab(utterance.arg(word).repeated(count));
    QVERIFY(rig.go());
    QVERIFY(ui::shown_messages().isEmpty());
    const QStringList console = rig.console();
    // The failure quotes the typed pattern and the row it came from.
    QCOMPARE(console.last(), QStringLiteral("Run stopped: Input tab: the 'Match:' text of the %1, '%2', cannot be "
                                            "matched against a line: the engine's match limit was reached (the "
                                            "pattern backtracks too much)")
                                 .arg(field, typed));
    QVERIFY(!console.join('|').contains(QStringLiteral("There were")));
    logging::shutdown();
}

// Creates an application object, since the form is built from widgets.
QTEST_MAIN(TestFilterDialog)
#include "tst_filter_dialog.moc"
