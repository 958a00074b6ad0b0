// The diversity form through its real run: the three counting modes on small
// transcripts, the 50-token threshold, the refusal of other languages, the
// estimates on the Console and in a result file, and an estimate that fails.
#include "diversity_dialog.h"
#include "form_rig.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Rig = FormRig<DiversityDialog>;

// Every estimate's table starts with these three lines: the title, the column heading and a rule.
QString table_head()
{
    return QString::fromUtf8("Summary per N (least-squares fitted D):\n"
                             "   N  TTR (avg)       \u03c3(T)           Best-fit D\n"
                             "-----------------------------------------------");
}

// The table of an estimate whose every sample is all distinct tokens.
QString distinct_table()
{
    // Holds 16 rows, one per N from 35 to 50, under the 3 heading lines: 19 lines in all, which
    // matches console.mid(at, 19) in fifty_tokens_and_randomness.
    QString t = table_head();
    for (int n = 35; n <= 50; ++n)
        t += QStringLiteral("\n  %1      1.000      0.000        100.000").arg(n);
    return t;
}

QString too_few(const QString &file)
{
    // This message follows a transcript that has fewer than 50 counted tokens. "Input tab" stands
    // in the file's place when the text comes from the Input tab.
    return "Transcript " + file + " does not contain enough words (50) to calculate diversity.";
}

// Input-tab text: the child's `count` tokens w0, w1, ... of `types` types,
// ten to a main line (Words mode reads them).
QString child_words(int count, int types)
{
    // Token j is w(j % types), so a types value below count repeats words. For example,
    // child_words(25, 10) gives w0…w9, w0…w9 and w0…w4 on three main lines.
    QString text = "@Languages:\teng\n";
    for (int i = 0; i < count; i += 10) {
        QStringList w;
        for (int j = i; j < std::min(count, i + 10); ++j)
            w << QStringLiteral("w%1").arg(j % types);
        // Each child line is followed by a mother line, which must not count when only the Child
        // is read.
        text += "*CHI:\t" + w.join(' ') + " .\n*MOT:\tyes .\n";
    }
    return text + "@End";
}

// The paragraphs of `text` on the Console.
QStringList paras(const QString &text)
{
    return text.split('\n');
}

// The tables of a Console or file text: the line indexes of the titles.
QList<qsizetype> table_starts(const QStringList &lines)
{
    // Counting the tables counts the estimates a run printed.
    QList<qsizetype> at;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] == QLatin1String("Summary per N (least-squares fitted D):"))
            at << i;
    return at;
}

// A form whose second estimate gets data the fitter refuses.
class FailingDiversity : public DiversityDialog {
public:
    explicit FailingDiversity(Controller *c) : DiversityDialog(c) {}
    // Counts the calls to draw_ratios, that is, every estimate attempted, including one that later
    // fails.
    int drawn = 0;

protected:
    DModelFitter::Data draw_ratios(const diversity::Tokens &words, diversity::Generator &gen,
                                   QStringList &errors) override
    {
        // Only the second draw gets a leading point whose first value is 0. The fitter refuses it,
        // as the logged "Sample size must be a positive whole number" shows, so only that estimate
        // fails.
        DModelFitter::Data data = DiversityDialog::draw_ratios(words, gen, errors);
        if (++drawn == 2)
            data.prepend({0, {0.5}});
        return data;
    }
};

} // namespace

class TestDiversityDialog : public QObject {
    Q_OBJECT
private slots:
    void form_layout();
    void help_topic();
    void modes_data();
    void modes();
    void threshold_and_estimates_data();
    void threshold_and_estimates();
    void console_layout_of_the_estimates();
    void result_file_layout();
    void fifty_tokens_and_randomness();
    void other_languages();
    void several_transcripts();
    void failed_estimate_is_logged_and_the_next_follows();
    void options_taken_at_press();
    void tag_notes_data();
    void tag_notes();
};

void TestDiversityDialog::form_layout()
{
    TestEnv env;
    Rig rig;
    DiversityDialog &f = rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Lexical diversity"));
    QVERIFY(!f.isVisible());
    auto *group = f.findChild<QGroupBox *>("count_group");
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Count"));
    // The group's place on the form is fixed at 20,20, with a size of 400 by 70.
    QCOMPARE(group->geometry(), QRect(20, 20, 400, 70));
    const char *names[] = {"stems_button", "words_button", "lemmas_button"};
    const char *texts[] = {"Stems", "Words", "Lemmas"};
    for (int i = 0; i < 3; ++i) {
        auto *b = f.findChild<QRadioButton *>(names[i]);
        QVERIFY(b);
        QCOMPARE(b->text(), QString::fromLatin1(texts[i]));
        // Stems is the only mode checked when the form opens.
        QCOMPARE(b->isChecked(), i == 0);
        QCOMPARE(f.count_box_layout->indexOf(b), i);
    }
    QCOMPARE(f.count_box_layout->alignment(), Qt::AlignCenter);
    // Clicking Lemmas clears the other two, so the three buttons exclude each other.
    f.lemmas_button->click();
    QVERIFY(!f.stems_button->isChecked());
    QVERIFY(!f.words_button->isChecked());

    auto *combo = f.findChild<QComboBox *>("tier_combo");
    QVERIFY(combo);
    // There are 8 speaker choices with Child first; modes_data uses index 1 for the mother and
    // index 7 for all speakers.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->currentText(), QStringLiteral("Child"));
    QCOMPARE(f.findChildren<QComboBox *>().size(), 1);
    QCOMPARE(f.tier_label->text(), QStringLiteral("Speaker (Tier):"));

    // Read from, Output to, Count, speaker, buttons.
    QVBoxLayout *l = f.main_layout;
    QCOMPARE(l->indexOf(f.input_group), 0);
    QCOMPARE(l->indexOf(f.output_group), 1);
    QCOMPARE(l->indexOf(group), 2);
    // Items 3 and 4 are nested layouts rather than widgets, so they are compared through layout().
    QCOMPARE(l->itemAt(3)->layout(), f.tier_layout);
    QCOMPARE(l->itemAt(4)->layout(), f.main_button_layout);
    QCOMPARE(l->count(), 5);
    QCOMPARE(f.output_file_button->text(), QStringLiteral("Text File"));
}

void TestDiversityDialog::help_topic()
{
    TestEnv env;
    Rig rig;
    FakeHelp help;
    rig.c.set_help(&help);
    rig.form.help_button->click();
    // The help button asks for the topic "div". Setting help back to nullptr leaves the controller
    // without the local FakeHelp once the test ends.
    QCOMPARE(help.ids, QStringList{"div"});
    rig.c.set_help(nullptr);
}

void TestDiversityDialog::modes_data()
{
    // echoes are the Console lines printed for each counted utterance, with each token followed by
    // a space. Every fixture here has fewer than 50 tokens, so every run ends with too_few.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QStringList>("echoes");

    QTest::newRow("stems") << "div_modes.cha" << "stems_button" << 0
                           << QStringList{"it be big ", "I go home ", "two dog walk "};
    QTest::newRow("words") << "div_modes.cha" << "words_button" << 0
                           << QStringList{"it's big ", "I went home ", "two dogs walked "};
    QTest::newRow("lemmas") << "div_modes.cha" << "lemmas_button" << 0
                            << QStringList{"it be big ", "I went home ", "two dog walk "};
    QTest::newRow("mother") << "div_modes.cha" << "stems_button" << 1 << QStringList{"what do you see "};
    // With all speakers, the child's and the mother's utterances are echoed in transcript order.
    QTest::newRow("all speakers") << "div_modes.cha" << "stems_button" << 7
                                  << QStringList{"it be big ", "what do you see ", "I go home ", "two dog walk "};
    QTest::newRow("contraction and suffix rules, stems")
        << "div_rules.cha" << "stems_button" << 0
        << QStringList{"he be go ",       "do not want to go ", "I have eat ",  "let us go ",
                       "I will go ",      "I will go ",         "we will go ",  "child run quick ",
                       "mommy dog be fun ", "the teach be big ", "we be sleep ", "it be "};
    // The same utterances as the stems row; the two lists differ only where a word has an
    // inflected form, for example "child run quick " against "children ran quick ".
    QTest::newRow("contraction and suffix rules, lemmas")
        << "div_rules.cha" << "lemmas_button" << 0
        << QStringList{"he be go ",           "do not want to go ", "I have eaten ", "let us go ",
                       "I will go ",          "I will go ",         "we will go ",   "children ran quick ",
                       "mommy doggie is fun ", "the teach is big ",  "we are sleep ", "it was "};
    QTest::newRow("pairing, stems") << "div_pairing.cha" << "stems_button" << 0
                                    << QStringList{"run home ", "what do ", "yes dog ", "dog ", "bath+tub ",
                                                   "big cat ", "big hat "};
    QTest::newRow("pairing, lemmas") << "div_pairing.cha" << "lemmas_button" << 0
                                     << QStringList{"ran home ", "what does ", "yes dog ", "dog ", "bath+tub ",
                                                    "big cat ", "big hat "};
    // Clitics, compounds, a lengthened "hm:" and glosses.
    QTest::newRow("clitics, stems") << "div_clitics.cha" << "stems_button" << 0
        << QStringList{"that be it be not I will go ", "what are you want ", "what do mommy hat do ",
                       "ice+cube fire+man go ", QString::fromUtf16(u"oui t\u00e9l\u00e9 ")};
    QTest::newRow("clitics, lemmas") << "div_clitics.cha" << "lemmas_button" << 0
        << QStringList{"that be it be not I will go ", "what are you want ", "what do mommy hat do ",
                       "ice+cube firemen go ", QString::fromUtf16(u"oui t\u00e9l\u00e9 ")};
    // An English uncertain group has %mor items and its words count in
    // Words mode too; punctuation has none that count, on either line.
    QTest::newRow("english pairing, stems") << "pairing_eng.cha" << "stems_button" << 0
        << QStringList{"Cathy house today ", "well I run yes ", "yes we go home "};
    QTest::newRow("english pairing, lemmas") << "pairing_eng.cha" << "lemmas_button" << 0
        << QStringList{"Cathy house today ", "well I ran yes ", "yes we went home "};
    QTest::newRow("english pairing, words") << "pairing_eng.cha" << "words_button" << 0
        << QStringList{"Cathy house today ", "well I ran yes ", "yes we went home "};
    // Words mode here also echoes "mm hm", writes "bathtub" with no plus, and drops the "big hat"
    // line that the two tag modes have.
    QTest::newRow("pairing, words") << "div_pairing.cha" << "words_button" << 0
                                    << QStringList{"ran home ", "what does ", "yes mm hm dog ", "dog ",
                                                   "bathtub ", "big cat "};
}

void TestDiversityDialog::modes()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(int, speaker);
    QFETCH(QStringList, echoes);

    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    rig.form.findChild<QRadioButton *>(mode)->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(speaker);
    // The run starts on another tab, so the switch to tab 0 afterwards shows that the run brought
    // the Console forward.
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    // No line names the transcript before its results.
    QCOMPARE(rig.console(), echoes + QStringList{too_few(path)});
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
}

void TestDiversityDialog::threshold_and_estimates_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("estimates");
    // 49 tokens are one short of the threshold, so there is no estimate. 50 tokens give three
    // estimates. With no child lines there are no echoes, only too_few.
    QTest::newRow("49 tokens") << 49 << 0;
    QTest::newRow("50 tokens") << 50 << 3;
    QTest::newRow("nothing of the child") << 0 << 0;
}

void TestDiversityDialog::threshold_and_estimates()
{
    TestEnv env;
    QFETCH(int, count);
    QFETCH(int, estimates);
    Rig rig;
    // With types equal to count every token is distinct. For count 0, only a mother line is given.
    rig.use_input_tab(count ? child_words(count, count) : QStringLiteral("*MOT:\tgo ."));
    rig.form.words_button->setChecked(true);
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    QCOMPARE(int(table_starts(console).size()), estimates);
    QStringList echoes;
    for (int i = 0; i < count; i += 10) {
        QString echo;
        for (int j = i; j < std::min(count, i + 10); ++j)
            echo += QStringLiteral("w%1 ").arg(j);
        echoes << echo;
    }
    QCOMPARE(console.mid(0, echoes.size()), echoes);
    if (!estimates)
        QCOMPARE(console, echoes + QStringList{too_few("Input tab")});
    else
        QCOMPARE(console.size(), echoes.size() + 3 * 23);
}

void TestDiversityDialog::console_layout_of_the_estimates()
{
    TestEnv env;
    Rig rig;
    rig.use_input_tab(child_words(60, 60));
    rig.form.words_button->setChecked(true);
    QVERIFY(rig.go());
    QStringList want;
    for (int i = 0; i < 60; i += 10) {
        QString echo;
        for (int j = i; j < i + 10; ++j)
            echo += QStringLiteral("w%1 ").arg(j);
        want << echo;
    }
    // All 60 tokens are distinct, so every sample has a TTR of 1.000, and every estimate prints
    // the same table and a D of 100.000.
    for (int i = 0; i < 3; ++i)
        want << paras(distinct_table()) << "" << "Best-fit D = 100.000" << "" << "";
    QCOMPARE(rig.console(), want);
    // The Console came forward; its caret is not taken back.
    QCOMPARE(rig.app.tabs.currentIndex(), 0);
    // The Console is brought forward once for the whole run.
    QCOMPARE(rig.app.open_console_calls, 1);
    QVERIFY(rig.app.console->textCursor().atEnd());
}

void TestDiversityDialog::result_file_layout()
{
    TestEnv env;
    Rig rig;
    const QString few = copy_fixture(env, "div_modes.cha");
    const QString input = env.file("distinct.cha");
    write_all(input, child_words(50, 50).toUtf8());
    // The first file has too few tokens and the second has exactly 50 distinct ones. Both go, in
    // that order, into one result file.
    rig.choose_files({few, input});
    rig.form.words_button->setChecked(true);
    const QString out = env.file("diversity.txt");
    rig.form.output_file_button->setChecked(true);
    rig.form.output_file = out;
    QVERIFY(rig.go());

    QString want = "it's big \nI went home \ntwo dogs walked \n" + too_few(few) + "\n";
    for (int i = 0; i < 50; i += 10) {
        for (int j = i; j < i + 10; ++j)
            want += QStringLiteral("w%1 ").arg(j);
        want += '\n';
    }
    // One empty line before each best-fit line, two after it.
    for (int i = 0; i < 3; ++i)
        want += distinct_table() + "\n\nBest-fit D = 100.000\n\n\n";
    QCOMPARE(QString::fromUtf8(read_all(out)), want);
    // With file output, the Console gets only the line that names the result file.
    QCOMPARE(rig.console(), QStringList{"Results written to file " + out});
}

void TestDiversityDialog::fifty_tokens_and_randomness()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "div_fifty.cha");
    rig.choose_files({path});
    QVERIFY(rig.go());
    // There are two runs of the same transcript, and their Console lines collect in one list.
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    const QList<qsizetype> starts = table_starts(console);
    QCOMPARE(starts.size(), 6);
    QStringList tables;
    for (qsizetype at : starts) {
        const QStringList t = console.mid(at, 19);
        // A sample of 50 is the whole list of 25 types, twice each.
        QVERIFY2(t.last().startsWith(QStringLiteral("  50      0.500      0.000 ")), qPrintable(t.last()));
        QCOMPARE(console[at + 19], QString());
        QVERIFY(console[at + 20].startsWith(QStringLiteral("Best-fit D = ")));
        // Rows 3 to 17 are N 35 to 49, the rows that depend on random draws. The fixed N 50 row is
        // left out.
        tables << t.mid(3, 15).join('\n');
    }
    // Three estimates of one run, and the second run, all differ.
    QCOMPARE(QSet<QString>(tables.begin(), tables.end()).size(), 6);
}

void TestDiversityDialog::other_languages()
{
    TestEnv env;
    Rig rig;
    const QString fra = copy_fixture(env, "div_fra.cha");
    const QString upper = env.file("div_upper.cha");
    // The same transcript with its language code in upper case is refused too, and the code is
    // reported as it is written.
    write_all(upper, read_all(copy_fixture(env, "div_fifty.cha")).replace("@Languages:\teng", "@Languages:\tENG"));
    rig.choose_files({fra, upper});
    rig.app.tabs.setCurrentIndex(1);
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{fra + ": Diversity: unsupported language - fra",
                                         upper + ": Diversity: unsupported language - ENG"}));
    // Nothing brought the Console forward.
    QCOMPARE(rig.app.open_console_calls, 0);
    QCOMPARE(rig.app.tabs.currentIndex(), 1);
}

void TestDiversityDialog::several_transcripts()
{
    TestEnv env;
    Rig rig;
    const QString a = copy_fixture(env, "div_fra.cha");
    const QString b = copy_fixture(env, "div_fifty.cha");
    const QString c = copy_fixture(env, "div_modes.cha");
    rig.choose_files({a, b, c});
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    QCOMPARE(console.first(), a + ": Diversity: unsupported language - fra");
    // The French transcript is refused first. The fifty-token transcript then echoes its five
    // lines, and its three estimates come before the last transcript's output.
    QCOMPARE(console.mid(1, 5), (QStringList{"apple ball cat dog egg fish goat hat ink jam ",
                                             "kite lamp moon nest owl pig queen rat sun toy ",
                                             "umbrella van wolf box yak apple ball cat dog egg ",
                                             "fish goat hat ink jam kite lamp moon nest owl ",
                                             "pig queen rat sun toy umbrella van wolf box yak "}));
    QCOMPARE(table_starts(console).size(), 3);
    // The last transcript has too few tokens, so the Console ends with its three echoes and
    // too_few.
    QCOMPARE(console.mid(console.size() - 4),
             (QStringList{"it be big ", "I go home ", "two dog walk ", too_few(c)}));
}

void TestDiversityDialog::failed_estimate_is_logged_and_the_next_follows()
{
    TestEnv env;
    FormRig<FailingDiversity> rig;
    // The run's log file is set up before the run, so the failed estimate's DEBUG record can be
    // read afterwards.
    const QString log = start_log(env, rig.c);
    rig.use_input_tab(child_words(60, 60));
    rig.form.words_button->setChecked(true);
    QVERIFY(rig.go());
    const QStringList console = rig.console();
    // Only the first and third estimates print tables, yet drawn is 3: the failure does not stop
    // the next estimate.
    QCOMPARE(table_starts(console).size(), 2);
    QCOMPARE(rig.form.drawn, 3);
    QCOMPARE(console.count(QStringLiteral("Best-fit D = 100.000")), 2);
    const QString text = read_log(log);
    QVERIFY2(text.contains(QStringLiteral("[DEBUG] main: Sample size must be a positive whole number")),
             qPrintable(text));
    // The failure is logged only at DEBUG and produces no get_input error record.
    QVERIFY(!text.contains(QStringLiteral("get_input")));
}

void TestDiversityDialog::options_taken_at_press()
{
    TestEnv env;
    Rig rig;
    const QString path = copy_fixture(env, "div_modes.cha");
    rig.choose_files({path});
    // The options are changed after the press but before the run ends. The first run must still
    // use Stems and the Child, and the second uses Words and the mother.
    rig.form.go_button->click();
    rig.form.words_button->setChecked(true);
    rig.form.tier_combo->setCurrentIndex(1);
    QVERIFY(wait_for_runs(rig.form));
    QVERIFY(rig.go());
    QCOMPARE(rig.console(), (QStringList{"it be big ", "I go home ", "two dog walk ", too_few(path),
                                         "what did you see ", too_few(path)}));
}

void TestDiversityDialog::tag_notes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    // The Console's last lines: the transcript's own, then its note.
    QTest::addColumn<QStringList>("tail");

    // These lines are filled in by tag_notes with the transcript's path through arg(), which
    // replaces only the numbered "%1" and leaves "%mor" as it is.
    const QString unread = QStringLiteral("%1: its %mor tags are in another style than the one these counts read");
    const QString no_tier = QStringLiteral("%1: it has no %mor tier for this speaker");
    QTest::newRow("newer tags, stems") << "eng_newer_tags.cha" << "stems_button"
                                       << QStringList{too_few("%1"), unread};
    QTest::newRow("newer tags, lemmas") << "eng_newer_tags.cha" << "lemmas_button"
                                        << QStringList{too_few("%1"), unread};
    // A transcript with no %mor tier for the speaker gets its own note after too_few.
    QTest::newRow("no %mor tier") << "eng_no_mor.cha" << "stems_button" << QStringList{too_few("%1"), no_tier};
    // Words mode reads no tags; the later English tagger's are read.
    QTest::newRow("newer tags, words") << "eng_newer_tags.cha" << "words_button"
                                       << QStringList{"wheels ", too_few("%1")};
    // Tags from the later English tagger are read, so the stems are echoed and no note follows.
    QTest::newRow("later English codes") << "eng_tags_later.cha" << "stems_button"
                                         << QStringList{"that be Mommy hat and my hat ", too_few("%1")};
}

void TestDiversityDialog::tag_notes()
{
    TestEnv env;
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(QStringList, tail);

    Rig rig;
    const QString path = copy_fixture(env, fixture);
    rig.choose_files({path});
    rig.form.findChild<QRadioButton *>(mode)->setChecked(true);
    QVERIFY(rig.go());
    for (QString &line : tail)
        line = line.arg(path);
    const QStringList console = rig.console();
    QVERIFY2(console.size() >= tail.size(), qPrintable(console.join('\n')));
    // Only the last tail.size() lines are compared; the earlier echoes differ from fixture to
    // fixture.
    QCOMPARE(console.mid(console.size() - tail.size()), tail);
}

QTEST_MAIN(TestDiversityDialog)
#include "tst_diversity_dialog.moc"
