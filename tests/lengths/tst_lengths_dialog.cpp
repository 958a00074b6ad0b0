// The lengths form through its real run: Input tab and file list, Console and
// result file, the speaker table, the maximum and its field check.
#include "form_rig.h"
#include "lengths_dialog.h"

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

using Rig = FormRig<LengthsDialog>;

// The lines of one input's block as the form writes them; the last text is
// a lone line feed.
QStringList block(const QStringList &words, const QStringList &utts, const QStringList &turn_utts,
                  const QString &name, const QStringList &turn_words)
{
    // Headings, tables and the input name in the order of calc_lengths: the name stands only
    // before the turns-in-words table.
    return QStringList{"Words by length in characters"} + words + QStringList{"Utterances by length in words"}
           + utts + QStringList{"Turns by length in utterances"} + turn_utts
           + QStringList{"Turns by length in words", name} + turn_words + QStringList{"\n"};
}

// The same lines as Console paragraphs: the lone line feed is one empty line
// more.
QStringList as_paragraphs(const QStringList &lines)
{
    // Each text is split at line feeds, so the closing lone line feed yields two empty entries.
    QStringList out;
    for (const QString &l : lines)
        out += l.split(u'\n');
    return out;
}

// The same lines as a result file holds them.
QString as_file(const QStringList &lines)
{
    // Each text gets one line feed, so the closing line feed entry ends the file with two line
    // feeds in a row.
    QString out;
    for (const QString &l : lines)
        out += l + u'\n';
    return out;
}

// Only the rows of `codes` (headers and headings stay).
QStringList rows_of(const QStringList &lines, const QStringList &codes)
{
    // A row is a line starting with *; it stays only if the three characters after the star are in
    // codes, which fits the three-letter codes of len_family.cha; an empty codes keeps headings
    // and headers only.
    QStringList out;
    for (const QString &l : lines) {
        const bool row = l.startsWith(u'*');
        if (!row || codes.contains(l.mid(1, 3)))
            out << l;
    }
    return out;
}

// len_family.cha with the presets (maximum 12, every speaker).
QStringList family(const QString &name)
{
    // The expected block for len_family.cha run with the form's presets, under the given input
    // name; the speakers keep the order the tables list them in.
    return block(
        {"lengths:     1     2     3     4     5     6  Mean",
         "*MOT         0     1     0     2     0     0  3.33",
         "*CHI         1     0     3     0     0     2  3.67",
         "*FAT         1     2     3     1     0     0  2.57"},
        {"lengths:     1     2     3     4     5     6     7  Mean",
         "*MOT         0     0     1     0     0     0     0   3.0",
         "*CHI         1     1     1     0     0     0     0   2.0",
         "*FAT         0     0     0     0     0     0     1   7.0"},
        {"lengths:     1     2  Mean",
         "*MOT         1     0   1.0",
         "*CHI         1     1   1.5",
         "*FAT         1     0   1.0"},
        name,
        {"lengths:     1     2     3     4     5     6     7  Mean",
         "*MOT         0     0     1     0     0     0     0   3.0",
         "*CHI         1     0     0     0     1     0     0   3.0",
         "*FAT         0     0     0     0     0     0     1   7.0"});
}

} // namespace

// Each slot builds a FormRig around a LengthsDialog and drives it as a user would: choosing
// inputs, setting the fields, running with rig.go(), then reading the Console, the result file or
// the message boxes.
class TestLengthsDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void help_topic();
    void input_tab_example_data();
    void input_tab_example();
    void file_list_data();
    void file_list();
    void three_transcripts();
    void every_speaker_and_compounds();
    void fragments_lengthening_and_commas();
    void groups_and_retracings_data();
    void groups_and_retracings();
    void result_file();
    void speaker_who_does_not_speak();
    void maximum_field_data();
    void maximum_field();
    void options_taken_at_press();
};

void TestLengthsDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    LengthsDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Lengths"));
    QVERIFY(!f.isVisible());

    // The form holds one combo box; its item texts run parallel to f.tiers, which maps each index
    // to a speaker code, with index 0 ALL.
    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1);
    const QStringList labels = {"All", "Child", "Mother", "Father", "Investigator", "Participant", "Operator"};
    const QStringList codes = {"ALL", "CHI", "MOT", "FAT", "INV", "PAR", "OPE"};
    QCOMPARE(combo->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(combo->itemText(i), labels[i]);
        QCOMPARE(f.tiers.value(i), codes[i]);
    }
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(f.findChild<QLabel *>("tier_label")->text(), QStringLiteral("Speaker (Tier):"));

    // The preset maximum is 12 and the box for unintelligible words starts unticked; the expected
    // blocks of family rely on these presets.
    QCOMPARE(f.findChild<QLabel *>("max_label")->text(), QStringLiteral("Display a maximum of"));
    QCOMPARE(f.findChild<QLineEdit *>("max_box")->text(), QStringLiteral("12"));
    QCOMPARE(f.findChild<QLabel *>("utts2_label")->text(), QStringLiteral("results"));
    auto *unint = f.findChild<QCheckBox *>("unint_words_box");
    QVERIFY(unint);
    QCOMPARE(unint->text(), QStringLiteral("Count unintelligible words"));
    QVERIFY(!unint->isChecked());

    // These checks fix the vertical order: input group, output group, speaker row, maximum row
    // with the field second, the check box, then the buttons, six items in all.
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->itemAt(2)->layout(), f.tier_layout);
    QCOMPARE(l->itemAt(3)->layout(), f.max_layout);
    QCOMPARE(f.max_layout->indexOf(f.max_box), 1);
    QCOMPARE(l->indexOf(unint), 4);
    QCOMPARE(l->itemAt(5)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 6);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
}

void TestLengthsDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    // help is a local that goes out of scope before rig, so the pointer set here is cleared again
    // at the end.
    rig.c.set_help(&help);
    rig.form.findChild<QPushButton *>("help_button")->click();
    // Pressing Help asks for the topic id len once.
    QCOMPARE(help.ids, QStringList{"len"});
    QCOMPARE(rig.form.help_doc.get(), &help);
    rig.c.set_help(nullptr);
}

void TestLengthsDialog::input_tab_example_data()
{
    QTest::addColumn<bool>("unint");
    QTest::newRow("box not ticked") << false;
    QTest::newRow("box ticked") << true;
}

void TestLengthsDialog::input_tab_example()
{
    TestEnv env;
    QFETCH(bool, unint);
    Rig rig;
    // Earlier Console text is kept, and the run's block follows it.
    rig.app.console->setPlainText("earlier output");
    rig.use_input_tab("*CHI:\tmore_milk please .\n*CHI:\txxx .\n*MOT:\tyou want milk ?");
    rig.form.unint_words_box->setChecked(unint);
    // Another tab is shown before the run, so the check below sees the run bring tab 0 back.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    const QStringList expected = block(
        {"lengths:     1     2     3     4     5     6  Mean",
         "*CHI         0     0     0     2     0     1  4.67",
         "*MOT         0     0     1     2     0     0  3.67"},
        {"lengths:     1     2     3  Mean",
         "*CHI         1     0     1   2.0",
         "*MOT         0     0     1   3.0"},
        {"lengths:     1     2  Mean",
         "*CHI         0     1   2.0",
         "*MOT         1     0   1.0"},
        "Input tab",
        {"lengths:     1     2     3     4  Mean",
         "*CHI         0     0     0     1   4.0",
         "*MOT         0     0     1     0   3.0"});
    QCOMPARE(rig.console(), QStringList{"earlier output"} + as_paragraphs(expected));
    QVERIFY(ui::shown_messages().isEmpty());
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The caret is back near the start of this input's results.
    QCOMPARE(rig.app.console->textCursor().blockNumber(), 2);
}

// speaker is the combo index (0 All, 1 Child, 3 Father, 4 Investigator) and maximum the raw field
// text; the @ in the expected lines is replaced by the copied file's path in file_list.
void TestLengthsDialog::file_list_data()
{
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("unint");
    QTest::addColumn<QStringList>("expected"); // "@" stands for the file's path

    QTest::newRow("all") << 0 << "12" << false << family("@");
    QTest::newRow("child") << 1 << "12" << false << rows_of(family("@"), {"CHI"});
    QTest::newRow("father") << 3 << "12" << false << rows_of(family("@"), {"FAT"});
    // No *INV line exists in the file, so only headings and headers remain, each header still with
    // the columns of every speaker.
    QTest::newRow("investigator: no rows") << 4 << "12" << false << rows_of(family("@"), {});
    // With maximum 3 every longer word counts in column 4+, and the means use the capped length:
    // *CHI words of 1, 3, 3, 3, 6 and 6 letters (mean 22/6 = 3.67) become 1, 3, 3, 3, 4, 4, mean
    // 18/6 = 3.0.
    QTest::newRow("maximum 3")
        << 0 << "3" << false
        << block({"lengths:     1     2     3    4+  Mean",
                  "*MOT         0     1     0     2  3.33",
                  "*CHI         1     0     3     2   3.0",
                  "*FAT         1     2     3     1  2.57"},
                 {"lengths:     1     2     3    4+  Mean",
                  "*MOT         0     0     1     0   3.0",
                  "*CHI         1     1     1     0   2.0",
                  "*FAT         0     0     0     1   4.0"},
                 {"lengths:     1     2  Mean",
                  "*MOT         1     0   1.0",
                  "*CHI         1     1   1.5",
                  "*FAT         1     0   1.0"},
                 "@",
                 {"lengths:     1     2     3    4+  Mean",
                  "*MOT         0     0     1     0   3.0",
                  "*CHI         1     0     0     1   2.5",
                  "*FAT         0     0     0     1   4.0"});
    // The markers count in the utterance and turn tables, never in the word
    // table.
    QStringList counted = family("@");
    // With the box, one *CHI utterance grows from 1 to 2 words, so the utterance mean is 7/3 =
    // 2.33, and the 1-word turn becomes 2 words, turn mean (2 + 5)/2 = 3.5.
    counted[counted.indexOf("*CHI         1     1     1     0     0     0     0   2.0")] =
        "*CHI         0     2     1     0     0     0     0  2.33";
    counted[counted.indexOf("*CHI         1     0     0     0     1     0     0   3.0")] =
        "*CHI         0     1     0     0     1     0     0   3.5";
    QTest::newRow("unintelligible words counted") << 0 << "12" << true << counted;
}

void TestLengthsDialog::file_list()
{
    TestEnv env;
    QFETCH(int, speaker);
    QFETCH(QString, maximum);
    QFETCH(bool, unint);
    QFETCH(QStringList, expected);

    Rig rig;
    // copy_fixture gives a path only known at run time, hence the @ in the data rows.
    const QString path = copy_fixture(env, "len_family.cha");
    rig.choose_files({path});
    rig.form.tier_combo->setCurrentIndex(speaker);
    rig.form.max_box->setText(maximum);
    rig.form.unint_words_box->setChecked(unint);
    QVERIFY(rig.go());
    // Only the first @ is replaced; family puts the name in once.
    expected.replace(expected.indexOf("@"), path);
    QCOMPARE(rig.console(), as_paragraphs(expected));
    QVERIFY(ui::shown_messages().isEmpty());
}

// Under "All" every speaker has its rows, whatever its code (SIS1, MOT-CHI);
// a compound "ice+cream" is two words, "hm:" is "hm" and a pause "#" no word.
void TestLengthsDialog::every_speaker_and_compounds()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "cleanup_eng.cha");
    rig.choose_files({path});
    // Index 0 is All, so every code in the file gets its rows, even codes the combo does not list.
    rig.form.tier_combo->setCurrentIndex(0);
    QVERIFY(rig.go());
    // *CHI speaks one turn of 3 utterances with 1, 4 and 5 words, so its turns-in-words row
    // reaches column 10 while the other tables stop at 6 and 5.
    const QStringList expected = block(
        {"lengths:     1     2     3     4     5     6  Mean",
         "*CHI         1     2     3     1     2     1   3.4",
         "*SIS1         0     1     1     1     1     0   3.5",
         "*MOT-CHI         0     0     0     1     0     0   4.0"},
        {"lengths:     1     2     3     4     5  Mean",
         "*CHI         1     0     0     1     1  3.33",
         "*SIS1         0     0     0     1     0   4.0",
         "*MOT-CHI         1     0     0     0     0   1.0"},
        {"lengths:     1     2     3  Mean",
         "*CHI         0     0     1   3.0",
         "*SIS1         1     0     0   1.0",
         "*MOT-CHI         1     0     0   1.0"},
        path,
        {"lengths:     1     2     3     4     5     6     7     8     9    10  Mean",
         "*CHI         0     0     0     0     0     0     0     0     0     1  10.0",
         "*SIS1         0     0     0     1     0     0     0     0     0     0   4.0",
         "*MOT-CHI         1     0     0     0     0     0     0     0     0     0   1.0"});
    QCOMPARE(rig.console(), as_paragraphs(expected));
}

// A fragment "&+uh" is one word of 4 characters, "no::" the word "no", and a
// comma that ends a word ("okay,", "now,") is punctuation, in every table.
void TestLengthsDialog::fragments_lengthening_and_commas()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "cleanup_commas_eng.cha");
    rig.choose_files({path});
    QVERIFY(rig.go());
    // Each speaker has one turn of two utterances, so the turns-in-words rows hold the sums: 4 + 4
    // = 8 words for *FAT and 3 + 5 = 8 for *CHI.
    const QStringList expected = block(
        {"lengths:     1     2     3     4     5     6     7     8  Mean",
         "*FAT         0     2     2     2     1     0     0     1  3.88",
         "*CHI         1     3     1     3     0     0     0     0  2.75"},
        {"lengths:     1     2     3     4     5  Mean",
         "*FAT         0     0     0     2     0   4.0",
         "*CHI         0     0     1     0     1   4.0"},
        {"lengths:     1     2  Mean",
         "*FAT         0     1   2.0",
         "*CHI         0     1   2.0"},
        path,
        {"lengths:     1     2     3     4     5     6     7     8  Mean",
         "*FAT         0     0     0     0     0     0     0     1   8.0",
         "*CHI         0     0     0     0     0     0     0     1   8.0"});
    QCOMPARE(rig.console(), as_paragraphs(expected));
}

// The utterance table counts the words as said: a retraced word or group
// goes, every other group keeps its words.
void TestLengthsDialog::groups_and_retracings_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("utts");
    QTest::newRow("english") << "retracing_eng.cha"
                             << QStringList{"lengths:     1     2     3     4  Mean",
                                            "*CHI         1     5     2     1  2.33",
                                            "*MOT         0     0     0     1   4.0"};
    QTest::newRow("french") << "retracing_fra.cha"
                            << QStringList{"lengths:     1     2     3     4     5  Mean",
                                           "*MOT         0     0     0     1     0   4.0",
                                           "*CHI         1     0     1     0     1   3.0"};
}

void TestLengthsDialog::groups_and_retracings()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(QStringList, utts);
    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    // Both headings are looked up, and the check below makes sure they exist and are in order
    // before the lines between them are sliced out.
    const qsizetype from = console.indexOf("Utterances by length in words");
    const qsizetype to = console.indexOf("Turns by length in utterances");
    QVERIFY(from >= 0 && to > from);
    // Only the utterance table is compared, since these fixtures test how that table treats groups
    // and retracings.
    QCOMPARE(console.mid(from + 1, to - from - 1), utts);
}

void TestLengthsDialog::three_transcripts()
{
    TestEnv env;
    Rig rig;
    // a.cha and c.cha are copies of the same fixture, so their blocks equal family under each
    // name; b.cha sits between them.
    const QString a = copy_fixture(env, "len_family.cha", "a.cha");
    const QString b = env.file("b.cha");
    write_all(b, "@Begin\n*CHI:\tno .\n@End\n");
    const QString c = copy_fixture(env, "len_family.cha", "c.cha");
    rig.choose_files({a, b, c});
    QVERIFY(rig.go());
    // b.cha's one word no has 2 characters, and its one line is one utterance, one turn and one
    // word.
    const QStringList only_b = block({"lengths:     1     2  Mean", "*CHI         0     1   2.0"},
                                     {"lengths:     1  Mean", "*CHI         1   1.0"},
                                     {"lengths:     1  Mean", "*CHI         1   1.0"}, b,
                                     {"lengths:     1  Mean", "*CHI         1   1.0"});
    // The blocks follow the order the files were chosen in, each under its own path.
    QCOMPARE(rig.console(), as_paragraphs(family(a) + only_b + family(c)));
}

void TestLengthsDialog::result_file()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "len_family.cha");
    rig.choose_files({path});
    const QString out = env.file("len results.txt");
    // The name is pushed before the choose button is clicked, so the file chooser it opens returns
    // out.
    rig.form.output_file_button->setChecked(true);
    ui::push_file_name(out);
    rig.form.choose_output_button->click();
    QCOMPARE(rig.form.output_file, out);
    QVERIFY(rig.go());
    // The file holds the block with one line feed per line, while the Console gets only a note
    // naming the file.
    QCOMPARE(QString::fromUtf8(read_all(out)), as_file(family(path)));
    QCOMPARE(rig.console(), (QStringList{"Results written to file " + out}));

    // The Input tab to a result file.
    rig.use_input_tab("*CHI:\tgo .");
    // The second run writes to the same file and the whole content is compared, so the earlier
    // block is gone.
    QVERIFY(rig.go());
    QCOMPARE(QString::fromUtf8(read_all(out)),
             as_file(block({"lengths:     1     2  Mean", "*CHI         0     1   2.0"},
                           {"lengths:     1  Mean", "*CHI         1   1.0"},
                           {"lengths:     1  Mean", "*CHI         1   1.0"}, "Input tab",
                           {"lengths:     1  Mean", "*CHI         1   1.0"})));
}

void TestLengthsDialog::speaker_who_does_not_speak()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab("*MOT:\tyou want milk ?");
    // Index 1 is Child and only *MOT speaks: each table keeps the header that *MOT's lengths give,
    // but has no row.
    rig.form.tier_combo->setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(),
             as_paragraphs(block({"lengths:     1     2     3     4  Mean"}, {"lengths:     1     2     3  Mean"},
                                 {"lengths:     1  Mean"}, "Input tab", {"lengths:     1     2     3  Mean"})));
}

void TestLengthsDialog::maximum_field_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("word_header"); // empty: refused with the box

    // extraordinarily has 15 letters: upto15 is the header with no cap and upto13 the one for a
    // cap of 12, ending in the 13+ label.
    QString upto15 = "lengths:";
    for (int i = 1; i <= 15; ++i)
        upto15 += QString(6 - QString::number(i).size(), u' ') + QString::number(i);
    upto15 += "  Mean";
    QString upto13 = "lengths:";
    for (int i = 1; i <= 12; ++i)
        upto13 += QString(6 - QString::number(i).size(), u' ') + QString::number(i);
    upto13 += "   13+  Mean";

    QTest::newRow("preset 12") << "12" << upto13;
    QTest::newRow("blank") << "  " << upto15;
    QTest::newRow("0") << "0" << upto15;
    QTest::newRow("negative") << "-3" << upto15;
    // A value far beyond the qint64 range is taken as no cap rather than refused.
    QTest::newRow("huge") << "99999999999999999999999" << upto15;
    // Blanks around it, a leading + and an underscore inside are accepted, and the text reads as
    // 12.
    QTest::newRow("padded") << " +1_2 " << upto13;
    // Words and decimals are refused; an empty word_header marks these rows.
    QTest::newRow("letters") << "twelve" << "";
    QTest::newRow("decimal") << "12.0" << "";
}

void TestLengthsDialog::maximum_field()
{
    TestEnv env;
    QFETCH(QString, maximum);
    QFETCH(QString, word_header);
    Rig rig;
    rig.use_input_tab("*CHI:\textraordinarily .");
    rig.form.max_box->setText(maximum);
    QVERIFY(rig.go());
    // A refused value shows one message box without icon and starts no run, leaving the Console
    // with one empty paragraph.
    if (word_header.isEmpty()) {
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage m = ui::shown_messages().first();
        QCOMPARE(m.icon, QMessageBox::NoIcon);
        QCOMPARE(m.title, QStringLiteral("Length"));
        QCOMPARE(m.text, QStringLiteral("Please enter an integer or blank in the 'Maximum' field."));
        QCOMPARE(rig.console(), QStringList{QString()}); // no run
        return;
    }
    QVERIFY(ui::shown_messages().isEmpty());
    const QStringList out = rig.console();
    QCOMPARE(out.value(0), QStringLiteral("Words by length in characters"));
    QCOMPARE(out.value(1), word_header);
    QVERIFY(out.value(2).startsWith("*CHI "));
    // The last cell and the mean of the *CHI row show the capped length 13 or the full 15.
    QVERIFY(out.value(2).endsWith(word_header.contains('+') ? "     1  13.0" : "     1  15.0"));
}

void TestLengthsDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "len_family.cha");
    rig.choose_files({path});
    // Go is clicked directly instead of through rig.go(), so the fields can change while the run
    // is under way.
    rig.form.go_button->click();
    // Changes made while the run goes on do not reach it.
    rig.form.max_box->setText("3");
    rig.form.tier_combo->setCurrentIndex(1);
    rig.form.unint_words_box->setChecked(true);
    rig.form.output_file_button->setChecked(true);
    // The result matches family's presets: maximum 12, every speaker, markers off and Console
    // output, so none of the four changes was read.
    QVERIFY(wait_for_runs(rig.form));
    QCOMPARE(rig.console(), as_paragraphs(family(path)));
}

QTEST_MAIN(TestLengthsDialog)
#include "tst_lengths_dialog.moc"
