// The passes of the find window that run long: they run apart from the
// window's thread, a progress box shows once they have run half a second,
// its Stop ends them with nothing changed, and what they find is put into
// the text only when it is still the text they went over.
#include "find_dialog.h"
#include "find_rig.h"

#include "pyregex.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

// `count` lines of about a thousand characters each, one speaker's whole
// turn of ordinary French words on a line, with none of "zebra", "zèbre" or
// "pas" among them: a look-ahead for one of them goes over the rest of its
// line at each place, and finds nothing. The work is the look-ahead's own,
// which no budget charges for: 3,000 lines take many seconds on any machine.
QString turns(int count)
{
    const QStringList words = {"le",     "chat",  "et",   "la",     "souris", "sont",  "partis", "dans",
                               "jardin", "avec",  "une",  "petite", "maison", "bleue", "il",     "mange",
                               "du",     "pain",  "tout", "seul",   "ce",     "matin", "puis",   "elle"};
    QStringList lines;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        QString line = QStringLiteral("*PAR:\t");
        while (line.size() < 1000) {
            line += words[k % words.size()] + QLatin1Char(' ');
            k += 7;
        }
        lines << line + QLatin1Char('.');
    }
    return lines.join(QLatin1Char('\n'));
}

constexpr int kLong = 3000;  // lines of a pass that runs many seconds
constexpr int kMedium = 150; // lines of a pass that runs about half a second
// The time a pass runs before its box shows.
constexpr qint64 kBoxDelayMs = 500;

// The progress box of a pass, while it shows.
QDialog *progress_box()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("find_progress") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Watches for the progress box while a command runs: the command waits in
// an event loop of its own, so the watch runs from a timer. `on_box` is
// called for a box on show at each tick, until it returns true.
class BoxWatch {
public:
    explicit BoxWatch(std::function<bool(QDialog *)> on_box) : m_on_box(std::move(on_box))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(5);
    }
    int boxes() const { return int(titles.size()); }

    QStringList titles;      // of each box seen, in order
    QList<bool> modal;       // each box kept every other window from input
    QList<bool> with_stop;   // each box had its one button, "Stop"
    QList<int> progress_max; // the furthest each bar went

private:
    void look()
    {
        QDialog *box = progress_box();
        if (!box)
            return;
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_seen.size(); ++i)
            if (m_seen[i] == box)
                at = i;
        if (at < 0) {
            at = m_seen.size();
            m_seen << box;
            m_done << false;
            titles << box->windowTitle();
            modal << (box->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == box);
            const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
            with_stop << (buttons.size() == 1 && buttons.first()->text() == QLatin1String("Stop")
                          && buttons.first()->objectName() == QLatin1String("stop_button"));
            progress_max << 0;
        }
        if (auto *bar = box->findChild<QProgressBar *>())
            progress_max[at] = std::max(progress_max[at], bar->value() - bar->minimum());
        if (!m_done[at])
            m_done[at] = m_on_box(box);
    }

    std::function<bool(QDialog *)> m_on_box;
    QTimer m_timer;
    QList<QPointer<QDialog>> m_seen;
    QList<bool> m_done;
};

// Calls `painted` at each paint event of a widget.
class PaintCount : public QObject {
public:
    PaintCount(QWidget *widget, std::function<void()> painted) : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

enum class Stop { button, escape, close };

// Stops the pass of `box` as the user does.
void stop(QDialog *box, Stop how)
{
    switch (how) {
    case Stop::button:
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("stop_button")), Qt::LeftButton);
        break;
    case Stop::escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Stop::close:
        box->close();
        break;
    }
}

// What a command that changes nothing leaves as it was.
struct AreaState {
    QString text;
    int anchor = -1;
    int position = -1;
    int undo_steps = -1; // the document's undo commands
    bool redo = false;

    explicit AreaState(QTextEdit *area)
        : text(area->toPlainText()), anchor(area->textCursor().anchor()), position(area->textCursor().position()),
          undo_steps(area->document()->availableUndoSteps()), redo(area->document()->isRedoAvailable())
    {
    }
    bool operator==(const AreaState &o) const
    {
        return text == o.text && anchor == o.anchor && position == o.position && undo_steps == o.undo_steps
               && redo == o.redo;
    }
};

char *toString(const AreaState &s)
{
    return QTest::toString(QStringLiteral("%1 units, anchor %2, position %3, %4 undo steps%5")
                               .arg(s.text.size())
                               .arg(s.anchor)
                               .arg(s.position)
                               .arg(s.undo_steps)
                               .arg(s.redo ? QStringLiteral(", redo") : QString()));
}

// The Input tab with `lines` turns, an edit to undo, and a selection whose
// anchor lies after its cursor.
void long_text_with_history(Rig &r, int lines)
{
    r.set_text(turns(lines));
    QTextCursor end(r.area()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" ."));
    r.select(1007, 1003);
}

} // namespace

Q_DECLARE_METATYPE(Stop)

class TestFindPasses : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::reset(); }

    void a_long_pass_is_stopped_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<Stop>("how");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("beeps");
        // The bar moves as the pass leaves each paragraph behind.
        QTest::addColumn<bool>("moves");
        const QString both = QStringLiteral("(?=.*\\bpas\\b)(?=.*\\bzèbre\\b)");
        // Replace All would replace every "chat" if it ran to its end.
        const QString or_chat = QStringLiteral("(?=.*\\bzebra\\b)|\\bchat\\b");
        QTest::newRow("Find Next, Stop") << "find" << both << "" << Stop::button << "Searching" << 0 << true;
        QTest::newRow("Find Next, Escape") << "find" << both << "" << Stop::escape << "Searching" << 0 << true;
        QTest::newRow("Find Next, close") << "find" << both << "" << Stop::close << "Searching" << 0 << true;
        QTest::newRow("Find Next backward, Stop")
            << "find back" << both << "" << Stop::button << "Searching" << 0 << true;
        QTest::newRow("Replace All, Stop") << "all" << or_chat << "CAT" << Stop::button << "Replacing" << 0 << true;
        QTest::newRow("Replace All, Escape") << "all" << or_chat << "CAT" << Stop::escape << "Replacing" << 0 << true;
        QTest::newRow("Replace All, close") << "all" << or_chat << "CAT" << Stop::close << "Replacing" << 0 << true;
        QTest::newRow("Replace All backward, Stop")
            << "all back" << or_chat << "CAT" << Stop::button << "Replacing" << 0 << true;
        // A match before every place of a line up to its last "chat".
        QTest::newRow("Replace All, matches everywhere, Stop")
            << "all" << QStringLiteral("(?=.*\\bchat\\b)") << "#" << Stop::button << "Replacing" << 0 << true;
        QTest::newRow("Replace All, nothing to put in, Stop")
            << "all" << QStringLiteral("(?=.*\\bzebra\\b)") << "" << Stop::button << "Replacing" << 0 << true;
        // A look-ahead inside a repeat goes over the rest of its line for
        // each character of each place: its first line may take the whole
        // pass, which is stopped as soon as its box shows.
        const QString in_repeat = QStringLiteral("(?:(?=[^\\d]*$).)*\\d");
        QTest::newRow("Find Next, look-ahead in a repeat, Stop")
            << "find" << in_repeat << "" << Stop::button << "Searching" << 0 << false;
        QTest::newRow("Replace All, look-ahead in a repeat, Stop")
            << "all" << in_repeat << "#" << Stop::button << "Replacing" << 0 << false;
        // The replacement is refused (nothing is selected where no empty
        // match stands) with a beep; the search goes on.
        QTest::newRow("Replace/Next, Stop") << "next" << both << "x" << Stop::button << "Searching" << 1 << true;
    }

    // A pass that runs long shows its box, titled for what it does, with
    // one button, "Stop", and how far it has come; while it shows no other
    // window takes input. Stop, Escape or the box's close button end the
    // pass: the text, the selection and the undo history are as they were
    // before the command, and no box follows.
    void a_long_pass_is_stopped()
    {
        QFETCH(QString, command);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(Stop, how);
        QFETCH(QString, title);
        QFETCH(int, beeps);
        QFETCH(bool, moves);
        Rig r;
        long_text_with_history(r, kLong);
        if (command == QLatin1String("next"))
            r.place(1003);
        r.options(command.endsWith(QLatin1String("back")) ? QStringLiteral("pb") : QStringLiteral("p"));
        r.keys(pattern, replacement);
        const AreaState before(r.area());
        QCOMPARE(before.undo_steps, 1);

        // Stopped once the bar shows that the pass goes on (or at once).
        BoxWatch watch([how, moves](QDialog *box) {
            auto *bar = box->findChild<QProgressBar *>();
            if (moves && (!bar || bar->value() <= bar->minimum()))
                return false;
            stop(box, how);
            return true;
        });
        if (command.startsWith(QLatin1String("find")))
            r.find_next();
        else if (command.startsWith(QLatin1String("all")))
            r.replace_all();
        else
            r.replace_next();

        QCOMPARE(watch.boxes(), 1);
        QCOMPARE(watch.titles.first(), title);
        QVERIFY(watch.modal.first());
        QVERIFY(watch.with_stop.first());
        if (moves)
            QVERIFY(watch.progress_max.first() > 0);
        QCOMPARE(AreaState(r.area()), before);
        QCOMPARE(ui::shown_messages().size(), 0);
        QCOMPARE(r.app.beeps, beeps);
        QVERIFY(!r.find->wrapped);
        QVERIFY(!progress_box());
        QVERIFY(r.find->findChildren<QDialog *>(QStringLiteral("find_progress")).isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!QApplication::activeModalWidget());

        // The window takes the next command as usual.
        r.options(QStringLiteral(""));
        r.keys(QStringLiteral("souris"));
        r.place(0);
        r.find_next();
        QCOMPARE(r.area()->textCursor().selectedText(), QStringLiteral("souris"));
    }

    void a_pass_left_alone_ends_with_its_result_data()
    {
        QTest::addColumn<bool>("replace_all");
        QTest::newRow("Find Next") << false;
        QTest::newRow("Replace All") << true;
    }

    // While a pass runs the window answers: it repaints. A pass left to
    // run to its end selects or replaces what it finds, Replace All in one
    // undo step, whether its box showed or not; the box is gone afterwards.
    void a_pass_left_alone_ends_with_its_result()
    {
        QFETCH(bool, replace_all);
        Rig r;
        const QString text = turns(kMedium) + QStringLiteral("\n*CHI:\tun zèbre pas là .");
        r.set_text(text);
        r.place(5);
        r.options(QStringLiteral("p"));
        BoxWatch watch([](QDialog *) { return true; });
        // The find window asks to be painted as soon as the pass has begun.
        bool running = false;
        int paints = 0;
        PaintCount counter(r.find, [&] {
            if (running)
                ++paints;
        });
        QTimer::singleShot(0, r.find, [&] { r.find->update(); });
        running = true;
        if (!replace_all) {
            r.keys(QStringLiteral("(?=.*\\bzèbre\\b)\\w+"));
            r.find_next();
            running = false;
            const int last_line = int(text.lastIndexOf(QLatin1Char('\n'))) + 1;
            QCOMPARE(r.selection(), (Span{last_line + 1, last_line + 4}));
            QCOMPARE(r.area()->textCursor().selectedText(), QStringLiteral("CHI"));
            QVERIFY(!r.area()->document()->isUndoAvailable());
        } else {
            r.keys(QStringLiteral("(?=.*\\bzèbre\\b)\\b\\w+"), QStringLiteral("#"));
            r.replace_all();
            running = false;
            QString expected = text;
            expected.replace(QRegularExpression(QStringLiteral("(?=[^\\n]*\\bzèbre\\b)\\b\\w+"),
                                                QRegularExpression::UseUnicodePropertiesOption),
                             QStringLiteral("#"));
            QVERIFY(expected.endsWith(QStringLiteral("*#:\t# # pas là .")));
            QCOMPARE(r.text(), expected);
            QTextDocument *doc = r.area()->document();
            doc->undo();
            QCOMPARE(r.text(), text);
            QVERIFY(!doc->isUndoAvailable());
        }
        QVERIFY(paints > 0);
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(!progress_box());
        QVERIFY(!QApplication::overrideCursor());
    }

    void a_short_pass_shows_no_box_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Find Next") << "find";
        QTest::newRow("Replace/Next") << "next";
        QTest::newRow("Replace All") << "all";
    }

    // A pass that ends before the box's time shows no box; it does what it
    // does without one.
    void a_short_pass_shows_no_box()
    {
        QFETCH(QString, command);
        Rig r;
        r.set_text(QStringLiteral("*CHI:\tle chat .\n*MOT:\tle chat et la souris ."));
        r.options(QStringLiteral("p"));
        r.keys(QStringLiteral("\\bchat\\b"), QStringLiteral("chien"));
        BoxWatch watch([](QDialog *) { return true; });
        QElapsedTimer took;
        took.start();
        if (command == QLatin1String("find"))
            r.find_next();
        else if (command == QLatin1String("next"))
            r.replace_next();
        else
            r.replace_all();
        const qint64 ms = took.elapsed();
        if (command == QLatin1String("all"))
            QCOMPARE(r.text(), QStringLiteral("*CHI:\tle chien .\n*MOT:\tle chien et la souris ."));
        else
            QCOMPARE(r.selection(), (Span{9, 13}));
        // Only a machine too busy to end the pass in time would show it.
        if (ms < kBoxDelayMs)
            QCOMPARE(watch.boxes(), 0);
        QVERIFY(!progress_box());
        QVERIFY(ui::shown_messages().isEmpty());
    }

    // The window's buttons clicked while a pass runs (the clicks wait in
    // the queue of events, which the pass's wait goes on handling) start no
    // other command inside it: the pass is the only one, and Stop leaves
    // everything as it was.
    void a_click_while_a_pass_runs_starts_nothing()
    {
        Rig r;
        long_text_with_history(r, kLong);
        r.options(QStringLiteral("p"));
        r.keys(QStringLiteral("(?=.*\\bzebra\\b)"), QStringLiteral("x"));
        const AreaState before(r.area());
        BoxWatch watch([&r](QDialog *box) {
            for (QPushButton *button : {r.find->find_button, r.find->repl_all_button, r.find->repl_next_button,
                                        r.find->replace_button})
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            // After the clicks: a command that they started would run in
            // its own wait, which would take this press too.
            QMetaObject::invokeMethod(box->findChild<QPushButton *>(QStringLiteral("stop_button")),
                                      &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        });
        r.find_next();
        QCOMPARE(watch.boxes(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(watch.boxes(), 1);
        QCOMPARE(AreaState(r.area()), before);
        QCOMPARE(r.app.beeps, 0);
        QVERIFY(ui::shown_messages().isEmpty());
    }

    void the_text_changing_during_a_pass_data()
    {
        QTest::addColumn<bool>("replace_all");
        QTest::newRow("Find Next") << false;
        QTest::newRow("Replace All") << true;
    }

    // Events go on while a pass runs: here lines that an analysis appends to
    // the Console tab, which the pass searches. What the pass found in the
    // text as it was is not put into the text as it has become: the pass is
    // made again on the text as it now stands (at last holding the window),
    // and the result is that of the text the command ends on.
    void the_text_changing_during_a_pass()
    {
        QFETCH(bool, replace_all);
        Rig r;
        r.p.show_console();
        const QString text = turns(kMedium);
        r.set_text(text);
        r.options(QStringLiteral("p"));
        if (replace_all)
            r.keys(QStringLiteral("(?=.*\\bzèbre\\b)|\\bchat\\b"), QStringLiteral("CAT"));
        else
            r.keys(QStringLiteral("(?=.*\\bzèbre\\b)|\\bzebra\\b"));
        const QString line = QStringLiteral("\n*CHI:\tun chat et un zebra .");
        int appended = 0;
        bool running = false;
        int during = 0;
        auto append = [&] {
            QTextCursor end(r.p.console->document());
            end.movePosition(QTextCursor::End);
            end.insertText(line);
            ++appended;
            if (running)
                ++during;
        };
        // The first line comes at once, while the pass has just begun;
        // others follow while it goes on.
        QTimer::singleShot(0, r.p.console, append);
        QTimer more;
        QObject::connect(&more, &QTimer::timeout, append);
        more.start(20);
        running = true;
        if (replace_all)
            r.replace_all();
        else
            r.find_next();
        running = false;
        more.stop();

        QVERIFY(during > 0);
        QCOMPARE(appended, during);
        const QString now = text + line.repeated(appended);
        if (replace_all) {
            QString expected = now;
            expected.replace(QRegularExpression(QStringLiteral("\\bchat\\b")), QStringLiteral("CAT"));
            QCOMPARE(r.text(), expected);
        } else {
            const int at = int(now.indexOf(QStringLiteral("zebra")));
            QCOMPARE(r.text(), now);
            QCOMPARE(r.selection(), (Span{at, at + 5}));
        }
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.app.beeps, 0);
    }

    void a_pattern_longer_than_every_line_data()
    {
        QTest::addColumn<bool>("replace_all");
        QTest::newRow("Find Next") << false;
        QTest::newRow("Replace All") << true;
    }

    // A pattern whose counted form the engine once could not make (a fixed
    // repeat longer than any line, then repeats) ended the program, its
    // text with it: it is searched as it reads, finds nothing, and the
    // text, the selection and the undo history are kept.
    void a_pattern_longer_than_every_line()
    {
        QFETCH(bool, replace_all);
        Rig r;
        long_text_with_history(r, 3);
        // Without the wrap, which would put the cursor at the start.
        r.options(QStringLiteral("pn"));
        r.keys(QStringLiteral("x{20000}y*z*"), QStringLiteral("w"));
        const AreaState before(r.area());
        if (replace_all)
            r.replace_all();
        else
            r.find_next();
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(AreaState(r.area()), before);
        QCOMPARE(r.app.beeps, replace_all ? 0 : 1);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestFindPasses)
#include "tst_find_passes.moc"
