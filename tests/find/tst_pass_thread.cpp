// A pass of the find window on a thread of its own: its budget, its
// progress, its stop, and what it throws, handed back to the thread that
// waits for it.
#include "pass_thread.h"
#include "pyregex.h"
#include "text_search.h"

#include "test_env.h"

#include <QtTest>

#include <new>
#include <thread>

using find_pass::PassThread;

namespace {

// Lines of ordinary words, none of them "zebra", `count` of them.
QString lines_of_words(int count)
{
    const QString line = QStringLiteral("*PAR:\tthe dog saw a cat and ran off to the house of the old man, ")
                             .repeated(15);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines.join(QChar(find_pass::paragraph_separator));
}

} // namespace

class TestPassThread : public QObject {
    Q_OBJECT
private slots:
    // The pass runs on another thread, under a budget of its own for the
    // length given, which is current there only; join() hands its result
    // over, and the end is told from the pass's thread once it has ended.
    void runs_apart_under_its_budget()
    {
        const std::thread::id here = std::this_thread::get_id();
        std::thread::id ran_on;
        std::thread::id told_on;
        bool ended_when_told = false;
        qint64 steps = -1;
        const RegexBudget expected(5000);
        QVERIFY(!RegexBudget::current());
        std::atomic<PassThread *> thread{nullptr};
        {
            PassThread pass(
                5000,
                [&] {
                    ran_on = std::this_thread::get_id();
                    if (const RegexBudget *budget = RegexBudget::current())
                        steps = budget->steps();
                    while (!thread.load())
                        std::this_thread::yield();
                },
                [&] {
                    told_on = std::this_thread::get_id();
                    ended_when_told = thread.load()->ended();
                });
            thread = &pass;
            pass.join();
            QVERIFY(pass.ended());
            QVERIFY(!pass.stop_asked());
        }
        QVERIFY(ran_on != here);
        QCOMPARE(told_on, ran_on);
        QVERIFY(ended_when_told);
        QCOMPARE(steps, expected.steps());
        QVERIFY(!RegexBudget::current());
    }

    // wait_for() tells whether the pass has ended, waiting at most as long
    // as asked.
    void waits_for_the_end()
    {
        std::atomic<bool> go{false};
        PassThread pass(10, [&] {
            while (!go.load())
                std::this_thread::yield();
        });
        QVERIFY(!pass.wait_for(1));
        QVERIFY(!pass.ended());
        go = true;
        QVERIFY(pass.wait_for(kWaitCapMs));
        QVERIFY(pass.ended());
        pass.join();
    }

    void what_the_pass_throws_is_thrown_again_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("out of memory") << 0;
        QTest::newRow("the budget's end") << 1;
        QTest::newRow("a standard exception") << 2;
        QTest::newRow("something that is no exception") << 3;
    }

    // Whatever the pass throws, of any type, join() throws on the waiting
    // thread; nothing is lost on the pass's thread.
    void what_the_pass_throws_is_thrown_again()
    {
        QFETCH(int, kind);
        PassThread pass(100, [kind] {
            switch (kind) {
            case 0:
                throw std::bad_alloc();
            case 1:
                throw RegexLimitError(QStringLiteral("(a+)+$"), QStringLiteral("too long"));
            case 2:
                throw std::out_of_range("no such group");
            default:
                throw 42;
            }
        });
        int caught = -1;
        try {
            pass.join();
        } catch (const std::bad_alloc &) {
            caught = 0;
        } catch (const RegexLimitError &e) {
            caught = 1;
            QVERIFY(QByteArray(e.what()).contains("too long"));
        } catch (const std::out_of_range &) {
            caught = 2;
        } catch (int value) {
            caught = value == 42 ? 3 : -2;
        }
        QCOMPARE(caught, kind);
        QVERIFY(pass.ended());
        // Once only.
        pass.join();
    }

    // A pass that goes over a long text ends soon after it is asked to
    // stop, at its next draw on the budget (a pattern) or its next
    // paragraph (plain text); join() throws RegexStopped.
    void stop_ends_a_long_pass_data()
    {
        QTest::addColumn<bool>("pattern");
        QTest::newRow("a pattern's search") << true;
        QTest::newRow("a plain text's search") << false;
    }

    void stop_ends_a_long_pass()
    {
        QFETCH(bool, pattern);
        // Searched over and over, so that the pass outlasts any wait.
        const QString text = lines_of_words(200);
        const find_pass::Key key(pattern ? QStringLiteral("(?=.*\\bzebra\\b)") : QStringLiteral("zebra"), pattern,
                                 false, false);
        std::atomic<bool> searching{false};
        std::atomic<bool> asked{false};
        bool stopped_inside = false;
        PassThread pass(text.size(), [&] {
            try {
                do {
                    searching = true;
                    find_pass::find_in(key, text, 0, false);
                } while (!asked.load());
                // Asked to stop: this search ends at once.
                find_pass::find_in(key, text, 0, false);
            } catch (const RegexStopped &) {
                stopped_inside = true;
                throw;
            }
        });
        QVERIFY(wait_until([&] { return searching.load(); }));
        pass.stop();
        asked = true;
        QVERIFY(pass.stop_asked());
        QVERIFY_THROWS_EXCEPTION(RegexStopped, pass.join());
        QVERIFY(stopped_inside);
    }

    // A pass that ended before it saw the stop ends as stopped all the
    // same: its result is not to be used.
    void stop_after_the_end_still_stops()
    {
        bool ran = false;
        PassThread pass(10, [&] { ran = true; });
        QVERIFY(wait_until([&] { return pass.ended(); }));
        pass.stop();
        QVERIFY_THROWS_EXCEPTION(RegexStopped, pass.join());
        QVERIFY(ran);
    }

    // A pass left running when the object goes is stopped and waited for.
    void going_stops_and_waits()
    {
        std::atomic<bool> started{false};
        bool stopped = false;
        bool left = false;
        {
            PassThread pass(10, [&] {
                started = true;
                try {
                    for (qint64 i = 0; i < 2'000'000'000; ++i)
                        find_pass::gone_over(1);
                } catch (const RegexStopped &) {
                    stopped = true;
                }
            }, [&] { left = true; });
            QVERIFY(wait_until([&] { return started.load(); }));
        }
        QVERIFY(stopped);
        QVERIFY(left);
    }

    // The units that the pass goes over are counted as it goes: a search
    // without a match over the whole text counts each unit once (the end
    // of the last paragraph too).
    void progress_counts_the_units_gone_over_data()
    {
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<bool>("backward");
        QTest::newRow("pattern") << true << false;
        QTest::newRow("pattern, backward") << true << true;
        QTest::newRow("plain text") << false << false;
    }

    void progress_counts_the_units_gone_over()
    {
        QFETCH(bool, pattern);
        QFETCH(bool, backward);
        const QString text = lines_of_words(50);
        const find_pass::Key key(QStringLiteral("zebra"), pattern, false, false);
        bool found = true;
        PassThread pass(text.size(), [&] {
            found = find_pass::find_in(key, text, backward ? int(text.size()) : 0, backward).found();
        });
        pass.join();
        QVERIFY(!found);
        QVERIFY2(pass.done() >= text.size() && pass.done() <= text.size() + 1,
                 qPrintable(QString::number(pass.done())));
    }

    // Outside a pass thread, gone_over() counts nothing and only reads the
    // stop flag of the thread's budget, if any.
    void gone_over_outside_a_pass()
    {
        find_pass::gone_over(10);
        find_pass::check_stop();
        std::atomic<bool> stop{false};
        RegexBudget budget(100);
        budget.set_stop(&stop);
        const RegexBudget::Scope scope(budget);
        find_pass::gone_over(10);
        stop = true;
        QVERIFY_THROWS_EXCEPTION(RegexStopped, find_pass::gone_over(10));
        QVERIFY_THROWS_EXCEPTION(RegexStopped, find_pass::check_stop());
    }
};

QTEST_MAIN(TestPassThread)
#include "tst_pass_thread.moc"
