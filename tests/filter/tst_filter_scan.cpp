// The block scan of the filter form, without widgets: the speaker row and
// the sub-tier rows, "Any" and "All", group references, the counts, the
// lines written (cleaned main lines, raw dependent lines, once per block),
// a block left open at the end, and the check of the typed patterns.
#include "test_env.h"

#include "chat_rules.h"
#include "filter_scan.h"
#include "pyregex.h"
#include "text_file.h"

#include <QtTest>

using namespace filter;

namespace {

QStringList input_of(const QString &source)
{
    if (source.startsWith(u'@'))
        return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/") + source.mid(1)));
    return chat::file_lines(source);
}

struct Scan {
    QStringList written;
    QStringList debug;
    Counts counts;
};

Scan run(const QStringList &lines, const Options &o)
{
    Scan s;
    s.counts = filter::scan(
        lines, o, QStringLiteral("eng"), [&](const QString &l) { s.written << l; },
        [&](const QString &e) { s.debug << e; });
    return s;
}

// Rows as "tier:text" entries (tier 1 Phonetic, 2 Morpheme, 3 Grammar,
// 4 Model).
Options options(const QString &main_text, const QStringList &rows, bool all = false)
{
    Options o;
    o.main_text = main_text;
    for (int r = 0; r < rows.size(); ++r) {
        const qsizetype colon = rows[r].indexOf(u':');
        o.rows[size_t(r)] = {rows[r].left(colon).toInt(), rows[r].mid(colon + 1)};
    }
    o.match_all = all;
    return o;
}

const QString BLOCKS = QStringLiteral("@filter_blocks.cha");
const QString U1 = QStringLiteral("*CHI: I want the cookie");
const QString U1_MOR = QStringLiteral("%mor:\tpro|I v|want det|the n|cookie n|cookie .\n");
const QString U1_PHO = QString::fromUtf8("%pho:\ta\u026a w\u0251nt d\u0259 k\u028aki k\u028aki .\n");
const QString U3 = QStringLiteral("*CHI: more cookie please");
const QString U3_MOR = QStringLiteral("%mor:\tqn|more n|cookie adv|please .\n");
const QString U4 = QStringLiteral("*CHI: doggie go");
const QString U4_PHO = QString::fromUtf8("%xpho:\td\u0254gi go .\n");
const QString U4_MOR = QStringLiteral("%MOR:\tn|dog v|go .\n");
const QString U5 = QStringLiteral("*CHI: cat");
const QString U5_MOR = QStringLiteral("%mor:\tn|cat .\n");
const QString U5_MOR2 = QStringLiteral("%mor:\tn|cat n|cat .\n");
const QString U6 = QStringLiteral("*CHI: dog and cat");
const QString U6_MOR = QStringLiteral("%mor:\tn|dog coord|and n|cat .\n");
const QString U6_GRA = QStringLiteral("%gra:\t1|0|ROOT 2|1|COORD 3|2|CONJ .\n");

} // namespace

class TestFilterScan : public QObject {
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void wrapped_tiers_data();
    void wrapped_tiers();
    void count_only();
    void debug_records();
    void speaker_codes();
    void lines_written_once();
    void count_and_total_lines();
    void pattern_problems_data();
    void pattern_problems();
    void invalid_speaker_text_throws();
};

void TestFilterScan::blocks_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("main_text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<qint64>("matches");
    QTest::addColumn<qint64>("blocks");

    const QStringList mains = {U1, U3, U4, U5, U6};
    QTest::newRow("no row: every main line, cleaned") << BLOCKS << "" << QStringList{} << false << mains << 5ll << 5ll;
    QTest::newRow("no row, all") << BLOCKS << "  " << QStringList{} << true << mains << 5ll << 5ll;
    QTest::newRow("speaker text") << BLOCKS << " cookie " << QStringList{} << false << QStringList{U1, U3} << 2ll
                                  << 2ll;
    QTest::newRow("the text is counted in the prefix too")
        << "*CHI:\tchicken chips .\n*MOT:\tchips .\n" << "chi" << QStringList{} << false
        << QStringList{"*CHI: chicken chips"} << 3ll << 1ll;
    QTest::newRow("empty matches count") << "*CHI:\tab .\n" << "z*" << QStringList{} << false
                                         << QStringList{"*CHI: ab"} << 9ll << 1ll;
    // A header between the main line and its tiers ends nothing.
    QTest::newRow("morpheme row") << BLOCKS << "" << QStringList{"2:cookie"} << false
                                  << QStringList{U1, U1_MOR, U3, U3_MOR} << 2ll << 2ll;
    // The main lines as cleaned: an overlap group keeps its words, a retraced
    // word goes.
    QTest::newRow("groups and retracings of the main line")
        << "@retracing_eng.cha" << "cookie" << QStringList{} << false
        << QStringList{"*CHI: more cookie", "*CHI: more cookie"} << 2ll << 2ll;
    QTest::newRow("any of two rows") << BLOCKS << "" << QStringList{"2:cookie", "1:k"} << false
                                     << QStringList{U1, U1_MOR, U1_PHO, U3, U3_MOR} << 2ll << 2ll;
    QTest::newRow("all of two rows") << BLOCKS << "" << QStringList{"2:cookie", "1:k"} << true
                                     << QStringList{U1, U1_MOR, U1_PHO} << 1ll << 1ll;
    // Two %mor lines for the Morpheme row do not stand in for the Grammar row.
    QTest::newRow("all: every row met, not a number of lines")
        << BLOCKS << "" << QStringList{"2:n\\|cat", "3:root"} << true << QStringList{U6, U6_MOR, U6_GRA} << 1ll
        << 1ll;
    // "@end" ends no block: the %mor line after it belongs to the block.
    QTest::newRow("two rows on one tier")
        << BLOCKS << "" << QStringList{"2:n\\|cat", "2:cat"} << true << QStringList{U5, U5_MOR, U5_MOR2, U6, U6_MOR}
        << 2ll << 2ll;
    QTest::newRow("%xpho is phonetic, %MOR is morpheme, any")
        << BLOCKS << "" << QStringList{"1:gi", "2:dog"} << false << QStringList{U4, U4_PHO, U4_MOR, U6, U6_MOR}
        << 2ll << 2ll;
    QTest::newRow("%xpho is phonetic, %MOR is morpheme, all")
        << BLOCKS << "" << QStringList{"1:gi", "2:dog"} << true << QStringList{U4, U4_PHO, U4_MOR} << 1ll << 1ll;
    // "doggie go" does not match: it closes the block of "more cookie
    // please" and opens none, so its tiers are passed over.
    QTest::newRow("a main line that does not match opens no block")
        << BLOCKS << "cookie" << QStringList{"2:", "1:"} << false << QStringList{U1, U1_MOR, U1_PHO, U3, U3_MOR}
        << 2ll << 2ll;
    QTest::newRow("the mother's tiers are not the child's")
        << BLOCKS << "" << QStringList{"2:adv\\|here"} << false << QStringList{} << 0ll << 0ll;
    // Every alternative of the speaker text stands after the prefix.
    QTest::newRow("alternation") << BLOCKS << "dog|cat" << QStringList{} << false << QStringList{U4, U5, U6} << 4ll
                                 << 3ll;
    QTest::newRow("alternation in a row") << BLOCKS << "" << QStringList{"2:zebra|n\\|cat"} << false
                                          << QStringList{U5, U5_MOR, U5_MOR2, U6, U6_MOR} << 2ll << 2ll;
    // The any-character run before the text takes what it can: group 1 is
    // the "e" of "the" and of "more".
    QTest::newRow("group reference") << BLOCKS << "(\\w+) cookie" << QStringList{"2:\\1 n\\|cookie "} << false
                                     << QStringList{U1, U1_MOR, U3, U3_MOR} << 2ll << 2ll;
    // The captured "d.g" stands for itself, not for "dog".
    QTest::newRow("captured text escaped")
        << "*CHI:\td.g here .\n%mor:\tn|dog adv|here .\n*CHI:\td.g there .\n%mor:\tn|d.g adv|there .\n@End\n"
        << "(d\\S+)" << QStringList{"2:\\1"} << false
        << QStringList{"*CHI: d.g there", "%mor:\tn|d.g adv|there .\n"} << 1ll << 1ll;
    // "\1" of twelve groups is not the start of "\12".
    QTest::newRow("highest group first")
        << "*CHI:\tabcdefghijkl .\n%mor:\tn|l .\n*CHI:\tabcdefghijkl .\n%mor:\tn|a2 .\n@End\n"
        << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)" << QStringList{"2:\\|\\12"} << false
        << QStringList{"*CHI: abcdefghijkl", "%mor:\tn|l .\n"} << 1ll << 1ll;
    QTest::newRow("a group that took no part")
        << BLOCKS << "(dog)|(cat)" << QStringList{"2:\\2"} << false << QStringList{U5, U5_MOR, U5_MOR2, U6, U6_MOR}
        << 3ll << 2ll;
    // Without "@End" the last block is closed all the same.
    QTest::newRow("open block at the end")
        << "@filter_open.cha" << "cookie" << QStringList{"2:"} << false
        << QStringList{"*CHI: cookie cookie", "%mor:\tn|cookie n|cookie .\n", "*CHI: no cookie",
                       "%mor:\tqn|no n|cookie .\n"}
        << 3ll << 2ll;
    // ".*" runs over the line ends inside a joined continuation line; the
    // line is written as it came in.
    QTest::newRow("continuation line, before its line end")
        << "*CHI:\tdog go .\n%mor:\tn|dog\n\tv|go .\n" << "" << QStringList{"2:dog"} << false
        << QStringList{"*CHI: dog go", "%mor:\tn|dog\n v|go .\n"} << 1ll << 1ll;
    QTest::newRow("continuation line, after its line end")
        << "*CHI:\tdog go .\n%mor:\tn|dog\n\tv|go .\n" << "" << QStringList{"2:go"} << false
        << QStringList{"*CHI: dog go", "%mor:\tn|dog\n v|go .\n"} << 1ll << 1ll;
}

void TestFilterScan::blocks()
{
    QFETCH(QString, source);
    QFETCH(QString, main_text);
    QFETCH(QStringList, rows);
    QFETCH(bool, all);
    QFETCH(QStringList, written);
    QFETCH(qint64, matches);
    QFETCH(qint64, blocks);
    const Scan s = run(input_of(source), options(main_text, rows, all));
    if (s.written != written)
        qWarning().noquote() << s.written.join(QStringLiteral("|"));
    QCOMPARE(s.written, written);
    QCOMPARE(s.counts.matches, matches);
    QCOMPARE(s.counts.blocks, blocks);
}

void TestFilterScan::wrapped_tiers_data()
{
    QTest::addColumn<QString>("main_text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<qint64>("matches");
    QTest::addColumn<qint64>("blocks");

    // The child's first %mor tier goes on on a second line.
    QTest::newRow("text after the line end") << "" << QStringList{"2:maman"} << false << 2ll << 2ll;
    QTest::newRow("text across the line end") << "" << QStringList{"2:prep\\|de det:art\\|la"} << false << 1ll
                                              << 1ll;
    QTest::newRow("the tier's end") << "" << QStringList{"2:maman \\.$"} << false << 2ll << 2ll;
    QTest::newRow("a group of the main line") << "(maman)" << QStringList{"2:n\\|\\1"} << false << 2ll << 2ll;
    QTest::newRow("main line and tier, all rows")
        << "de la (maman)" << QStringList{"2:\\1", "2:ce\\$v:aux"} << true << 1ll << 1ll;
    QTest::newRow("a French elision on the tier")
        << "" << QStringList{"2:le\\$n\\|eau.*la n\\|maman"} << false << 1ll << 1ll;
}

void TestFilterScan::wrapped_tiers()
{
    QFETCH(QString, main_text);
    QFETCH(QStringList, rows);
    QFETCH(bool, all);
    QFETCH(qint64, matches);
    QFETCH(qint64, blocks);
    const Options o = options(main_text, rows, all);
    const QString text = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/filter_wrapped.cha"));
    const Scan from_file = run(chat::file_lines(text), o);
    const Scan from_tab = run(chat::input_lines(text), o);
    QCOMPARE(from_file.counts.matches, matches);
    QCOMPARE(from_file.counts.blocks, blocks);
    QCOMPARE(from_tab.counts.matches, matches);
    QCOMPARE(from_tab.counts.blocks, blocks);
    // The same lines, each written as it came in: from the file with its
    // line ends.
    QCOMPARE(from_file.written.size(), from_tab.written.size());
    for (qsizetype i = 0; i < from_file.written.size(); ++i) {
        QCOMPARE(chat::unwrapped_line(from_file.written[i]), from_tab.written[i]);
        if (from_file.written[i].startsWith(u'%'))
            QVERIFY(from_file.written[i].endsWith(u'\n'));
    }
}

void TestFilterScan::count_only()
{
    Options o = options(QStringLiteral("cookie"), {QStringLiteral("2:")});
    o.count_only = true;
    const Scan s = run(input_of(BLOCKS), o);
    QVERIFY(s.written.isEmpty());
    QCOMPARE(s.counts.matches, 2);
    QCOMPARE(s.counts.blocks, 2);
}

void TestFilterScan::debug_records()
{
    // Group 2 took no part on "doggie go": told for each of its two
    // tiers, twice (the group, then the pattern left with "\2").
    Scan s = run(input_of(BLOCKS), options(QStringLiteral("(dog)|(cat)"), {QStringLiteral("2:\\2")}));
    QCOMPARE(s.debug.size(), 4);
    QVERIFY2(s.debug[0].contains(QStringLiteral("group 2")), qPrintable(s.debug[0]));
    QVERIFY2(s.debug[1].startsWith(QStringLiteral("invalid pattern")), qPrintable(s.debug[1]));
    QCOMPARE(s.debug[2], s.debug[0]);
    QCOMPARE(s.debug[3], s.debug[1]);

    // "\1" without any group: never usable, told on every line of an open
    // block, nothing collected; the other row goes on.
    s = run(input_of(BLOCKS), options(QString(), {QStringLiteral("2:\\1"), QStringLiteral("3:root")}));
    QVERIFY(!s.debug.isEmpty());
    for (const QString &d : s.debug)
        QVERIFY2(d.startsWith(QStringLiteral("invalid pattern")), qPrintable(d));
    QCOMPARE(s.written, (QStringList{U6, U6_GRA}));

    // Nothing to tell when the patterns are usable.
    s = run(input_of(BLOCKS), options(QStringLiteral("(\\w+) cookie"), {QStringLiteral("2:\\1")}));
    QVERIFY(s.debug.isEmpty());
}

void TestFilterScan::speaker_codes()
{
    const QString text = QStringLiteral("*MOT:\there .\n%mor:\tadv|here .\n*chi:\tyes .\n%mor:\tco|yes .\n"
                                        "*CHIX:\tno .\n@End\n");
    // A prefix of the code, in any letter case.
    QCOMPARE(run(chat::file_lines(text), Options{}).written, (QStringList{"*chi: yes", "*CHIX: no"}));
    Options o = options(QString(), {QStringLiteral("2:")});
    o.speaker_code = QStringLiteral("MOT");
    QCOMPARE(run(chat::file_lines(text), o).written, (QStringList{"*MOT: here", "%mor:\tadv|here .\n"}));
    // Input-tab lines have no line ends.
    QCOMPARE(run(chat::input_lines(QStringLiteral("*MOT:\there .\n%mor:\tadv|here .")), o).written,
             (QStringList{"*MOT: here", "%mor:\tadv|here ."}));
}

void TestFilterScan::lines_written_once()
{
    // Equal lines of one block are written once; equal lines of two blocks
    // once in each.
    const QString text = QStringLiteral("*CHI:\tdog .\n%mor:\tn|dog .\n%mor:\tn|dog .\n*CHI:\tdog .\n%mor:\tn|dog .\n");
    const Scan s = run(chat::file_lines(text), options(QString(), {QStringLiteral("2:dog"), QStringLiteral("2:n")}));
    QCOMPARE(s.written, (QStringList{"*CHI: dog", "%mor:\tn|dog .\n", "*CHI: dog", "%mor:\tn|dog .\n"}));
    QCOMPARE(s.counts.blocks, 2);
}

void TestFilterScan::count_and_total_lines()
{
    QCOMPARE(filter::count_line(QStringLiteral("/data/corpus/adam01.cha"), QStringLiteral("Child"), {3, 2}),
             QStringLiteral("adam01.cha: There were 3 matches on 2 Child tiers.\n\n"));
    QCOMPARE(filter::count_line(QStringLiteral("Input tab"), QStringLiteral("Mother"), {1, 1}),
             QStringLiteral("Input tab: There were 1 matches on 1 Mother tiers.\n\n"));
    QCOMPARE(filter::total_line(QStringLiteral("Investigator"), {0, 0}, 1),
             QStringLiteral("There were 0 matches on 0 Investigator tiers in 1 files."));
    QCOMPARE(filter::total_line(QStringLiteral("Child"), {12, 7}, 3),
             QStringLiteral("There were 12 matches on 7 Child tiers in 3 files."));
}

void TestFilterScan::pattern_problems_data()
{
    QTest::addColumn<QString>("main_text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("field");   // empty: no problem
    QTest::addColumn<QString>("mentions"); // a part of the error text

    QTest::newRow("all valid") << "(\\w+) cookie" << QStringList{"1:k", "2:\\1", "3:o{,3}"} << "" << "";
    QTest::newRow("speaker text") << "cookie(" << QStringList{} << "speaker row" << "'cookie('";
    // Grouped, ")(" would pass: the text is checked as typed.
    QTest::newRow("speaker text closing early") << "a)(b" << QStringList{} << "speaker row" << "'a)(b'";
    QTest::newRow("row 1") << "" << QStringList{"1:[ab"} << "sub-tier row 1" << "'[ab'";
    QTest::newRow("row 2, a reference to no group") << "" << QStringList{"1:", "2:\\1"} << "sub-tier row 2"
                                                     << "'\\1'";
    QTest::newRow("row 3, a reference past the groups")
        << "(a)" << QStringList{"1:", "2:", "3:\\1\\2"} << "sub-tier row 3" << "'\\1\\2'";
    QTest::newRow("the position is that of the text as typed")
        << "(a)" << QStringList{"2:\\1("} << "sub-tier row 1" << "'\\1(': ";
    QTest::newRow("a row on the empty item is left out") << "" << QStringList{"0:("} << "" << "";
    QTest::newRow("a blank row text") << "" << QStringList{"4:   "} << "" << "";
}

void TestFilterScan::pattern_problems()
{
    QFETCH(QString, main_text);
    QFETCH(QStringList, rows);
    QFETCH(QString, field);
    QFETCH(QString, mentions);
    const std::optional<PatternProblem> p = filter::pattern_problem(options(main_text, rows));
    QCOMPARE(p.has_value(), !field.isEmpty());
    if (!p)
        return;
    QCOMPARE(p->field, field);
    QVERIFY2(p->error.contains(mentions), qPrintable(p->error));
}

void TestFilterScan::invalid_speaker_text_throws()
{
    QVERIFY_THROWS_EXCEPTION(RegexError, run(input_of(BLOCKS), options(QStringLiteral("a("), {})));
}

QTEST_APPLESS_MAIN(TestFilterScan)
#include "tst_filter_scan.moc"
