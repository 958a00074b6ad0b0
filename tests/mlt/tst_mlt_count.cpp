// The MLT count on small transcripts, without widgets.
#include "chat_rules.h"
#include "mlt_count.h"
#include "test_env.h"
#include "text_file.h"

#include <QtTest>

#include <limits>

// Registers MltOptions with the Qt meta-type system, so that QTest::addColumn<mlt::MltOptions> in
// counts_data and QFETCH in counts can carry it as a data column.
Q_DECLARE_METATYPE(mlt::MltOptions)

namespace {

// Closes every transcript built by cha; rows that must end without the end header join head() and
// their lines themselves.
const QString END = QStringLiteral("@End\n");

// Writes lang into @Languages and declares only CHI and MOT, yet rows still write lines of FAT,
// GRM and other codes after it.
QString head(const QString &lang = QStringLiteral("eng"))
{
    return QStringLiteral("@UTF8\n@Begin\n@Languages:\t") + lang
        + QStringLiteral("\n@Participants:\tCHI Target_Child, MOT Mother\n");
}

// Example: cha(utt(1)) gives the four header lines, then "*CHI:\tw0 .\n", then "@End\n".
QString cha(const QString &body, const QString &lang = QStringLiteral("eng"))
{
    return head(lang) + body + END;
}

// A main line of `who` with n words.
QString utt(int n, const QString &who = QStringLiteral("CHI"))
{
    // Words are w0, w1, … so utt(2) gives "*CHI:\tw0 w1 .\n": two words and the full stop.
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("w%1").arg(i);
    return QStringLiteral("*") + who + QStringLiteral(":\t") + w.join(' ') + QStringLiteral(" .\n");
}

// A child's main line of one word with a media bullet.
QString timed(qint64 start, qint64 end, const QString &words = QStringLiteral("go"))
{
    // The bullet is start_end in milliseconds between two \x15 bytes; timed(1000, 2500) gives
    // "*CHI:\tgo . \x151000_2500\x15\n", which the seconds rows expect to count as 1.5.
    return QStringLiteral("*CHI:\t%1 . \x15%2_%3\x15\n").arg(words).arg(start).arg(end);
}

// The one-word mother line that rows put between child lines to close a child's turn.
const QString MOT = utt(1, QStringLiteral("MOT"));

// n turns of the child, each followed by a mother's line: `ones` of one
// word and `twos` of two.
QString turns(int ones, int twos)
{
    // Example: turns(15, 1) gives sixteen child turns, fifteen of one word and then one of two, so
    // 17 words over 16 turns.
    QString s;
    for (int i = 0; i < ones; ++i)
        s += utt(1) + MOT;
    for (int i = 0; i < twos; ++i)
        s += utt(2) + MOT;
    return s;
}

mlt::MltOptions opts(const QString &who = QStringLiteral("CHI"))
{
    // Sets main_tier and sub_tier to the same pattern; the "punctuation, %mor" row then moves
    // sub_tier alone to "mor".
    mlt::MltOptions o;
    o.main_tier = who;
    o.sub_tier = who;
    return o;
}
// Rows that only want to change skip pass 999999, the default max_utts checked in defaults.
mlt::MltOptions with(mlt::MltOptions o, qint64 skip, qint64 max_utts)
{
    o.skip = skip;
    o.max_utts = max_utts;
    return o;
}
// This and the three helpers below take the options by value and change one field, so they nest,
// as in need_words(seconds()).
mlt::MltOptions seconds(mlt::MltOptions o = opts())
{
    o.count_ms = true;
    return o;
}
mlt::MltOptions drop_unint(mlt::MltOptions o = opts())
{
    o.ignore_unint_utts = true;
    return o;
}
mlt::MltOptions count_unint(mlt::MltOptions o = opts())
{
    o.ignore_unint_words = false;
    return o;
}
mlt::MltOptions need_words(mlt::MltOptions o = opts())
{
    o.ignore_no_words = true;
    return o;
}

} // namespace

class TestMltCount : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void defaults();
};

// Each row gives the transcript, the options, the language code passed to mlt_text and the bare
// result line; counts adds the "t.cha" heading and the line feeds.
void TestMltCount::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<mlt::MltOptions>("options");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");

    const QString eng = QStringLiteral("eng");
    // With no counted turn, MLT and Std dev print "0" with no decimal, while a single counted turn
    // prints MLT as "2.0".
    const QString zero_words = QStringLiteral("Turns: 0, Words: 0, MLT: 0, Std dev: 0");

    // Turns of 2 and 1 words: mean 1.5; the spread is the sample standard deviation, sqrt((0.25 +
    // 0.25) / 1) = 0.707.
    QTest::newRow("two turns") << cha(utt(2) + MOT + utt(1)) << opts() << eng
        << "Turns: 2, Words: 3, MLT: 1.5, Std dev: 0.707";
    // The mother's line closes the child's turn; a single turn prints its Std dev as "0".
    QTest::newRow("last turn of another speaker") << cha(utt(2) + MOT) << opts() << eng
        << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";
    // Only MOT and FAT speak, so no CHI turn is ever opened.
    QTest::newRow("no line of the speaker") << cha(MOT + utt(3, "FAT")) << opts() << eng
        << zero_words;
    // With no @End, the child's lines of 2 and 1 words still form one closed turn of 3 at the end
    // of the text, and the leading MOT line opens nothing.
    QTest::newRow("turn ends at the last line without end header")
        << QString(head() + MOT + utt(2) + utt(1)) << opts() << eng
        << "Turns: 1, Words: 3, MLT: 3.0, Std dev: 0";
    // %mor, @Comment and %com lines neither end the child's turn nor add words: 1 + 2 = 3.
    QTest::newRow("tiers and headers inside a turn")
        << cha(utt(1) + "%mor:\tn|a .\n@Comment:\tlaughs\n%com:\tb c d\n" + utt(2) + MOT)
        << opts() << eng << "Turns: 1, Words: 3, MLT: 3.0, Std dev: 0";
    // Two equal turns print Std dev as "0.0", unlike the bare "0" of a single turn.
    QTest::newRow("equal turns") << cha(utt(2) + MOT + utt(2)) << opts() << eng
        << "Turns: 2, Words: 4, MLT: 2.0, Std dev: 0.0";

    // Speakers.
    QTest::newRow("all: one turn") << cha(utt(2) + MOT + utt(3)) << opts(chat::ALL_SPEAKERS) << eng
        << "Turns: 1, Words: 6, MLT: 6.0, Std dev: 0";
    // "hm:" is "hm" (a word here), "ice+cream" one word, "#" no word; under
    // "All" the lines of SIS1 and MOT-CHI are words of the one turn too.
    const QString marks = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/cleanup_eng.cha"));
    QTest::newRow("compounds, lengthening, pauses") << marks << opts() << eng
        << "Turns: 1, Words: 8, MLT: 8.0, Std dev: 0";
    QTest::newRow("long speaker codes under All") << marks << opts(chat::ALL_SPEAKERS) << eng
        << "Turns: 1, Words: 12, MLT: 12.0, Std dev: 0";
    // The MOT and FAT lines (2 + 3) join into one turn, the CHI line ends it and the GRM line
    // opens a second of 1: mean 3.0, sample spread sqrt((4 + 4) / 1) = 2.828.
    QTest::newRow("caregiver: mother and father in one turn")
        << cha(utt(2, "MOT") + utt(3, "FAT") + utt(1) + utt(1, "GRM"))
        << opts("(MOT|FAT|TAR|GRF|GRM|CAR)") << eng
        << "Turns: 2, Words: 6, MLT: 3.0, Std dev: 2.828";
    // A prefix match opens the turn, but the line has no colon after the
    // code and adds no word.
    QTest::newRow("prefix speaker opens an empty turn") << cha("*CHIX:\tgo .\n" + MOT) << opts()
        << eng << "Turns: 1, Words: 0, MLT: 0.0, Std dev: 0";
    // ignore_no_words drops that wordless turn, leaving no turn at all.
    QTest::newRow("prefix speaker, no words wanted")
        << cha("*CHIX:\tgo .\n" + MOT) << need_words() << eng << zero_words;

    // Unintelligible utterances and words.
    const QString unint = utt(1) + "*CHI:\txxx .\n" + utt(1) + MOT;
    // The three child lines form one turn; dropping the "xxx" utterance leaves 1 + 1 words.
    QTest::newRow("xxx utterance dropped") << cha(unint) << drop_unint() << eng
        << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";
    // Skip 2 passes over the first line and the dropped "xxx" line, so only the third line's
    // single word is counted.
    QTest::newRow("dropped utterance keeps its number")
        << cha(unint) << with(drop_unint(), 2, 999999) << eng
        << "Turns: 1, Words: 1, MLT: 1.0, Std dev: 0";
    // Even when the dropped utterance is the last line and no @End follows, the open turn of 1
    // word is still closed and counted.
    QTest::newRow("dropped last line ends the turn")
        << QString(head() + utt(1) + "*CHI:\txxx .\n") << drop_unint() << eng
        << "Turns: 1, Words: 1, MLT: 1.0, Std dev: 0";
    // With the defaults the "xxx" line stays in the turn but adds no word, giving the same 2 as
    // dropping it.
    QTest::newRow("xxx utterance kept, marker not counted") << cha(unint) << opts() << eng
        << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";
    // With ignore_unint_words off, "xxx" counts as one word: 1 + 1 + 1.
    QTest::newRow("xxx counted") << cha(unint) << count_unint() << eng
        << "Turns: 1, Words: 3, MLT: 3.0, Std dev: 0";
    // Under count_unint the same line gives 6, so "xxx" is the one token this row leaves out
    // beyond the 5 it counts.
    QTest::newRow("tokens") << cha("*CHI:\txxx go hm 0is &-uh +< the~dog oh .\n") << opts()
        << eng << "Turns: 1, Words: 5, MLT: 5.0, Std dev: 0";
    // CHAT punctuation is no word on the main line nor on %mor.
    const QString punct = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/punct_eng.cha"));
    // Main tier MOT with its words read from %mor; both rows below expect the same 10.
    mlt::MltOptions mot_mor = opts("MOT");
    mot_mor.sub_tier = QStringLiteral("mor");
    QTest::newRow("punctuation, main line") << punct << opts("MOT") << eng
        << "Turns: 1, Words: 10, MLT: 10.0, Std dev: 0";
    QTest::newRow("punctuation, %mor") << punct << mot_mor << eng
        << "Turns: 1, Words: 10, MLT: 10.0, Std dev: 0";
    QTest::newRow("punctuation, child") << punct << opts() << eng
        << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";
    QTest::newRow("tokens, xxx counted")
        << cha("*CHI:\txxx go hm 0is &-uh +< the~dog oh .\n") << count_unint() << eng
        << "Turns: 1, Words: 6, MLT: 6.0, Std dev: 0";
    // "0 ." opens a child turn of no words: turns of 0 and 2, mean 1.0, spread sqrt(2) = 1.414.
    QTest::newRow("empty turn counted") << cha("*CHI:\t0 .\n" + MOT + utt(2)) << opts() << eng
        << "Turns: 2, Words: 2, MLT: 1.0, Std dev: 1.414";
    QTest::newRow("empty turn left out") << cha("*CHI:\t0 .\n" + MOT + utt(2)) << need_words()
        << eng << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";

    // Skip first and Read a maximum of.
    QTest::newRow("skip 1") << cha(utt(1) + utt(2) + MOT) << with(opts(), 1, 999999) << eng
        << "Turns: 1, Words: 2, MLT: 2.0, Std dev: 0";
    // Reading stops after the first utterance while its turn is still open, and that open turn is
    // not counted, unlike the end of text in the row at 118.
    QTest::newRow("max 1 loses the open turn") << cha(utt(1) + utt(2) + MOT)
        << with(opts(), 0, 1) << eng << zero_words;
    // Here the MOT line closes the first turn before the limit stops the reading.
    QTest::newRow("max 1, first turn closed") << cha(utt(1) + MOT + utt(2))
        << with(opts(), 0, 1) << eng << "Turns: 1, Words: 1, MLT: 1.0, Std dev: 0";
    QTest::newRow("max 0") << cha(utt(1) + MOT + utt(2)) << with(opts(), 0, 0) << eng
        << zero_words;
    // The first turn (1 word) is closed by MOT; the second child line reaches the maximum of 2 and
    // its turn is not counted.
    QTest::newRow("max reached on the last line")
        << QString(head() + utt(1) + MOT + utt(1) + utt(1)) << with(opts(), 0, 2) << eng
        << "Turns: 1, Words: 1, MLT: 1.0, Std dev: 0";
    const QString four = cha(utt(1) + MOT + utt(2) + MOT);
    // Turns of 1 and 2 words; a maximum of 2 is enough to read both.
    QTest::newRow("max 2") << four << with(opts(), 0, 2) << eng
        << "Turns: 2, Words: 3, MLT: 1.5, Std dev: 0.707";
    // A negative skip shortens the reading: with skip -1 and maximum 2 only the first turn, 1
    // word, is counted.
    QTest::newRow("skip -1 stops one earlier") << four << with(opts(), -1, 2) << eng
        << "Turns: 1, Words: 1, MLT: 1.0, Std dev: 0";
    const qint64 huge = std::numeric_limits<qint64>::max();
    // The largest qint64 as maximum gives the same result as a maximum of 2.
    QTest::newRow("huge maximum") << four << with(opts(), 0, huge) << eng
        << "Turns: 2, Words: 3, MLT: 1.5, Std dev: 0.707";
    // With both skip and maximum at the largest qint64, nothing is counted.
    QTest::newRow("huge skip") << four << with(opts(), huge, huge) << eng << zero_words;

    // Ties to even on the double quotient.
    QTest::newRow("17 over 16") << cha(turns(15, 1)) << opts() << eng
        << "Turns: 16, Words: 17, MLT: 1.062, Std dev: 0.25";
    // 81 / 80 = 1.0125 prints 1.012, and below 83 / 80 = 1.0375 prints 1.038.
    QTest::newRow("81 over 80") << cha(turns(79, 1)) << opts() << eng
        << "Turns: 80, Words: 81, MLT: 1.012, Std dev: 0.112";
    QTest::newRow("83 over 80") << cha(turns(77, 3)) << opts() << eng
        << "Turns: 80, Words: 83, MLT: 1.038, Std dev: 0.191";

    // Seconds from the first bullet of each counted main line.
    const QString bullets = QStringLiteral("*CHI:\tgo . \x15" "1000_2500\x15 \x15" "3000_9000\x15\n"
                                           "%mor:\tv|go . \x15" "0_99999\x15\n");
    // Only the first bullet of the main line counts, 2500 − 1000 = 1500 ms = 1.5 s; the second
    // bullet and the %mor bullet add nothing.
    QTest::newRow("seconds") << cha(bullets + MOT) << seconds() << eng
        << "Turns: 1, Seconds: 1.5, MLT: 1.5, Std dev: 0";
    // The turn without a bullet is not counted as a turn, yet its 0 joins the spread: values 1.5
    // and 0 give sqrt(1.125) = 1.061.
    QTest::newRow("seconds, turn without bullet") << cha(bullets + MOT + utt(1) + MOT)
        << seconds() << eng << "Turns: 1, Seconds: 1.5, MLT: 1.5, Std dev: 1.061";
    // A turn without a bullet alone gives Turns 0 and prints "Seconds: 0".
    QTest::newRow("seconds, only a turn without bullet") << cha(utt(1) + MOT) << seconds()
        << eng << "Turns: 0, Seconds: 0, MLT: 0, Std dev: 0";
    // "&-uh" is no word, but in seconds its turn still counts: 2.0 + 1.5 = 3.5, mean 1.75, spread
    // sqrt(0.125) = 0.354.
    const QString wordless = QStringLiteral("*CHI:\t&-uh . \x15" "0_2000\x15\n") + MOT
        + timed(1000, 2500) + MOT;
    QTest::newRow("seconds, wordless turn counted") << cha(wordless) << seconds() << eng
        << "Turns: 2, Seconds: 3.5, MLT: 1.75, Std dev: 0.354";
    // ignore_no_words drops the wordless 2-second turn, leaving only 1.5.
    QTest::newRow("seconds, wordless turn left out") << cha(wordless) << need_words(seconds())
        << eng << "Turns: 1, Seconds: 1.5, MLT: 1.5, Std dev: 0";
    // A bullet from 2000 back to 1000 counts as −1.0 s; with 3.0 the total is 2.0, mean 1.0,
    // spread sqrt((4 + 4) / 1) = 2.828.
    QTest::newRow("seconds, backwards bullet")
        << cha(timed(2000, 1000) + MOT + timed(0, 3000)) << seconds() << eng
        << "Turns: 2, Seconds: 2.0, MLT: 1.0, Std dev: 2.828";
    // 0.1 + 0.025 = 0.125 s; the mean 0.0625 is a tie and prints 0.062; the spread is sqrt(2 ×
    // 0.0375²) = 0.053.
    QTest::newRow("seconds, three decimals")
        << cha(timed(0, 100) + MOT + timed(0, 25)) << seconds() << eng
        << "Turns: 2, Seconds: 0.125, MLT: 0.062, Std dev: 0.053";
    // Two child lines in one turn, 100 and 200 ms, print their total as 0.3.
    QTest::newRow("seconds, rounded total") << cha(timed(0, 100) + timed(0, 200) + MOT)
        << seconds() << eng << "Turns: 1, Seconds: 0.3, MLT: 0.3, Std dev: 0";
    // Start and end far past a day's worth of milliseconds still give their 1500 ms difference.
    QTest::newRow("seconds, long times")
        << cha(timed(Q_INT64_C(86400000000), Q_INT64_C(86400001500)) + MOT) << seconds() << eng
        << "Turns: 1, Seconds: 1.5, MLT: 1.5, Std dev: 0";
    // Beyond 2^53 ms the milliseconds are divided exactly, not first turned
    // into the nearest double.
    QTest::newRow("seconds, durations beyond 2^53 ms")
        << cha(timed(0, Q_INT64_C(9007199254741001)) + MOT) << seconds() << eng
        << "Turns: 1, Seconds: 9007199254741.002, MLT: 9007199254741.002, Std dev: 0";
    QTest::newRow("seconds, backwards beyond 2^53 ms")
        << cha(timed(Q_INT64_C(9007199254741001), 0) + MOT) << seconds() << eng
        << "Turns: 1, Seconds: -9007199254741.002, MLT: -9007199254741.002, Std dev: 0";

    // English and French clean-up: the same rules for groups and
    // retracings.
    const QString retrace = QStringLiteral(
        "*CHI:\t<the dog> [?] runs .\n*MOT:\tyes .\n*CHI:\tI want [/] I want a cookie .\n");
    // The child's turns count 3 and 5 words with the groups and retracings: total 8, mean 4.0,
    // spread sqrt(2) = 1.414.
    QTest::newRow("english") << cha(retrace) << opts() << eng
        << "Turns: 2, Words: 8, MLT: 4.0, Std dev: 1.414";
    // The same lines with "fra" in both the header and the language argument give the same
    // numbers.
    QTest::newRow("french") << cha(retrace, "fra") << opts() << QStringLiteral("fra")
        << "Turns: 2, Words: 8, MLT: 4.0, Std dev: 1.414";
}

// Runs each row twice, once through file_lines and once through input_lines, and expects the same
// text from both.
void TestMltCount::counts()
{
    TestEnv env;
    QFETCH(QString, text);
    QFETCH(mlt::MltOptions, options);
    QFETCH(QString, lang);
    QFETCH(QString, expected);

    // Lines of a transcript keep their line feed; lines of the Input tab have
    // none. Both give the same result.
    const QString want = QStringLiteral("t.cha\n") + expected + QStringLiteral("\n");
    QCOMPARE(mlt::mlt_text(chat::file_lines(text), QStringLiteral("t.cha"), options, lang), want);
    QString plain = text;
    // Removes the final character, the line feed that ends the texts built here, so the last line
    // has none, as Input tab text would.
    plain.chop(1);
    QCOMPARE(mlt::mlt_text(chat::input_lines(plain), QStringLiteral("t.cha"), options, lang), want);
}

// Checks the MltOptions defaults, and what calc_mlt keeps for a seconds count.
void TestMltCount::defaults()
{
    TestEnv env;
    const mlt::MltOptions o;
    QCOMPARE(o.main_tier, QStringLiteral("CHI"));
    QCOMPARE(o.sub_tier, QStringLiteral("CHI"));
    QCOMPARE(o.skip, qint64(0));
    QCOMPARE(o.max_utts, qint64(999999));
    QVERIFY(o.ignore_unint_words);
    QVERIFY(!o.ignore_unint_utts);
    QVERIFY(!o.ignore_no_words);
    QVERIFY(!o.count_ms);
    // unit() follows count_ms: "Words" by default, "Seconds" once count_ms is set.
    QCOMPARE(o.unit(), QStringLiteral("Words"));
    QCOMPARE(seconds().unit(), QStringLiteral("Seconds"));

    // A turn of 0 seconds is no turn, yet its 0 joins the spread.
    const mlt::MltCounts c = mlt::calc_mlt(
        chat::file_lines(cha(timed(1000, 2500) + MOT + utt(1) + MOT)), seconds(),
        QStringLiteral("eng"));
    QCOMPARE(c.num_turns, qint64(1));
    // Holds seconds despite its name: 2500 − 1000 ms of the one bulleted turn, as 1.5.
    QCOMPARE(c.tot_ms, 1.5);
    // Each turn's value is kept, the unbulleted turn's 0 too, which is why the spread rows see two
    // values when Turns is 1.
    QCOMPARE(c.counts, (QList<double>{1.5, 0.0}));
    QCOMPARE(c.num_morphs, qint64(0));
}

// Runs the tests under a core application with no widgets.
QTEST_GUILESS_MAIN(TestMltCount)
#include "tst_mlt_count.moc"
