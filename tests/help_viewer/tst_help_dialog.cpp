/*
 * Qt Test suite for HelpDialog, the help viewer. It checks that construction registers the dialog
 * with Controller and builds its widgets without showing it, and that the HTML page holds each
 * topic anchor exactly once and carries no styling of its own. It also checks that open_id, Back,
 * Forward and Jump to Top move the QTextBrowser, and that find steps through matches while
 * BeepCountingApp counts beeps. Further tests cover how closing clears the registration and how
 * format_help applies the Controller's font and colour fields. The helpers at the top read anchors
 * from the parsed document and wait until the page is laid out, so scrolling checks first call
 * shown(). Each test builds its own TestEnv and Controller, but the page path is static on
 * HelpDialog, so the test that changes it restores it through PageGuard.
 */
#include "beep_app.h"
#include "controller.h"
#include "help_dialog.h"
#include "logger.h"
#include "paths.h"
#include "test_env.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using FakeApp = BeepCountingApp;

// Topic ids checked against the page. The scrolling tests drop the first one, "top", through
// mid(1), because they require the scroll value to rise above 0.
const QStringList kTopics = {"top", "mlu", "mlt", "max", "len", "freq", "lex",
                             "div", "morph", "comp", "filter", "styles", "find"};

// Every anchor name that the browser took from the page.
QStringList anchors(const QTextDocument *doc)
{
    QStringList out;
    // An anchor name can sit on the block's own char format or on a fragment inside the block, so
    // both places are read. Duplicates are kept.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        out += b.charFormat().anchorNames();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out += it.fragment().charFormat().anchorNames();
    }
    return out;
}

// The block that holds the anchor `id`.
QTextBlock anchor_block(const QTextDocument *doc, const QString &id)
{
    // Searches the same two places as anchors() and returns the first block in document order. It
    // returns an invalid default block when no anchor matches, which callers test with isValid().
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.charFormat().anchorNames().contains(id))
            return b;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(id))
                return b;
    }
    return {};
}

QScrollBar *vbar(HelpDialog &h)
{
    return h.help_window->verticalScrollBar();
}

// The top anchor lies below the document's margin, no further.
bool at_top(HelpDialog &h)
{
    // Jumping to the first anchor can leave the value at up to the document margin rather than
    // exactly 0, so the margin is the tolerance.
    return vbar(h)->value() <= h.help_window->document()->documentMargin();
}

// Shows the viewer and waits until the page is laid out and scrollable.
bool shown(HelpDialog &h)
{
    h.show();
    if (!QTest::qWaitForWindowExposed(&h, kWaitCapMs))
        return false;
    // The maximum only rises above 0 once the page is laid out taller than the viewport. Returns
    // false if exposure or this wait times out.
    return wait_until([&] { return vbar(h)->maximum() > 0; });
}

void press_find(HelpDialog &h, const QString &text)
{
    // The text is set before the click, so the dialog reads the field at click time.
    h.find_field->setText(text);
    QTest::mouseClick(h.find_button, Qt::LeftButton);
}

// Restores the page after a test that pointed the viewers elsewhere.
struct PageGuard {
    // The destructor runs at scope exit even when a QVERIFY returns early, so a failed test still
    // puts the default page back for the tests that follow.
    ~PageGuard() { HelpDialog::set_page(QStringLiteral("help/lemta_help.html")); }
};

} // namespace

class TestHelpDialog : public QObject {
    Q_OBJECT
private slots:
    void construction_registers_and_builds_without_showing()
    {
        TestEnv env;
        Controller c;
        // Built on the heap so the test can delete it and see the controller drop its
        // registration.
        auto *h = new HelpDialog(&c);
        QVERIFY(c.get_help() == h);
        QVERIFY(c.help_doc() == h);
        QVERIFY(!h->isVisible());
        QVERIFY(h->parentWidget() == nullptr);
        QCOMPARE(h->windowTitle(), QStringLiteral("Lemtaro Help"));
        QCOMPARE(h->geometry(), QRect(100, 100, 500, 600));
        QVERIFY(ui::shown_messages().isEmpty());
        QVERIFY(h->findChild<QLineEdit *>(QStringLiteral("find_field"))->text().isEmpty());
        QCOMPARE(h->findChild<QPushButton *>(QStringLiteral("find_button"))->text(), QStringLiteral("Find"));
        QCOMPARE(h->findChild<QLabel *>(QStringLiteral("find_label"))->text(), QStringLiteral("Find:"));
        // The search row, left to right, above the page.
        QStringList row;
        // Every item in the search row is a widget, so widget() is never null here. The toolbar
        // must come last.
        for (int i = 0; i < h->nav_layout->count(); ++i)
            row << h->nav_layout->itemAt(i)->widget()->objectName();
        QCOMPARE(row, (QStringList{"find_label", "find_field", "find_button", "toolbar"}));
        QCOMPARE(h->main_layout->itemAt(0)->layout(), h->nav_layout);
        QCOMPARE(h->main_layout->itemAt(1)->widget(), h->help_window);
        QCOMPARE(h->layout(), h->main_layout);
        QVERIFY(h->findChild<QTextBrowser *>(QStringLiteral("help_window"))->openExternalLinks());
        QVERIFY(!h->help_window->document()->isEmpty());
        QCOMPARE(h->help_window->source(),
                 QUrl::fromLocalFile(paths::resource_path(QStringLiteral("help/lemta_help.html"))));

        auto *bar = h->findChild<QToolBar *>(QStringLiteral("toolbar"));
        QVERIFY(bar);
        QStringList sheet;
        // The style sheet is split into trimmed, non-empty lines, so indentation and blank lines
        // don't matter, but its comments must match word for word.
        for (const QString &line : bar->styleSheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            sheet << line.trimmed();
        QCOMPARE(sheet, (QStringList{"QToolButton {",
                                     "width: 22px; color : red;/* Set width for all buttons in the toolbar */",
                                     "/* Other styling properties can be added here */", "}",
                                     "QToolButton:text { color: orange; }", "QAction::text { color: orange;}"}));
        const QList<QAction *> actions = bar->actions();
        const QStringList names{"back_tool_action", "fwd_tool_action", "home_tool_action", "exit_tool_action"};
        const QStringList tips{"Back", "Forward", "Jump to Top", "Exit"};
        // Exactly four actions, in the order Back, Forward, Jump to Top, Exit. Each has an icon,
        // no shortcut and is not checkable.
        QCOMPARE(actions.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(actions[i]->objectName(), names[i]);
            QCOMPARE(actions[i]->toolTip(), tips[i]);
            QVERIFY2(!actions[i]->icon().isNull(), qPrintable(names[i]));
            QVERIFY(!actions[i]->isCheckable());
            QVERIFY(actions[i]->shortcut().isEmpty());
        }
        delete h;
        QVERIFY(c.get_help() == nullptr);
    }

    void page_carries_every_topic_anchor_data()
    {
        QTest::addColumn<QString>("id");
        for (const QString &id : kTopics)
            QTest::newRow(qPrintable(id)) << id;
    }
    void page_carries_every_topic_anchor()
    {
        QFETCH(QString, id);
        // The page as written, and the copy beside the program.
        for (const QString &file : {QStringLiteral(LEMTARO_TEST_DATA "/../../resources/help/lemta_help.html"),
                                    paths::resource_path(QStringLiteral("help/lemta_help.html"))}) {
            const QString html = QString::fromUtf8(read_all(file));
            QVERIFY2(!html.isEmpty(), qPrintable(file));
            // Matches "<a", then whitespace, then name="id". An anchor written with id= or with
            // another attribute before name would not count.
            const QRegularExpression anchor(QStringLiteral("<a\\s+name=\"%1\"").arg(id));
            QCOMPARE(html.count(anchor), 1);
        }
        // And the browser knows it.
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        // Then checks that the QTextBrowser actually parsed the anchor out of the page.
        QVERIFY(anchors(h.help_window->document()).contains(id));
    }

    void page_leaves_fonts_and_colours_to_the_viewer()
    {
        const QString html =
            QString::fromUtf8(read_all(paths::resource_path(QStringLiteral("help/lemta_help.html")))).toLower();
        // The page is lowercased first, so any casing of these words fails, and the failure
        // message names the word. Fonts and colours are left to format_help.
        for (const char *word : {"<style", "style=", "<font", "font-family", "color:", "bgcolor"})
            QVERIFY2(!html.contains(QLatin1String(word)), word);
    }

    void open_id_moves_to_the_topic_data()
    {
        QTest::addColumn<QString>("id");
        for (const QString &id : kTopics.mid(1))
            QTest::newRow(qPrintable(id)) << id;
    }
    void open_id_moves_to_the_topic()
    {
        QFETCH(QString, id);
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        QVERIFY(shown(h));
        QCOMPARE(vbar(h)->value(), 0);
        h.open_id(id);
        QCOMPARE(h.help_window->source().fragment(), id);
        // The scroll can happen after open_id returns, hence the retry with a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(vbar(h)->value() > 0, kWaitCapMs);
        QVERIFY(h.isVisible());
        // The topic's heading is in view: at the top, or lower down when
        // the page ends before it could scroll further.
        const QTextBlock heading = anchor_block(h.help_window->document(), id);
        QVERIFY(heading.isValid());
        // y is the heading's top within the viewport: block top in document coordinates minus the
        // scroll value. For example, a block top of 1196 with a value of 1190 gives y = 6, which
        // is within 2 × 4 for the default margin of 4.
        const qreal y = h.help_window->document()->documentLayout()->blockBoundingRect(heading).top() -
                        vbar(h)->value();
        QVERIFY2(y >= 0 && y < h.help_window->viewport()->height(), qPrintable(QString::number(y)));
        // At the maximum scroll value the heading may sit lower in the viewport, so then only the
        // check against the viewport height applies.
        if (vbar(h)->value() < vbar(h)->maximum())
            QVERIFY2(y <= 2 * h.help_window->document()->documentMargin(), qPrintable(QString::number(y)));
    }

    void open_id_before_show_scrolls_once_shown()
    {
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        // Opening a topic on a hidden viewer still takes effect: the scroll happens once the
        // viewer is shown.
        h.open_id(QStringLiteral("find"));
        QVERIFY(!h.isVisible());
        QVERIFY(shown(h));
        QTRY_VERIFY_WITH_TIMEOUT(vbar(h)->value() > 0, kWaitCapMs);
    }

    void open_id_does_not_show_a_hidden_viewer()
    {
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        h.open_id(QStringLiteral("mlu"));
        QVERIFY(!h.isVisible());
        // Neither open_id nor raise_dialog shows a viewer that was never shown.
        h.raise_dialog();
        QVERIFY(!h.isVisible());
    }

    void back_forward_and_jump_to_top()
    {
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        QVERIFY(shown(h));
        // At the start of the history Back and Forward change nothing.
        h.back_tool_action->trigger();
        h.fwd_tool_action->trigger();
        QCOMPARE(vbar(h)->value(), 0);

        h.open_id(QStringLiteral("freq"));
        QTRY_VERIFY_WITH_TIMEOUT(vbar(h)->value() > 0, kWaitCapMs);
        // The position is kept so that Back can be shown to return to exactly this value.
        const int at_freq = vbar(h)->value();

        h.findChild<QAction *>(QStringLiteral("home_tool_action"))->trigger();
        QCOMPARE(h.help_window->source().fragment(), QStringLiteral("top"));
        QTRY_VERIFY_WITH_TIMEOUT(at_top(h), kWaitCapMs);

        h.findChild<QAction *>(QStringLiteral("back_tool_action"))->trigger();
        QCOMPARE(h.help_window->source().fragment(), QStringLiteral("freq"));
        QTRY_COMPARE_WITH_TIMEOUT(vbar(h)->value(), at_freq, kWaitCapMs);

        h.findChild<QAction *>(QStringLiteral("fwd_tool_action"))->trigger();
        QCOMPARE(h.help_window->source().fragment(), QStringLiteral("top"));
        QTRY_VERIFY_WITH_TIMEOUT(at_top(h), kWaitCapMs);
        // Nothing further forward.
        h.fwd_tool_action->trigger();
        QCOMPARE(h.help_window->source().fragment(), QStringLiteral("top"));
    }

    void find_steps_through_matches_ignoring_case()
    {
        TestEnv env;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        HelpDialog h(&c);
        QVERIFY(shown(h));

        const QString text = h.help_window->document()->toPlainText();
        // Counts every case-insensitive occurrence in the plain text. At least two are needed for
        // the stepping to mean anything.
        const int expected = text.count(QStringLiteral("Std dev"), Qt::CaseInsensitive);
        QVERIFY(expected >= 2);

        int previous = -1;
        for (int i = 0; i < expected; ++i) {
            // The query has surrounding blanks and mixed case. Each press must select the next
            // match, with a strictly larger start than the one before.
            press_find(h, QStringLiteral("  std DEV "));
            const QTextCursor cur = h.help_window->textCursor();
            QCOMPARE(cur.selectedText().toLower(), QStringLiteral("std dev"));
            QVERIFY(cur.selectionStart() > previous);
            previous = cur.selectionStart();
        }
        QCOMPARE(app.beeps, 0);
        // After the last match: a beep, and the last match stays selected.
        press_find(h, QStringLiteral("std dev"));
        QCOMPARE(app.beeps, 1);
        QCOMPARE(h.help_window->textCursor().selectionStart(), previous);
        QCOMPARE(h.help_window->textCursor().selectedText().toLower(), QStringLiteral("std dev"));
    }

    void find_starts_after_a_selection()
    {
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        QVERIFY(shown(h));
        const QString text = h.help_window->document()->toPlainText();
        const int first = text.indexOf(QStringLiteral("Utterances:"));
        QVERIFY(first >= 0);
        QTextCursor sel(h.help_window->document());
        sel.setPosition(first);
        // Only the first 5 characters of the first "Utterances:" are selected. Find must still
        // land on the next occurrence, not on this one again. If there is no second occurrence,
        // indexOf gives -1 and the compare fails.
        sel.setPosition(first + 5, QTextCursor::KeepAnchor);
        h.help_window->setTextCursor(sel);
        press_find(h, QStringLiteral("utterances:"));
        QCOMPARE(h.help_window->textCursor().selectionStart(), text.indexOf(QStringLiteral("Utterances:"), first + 1));
    }

    void find_with_nothing_to_find_beeps_data()
    {
        QTest::addColumn<QString>("text");
        // Empty, blank-only and absent text must each give one beep.
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("absent") << QStringLiteral("zqxjwv");
    }
    void find_with_nothing_to_find_beeps()
    {
        QFETCH(QString, text);
        TestEnv env;
        Controller c;
        FakeApp app;
        c.set_app(&app);
        HelpDialog h(&c);
        QVERIFY(shown(h));
        // Scrolling to a topic first lets the test show that a failed find leaves the scroll
        // value, the caret and the selection untouched.
        h.open_id(QStringLiteral("lex"));
        QTRY_VERIFY_WITH_TIMEOUT(vbar(h)->value() > 0, kWaitCapMs);
        const int scrolled = vbar(h)->value();
        const int position = h.help_window->textCursor().position();
        press_find(h, text);
        QCOMPARE(app.beeps, 1);
        QCOMPARE(h.help_window->textCursor().position(), position);
        QVERIFY(!h.help_window->textCursor().hasSelection());
        QCOMPARE(vbar(h)->value(), scrolled);
    }

    void find_without_a_main_window_is_silent()
    {
        TestEnv env;
        Controller c;
        HelpDialog h(&c);
        // No app is set on the controller here, so nothing counts beeps. The find must still
        // finish without selecting anything.
        press_find(h, QStringLiteral("zqxjwv"));
        QVERIFY(!h.help_window->textCursor().hasSelection());
    }

    void registration_follows_close_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << QStringLiteral("close");
        QTest::newRow("Exit") << QStringLiteral("exit");
        QTest::newRow("Escape") << QStringLiteral("escape");
    }
    void registration_follows_close()
    {
        QFETCH(QString, how);
        TestEnv env;
        Controller c;
        // A QPointer nulls itself if the dialog is deleted, which lets the check below tell a
        // hidden dialog from a destroyed one.
        QPointer<HelpDialog> h = new HelpDialog(&c);
        QVERIFY(shown(*h));
        if (how == QLatin1String("close"))
            h->close();
        else if (how == QLatin1String("exit"))
            h->exit_tool_action->trigger();
        else
            QTest::keyClick(h->find_field, Qt::Key_Escape);
        QVERIFY(!h->isVisible());
        // Each of the three ways of closing unregisters the dialog from the controller.
        QVERIFY(c.get_help() == nullptr);
        QVERIFY(h); // hidden, not destroyed

        // The next request builds a new viewer, which registers.
        auto *next = new HelpDialog(&c);
        QVERIFY(c.get_help() == next);
        delete next;
        delete h;
    }

    void closing_any_viewer_clears_the_registration()
    {
        TestEnv env;
        Controller c;
        HelpDialog older(&c);
        HelpDialog newer(&c);
        // The last dialog built replaces the earlier registration.
        QVERIFY(c.get_help() == &newer);
        older.show();
        newer.show();
        // Closing the older dialog clears the registration even though the newer one holds it, and
        // the newer one stays on screen.
        older.close();
        QVERIFY(c.get_help() == nullptr);
        QVERIFY(newer.isVisible());
    }

    void format_help_applies_the_settings()
    {
        TestEnv env;
        Controller c;
        c.help_font = QStringLiteral("DejaVu Serif");
        c.help_size = 15;
        c.help_text_color = QStringLiteral("#123456");
        c.help_bg_color = QStringLiteral("#fedcba");
        HelpDialog h(&c);
        QCOMPARE(h.help_window->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(h.help_window->font().pointSize(), 15);
        // Both colours go into the browser's style sheet as "color: X; background-color: Y;".
        QCOMPARE(h.help_window->styleSheet(), QStringLiteral("color: #123456; background-color: #fedcba;"));

        c.help_font = QStringLiteral("DejaVu Sans Mono");
        c.help_size = 9;
        c.help_text_color = QStringLiteral("red");
        c.help_bg_color = QStringLiteral("black");
        // Changed settings only show after format_help runs again. It is reached through
        // help_doc(), which returns this dialog.
        c.help_doc()->format_help();
        QCOMPARE(h.help_window->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(h.help_window->font().pointSize(), 9);
        QCOMPARE(h.help_window->styleSheet(), QStringLiteral("color: red; background-color: black;"));
        // The find row and the toolbar keep their own look.
        QVERIFY(h.find_field->styleSheet().isEmpty());
        QVERIFY(!h.toolbar->styleSheet().contains(QStringLiteral("black")));
    }

    void missing_page_warns_and_builds_the_viewer()
    {
        TestEnv env;
        PageGuard guard;
        // set_page is static and applies to every dialog built afterwards, which is why the guard
        // above resets it.
        HelpDialog::set_page(QStringLiteral("help/no_such_page.html"));
        Controller c;
        FakeApp app;
        c.set_app(&app);
        HelpDialog h(&c);
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Help"));
        QCOMPARE(box.buttons, QMessageBox::Ok);
        QVERIFY2(box.text.contains(QStringLiteral("no_such_page.html")), qPrintable(box.text));
        // The message names the missing file after its text, so it must not end on a bare colon.
        QVERIFY(!box.text.trimmed().endsWith(QLatin1Char(':')));

        QVERIFY(c.get_help() == &h);
        QVERIFY(h.help_window->document()->isEmpty());
        QCOMPARE(h.help_window->styleSheet(),
                 QStringLiteral("color: ") + c.help_text_color + QStringLiteral("; background-color: ") +
                     c.help_bg_color + QStringLiteral(";"));
        // On an empty document find beeps, and Back and Forward load nothing.
        press_find(h, QStringLiteral("MLU"));
        QCOMPARE(app.beeps, 1);
        h.back();
        h.forward();
        QVERIFY(h.help_window->document()->isEmpty());
    }
};

QTEST_MAIN(TestHelpDialog)
#include "tst_help_dialog.moc"
