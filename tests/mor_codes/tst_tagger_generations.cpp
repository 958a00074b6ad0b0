// One transcript tagged twice, by the older English tagger and by the later
// one, which writes -PROG, -PERF, &PERF, det|a, det|the and v:cop| where the
// older wrote -PRESP, -PASTP, &PASTP, det:art|a, det:art|the and cop|: every
// count that reads these codes gives the same figures for both.
#include "test_env.h"

#include "chat_rules.h"
#include "freq_count.h"
#include "max_count.h"
#include "mlu_count.h"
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

} // namespace

class TestTaggerGenerations : public QObject {
    Q_OBJECT
private slots:
    void same_figures_data();
    void same_figures();
    void frequencies_alike();
    void maximums_alike();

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

QTEST_GUILESS_MAIN(TestTaggerGenerations)
#include "tst_tagger_generations.moc"
