// The open-or-raise rule that every form and tool window is opened by.
#include "window_opener.h"

#include "controller.h"
#include "test_env.h"

#include <QDialog>
#include <QLineEdit>

#include <stdexcept>

namespace {

// Counts every construction in the static built and every raise_dialog call in raised, so a test
// can tell a rebuilt window from a raised one. The line edit holds typed text that survives a
// raise but not a rebuild.
class Probe : public QDialog {
public:
    explicit Probe(Controller *c) : controller(c)
    {
        ++built;
        field = new QLineEdit(this);
    }
    void raise_dialog()
    {
        ++raised;
        raise();
        activateWindow();
    }
    static int built;
    int raised = 0;
    Controller *controller;
    QLineEdit *field;
};
// Shared by every Probe; init sets it back to 0 before each test function.
int Probe::built = 0;

// A window class without a raise_dialog of its own.
class PlainTool : public QWidget {
public:
    // Takes and ignores a Controller pointer, like Probe's constructor, and has no raise_dialog,
    // which is the case window_without_raise_dialog_and_separate_slots tests.
    explicit PlainTool(Controller *) {}
};

} // namespace

class TestWindowOpener : public QObject {
    Q_OBJECT
private slots:
    // built is static, so without this reset the counts of earlier test functions would carry
    // over.
    void init() { Probe::built = 0; }

    void first_use_builds_and_shows()
    {
        TestEnv env;
        Controller c;
        QPointer<QWidget> slot;
        // An empty slot means nothing is open yet. open_or_raise builds a window, shows it, and
        // leaves it top-level and modeless, with the given controller.
        QWidget *w = open_or_raise(slot, window_kind<Probe>(), &c);
        QCOMPARE(Probe::built, 1);
        QCOMPARE(slot.data(), w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->parentWidget());
        QVERIFY(!static_cast<Probe *>(w)->isModal());
        QCOMPARE(static_cast<Probe *>(w)->controller, &c);
        delete w;
    }

    void open_window_is_raised_not_rebuilt_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("on show") << false;
        QTest::newRow("minimised") << true;
    }

    void open_window_is_raised_not_rebuilt()
    {
        QFETCH(bool, minimised);
        TestEnv env;
        Controller c;
        QPointer<QWidget> slot;
        auto *first = static_cast<Probe *>(open_or_raise(slot, window_kind<Probe>(), &c));
        first->field->setText(QStringLiteral("typed"));
        // In the minimised row, the raise must also bring the window back from its minimised
        // state.
        if (minimised) {
            first->showMinimized();
            QVERIFY(first->isMinimized());
        }
        QWidget *again = open_or_raise(slot, window_kind<Probe>(), &c);
        QCOMPARE(again, first);
        QCOMPARE(Probe::built, 1);
        // raised is 1 because Probe has its own raise_dialog, and open_or_raise calls it for the
        // window that is still open.
        QCOMPARE(first->raised, 1);
        QVERIFY(!first->isMinimized());
        QVERIFY(first->isVisible());
        QCOMPARE(first->field->text(), QStringLiteral("typed"));
        delete first;
    }

    void closed_window_is_replaced_and_destroyed()
    {
        TestEnv env;
        Controller c;
        QPointer<QWidget> slot;
        auto *first = static_cast<Probe *>(open_or_raise(slot, window_kind<Probe>(), &c));
        first->field->setText(QStringLiteral("typed"));
        // close only hides the window; the slot still points at it.
        first->close();
        QVERIFY(!first->isVisible());

        auto *second = static_cast<Probe *>(open_or_raise(slot, window_kind<Probe>(), &c));
        QVERIFY(second != first);
        QCOMPARE(slot.data(), second);
        QCOMPARE(Probe::built, 2);
        QVERIFY(second->isVisible());
        // An empty field shows that the second window is a new build, not the hidden first one
        // shown again.
        QCOMPARE(second->field->text(), QString());
        // The replaced window goes once the event loop gets to it.
        QPointer<QWidget> old(first);
        QVERIFY(!old.isNull());
        // Runs only the posted deferred deletions, so the old window's end is checked without
        // running an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        delete second;
    }

    void deleted_window_is_rebuilt()
    {
        TestEnv env;
        Controller c;
        QPointer<QWidget> slot;
        // Deleting the window clears the QPointer slot, so the next call builds again and built
        // reaches 2.
        delete open_or_raise(slot, window_kind<Probe>(), &c);
        QVERIFY(slot.isNull());
        QWidget *w = open_or_raise(slot, window_kind<Probe>(), &c);
        QCOMPARE(Probe::built, 2);
        QVERIFY(w->isVisible());
        delete w;
    }

    void failed_build_keeps_the_slot()
    {
        TestEnv env;
        Controller c;
        QPointer<QWidget> slot;
        QWidget *first = open_or_raise(slot, window_kind<Probe>(), &c);
        first->hide();
        WindowKind failing = window_kind<Probe>();
        // Only make is swapped for one that throws. The slot must still hold the hidden first
        // window afterwards, and that window stays hidden.
        failing.make = [](Controller *) -> QWidget * { throw std::runtime_error("cannot build"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, open_or_raise(slot, failing, &c));
        QCOMPARE(slot.data(), first);
        QVERIFY(!first->isVisible());
        delete first;
    }

    void window_without_raise_dialog_and_separate_slots()
    {
        TestEnv env;
        Controller c;
        QPointer<QWidget> probe_slot, tool_slot;
        QWidget *probe = open_or_raise(probe_slot, window_kind<Probe>(), &c);
        QWidget *tool = open_or_raise(tool_slot, window_kind<PlainTool>(), &c);
        QVERIFY(probe != tool);
        // Without a raise_dialog, a second call on the same slot still returns the open PlainTool
        // instead of building another.
        QCOMPARE(open_or_raise(tool_slot, window_kind<PlainTool>(), &c), tool);
        QVERIFY(probe->isVisible());
        QVERIFY(tool->isVisible());
        // A default-constructed WindowKind has nothing to build and says it is not available.
        QVERIFY(!WindowKind().available());
        delete probe;
        delete tool;
    }
};

QTEST_MAIN(TestWindowOpener)
#include "tst_window_opener.moc"
