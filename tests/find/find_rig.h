/*
 * Drives the find window the way a user would, on a real main window. Rig builds the window, puts
 * a CountingApp between the controller and it, shows the Input tab and opens the find window from
 * the Edit menu entry. Tests then set the text and selection of the current tab through area(),
 * fill the two fields, set the check boxes and click the buttons. selection() reads the cursor
 * back as a Span for QCOMPARE. CountingApp forwards every call to the real window and counts
 * beeps. Rig's destructor gives the controller back the real window, so it is not left pointing at
 * the wrapper that dies with the Rig.
 */
#pragma once

// The find window on the real main window, opened from its menu entry, as
// the tests of the find window drive it.
#include "find_dialog.h"

#include "controller.h"
#include "shell_test_util.h"
#include "ui_seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The main window as the find window reaches it, with its beeps counted.
class CountingApp : public AppWindow {
public:
    // real is not owned; apart from my_beep, every override only forwards to it.
    explicit CountingApp(AppWindow *real) : real(real) {}
    void open_console() override { real->open_console(); }
    void open_file_in_tab() override { real->open_file_in_tab(); }
    // Each call adds one to beeps and still reaches the real window's beep, so tests compare
    // counts rather than listen.
    void my_beep(const QString &unused = QString()) override
    {
        ++beeps;
        real->my_beep(unused);
    }
    void format_console() override { real->format_console(); }
    void format_input() override { real->format_input(); }
    void format_menus() override { real->format_menus(); }
    void format_toolbar() override { real->format_toolbar(); }
    QWidget *window_widget() override { return real->window_widget(); }
    AppWindow *real;
    int beeps = 0;
};

// Collects every top-level FindDialog, hidden ones included, so a test can check that a closed
// window was deleted and only the new one is left.
QList<FindDialog *> find_windows()
{
    QList<FindDialog *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<FindDialog *>(w))
            out << f;
    return out;
}

// Gives the first visible find window in top-level order, or null when none is shown; open() uses
// it to pick up the window the menu entry just showed.
FindDialog *shown_find_window()
{
    for (FindDialog *f : find_windows())
        if (f->isVisible())
            return f;
    return nullptr;
}

// A half-open range [start, end) of document positions, compared field by field; selection()
// always gives start <= end.
struct Span {
    int start, end;
    bool operator==(const Span &o) const { return start == o.start && end == o.end; }
};

// Lets QCOMPARE print a failing Span as "[start, end)"; QTest finds this overload through
// argument-dependent lookup because Span lives in the same namespace.
inline char *toString(const Span &s)
{
    return QTest::toString(QStringLiteral("[%1, %2)").arg(s.start).arg(s.end));
}

// The main window with the find window open on the Input tab.
struct Rig {
    // Members are built in declaration order: p, c and app all read w, so w must stay declared
    // before them; find is filled in by open().
    TestEnv env;
    MainWindow w;
    Parts p{w};
    Controller *c = w.controller_ptr();
    CountingApp app{&w};
    FindDialog *find = nullptr;

    // The counting wrapper becomes the controller's app before the window opens, so every beep
    // during the test is counted.
    Rig()
    {
        c->set_app(&app);
        p.show_input();
        open();
    }
    ~Rig() { c->set_app(&w); }
    // Triggers the Edit menu entry, then records whichever find window is visible afterwards.
    FindDialog *open()
    {
        menu_action(w, "edit_menu", QStringLiteral("&Find and Replace..."))->trigger();
        find = shown_find_window();
        return find;
    }
    QTextEdit *area() const { return c->get_cur_tab(); }
    // Replaces the whole text and puts the cursor at 0, so no earlier selection survives.
    void set_text(const QString &text)
    {
        area()->setPlainText(text);
        place(0);
    }
    QString text() const { return area()->toPlainText(); }
    void place(int position) { select(position, position); }
    // from becomes the anchor and to the cursor position, so to < from gives a backward selection;
    // selection() still reports it ordered.
    void select(int from, int to)
    {
        QTextCursor cursor = area()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        area()->setTextCursor(cursor);
    }
    Span selection() const
    {
        const QTextCursor cursor = area()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // An omitted replace_text clears the Replace field, so each call sets both fields.
    void keys(const QString &find_text, const QString &replace_text = QString())
    {
        find->find_field->setText(find_text);
        find->replace_field->setText(replace_text);
    }
    // b backward, c case, w whole words, p pattern, n no wrap.
    void options(const QString &letters)
    {
        // Every box is set on each call: missing letters clear their boxes, and the wrap stays on
        // unless 'n' is given. For example, "pb" checks pattern and backward, clears case and
        // whole words and keeps the wrap.
        find->back_button->setChecked(letters.contains(QLatin1Char('b')));
        find->case_button->setChecked(letters.contains(QLatin1Char('c')));
        find->word_button->setChecked(letters.contains(QLatin1Char('w')));
        find->regex_button->setChecked(letters.contains(QLatin1Char('p')));
        find->wrap_button->setChecked(!letters.contains(QLatin1Char('n')));
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void find_next() { click(find->find_button); }
    void replace() { click(find->replace_button); }
    void replace_next() { click(find->repl_next_button); }
    void replace_all() { click(find->repl_all_button); }
};

// These are only the leading parts of the two box texts; tests match them with startsWith, because
// the detail after "Error: " varies.
const QString kInvalid = QStringLiteral("Invalid pattern in the Find field.\nError: ");
const QString kStopped = QStringLiteral("Search stopped: the pattern takes too long on this text.\nError: ");

} // namespace
