/*
 * Checks numfmt's three ways of writing a double as text, each against a table of expected
 * strings. repr writes a number with as many digits as the double needs and ".0" on whole values.
 * round_str rounds to a number of digits, where a negative count rounds left of the point. fixed
 * writes an exact number of decimals. The repr and rounding tests take their rows from the
 * matching _data slots through QFETCH, and fixed checks its four cases inline.
 */
#include "numfmt.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestNumfmt : public QObject {
    Q_OBJECT
private slots:
    // The rows mark where repr changes form: 0.0001 stays in fixed notation but 0.00001 goes to
    // exponent form, and 1e15 stays fixed while 1e16 gets an exponent with a sign and two digits.
    // Negative zero keeps its sign.
    void repr_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // 0.1 + 0.2 is not the same double as 0.3, so all 17 significant digits are needed to tell
        // it apart.
        QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("smaller") << 0.00001 << "1e-05";
        QTest::newRow("tiny") << 2.5e-07 << "2.5e-07";
        QTest::newRow("big fixed") << 1e15 << "1000000000000000.0";
        QTest::newRow("big sci") << 1e16 << "1e+16";
        QTest::newRow("big mantissa") << 1.5e17 << "1.5e+17";
        QTest::newRow("negative") << -2.75 << "-2.75";
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "inf";
        QTest::newRow("max") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    }
    void repr()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(numfmt::repr(x), text);
    }

    // Ties are judged on the double's exact value: 0.0625 and 0.1875 are exact binary ties and go
    // to the even digit (0.062, 0.188), but the double nearest 2.675 lies just below it, so 2.675
    // rounds down to 2.67.
    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact tie down to even") << 0.0625 << 3 << "0.062";
        QTest::newRow("17/16") << 17.0 / 16 << 3 << "1.062";
        QTest::newRow("exact tie up to even") << 0.1875 << 3 << "0.188";
        QTest::newRow("2.675 is below the tie") << 2.675 << 2 << "2.67";
        QTest::newRow("half to even 0") << 0.5 << 0 << "0.0";
        QTest::newRow("half to even 2") << 2.5 << 0 << "2.0";
        QTest::newRow("3.5") << 3.5 << 0 << "4.0";
        QTest::newRow("mean 7/3") << 7.0 / 3 << 3 << "2.333";
        QTest::newRow("whole stays") << 3.0 << 3 << "3.0";
        QTest::newRow("negative tie") << -0.0625 << 3 << "-0.062";
        // -0.0001 rounds to zero but keeps its sign, so the text is -0.0.
        QTest::newRow("tiny negative to zero") << -0.0001 << 3 << "-0.0";
        // With digits -1 the value is rounded to tens: 25 is a tie between 20 and 30 and goes to
        // even 20, while 35 goes to 40.
        QTest::newRow("tens") << 25.0 << -1 << "20.0";
        QTest::newRow("tens up") << 35.0 << -1 << "40.0";
        QTest::newRow("tens above tie") << 25.5 << -1 << "30.0";
        QTest::newRow("tens below tie") << 24.6 << -1 << "20.0";
        QTest::newRow("hundreds") << 149.9 << -2 << "100.0";
        QTest::newRow("negative tens") << -35.0 << -1 << "-40.0";
    }
    void rounding()
    {
        QFETCH(double, x);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(numfmt::round_str(x, digits), text);
    }

    // Unlike round_str, fixed pads to exactly the given number of decimals, for example 2 becomes
    // 2.00, and at zero digits writes no point: -1.5 is a tie and goes to even, giving -2.
    void fixed()
    {
        QCOMPARE(numfmt::fixed(0.0625, 3), QStringLiteral("0.062"));
        QCOMPARE(numfmt::fixed(2, 2), QStringLiteral("2.00"));
        QCOMPARE(numfmt::fixed(1.0 / 3, 4), QStringLiteral("0.3333"));
        QCOMPARE(numfmt::fixed(-1.5, 0), QStringLiteral("-2"));
    }
};

QTEST_MAIN(TestNumfmt)
#include "tst_numfmt.moc"
