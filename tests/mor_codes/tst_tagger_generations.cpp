// One transcript tagged twice, by the older English tagger and by the later
// one, which writes -PROG, -PERF, &PERF, det|a, det|the and v:cop| where the
// older wrote -PRESP, -PASTP, &PASTP, det:art|a, det:art|the and cop|: every
// count that reads these codes gives the same figures for both.
#include "test_env.h"

#include "chat_rules.h"
#include "freq_count.h"
#include "lex_count.h"
#include "max_count.h"
#include "mlu_count.h"
#include "mor_items.h"
#include "morph_counts.h"
#include "text_file.h"
#include "word_list.h"

#include <QtTest>

namespace {

QStringList fixture_lines(const QString &name)
{
    return chat::file_lines(textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/") + name));
}

QString listing(const frequency::Counts &counts)
{
    QStringList out;
    for (const frequency::Entry &e : counts.counts.entries())
        out << e.key + QLatin1Char(' ') + QString::number(e.count);
    return out.join(QStringLiteral(", "));
}

// Every figure of every count that reads English %mor codes, over `lines`,
// as one text per count.
QStringList every_count(const QStringList &lines)
{
    const QString eng = QStringLiteral("eng");
    const QString chi = QStringLiteral("CHI");
    const QString file = QStringLiteral("a.cha");
    QStringList out;
    mlu::MluOptions mlu_opts;
    out << QStringLiteral("MLU: ") + mlu::mlu_result(file, mlu::calc_mlu(lines, mlu_opts, eng), mlu_opts);
    out << QStringLiteral("Morphemes: ") + brown::row(file, brown::morphs_eng(lines, chi, eng));
    for (const frequency::Mode mode : {frequency::Mode::words, frequency::Mode::lemmas, frequency::Mode::morphemes})
        out << QStringLiteral("Frequencies %1: ").arg(int(mode))
                + listing(frequency::freq(lines, frequency::count_options(mode, chi), eng));
    for (const diversity::Use use : {diversity::Use::stems, diversity::Use::lemmas})
        out << QStringLiteral("Diversity %1: ").arg(int(use))
                + diversity::get_words(lines, chi, use, eng).echoes.join(u'|');
    out << QStringLiteral("Lexical classes: ") + lex::report(lex::calc_lex(lines, chi, eng));
    maxcount::MaxOptions max_opts;
    max_opts.bywords = false;
    max_opts.top = 3;
    max_opts.top_text = QStringLiteral("3");
    out << QStringLiteral("Maximums: ") + maxcount::calc_max(lines, file, max_opts, eng).join(u'|');
    return out;
}

// An utterance of three words whose %mor items hold `code` where its kind
// of code stands: a feature after a stem, an item alone or as a clitic, a
// category before a stem.
QString utterance_with(const chat::CodePair &pair, QStringView code)
{
    const QString c = code.toString();
    QStringList items;
    switch (pair.kind) {
    case chat::CodePair::Kind::feature:
        items = {"part|run" + c, "n|dog" + c + "-PL", "pro|it~v|go" + c};
        break;
    case chat::CodePair::Kind::item:
        items = {c, "pro|it~" + c, "n|dog"};
        break;
    case chat::CodePair::Kind::category:
        items = {c + "be&3S", "pro|it~" + c + "be&3S", c + "run-PL"};
        break;
    }
    return QStringLiteral("*CHI:\tone two three .\n%mor:\t") + items.join(u' ') + QStringLiteral(" .\n");
}

} // namespace

class TestTaggerGenerations : public QObject {
    Q_OBJECT
private slots:
    void same_figures_data();
    void same_figures();
    void frequencies_alike();
    void maximums_alike();
    void every_pair_through_every_count_data();
    void every_pair_through_every_count();

private:
    TestEnv env;
};

void TestTaggerGenerations::same_figures_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("older codes") << QStringLiteral("eng_tags_older.cha");
    QTest::newRow("later codes") << QStringLiteral("eng_tags_later.cha");
}

void TestTaggerGenerations::same_figures()
{
    QFETCH(QString, file);
    const QStringList lines = fixture_lines(file);
    const QString eng = QStringLiteral("eng");

    // MLU in morphemes: running and walked are two morphemes each.
    mlu::MluOptions mlu_opts;
    const mlu::MluCounts mlu_counts = mlu::calc_mlu(lines, mlu_opts, eng);
    QCOMPARE(mlu_counts.num_morphs, 20);
    QCOMPARE(mlu_counts.num_utts, 3);
    QVERIFY(mlu::mlu_result(file, mlu_counts, mlu_opts).contains(QStringLiteral("MLU: 6.667,")));

    // The morpheme table: one progressive, the two articles, the contracted
    // copula and Mommy's possessive (my is no possessive morpheme).
    QCOMPARE(brown::row(file, brown::morphs_eng(lines, QStringLiteral("CHI"), eng)),
             file + QStringLiteral(",1,0,0,0,1,1,0,2,1,0,0,1,1,0"));

    // Diversity reads every stem alike.
    const diversity::WordList stems = diversity::get_words(lines, QStringLiteral("CHI"), diversity::Use::stems, eng);
    QCOMPARE(stems.echoes, QStringList({QStringLiteral("the dog be run "), QStringLiteral("I have take a walk dog "),
                                        QStringLiteral("that be Mommy hat and my hat ")}));
    // In Lemmas mode the irregular forms are the words as spoken.
    const diversity::WordList lemmas =
        diversity::get_words(lines, QStringLiteral("CHI"), diversity::Use::lemmas, eng);
    QCOMPARE(lemmas.echoes, QStringList({QStringLiteral("the dog is run "), QStringLiteral("I have taken a walk dog "),
                                         QStringLiteral("that be Mommy hat and my hat ")}));
}

void TestTaggerGenerations::frequencies_alike()
{
    const QStringList older = fixture_lines(QStringLiteral("eng_tags_older.cha"));
    const QStringList later = fixture_lines(QStringLiteral("eng_tags_later.cha"));
    const QString eng = QStringLiteral("eng");
    for (const frequency::Mode mode : {frequency::Mode::words, frequency::Mode::lemmas, frequency::Mode::morphemes}) {
        const frequency::CountOptions o = frequency::count_options(mode, QStringLiteral("CHI"));
        QCOMPARE(listing(frequency::freq(later, o, eng)), listing(frequency::freq(older, o, eng)));
    }
    // The words that a pattern is searched in are read alike: in Lemmas
    // mode running is "run" and taken "take", whichever tagger wrote them.
    frequency::CountOptions o = frequency::count_options(frequency::Mode::lemmas, QStringLiteral("CHI"));
    o.pattern = QStringLiteral("^(run|take|walk|the|a)$");
    QCOMPARE(listing(frequency::freq(older, o, eng)), QStringLiteral("the 1, run 1, take 1, a 1, walk 1"));
    QCOMPARE(listing(frequency::freq(later, o, eng)), QStringLiteral("the 1, run 1, take 1, a 1, walk 1"));
}

void TestTaggerGenerations::maximums_alike()
{
    const QStringList older = fixture_lines(QStringLiteral("eng_tags_older.cha"));
    const QStringList later = fixture_lines(QStringLiteral("eng_tags_later.cha"));
    maxcount::MaxOptions opts;
    opts.bywords = false;
    opts.top = 3;
    opts.top_text = QStringLiteral("3");
    const QString eng = QStringLiteral("eng");
    const QStringList expected = maxcount::calc_max(older, QStringLiteral("a.cha"), opts, eng);
    QCOMPARE(maxcount::calc_max(later, QStringLiteral("a.cha"), opts, eng), expected);
    QCOMPARE(expected.size(), 5);
}

// Each pair of the table of later codes, written by either tagger, gives the
// same figures in every count: a pair added to the table is read by all.
void TestTaggerGenerations::every_pair_through_every_count_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("later");
    for (const chat::CodePair &pair : chat::later_english_codes())
        QTest::newRow(pair.later.toString().toUtf8().constData())
            << utterance_with(pair, pair.older) << utterance_with(pair, pair.later);
}

void TestTaggerGenerations::every_pair_through_every_count()
{
    QFETCH(QString, older);
    QFETCH(QString, later);
    QVERIFY(later != older);
    QCOMPARE(chat::older_english_codes(later), older);
    const QStringList header = {"@UTF8", "@Begin", "@Languages:\teng"};
    const QStringList older_lines = header + chat::file_lines(older);
    const QStringList later_lines = header + chat::file_lines(later);
    QCOMPARE(every_count(later_lines), every_count(older_lines));
}

QTEST_GUILESS_MAIN(TestTaggerGenerations)
#include "tst_tagger_generations.moc"
