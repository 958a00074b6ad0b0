// The Replace All pass on a plain string: it ends, and what it leaves is one
// pass over the text as it was.
#include "replace_pass.h"

#include <QtTest>

namespace {

// A plain text searched for a word, ignoring case: forward the first match
// at or after the position, backward the nearest one that begins before it.
struct Text {
    QString text;
    QString word;
    QString replacement;
    int finds = 0;

    find_pass::Steps steps()
    {
        find_pass::Steps s;
        s.find = [this](int from) {
            ++finds;
            qsizetype at = -1;
            if (finds > 10000)
                return find_pass::Span{}; // a runaway pass fails the test, never hangs it
            if (word.isEmpty())
                return find_pass::Span{};
            if (s_backward) {
                if (from > 0)
                    at = text.lastIndexOf(word, from - 1, Qt::CaseInsensitive);
            } else {
                at = text.indexOf(word, from, Qt::CaseInsensitive);
            }
            if (at < 0)
                return find_pass::Span{};
            return find_pass::Span{int(at), int(at + word.size())};
        };
        s.replace = [this](const find_pass::Span &m) {
            if (replacement.isEmpty())
                return -1;
            text.replace(m.start, m.end - m.start, replacement);
            return int(replacement.size());
        };
        s.end = [this] { return int(text.size()); };
        return s;
    }
    bool s_backward = false;
};

} // namespace

class TestReplacePass : public QObject {
    Q_OBJECT
private slots:
    void one_bounded_pass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        // The replacement holds the word: each is replaced once.
        QTest::newRow("holds the word") << "a a a" << "a" << "aa" << 0 << false << true << "aa aa aa" << 3;
        QTest::newRow("holds it, from the middle") << "a a a" << "a" << "aa" << 2 << false << true << "aa aa aa" << 3;
        QTest::newRow("no wrap, from the middle") << "a a a" << "a" << "aa" << 2 << false << false << "a aa aa" << 2;
        QTest::newRow("differs in case only") << "cat Cat" << "cat" << "CAT" << 0 << false << true << "CAT CAT" << 2;
        QTest::newRow("backward, holds the word") << "a a" << "a" << "ba" << 3 << true << true << "ba ba" << 2;
        QTest::newRow("backward, no wrap") << "a a" << "a" << "ba" << 3 << true << false << "ba ba" << 2;
        QTest::newRow("backward, from the middle") << "a a a" << "a" << "ba" << 2 << true << true << "ba ba ba" << 3;
        // The replacement forms a new match with the text after it.
        QTest::newRow("abb from the start") << "abbb" << "abb" << "bbaab" << 0 << false << true << "bbaabb" << 1;
        QTest::newRow("abb from the end") << "abbb" << "abb" << "bbaab" << 4 << false << true << "bbaabb" << 1;
        QTest::newRow("abb backward") << "abbb" << "abb" << "bbaab" << 4 << true << true << "bbaabb" << 1;
        QTest::newRow("abb backward from the start") << "abbb" << "abb" << "bbaab" << 0 << true << true << "bbaabb" << 1;
        // A match formed with inserted text is passed over.
        QTest::newRow("wrap meets the first leg") << "aab" << "ab" << "b" << 1 << false << true << "ab" << 1;
        QTest::newRow("backward, passed over") << "aaaa" << "aa" << "a" << 4 << true << false << "aa" << 2;
        // A match across the start point is reached through the wrap.
        QTest::newRow("across the start point") << "xabcx" << "abc" << "Z" << 3 << false << true << "xZx" << 1;
        QTest::newRow("backward across it") << "xabcx" << "abc" << "Z" << 2 << true << true << "xZx" << 1;
        QTest::newRow("nothing found") << "xyz" << "q" << "r" << 1 << false << true << "xyz" << 0;
        QTest::newRow("refused replacement") << "a a" << "a" << "" << 0 << false << true << "a a" << 0;
    }

    void one_bounded_pass()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, replacement);
        QFETCH(int, start);
        QFETCH(bool, backward);
        QFETCH(bool, wrap);
        QFETCH(QString, expected);
        QFETCH(int, count);
        Text t{text, word, replacement};
        t.s_backward = backward;
        QCOMPARE(find_pass::replace_all(start, backward, wrap, t.steps()), count);
        QCOMPARE(t.text, expected);
        QVERIFY(t.finds < 100);
    }

    void empty_match_ends_the_pass_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::newRow("forward") << false;
        QTest::newRow("backward") << true;
    }

    // A match of no length can be found again and again at one place: the
    // pass stops after its first replacement step.
    void empty_match_ends_the_pass()
    {
        QFETCH(bool, backward);
        int finds = 0, replaces = 0;
        find_pass::Steps s;
        s.find = [&](int) {
            ++finds;
            return finds > 100 ? find_pass::Span{} : find_pass::Span{2, 2};
        };
        s.replace = [&](const find_pass::Span &) {
            ++replaces;
            return 0;
        };
        s.end = [] { return 5; };
        find_pass::replace_all(2, backward, true, s);
        QCOMPARE(replaces, 1);
        QCOMPARE(finds, 1);
    }
};

QTEST_GUILESS_MAIN(TestReplacePass)
#include "tst_replace_pass.moc"
