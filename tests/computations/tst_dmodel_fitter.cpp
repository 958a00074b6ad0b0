/*
 * Checks DModelFitter against fixed values: the model ratio T_model(D, N), the bisection that
 * solves it for D, the mean and n - 1 deviation of a list of ratios, the golden-section search
 * that minimises an error function, and the fitter that turns sample sizes with their type-token
 * ratios into a per-N table and one best-fit D. The fitter keeps state between calls:
 * individual_Ds stays empty until compute_individual_Ds runs, and best_D stays empty until
 * compute_best_fit_D runs or print_best_fit_D computes it. realistic_data supplies sixteen sample
 * sizes of six ratios each for the larger cases.
 */
#include "dmodel_fitter.h"

#include "numfmt.h"
#include "test_env.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Exact values are compared through their shortest round-trip text, so a
// difference in the last bit shows.
namespace {

// The table heading; get_individual_Ds_table returns it followed by one row per sample size, each
// row starting with a line feed, so data with no ratios yields the heading alone.
const QString kHeading = QStringLiteral("Summary per N (least-squares fitted D):\n"
                                        "   N  TTR (avg)       \u03c3(T)           Best-fit D\n"
                                        "-----------------------------------------------");

// Sixteen sample sizes, six samples each: the number of distinct tokens in
// each sample, drawn from a child's transcript of about 150 tokens.
const QList<std::pair<int, QList<int>>> kTypeCounts = {
    {35, {17, 21, 18, 17, 20, 18}}, {36, {20, 18, 18, 18, 23, 20}},
    {37, {20, 20, 18, 19, 18, 18}}, {38, {19, 20, 19, 23, 19, 26}},
    {39, {23, 23, 20, 21, 20, 21}}, {40, {23, 21, 18, 19, 24, 22}},
    {41, {24, 21, 26, 20, 23, 21}}, {42, {23, 21, 24, 20, 24, 21}},
    {43, {19, 23, 24, 21, 25, 22}}, {44, {25, 23, 26, 21, 22, 21}},
    {45, {24, 21, 27, 25, 26, 25}}, {46, {21, 25, 25, 24, 24, 25}},
    {47, {25, 22, 21, 25, 20, 23}}, {48, {18, 24, 21, 29, 19, 25}},
    {49, {27, 24, 24, 21, 27, 23}}, {50, {24, 25, 25, 23, 24, 23}},
};

// Turns each type count k at sample size n into the ratio k / n, keeping list order; at 35 the
// first count 17 gives 17 / 35.
DModelFitter::Data realistic_data()
{
    DModelFitter::Data data;
    for (const auto &[n, counts] : kTypeCounts) {
        DModelFitter::Ratios ratios;
        for (int k : counts)
            ratios.append(double(k) / n);
        data.append({n, ratios});
    }
    return data;
}

} // namespace

// Registers Data with Qt's meta-type system so fit_data can put it in a test column and fit can
// QFETCH it.
Q_DECLARE_METATYPE(DModelFitter::Data)

class TestDModelFitter : public QObject {
    Q_OBJECT
private slots:
    // The expected ratios agree with T = (D / N) * (sqrt(1 + 2N / D) - 1): D = N gives sqrt(3) -
    // 1, and D 50 at N 35 equals D 60 at N 42 because both have D / N = 10 / 7. The range rows pin
    // the model at 1e-06 and 250, and the last three pin what a zero or negative D and a zero N
    // return.
    void model_data()
    {
        QTest::addColumn<double>("D");
        QTest::addColumn<int>("N");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("D = N is sqrt(3) - 1") << 40.0 << 40 << "0.7320508075688772";
        QTest::newRow("D 100 at N 50 is sqrt(2) * 2 - 2") << 100.0 << 50 << "0.8284271247461903";
        QTest::newRow("D 50 N 35") << 50.0 << 35 << "0.784561912118524";
        QTest::newRow("same x, same ratio") << 60.0 << 42 << "0.784561912118524";
        QTest::newRow("top of range at N 50") << 250.0 << 50 << "0.9160797830996159";
        QTest::newRow("top of range at N 35") << 250.0 << 35 << "0.9383632135605431";
        QTest::newRow("bottom of range") << 1e-06 << 40 << "0.00022358179914752145";
        QTest::newRow("D zero") << 0.0 << 40 << "inf";
        QTest::newRow("D negative") << -3.0 << 40 << "inf";
        QTest::newRow("N zero") << 10.0 << 0 << "nan";
    }
    void model()
    {
        TestEnv env;
        QFETCH(double, D);
        QFETCH(int, N);
        QFETCH(QString, ratio);
        QCOMPARE(numfmt::repr(DModelFitter::T_model(D, N)), ratio);
    }

    void bisection_data()
    {
        // Expected D (empty: no root in range). The exact root is
        // N * T^2 / (2 * (1 - T)); the bisection stops within 1e-10 of T.
        QTest::addColumn<double>("T");
        QTest::addColumn<int>("N");
        QTest::addColumn<QString>("D");
        QTest::newRow("0.7 at 40, root 32.667") << 0.7 << 40 << "32.666666662264205";
        QTest::newRow("0.5 at 35, root 8.75") << 0.5 << 35 << "8.749999998170757";
        QTest::newRow("0.9 at 50, root 202.5") << 0.9 << 50 << "202.4999998547239";
        // The root 35 * 0.8649 / (2 * 0.07) = 216.225 is close to the upper end of 250 but still
        // inside it.
        QTest::newRow("0.93 at 35, near the top") << 0.93 << 35 << "216.2250002334477";
        // Solving the model ratio of D 60 must give back 60 within the bisection's tolerance.
        QTest::newRow("model ratio of D 60 at 42")
            << DModelFitter::T_model(60, 42) << 42 << "60.00000000097211";
        // The model ratio of D 250 at 35 puts the root on the upper end itself, which must still
        // count as bracketed.
        QTest::newRow("root exactly at the top end")
            << DModelFitter::T_model(250, 35) << 35 << "249.99999976716936";
        // A ratio of 1 has no root: the exact root divides by 1 - T = 0.
        QTest::newRow("every token distinct") << 1.0 << 50 << "";
        // 0.95 lies above 0.9383..., the model ratio at D 250 and N 35, so no D in the range
        // reaches it; 0.92 at 50 likewise exceeds 0.9160....
        QTest::newRow("above the curve at 35") << 0.95 << 35 << "";
        QTest::newRow("above the curve at 50") << 0.92 << 50 << "";
        QTest::newRow("zero ratio") << 0.0 << 40 << "";
        // 0.0002 lies below 0.000223..., the model ratio at D 1e-06 and N 40.
        QTest::newRow("below the curve at D_min") << 0.0002 << 40 << "";
    }
    // An empty expected D means the call must throw BisectionRangeError with that exact message;
    // reaching QFAIL means it returned a value instead.
    void bisection()
    {
        TestEnv env;
        QFETCH(double, T);
        QFETCH(int, N);
        QFETCH(QString, D);
        if (D.isEmpty()) {
            try {
                DModelFitter::solve_for_D(T, N);
                QFAIL("no bracketing failure");
            } catch (const BisectionRangeError &e) {
                QCOMPARE(QString::fromUtf8(e.what()),
                         QStringLiteral("Bisection range does not bracket a root"));
            }
        } else {
            QCOMPARE(numfmt::repr(DModelFitter::solve_for_D(T, N)), D);
        }
    }

    // The extra arguments of solve_for_D are, in order, the lower end, the upper end, the
    // tolerance and the iteration limit; with no iterations the answer is (1e-06 + 250) / 2 =
    // 125.0000005.
    void bisection_limits()
    {
        TestEnv env;
        // No tolerance can be met: all 100 halvings, then the middle.
        QCOMPARE(numfmt::repr(DModelFitter::solve_for_D(0.7, 40, 1e-06, 250, 0.0)),
                 QStringLiteral("32.666666666666686"));
        // No iteration at all: the middle of the range.
        QCOMPARE(numfmt::repr(DModelFitter::solve_for_D(0.7, 40, 1e-06, 250, 1e-10, 0)),
                 QStringLiteral("125.0000005"));
        // A narrower range that misses the root.
        QVERIFY_THROWS_EXCEPTION(BisectionRangeError,
                                 DModelFitter::solve_for_D(0.7, 40, 10, 20));
        // A zero sample size is refused with std::invalid_argument, not with a range error.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DModelFitter::solve_for_D(0.7, 0));
    }

    void mean_std()
    {
        TestEnv env;
        // _mean_std returns the mean and the deviation with divisor n - 1; one value gives a
        // deviation of 0 rather than a division by zero, and an empty list throws.
        auto single = DModelFitter::_mean_std({0.7});
        QCOMPARE(numfmt::repr(single.first), QStringLiteral("0.7"));
        QCOMPARE(single.second, 0.0);
        // Divisor n - 1: sqrt(0.5) for 1 and 2.
        auto two = DModelFitter::_mean_std({1.0, 2.0});
        QCOMPARE(numfmt::repr(two.first), QStringLiteral("1.5"));
        QCOMPARE(numfmt::repr(two.second), QStringLiteral("0.7071067811865476"));
        // Entry 3 is N 38 with counts 19, 20, 19, 23, 19, 26: their sum 126 over six samples and
        // 38 tokens gives the mean 21 / 38.
        auto six = DModelFitter::_mean_std(realistic_data().at(3).second);
        QCOMPARE(numfmt::repr(six.first), QStringLiteral("0.5526315789473684"));
        QCOMPARE(numfmt::repr(six.second), QStringLiteral("0.07627040392731284"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DModelFitter::_mean_std({}));
    }

    void golden_section()
    {
        TestEnv env;
        int calls = 0;
        // count wraps an error function so each evaluation increments calls; a limit of five
        // iterations gives ten calls, two per iteration, so the default 96 calls are 48
        // iterations.
        auto count = [&calls](DModelFitter::ErrorFn fn) {
            return [&calls, fn](double D) { ++calls; return fn(D); };
        };
        // A flat error always moves the lower end: the result sits just below 100.
        QCOMPARE(numfmt::repr(DModelFitter::golden_section_search_for_N(
                     count([](double) { return 0.0; }))),
                 QStringLiteral("99.99999999534882"));
        QCOMPARE(calls, 96);
        calls = 0;
        // For a parabola with its minimum at 37.5 the search lands within its tolerance of 37.5 in
        // the same 96 calls.
        QCOMPARE(numfmt::repr(DModelFitter::golden_section_search_for_N(
                     count([](double D) { return (D - 37.5) * (D - 37.5); }))),
                 QStringLiteral("37.49999999787174"));
        QCOMPARE(calls, 96);
        // A rising error drives the result to the lower end.
        QCOMPARE(numfmt::repr(DModelFitter::golden_section_search_for_N([](double D) { return D; })),
                 QStringLiteral("1.0046511812961258e-06"));
        // The iteration limit ends the search early.
        calls = 0;
        DModelFitter::golden_section_search_for_N(count([](double) { return 0.0; }), 1e-06, 100.0,
                                                  1e-08, 5);
        QCOMPARE(calls, 10);
    }

    // Each row gives the data, the expected table rows, the best-fit D and the printed line; a
    // table row shows N, the average ratio, its n - 1 deviation and a D to three decimals, and
    // where the average has a root the D is that root: 0.8 at 35 gives 35 * 0.64 / (2 * 0.2) = 56.
    void fit_data()
    {
        QTest::addColumn<DModelFitter::Data>("data");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("printed");
        // With no ratios the total error is zero for every D, so the result equals the
        // golden-section result for a flat error, just below 100, and no table row appears.
        QTest::newRow("empty") << DModelFitter::Data{} << "" << "99.99999999534882"
                               << "\nBest-fit D = 100.000";
        QTest::newRow("a sample size without ratios")
            << DModelFitter::Data{{40, {}}} << "" << "99.99999999534882"
            << "\nBest-fit D = 100.000";
        QTest::newRow("single pair, root 32.667")
            << DModelFitter::Data{{40, {0.7}}}
            << "\n  40      0.700      0.000         32.667"
            << "32.66666666667044" << "\nBest-fit D = 32.667";
        // The best fit, 47.34, falls between the per-row roots 56 and 40.5 because it is fitted to
        // both ratios together.
        QTest::newRow("two pairs, roots 56 and 40.5")
            << DModelFitter::Data{{35, {0.8}}, {36, {0.75}}}
            << "\n  35      0.800      0.000         56.000"
               "\n  36      0.750      0.000         40.500"
            << "47.343668908363966" << "\nBest-fit D = 47.344";
        // Given in the order 50 then 35, the rows still print 35 first.
        QTest::newRow("rows in ascending N")
            << DModelFitter::Data{{50, {0.5}}, {35, {0.6}}}
            << "\n  35      0.600      0.000         15.750"
               "\n  50      0.500      0.000         12.500"
            << "14.063601756092417" << "\nBest-fit D = 14.064";
        // Mean 0.85 and deviation 0.3 / sqrt(2) = 0.212; 40 * 0.7225 / (2 * 0.15) = 96.333, so the
        // ratio of 1.0, which has no root alone, still moves the fit through the average.
        QTest::newRow("a ratio of 1.0 pulls the fit up")
            << DModelFitter::Data{{40, {0.7, 1.0}}}
            << "\n  40      0.850      0.212         96.333"
            << "96.33333440509742" << "\nBest-fit D = 96.333";
        // No D reaches an average of 0.955 at 35, and the row shows 100.000, the same as the best
        // fit at the top of the golden-section search.
        QTest::newRow("above the curve at D 100")
            << DModelFitter::Data{{35, {0.95, 0.96}}}
            << "\n  35      0.955      0.007        100.000"
            << "99.99999999534882" << "\nBest-fit D = 100.000";
        // Exact ties go to the even digit: 0.3125 -> 0.312, 0.0625 -> 0.062,
        // 0.1875 -> 0.188 (the deviation of the first row is exactly 0.0625).
        QTest::newRow("ties to even")
            << DModelFitter::Data{{36, {0.25, 0.3125, 0.375}}, {40, {0.0625}}, {44, {0.1875}}}
            << "\n  36      0.312      0.062          2.557"
               "\n  40      0.062      0.000          0.083"
               "\n  44      0.188      0.000          0.952"
            << "1.438636790148595" << "\nBest-fit D = 1.439";
        QTest::newRow("sixteen sample sizes")
            << realistic_data()
            << "\n  35      0.529      0.047         10.371"
               "\n  36      0.542      0.055         11.523"
               "\n  37      0.509      0.027          9.762"
               "\n  38      0.553      0.076         12.971"
               "\n  39      0.547      0.035         12.881"
               "\n  40      0.529      0.058         11.895"
               "\n  41      0.549      0.055         13.682"
               "\n  42      0.528      0.041         12.387"
               "\n  43      0.519      0.050         12.067"
               "\n  44      0.523      0.048         12.595"
               "\n  45      0.548      0.046         14.962"
               "\n  46      0.522      0.034         13.091"
               "\n  47      0.482      0.044         10.557"
               "\n  48      0.472      0.086         10.140"
               "\n  49      0.497      0.048         12.002"
               "\n  50      0.480      0.018         11.077"
            << "11.92742393585361" << "\nBest-fit D = 11.927";
    }
    void fit()
    {
        TestEnv env;
        QFETCH(DModelFitter::Data, data);
        QFETCH(QString, rows);
        QFETCH(QString, best);
        QFETCH(QString, printed);
        DModelFitter fitter(data);
        // Building the table does not compute the best fit, so best_D is still empty afterwards.
        QCOMPARE(fitter.get_individual_Ds_table(), kHeading + rows);
        QVERIFY(!fitter.best_D());
        QCOMPARE(numfmt::repr(fitter.compute_best_fit_D()), best);
        QCOMPARE(numfmt::repr(*fitter.best_D()), best);
        QCOMPARE(fitter.print_best_fit_D(), printed);
        // A fresh fitter computes the best fit when it prints it.
        DModelFitter fresh(data);
        QCOMPARE(fresh.print_best_fit_D(), printed);
        QVERIFY(fresh.best_D());
        QCOMPARE(numfmt::repr(*fresh.best_D()), best);
    }

    void individual_Ds()
    {
        TestEnv env;
        // Entries come one per ratio, ordered by N and then by ratio order within an N; the ratio
        // of 1.0 keeps an entry with an empty d, and N 45 with no ratios adds none.
        DModelFitter fitter({{50, {1.0, 0.5}}, {40, {0.7}}, {45, {}}});
        QVERIFY(fitter.individual_Ds().isEmpty());
        fitter.compute_individual_Ds();
        const auto &entries = fitter.individual_Ds();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].n, 40);
        QCOMPARE(entries[0].ttr, 0.7);
        // Each d equals the bisection result for its ratio, as in the 0.7 at 40 row of
        // bisection_data.
        QCOMPARE(numfmt::repr(entries[0].d.value()), QStringLiteral("32.666666662264205"));
        QCOMPARE(entries[1].n, 50);
        QCOMPARE(entries[1].ttr, 1.0);
        QVERIFY(!entries[1].d);
        QCOMPARE(entries[2].n, 50);
        QCOMPARE(entries[2].ttr, 0.5);
        QCOMPARE(numfmt::repr(entries[2].d.value()), QStringLiteral("12.500000001215128"));
        // Rebuilt, not appended to.
        fitter.compute_individual_Ds();
        QCOMPARE(fitter.individual_Ds().size(), 3);

        // 96 entries are 16 sizes times six ratios; the first, 17 / 35, has root 35 * T^2 / (2 *
        // (1 - T)) = 289 / 36 = 8.0278, and the last, 23 / 50, has 529 / 54 = 9.7963.
        DModelFitter realistic(realistic_data());
        realistic.compute_individual_Ds();
        QCOMPARE(realistic.individual_Ds().size(), 96);
        QCOMPARE(numfmt::repr(realistic.individual_Ds().first().d.value()),
                 QStringLiteral("8.027777781721937"));
        QCOMPARE(numfmt::repr(realistic.individual_Ds().last().d.value()),
                 QStringLiteral("9.796296290393968"));
    }

    // total_squared_error sums (ratio - T_model(D, N))^2 over every ratio: at D 33.3 and N 40 the
    // model gives about 0.703, and 0.3, 0.9 and 0.1 add 0.163 + 0.039 + 0.364 = 0.565.
    void total_error()
    {
        TestEnv env;
        QCOMPARE(DModelFitter({}).total_squared_error(10.0), 0.0);
        QCOMPARE(DModelFitter(DModelFitter::Data{{40, {}}}).total_squared_error(10.0), 0.0);
        QCOMPARE(numfmt::repr(DModelFitter({{40, {0.3, 0.9, 0.1}}}).total_squared_error(33.3)),
                 QStringLiteral("0.5649829747816455"));
        QCOMPARE(numfmt::repr(DModelFitter(realistic_data()).total_squared_error(10.0)),
                 QStringLiteral("0.32296852655766933"));
        // A ratio of 1.0 still counts in the error.
        QVERIFY(DModelFitter({{40, {0.7, 1.0}}}).total_squared_error(32.0)
                > DModelFitter({{40, {0.7}}}).total_squared_error(32.0));
    }

    void data_as_a_map()
    {
        TestEnv env;
        // A sample size given twice keeps its first place and its last ratios.
        DModelFitter fitter({{40, {0.1}}, {35, {0.6}}, {40, {0.7}}});
        QCOMPARE(fitter.data().size(), 2);
        QCOMPARE(fitter.data()[0].first, 40);
        QCOMPARE(fitter.data()[0].second, DModelFitter::Ratios{0.7});
        // A sample size of zero or below is refused when the fitter is built.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DModelFitter({{0, {0.5}}}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DModelFitter({{-4, {0.5}}}));
    }
};

QTEST_MAIN(TestDModelFitter)
#include "tst_dmodel_fitter.moc"
