// The random part of the diversity estimate: positions drawn without
// replacement, the type-token ratios of the samples and the estimate's texts.
// Every draw here comes from a generator with a fixed seed; the statistical
// bounds lie so far beyond chance that any seed would pass them.
#include "sampling.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using diversity::Generator;

namespace {

QStringList tokens(int count, int types)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("w%1").arg(i % types);
    return out;
}

// The texts of one estimate, joined as a result file shows them.
QString estimate_text(const DModelFitter::Data &data)
{
    QString out;
    diversity::write_estimate(data, [&out](const QString &t) { out += t + QLatin1Char('\n'); });
    return out;
}

} // namespace

class TestDiversitySampling : public QObject {
    Q_OBJECT
private slots:
    void whole_range_and_refusal();
    void draws_are_distinct_and_in_range_data();
    void draws_are_distinct_and_in_range();
    void every_set_is_equally_likely();
    void bounded_draw_is_uniform();
    void generators();
    void ratios_of_extreme_lists();
    void ratios_of_fifty_tokens();
    void refused_draw_ends_the_list();
    void estimate_of_distinct_tokens();
    void estimates_from_one_generator_differ();
};

void TestDiversitySampling::whole_range_and_refusal()
{
    Generator gen(1);
    std::vector<qint64> all = diversity::get_numbers(0, 9, 10, gen);
    std::sort(all.begin(), all.end());
    QCOMPARE(all, (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(diversity::get_numbers(5, 4, 0, gen).empty());
    QCOMPARE(diversity::get_numbers(7, 7, 1, gen), std::vector<qint64>{7});

    for (auto [start, end, count] : {std::tuple<qint64, qint64, qint64>{0, 9, 11}, {0, -1, 1}, {3, 1, 1}}) {
        try {
            diversity::get_numbers(start, end, count, gen);
            QFAIL("no refusal");
        } catch (const diversity::RangeError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot generate more unique numbers than available in the range."));
        }
    }
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, diversity::get_numbers(0, 9, -1, gen));
}

void TestDiversitySampling::draws_are_distinct_and_in_range_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("count");
    QTest::newRow("35 of 50") << qint64(0) << qint64(49) << qint64(35);
    QTest::newRow("50 of 50") << qint64(0) << qint64(49) << qint64(50);
    QTest::newRow("40 of 5000") << qint64(0) << qint64(4999) << qint64(40);
    QTest::newRow("300 of 400 (many)") << qint64(0) << qint64(399) << qint64(300);
    QTest::newRow("negative start") << qint64(-20) << qint64(-11) << qint64(6);
    QTest::newRow("far end") << qint64(std::numeric_limits<qint64>::max() - 9)
                             << std::numeric_limits<qint64>::max() << qint64(10);
}

void TestDiversitySampling::draws_are_distinct_and_in_range()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(qint64, count);
    Generator gen(2);
    std::set<qint64> ends_seen;
    for (int i = 0; i < 500; ++i) {
        const std::vector<qint64> got = diversity::get_numbers(start, end, count, gen);
        QCOMPARE(qint64(got.size()), count);
        const std::set<qint64> distinct(got.begin(), got.end());
        QCOMPARE(qint64(distinct.size()), count);
        QVERIFY(*distinct.begin() >= start);
        QVERIFY(*distinct.rbegin() <= end);
        ends_seen.insert(distinct.begin(), distinct.end());
    }
    // Both ends of the range are drawn, where each is expected 30 times or
    // more.
    if (500 * count / (end - start + 1) >= 30) {
        QVERIFY(ends_seen.count(start));
        QVERIFY(ends_seen.count(end));
    }
}

void TestDiversitySampling::every_set_is_equally_likely()
{
    // 3 of 0..9: 120 sets, each expected 100000 / 120 = 833 times (standard
    // deviation about 29); each value 30000 times (about 145).
    Generator gen(3);
    const int draws = 100000;
    std::map<std::vector<qint64>, int> sets;
    int values[10] = {};
    for (int i = 0; i < draws; ++i) {
        std::vector<qint64> got = diversity::get_numbers(0, 9, 3, gen);
        for (qint64 v : got)
            ++values[v];
        std::sort(got.begin(), got.end());
        ++sets[got];
    }
    QCOMPARE(int(sets.size()), 120);
    for (const auto &[set, n] : sets)
        QVERIFY2(std::abs(n - 833) < 400, qPrintable(QString::number(n)));
    for (int n : values)
        QVERIFY2(std::abs(n - 30000) < 2000, qPrintable(QString::number(n)));
}

void TestDiversitySampling::bounded_draw_is_uniform()
{
    // A bound that is no power of two, and one near 2^64 where a plain
    // remainder would favour the low half twice over.
    Generator gen(4);
    int counts[3] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[diversity::below(gen, 3)];
    for (int n : counts)
        QVERIFY(std::abs(n - 20000) < 1500);
    const quint64 big = (quint64(1) << 63) + (quint64(1) << 62); // 3 * 2^62
    int low = 0;
    for (int i = 0; i < 30000; ++i) {
        const quint64 v = diversity::below(gen, big);
        QVERIFY(v < big);
        low += v < big / 2;
    }
    QVERIFY(std::abs(low - 15000) < 1500);
}

void TestDiversitySampling::generators()
{
    // A fixed seed repeats its draws; the program's generators do not.
    Generator a(7), b(7);
    QCOMPARE(diversity::get_numbers(0, 999, 40, a), diversity::get_numbers(0, 999, 40, b));
    Generator p = diversity::unpredictable_generator();
    Generator q = diversity::unpredictable_generator();
    QVERIFY(p() != q());
}

void TestDiversitySampling::ratios_of_extreme_lists()
{
    Generator gen(5);
    QStringList errors;
    const diversity::Tokens distinct = diversity::Tokens::of(tokens(60, 60));
    const diversity::Tokens same = diversity::Tokens::of(QStringList(60, QStringLiteral("go")));
    QCOMPARE(same.type_count, 1);
    for (int n : {35, 42, 50}) {
        const QList<double> all_one = diversity::calc_t(distinct, n, gen, errors);
        QCOMPARE(all_one, QList<double>(100, 1.0));
        const QList<double> one_type = diversity::calc_t(same, n, gen, errors);
        QCOMPARE(one_type, QList<double>(100, 1.0 / n));
    }
    QVERIFY(errors.isEmpty());
    // Types are told apart exactly, letter case included.
    QCOMPARE(diversity::Tokens::of({"Dog", "dog", "dog", "dog "}).type_count, 3);
}

void TestDiversitySampling::ratios_of_fifty_tokens()
{
    // 50 tokens of 25 types: a sample of 50 is the whole list.
    Generator gen(6);
    QStringList errors;
    const diversity::Tokens words = diversity::Tokens::of(tokens(50, 25));
    const DModelFitter::Data data = diversity::ratio_data(words, gen, errors);
    QVERIFY(errors.isEmpty());
    QCOMPARE(data.size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(data[i].first, 35 + i);
        QCOMPARE(data[i].second.size(), 100);
        for (double r : data[i].second) {
            // A whole number of types over N, at least half of N.
            const double types = std::round(r * data[i].first);
            QCOMPARE(r, types / data[i].first);
            QVERIFY(types >= std::ceil(data[i].first / 2.0) && types <= 25);
        }
    }
    QCOMPARE(data.last().second, QList<double>(100, 0.5));
    // The smaller samples vary.
    const QList<double> &n35 = data.first().second;
    QVERIFY(std::adjacent_find(n35.begin(), n35.end(), std::not_equal_to<>()) != n35.end());
}

void TestDiversitySampling::refused_draw_ends_the_list()
{
    Generator gen(8);
    QStringList errors;
    QVERIFY(diversity::calc_t(diversity::Tokens::of(tokens(49, 49)), 50, gen, errors).isEmpty());
    QVERIFY(diversity::calc_t(diversity::Tokens::of({}), 35, gen, errors).isEmpty());
    QCOMPARE(errors, QStringList(2, QStringLiteral("Cannot generate more unique numbers than available in the range.")));
}

void TestDiversitySampling::estimate_of_distinct_tokens()
{
    // Every ratio 1.0: the fit runs to the top of its range, 100.
    Generator gen(9);
    QStringList errors;
    const QString text = estimate_text(diversity::ratio_data(diversity::Tokens::of(tokens(80, 80)), gen, errors));
    QString want = QString::fromUtf8("Summary per N (least-squares fitted D):\n"
                                     "   N  TTR (avg)       \u03c3(T)           Best-fit D\n"
                                     "-----------------------------------------------\n");
    for (int n = 35; n <= 50; ++n)
        want += QStringLiteral("  %1      1.000      0.000        100.000\n").arg(n);
    want += QStringLiteral("\nBest-fit D = 100.000\n\n\n");
    QCOMPARE(text, want);
}

void TestDiversitySampling::estimates_from_one_generator_differ()
{
    const diversity::Tokens words = diversity::Tokens::of(tokens(120, 40));
    Generator gen(10);
    QStringList errors;
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts << estimate_text(diversity::ratio_data(words, gen, errors));
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 3);
    // The same seed gives the same three estimates again, digit for digit.
    Generator again(10);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(estimate_text(diversity::ratio_data(words, again, errors)), texts[i]);
    QVERIFY(errors.isEmpty());
}

QTEST_APPLESS_MAIN(TestDiversitySampling)
#include "tst_diversity_sampling.moc"
