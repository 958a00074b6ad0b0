// The main window as built: construction order, tabs, menu bar, toolbar,
// appearance, and the openers seen from the window.
#include "fifo_guard.h"
#include "shell_test_util.h"

#include "controller.h"
#include "shown_format.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTextBlock>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

namespace {

// Marks a row of menu_bar_data whose enabled state depends on whether the window kind in its
// "window" column is available.
const char *const kAnyWindow = "window";

// Writes a complete settings file: each of the 23 known keys takes its value from `values` when
// present and from a default Controller otherwise. Keys in `values` outside that list are not
// written.
void write_settings(const QMap<QString, QVariant> &values)
{
    QDir().mkpath(QStringLiteral("configs"));
    QSettings s(Controller::settings_file(), QSettings::IniFormat);
    // A default-constructed Controller supplies the value each key falls back to.
    Controller defaults;
    // Every entry present, so the controller reads the file cleanly.
    const QMap<QString, QVariant> all = {
        {"console_font", defaults.console_font}, {"console_size", defaults.console_size},
        {"console_is_mono", defaults.console_is_mono}, {"console_is_bold", defaults.console_is_bold},
        {"console_is_italic", defaults.console_is_italic}, {"console_text_color", defaults.console_text_color},
        {"console_bg_color", defaults.console_bg_color}, {"input_font", defaults.input_font},
        {"input_size", defaults.input_size}, {"input_is_mono", defaults.input_is_mono},
        {"input_is_bold", defaults.input_is_bold}, {"input_is_italic", defaults.input_is_italic},
        {"input_text_color", defaults.input_text_color}, {"input_bg_color", defaults.input_bg_color},
        {"ui_font", defaults.ui_font}, {"ui_size", defaults.ui_size}, {"ui_text_color", defaults.ui_text_color},
        {"help_font", defaults.help_font}, {"help_size", defaults.help_size},
        {"help_text_color", defaults.help_text_color}, {"help_bg_color", defaults.help_bg_color},
        {"tool_text_color", defaults.tool_text_color}, {"charmap", defaults.charmap},
    };
    // Example: write_settings({{"ui_size", 13}}) writes 13 for ui_size and the defaults for the
    // other 22 keys.
    for (auto it = all.begin(); it != all.end(); ++it)
        s.setValue(it.key(), values.value(it.key(), it.value()));
    // Flushed to disk before the test builds a MainWindow that reads the file.
    s.sync();
}

// QTextCursor::charFormat gives the format of the character just before the cursor, so position 1
// reads the first character.
QTextCharFormat format_at(QTextEdit *area, int position)
{
    QTextCursor c(area->document());
    c.setPosition(position);
    return c.charFormat();
}

// Visible windows other than the main one; popup menus are top-level widgets too, so they are left
// out. Tests count opened forms with this.
QList<QWidget *> top_level_windows_besides(QWidget *main)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && w->isWindow() && !qobject_cast<QMenu *>(w) && w->isVisible())
            out << w;
    return out;
}

} // namespace

// Each test slot builds its own TestEnv and MainWindow; each "_data" slot feeds rows to the test
// slot of the same name without the suffix.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // The application-wide sheet: five rules in this order, each with its
    // declarations (line breaks and blanks inside the sheet are free).
    void application_style_sheet_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("declarations");
        const struct {
            const char *selector;
            QStringList declarations;
        } rows[] = {
            {"QToolTip", {"background-color: lightyellow", "text-align: center"}},
            {"QPushButton",
             {"border: 1px solid #D3D3D3", "border-radius: 5px", "padding-top: 5px", "padding-bottom: 5px",
              "background-color: white", "color: black"}},
            {"QPushButton:hover", {"background-color: #D3D3D3"}},
            {"QPushButton:pressed",
             {"background-color: #A9A9A9", "border: 1px solid black", "border-style: inset"}},
            {"QMessageBox QPushButton", {"padding-left: 5px", "padding-right: 5px"}},
        };
        // The rule column is the rule's index in the sheet, so row order here must match the order
        // of the rules.
        int at = 0;
        for (const auto &r : rows) {
            QTest::newRow(r.selector) << at << QString::fromLatin1(r.selector) << r.declarations;
            ++at;
        }
    }

    void application_style_sheet()
    {
        QFETCH(int, rule);
        QFETCH(QString, selector);
        QFETCH(QStringList, declarations);
        // A selector is any text up to "{" and a body is any text up to "}"; nested braces would
        // not match.
        const QRegularExpression rule_text(QStringLiteral(R"(([^{}]+)\{([^{}]*)\})"));
        QList<QPair<QString, QStringList>> rules;
        // The leading :: reaches the free function, because this slot carries the same name.
        for (auto it = rule_text.globalMatch(::application_style_sheet()); it.hasNext();) {
            const auto m = it.next();
            QStringList decls;
            // Pieces between semicolons that are empty or blank are dropped, and the rest are
            // simplified, so "border:  1px" compares as "border: 1px".
            for (const QString &d : m.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!d.trimmed().isEmpty())
                    decls << d.simplified();
            rules.append({m.captured(1).simplified(), decls});
        }
        // Every row checks the count, so one extra or missing rule fails all five rows.
        QCOMPARE(rules.size(), 5);
        QCOMPARE(rules[rule].first, selector);
        QCOMPARE(rules[rule].second, declarations);
    }

    // The entry gives the application its sheet and the window icon before
    // any window is built.
    void application_look()
    {
        TestEnv env;
        auto *app = qApp;
        // The earlier sheet and icon are saved so they can be put back for the slots that run
        // later in the same process.
        const QString old_sheet = app->styleSheet();
        const QIcon old_icon = QApplication::windowIcon();
        configure_application(*app);
        QCOMPARE(app->styleSheet(), ::application_style_sheet());
        // The icon is loaded from the resource folder, so the file must exist there.
        QVERIFY(QFileInfo::exists(paths::resource_path(QStringLiteral("icons/ear--plus.png"))));
        QVERIFY(!QApplication::windowIcon().isNull());
        MainWindow w;
        QVERIFY(!w.windowIcon().isNull());
        app->setStyleSheet(old_sheet);
        QApplication::setWindowIcon(old_icon);
    }

    void construction()
    {
        TestEnv env;
        // The size taken before construction limits log_since to the records this window writes.
        const qint64 before = log_size();
        MainWindow w;
        Parts p(w);

        QCOMPARE(w.windowTitle(), QStringLiteral("Lemtaro"));
        QCOMPARE(w.geometry(), QRect(100, 100, 900, 700));
        QCOMPARE(w.centralWidget(), p.tabs);
        QVERIFY(!w.isVisible()); // shown by the entry, not by the constructor

        QCOMPARE(p.tabs->count(), 2);
        QCOMPARE(p.tabs->tabText(0), QStringLiteral("Console"));
        QCOMPARE(p.tabs->tabText(1), QStringLiteral("Input"));
        QCOMPARE(p.tabs->currentIndex(), 0);
        QCOMPARE(p.console->parentWidget(), p.tabs->widget(0));
        QCOMPARE(p.input->parentWidget(), p.tabs->widget(1));
        QVERIFY(p.console->isReadOnly());
        QVERIFY(!p.input->isReadOnly());
        QVERIFY(p.tabs->styleSheet().contains(QStringLiteral("QTabBar::tab { color: red; }")));
        QVERIFY(p.tabs->styleSheet().contains(
            QStringLiteral("QTabBar::tab:selected { color: green; font-weight: bold; }")));

        // The start-up line: the Console's one paragraph, and an INFO record
        // of the logger "main", the log's last record (the settings' load
        // problem comes just before it).
        const QRegularExpression startup(
            QStringLiteral(R"(^Lemtaro startup at: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
        QCOMPARE(p.console->document()->blockCount(), 1);
        QVERIFY2(startup.match(p.console->toPlainText()).hasMatch(), qPrintable(p.console->toPlainText()));
        const QStringList records = log_since(before);
        // A fresh TestEnv has no settings file, so two records are expected: the "not found" load
        // problem and then the start-up line.
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0].contains(QStringLiteral("not found")));
        QVERIFY2(records[1].startsWith(QStringLiteral("INFO main: Lemtaro startup at: ")), qPrintable(records[1]));
        // "INFO main: " is 11 characters long, so mid(11) leaves "Lemtaro startup at: ..." for the
        // start-up pattern.
        QVERIFY(startup.match(records[1].mid(11)).hasMatch());

        Controller *c = w.controller_ptr();
        QCOMPARE(c->get_console(), p.console);
        QCOMPARE(c->get_input(), p.input);
        // The Console is the current tab at start, so it is also the controller's current area.
        QCOMPARE(c->get_cur_tab(), p.console);
        QCOMPARE(c->get_app(), static_cast<AppWindow *>(&w));
        QCOMPARE(c->get_app()->window_widget(), &w);
        QCOMPARE(c->platform, QStringLiteral("linux"));
        QVERIFY(c->logger);
        QCOMPARE(c->logger->name(), QStringLiteral("main"));
    }

    void startup_with_clean_settings_logs_one_line()
    {
        TestEnv env;
        // A file with every key present gives no load problem, so the start-up line is the only
        // record (construction expects two).
        write_settings({});
        const qint64 before = log_size();
        MainWindow w;
        QCOMPARE(log_since(before).size(), 1);
    }

    void menu_bar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        // "yes", "no", or "window": enabled once the window's class is part
        // of the program.
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("window");
        const struct {
            const char *menu, *text, *shortcut, *enabled;
            int window;
        } rows[] = {
            {"file_menu", "&Open...", "Ctrl+O", "yes", -1},
            {"file_menu", "&Save Tab...", "Ctrl+S", "yes", -1},
            {"file_menu", "&Print...", "Ctrl+P", "yes", -1},
            {"file_menu", "&Exit", "Ctrl+Q", "yes", -1},
            {"edit_menu", "Cu&t", "Ctrl+X", "no", -1},
            {"edit_menu", "&Copy", "Ctrl+C", "yes", -1},
            {"edit_menu", "&Paste", "Ctrl+V", "no", -1},
            {"edit_menu", "&Undo", "Ctrl+Z", "no", -1},
            {"edit_menu", "&Redo", "Ctrl+Y", "no", -1},
            {"edit_menu", "C&lear Tab", "Ctrl+J", "yes", -1},
            {"edit_menu", "&Find and Replace...", "Ctrl+F", kAnyWindow, int(ShellWindow::find)},
            {"analytics_menu", "ML&U...", "Ctrl+U", kAnyWindow, int(ShellWindow::mlu)},
            {"analytics_menu", "ML&T...", "Ctrl+T", kAnyWindow, int(ShellWindow::mlt)},
            {"analytics_menu", "&Frequencies...", "Ctrl+R", kAnyWindow, int(ShellWindow::freq)},
            {"analytics_menu", "&Morphemes...", "Ctrl+M", kAnyWindow, int(ShellWindow::brown)},
            {"analytics_menu", "&Lexical Classes...", "Ctrl+L", kAnyWindow, int(ShellWindow::lex)},
            {"analytics_menu", "Ma&ximums...", "Ctrl+N", kAnyWindow, int(ShellWindow::max)},
            {"analytics_menu", "&Comparison...", "Ctrl+K", kAnyWindow, int(ShellWindow::model)},
            {"analytics_menu", "Len&gths...", "Ctrl+G", kAnyWindow, int(ShellWindow::len)},
            {"analytics_menu", "Di&versity...", "Ctrl+D", kAnyWindow, int(ShellWindow::div)},
            {"analytics_menu", "Filt&er...", "Ctrl+E", kAnyWindow, int(ShellWindow::filter)},
            {"tools_menu", "&IPA Map...", "Ctrl+I", kAnyWindow, int(ShellWindow::ipamap)},
            {"tools_menu", "System &Character Map...", "Ctrl+H", "yes", -1},
            {"tools_menu", "Styles...", "Ctrl+B", kAnyWindow, int(ShellWindow::styles)},
            {"help_menu", "&About Lemtaro", "F2", "yes", -1},
            {"help_menu", "Help &File", "F1", kAnyWindow, int(ShellWindow::help)},
        };
        // Counts the rows per menu, so each tag names the entry's index within its menu; the third
        // edit_menu row, Paste, is tagged "edit_menu 2".
        QHash<QString, int> position;
        for (const auto &r : rows) {
            const int at = position[QLatin1String(r.menu)]++;
            // The window column is -1 where the enabled state is fixed; menu_bar reads it only for
            // kAnyWindow rows.
            QTest::addRow("%s %d", r.menu, at)
                << QString::fromLatin1(r.menu) << QString::fromUtf8(r.text) << QString::fromLatin1(r.shortcut)
                << QString::fromLatin1(r.enabled) << r.window;
        }
    }

    void menu_bar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, enabled);
        QFETCH(int, window);
        TestEnv env;
        MainWindow w;

        // The entry stands at its place: the data rows of a menu come in
        // menu order.
        QMenu *m = w.findChild<QMenu *>(menu);
        QVERIFY(m);
        // The part after the space is the index: "analytics_menu 9" gives 9, the Filt&er entry.
        // Menu names contain no spaces.
        const int at = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 1).toInt();
        // Checked before at(), so a menu that is too short fails here instead of being indexed
        // past its end.
        QVERIFY(at < m->actions().size());
        QAction *a = m->actions().at(at);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
        // "no" rows are the four entries that follow the tab and are off while the read-only
        // Console is current (see tab_switch); kAnyWindow rows follow the window kind.
        const bool expected = enabled == QLatin1String("yes")
            || (enabled == QLatin1String(kAnyWindow)
                && MainWindow::window_kind_of(ShellWindow(window)).available());
        QCOMPARE(a->isEnabled(), expected);
        QVERIFY(!a->isCheckable());
    }

    void every_window_is_part_of_the_program()
    {
        TestEnv env;
        MainWindow w;
        // Walks every ShellWindow value from mlu through help by its integer value and requires
        // each one to be available.
        for (int i = int(ShellWindow::mlu); i <= int(ShellWindow::help); ++i)
            QVERIFY2(MainWindow::window_kind_of(ShellWindow(i)).available(), qPrintable(QString::number(i)));
        // So every entry of the menus and every button of the toolbar is on.
        for (QMenu *m : w.menuBar()->findChildren<QMenu *>())
            for (QAction *a : m->actions())
                if (!a->isSeparator() && !QList<QString>{"cut_action", "paste_action", "undo_action", "redo_action"}
                                              .contains(a->objectName()))
                    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        for (QAction *a : Parts(w).toolbar->actions())
            if (!a->isSeparator() && !a->toolTip().isEmpty() && a->toolTip() != QStringLiteral("Paste"))
                QVERIFY2(a->isEnabled(), qPrintable(a->toolTip()));
    }

    void menu_bar_layout()
    {
        TestEnv env;
        MainWindow w;
        QMenuBar *bar = w.findChild<QMenuBar *>(QStringLiteral("menu_bar"));
        QCOMPARE(bar, w.menuBar());
        QStringList titles;
        for (QAction *a : bar->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Analytics", "&Tools", "&Help"}));
        const QList<qsizetype> sizes = {menu_named(w, "file_menu")->actions().size(),
                                  menu_named(w, "edit_menu")->actions().size(),
                                  menu_named(w, "analytics_menu")->actions().size(),
                                  menu_named(w, "tools_menu")->actions().size(),
                                  menu_named(w, "help_menu")->actions().size()};
        // 4 + 7 + 10 + 3 + 2 gives the 26 entries that menu_bar_data lists.
        QCOMPARE(sizes, QList<qsizetype>({4, 7, 10, 3, 2}));
        for (const char *name : {"cut_action", "copy_action", "paste_action", "undo_action", "redo_action",
                                 "clear_action"})
            QVERIFY2(w.findChild<QAction *>(QLatin1String(name)), name);
        // Every shortcut belongs to one entry only.
        QList<QKeySequence> keys;
        // Toolbar actions carry no shortcuts (the toolbar test checks this), so the 26 keys found
        // are exactly those of the menu entries.
        for (QAction *a : w.findChildren<QAction *>())
            if (!a->shortcut().isEmpty())
                keys << a->shortcut();
        QCOMPARE(keys.size(), 26);
        // Each key must occur once in the list, so no two entries share a shortcut.
        for (const QKeySequence &k : keys)
            QCOMPARE(keys.count(k), 1);
    }

    void toolbar()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        QVERIFY(p.toolbar);
        QCOMPARE(p.toolbar->windowTitle(), QStringLiteral("Lemtaro toolbar"));
        QCOMPARE(w.toolBarArea(p.toolbar), Qt::TopToolBarArea);

        // The 20 buttons in their toolbar order; gaps lists the buttons whose QToolButton gets a
        // right margin.
        const QStringList tips = {"Open", "Save Tab", "Print", "Copy", "Paste", "Find in Tab", "MLU", "MLT",
                                  "Frequencies", "Morphemes", "Lexical Classes", "Maximums", "Comparison",
                                  "Lengths", "Diversity", "Filter", "Clear Tab", "Styles", "Help File", "Exit"};
        const QStringList gaps = {"Print", "Find in Tab", "Filter", "Styles"};
        // Buttons that open a window kind; a button missing from this table is expected to be
        // always enabled.
        const QHash<QString, ShellWindow> windows = {
            {"Find in Tab", ShellWindow::find}, {"MLU", ShellWindow::mlu}, {"MLT", ShellWindow::mlt},
            {"Frequencies", ShellWindow::freq}, {"Morphemes", ShellWindow::brown},
            {"Lexical Classes", ShellWindow::lex}, {"Maximums", ShellWindow::max},
            {"Comparison", ShellWindow::model}, {"Lengths", ShellWindow::len}, {"Diversity", ShellWindow::div},
            {"Filter", ShellWindow::filter}, {"Styles", ShellWindow::styles}, {"Help File", ShellWindow::help}};

        // Runs before and after the restyle below. A failed check inside it returns from the
        // lambda only, and QTest still records the failure.
        auto check_buttons = [&] {
            const QList<QAction *> actions = p.toolbar->actions();
            QCOMPARE(actions.size(), tips.size());
            QList<QImage> images; // every command its own picture
            for (int i = 0; i < actions.size(); ++i) {
                QAction *a = actions[i];
                QCOMPARE(a->toolTip(), tips[i]);
                QVERIFY(!a->isCheckable());
                QVERIFY(a->shortcut().isEmpty());
                QVERIFY2(!a->icon().isNull(), qPrintable(tips[i]));
                // Each icon is rendered at 24×24 and compared with the earlier ones, so no two
                // commands share a picture.
                const QImage image = a->icon().pixmap(24, 24).toImage();
                QVERIFY2(!images.contains(image), qPrintable(tips[i]));
                images << image;
                const bool expected =
                    !windows.contains(tips[i]) || MainWindow::window_kind_of(windows[tips[i]]).available();
                QCOMPARE(a->isEnabled(), expected);
                // The toolbar builds a QToolButton for every action; its own style sheet holds the
                // gap margin or nothing.
                auto *button = qobject_cast<QToolButton *>(p.toolbar->widgetForAction(a));
                QVERIFY(button);
                QCOMPARE(button->styleSheet(), gaps.contains(tips[i])
                                                   ? QStringLiteral("QToolButton {margin-right: 12px;}")
                                                   : QString());
            }
        };
        check_buttons();

        // The paste button is the one kept on the window; it stays enabled
        // on the Console tab.
        QAction *paste = w.findChild<QAction *>(QStringLiteral("paste_tool"));
        QCOMPARE(paste, tool_action(p.toolbar, QStringLiteral("Paste")));
        QVERIFY(paste->isEnabled());

        // Where the freedesktop theme is installed, the buttons use it.
        if (QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")))
            QVERIFY(QIcon::hasThemeIcon(QStringLiteral("document-open")));

        // A new toolbar colour leaves the buttons, their icons and the gaps.
        w.controller_ptr()->tool_text_color = QStringLiteral("darkred");
        w.format_toolbar();
        QCOMPARE(p.toolbar->styleSheet(), QStringLiteral("QToolButton {width: 24px; color: darkred }"));
        check_buttons();
    }

    void tab_switch()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        Controller *c = w.controller_ptr();
        // Cut, Paste, Undo and Redo follow the tab: off on the read-only Console and on in the
        // Input tab, while Clear Tab stays on for both.
        const QList<QAction *> four = {w.findChild<QAction *>(QStringLiteral("cut_action")),
                                       w.findChild<QAction *>(QStringLiteral("paste_action")),
                                       w.findChild<QAction *>(QStringLiteral("undo_action")),
                                       w.findChild<QAction *>(QStringLiteral("redo_action"))};
        QAction *clear = w.findChild<QAction *>(QStringLiteral("clear_action"));
        auto enabled = [&] {
            QList<bool> out;
            for (QAction *a : four)
                out << a->isEnabled();
            return out;
        };

        QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
        p.show_input();
        QCOMPARE(c->get_cur_tab(), p.input);
        QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
        QVERIFY(clear->isEnabled());

        // Text with the cursor at 2 shows that switching tabs leaves the Input area's text and
        // cursor untouched.
        p.input->setPlainText(QStringLiteral("abc"));
        QTextCursor cursor = p.input->textCursor();
        cursor.setPosition(2);
        p.input->setTextCursor(cursor);
        // open_console brings index 0 to the front and makes the Console the controller's current
        // area again.
        w.open_console();
        QCOMPARE(p.tabs->currentIndex(), 0);
        QCOMPARE(c->get_cur_tab(), p.console);
        QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
        QVERIFY(clear->isEnabled());
        QCOMPARE(p.input->toPlainText(), QStringLiteral("abc"));
        QCOMPARE(p.input->textCursor().position(), 2);

        // Already on the Console: nothing is signalled.
        QSignalSpy changed(p.tabs, &QTabWidget::currentChanged);
        w.open_console();
        QCOMPARE(changed.size(), 0);
    }

    // A damaged colour would reach the style sheets as it is: it is logged
    // and the default takes its place.
    void damaged_colour_takes_its_default_and_is_logged()
    {
        TestEnv env;
        // The first value, used as it is, would close the QMenuBar rule and begin another one; the
        // second is no colour name at all. Both must fall back to their defaults.
        write_settings({{"ui_text_color", "red; } QMenuBar { background: url(x)"},
                        {"tool_text_color", "no colour"}});
        const qint64 before = log_size();
        MainWindow w;
        Parts p(w);
        const QStringList records = log_since(before);
        // The damage record comes first and names the keys in the order shown, followed by the
        // start-up line.
        QCOMPARE(records.size(), 2);
        QVERIFY2(records[0].startsWith(QStringLiteral("INFO main: Settings file configs/lemtaro.cfg has missing "
                                                      "or damaged entries (ui_text_color, tool_text_color)")),
                 qPrintable(records[0]));
        Controller defaults;
        // The sheets carry the default colours instead of the damaged text.
        QCOMPARE(w.menuBar()->styleSheet(), QStringLiteral("QMenuBar { color: %1; }").arg(defaults.ui_text_color));
        QCOMPARE(p.toolbar->styleSheet(),
                 QStringLiteral("QToolButton {width: 24px; color: %1 }").arg(defaults.tool_text_color));
    }

    void unusable_log_is_told_in_a_box_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("folder") << false;
        QTest::newRow("FIFO") << true;
    }

    // The log cannot be opened (a folder stands in its place) or is no file
    // to write a log to (a FIFO, which would hold up the start for good):
    // the start ends, told in a Critical box as well as on standard error.
    void unusable_log_is_told_in_a_box()
    {
        QFETCH(bool, fifo);
        TestEnv env;
        // Any existing log is moved aside to ".kept", and whatever stood there before is removed
        // first.
        const QString log = log_path();
        const QString kept = log + QStringLiteral(".kept");
        QFile::remove(kept);
        QFile::rename(log, kept);
        // Its destructor runs on every exit from the test, including a failed check: it removes
        // the folder or FIFO put at the log path and renames the kept log back.
        struct Restore {
            QString log, kept;
            ~Restore()
            {
                QDir(log).removeRecursively();
                QFile::remove(log);
                QFile::rename(kept, log);
            }
        } restore{log, kept};
        std::unique_ptr<FifoGuard> guard;
        if (fifo) {
            QVERIFY(QDir().mkpath(QFileInfo(log).absolutePath()));
            // The FIFO is made at the log path itself, once its folder exists.
            guard = std::make_unique<FifoGuard>(log);
            QVERIFY(guard->made);
        } else {
            // A folder with the log's name stands where the log file would be opened.
            QVERIFY(QDir().mkpath(log));
        }
        // The start fails with exit code 1 instead of waiting on the FIFO or writing to the
        // folder.
        QCOMPARE(run_main_window(), 1);
        if (guard)
            QVERIFY(!guard->had_to_open());
        // Exactly one message must have been shown during the failed start.
        QCOMPARE(ui::shown_messages().size(), 1);
        const ui::ShownMessage box = ui::shown_messages()[0];
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Lemtaro"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Lemtaro could not start: cannot open the log %1: ").arg(log)),
                 qPrintable(box.text));
        // For the folder only the start of the text is checked; the FIFO case checks the whole
        // text, whose reason is "it is not a regular file".
        if (fifo)
            QCOMPARE(box.text, QStringLiteral("Lemtaro could not start: cannot open the log %1: it is not a "
                                              "regular file")
                                   .arg(log));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void appearance_from_settings()
    {
        TestEnv env;
        // input_is_bold is not given, so it keeps its default, which the check at 677 expects to
        // be off.
        write_settings({{"console_font", "DejaVu Serif"}, {"console_size", 15}, {"console_is_mono", false},
                        {"console_is_bold", true}, {"console_is_italic", true},
                        {"console_text_color", "#112233"}, {"console_bg_color", "#ffeedd"},
                        {"input_font", "DejaVu Sans"}, {"input_size", 9}, {"input_is_mono", true},
                        {"input_text_color", "#445566"}, {"input_bg_color", "yellow"},
                        {"ui_font", "DejaVu Sans Mono"}, {"ui_size", 13}, {"ui_text_color", "#aa0000"},
                        {"tool_text_color", "navy"}});
        MainWindow w;
        Parts p(w);

        const QFont cf = p.console->font();
        QCOMPARE(cf.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(cf.pointSize(), 15);
        QVERIFY(cf.bold());
        QVERIFY(cf.italic());
        // The start-up line, written after the appearance, carries it.
        const QTextCharFormat line = format_at(p.console, 1);
        QCOMPARE(line.foreground().color(), QColor(QStringLiteral("#112233")));
        QCOMPARE(line.background().color(), QColor(QStringLiteral("#ffeedd")));

        const QFont inf = p.input->font();
        QCOMPARE(inf.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(inf.pointSize(), 9);
        // input_is_mono set to true shows up as the Monospace style hint on the font, alongside
        // the chosen family.
        QCOMPARE(inf.styleHint(), QFont::Monospace);
        QVERIFY(!inf.bold());
        // Text typed into the empty Input tab takes its colours.
        p.show_input();
        // Typing "hi" into the empty area puts 'h' at position 1, where its format is read.
        QTest::keyClicks(p.input, QStringLiteral("hi"));
        QCOMPARE(format_at(p.input, 1).foreground().color(), QColor(QStringLiteral("#445566")));
        QCOMPARE(format_at(p.input, 1).background().color(), QColor(QStringLiteral("yellow")));

        QCOMPARE(w.menuBar()->styleSheet(), QStringLiteral("QMenuBar { color: #aa0000; }"));
        QCOMPARE(w.menuBar()->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(w.menuBar()->font().pointSize(), 13);
        // Every menu gets the UI colour plus a gray colour for disabled entries, and the UI point
        // size.
        for (const char *name : {"file_menu", "edit_menu", "analytics_menu", "tools_menu", "help_menu"}) {
            QMenu *m = menu_named(w, name);
            QCOMPARE(m->styleSheet(),
                     QStringLiteral("QMenu { color: #aa0000; }\nQMenu::item:disabled { color: gray; }"));
            QCOMPARE(m->font().pointSize(), 13);
        }
        QCOMPARE(p.toolbar->styleSheet(), QStringLiteral("QToolButton {width: 24px; color: navy }"));
    }

    void appearance_applied_again()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        Controller *c = w.controller_ptr();
        // append adds a second paragraph, so the checks cover more than one block.
        p.console->append(QStringLiteral("second line"));
        QTextCursor at = p.console->textCursor();
        // Position 5 falls inside the start-up line; it is expected back unchanged after the
        // reformat.
        at.setPosition(5);
        p.console->setTextCursor(at);
        const int cursor_before = 5;

        c->console_is_mono = true;
        c->console_is_bold = true;
        c->console_text_color = QStringLiteral("#00aa00");
        c->console_bg_color = QStringLiteral("#000000");
        w.format_console();
        QCOMPARE(p.console->font().styleHint(), QFont::Monospace);
        QVERIFY(p.console->font().bold());
        // Text already there shows the new colour; the cursor stays where it
        // stood, with nothing selected.
        QCOMPARE(shown_format(p.console, 0).foreground().color(), QColor(QStringLiteral("#00aa00")));
        // characterCount includes the final paragraph separator, so the last real character is at
        // count - 2: a document "ab" has count 3 and its last character at 1.
        QCOMPARE(shown_format(p.console, p.console->document()->characterCount() - 2).foreground().color(),
                 QColor(QStringLiteral("#00aa00")));
        QVERIFY(!p.console->textCursor().hasSelection());
        QCOMPARE(p.console->textCursor().position(), cursor_before);

        // Bold goes off again; the Monospace hint stays for the run.
        c->console_is_mono = false;
        c->console_is_bold = false;
        w.format_console();
        QVERIFY(!p.console->font().bold());
        QCOMPARE(p.console->font().styleHint(), QFont::Monospace);

        // Applying twice gives what applying once gives.
        const QFont once = p.console->font();
        w.format_console();
        QCOMPARE(p.console->font(), once);
    }

    // Applied colours show on text changed or added afterwards: lines put
    // into a paragraph, a paragraph appended, and after an undo. Applying
    // them adds nothing to the undo history.
    void applied_colours_follow_the_text()
    {
        TestEnv env;
        MainWindow w;
        Parts p(w);
        Controller *c = w.controller_ptr();
        // setPlainText clears the undo history, so zero steps afterwards means format_input added
        // none of its own.
        p.input->setPlainText(QStringLiteral("first line\nsecond line"));
        c->input_text_color = QStringLiteral("#00aa00");
        c->input_bg_color = QStringLiteral("#101010");
        w.format_input();
        QTextDocument *doc = p.input->document();
        QCOMPARE(doc->availableUndoSteps(), 0);

        auto all_shown = [&] {
            const QString text = p.input->toPlainText();
            for (int i = 0; i < text.size(); ++i) {
                // Newlines are paragraph separators and carry no character colours to check.
                if (text[i] == QLatin1Char('\n'))
                    continue;
                const QTextCharFormat f = shown_format(p.input, i);
                // Returns a description of the first character whose foreground or background
                // differs, or an empty string when every character matches.
                if (f.foreground().color() != QColor(QStringLiteral("#00aa00")) ||
                    f.background().color() != QColor(QStringLiteral("#101010")))
                    return QStringLiteral("character %1 of '%2'").arg(i).arg(text);
            }
            return QString();
        };
        QCOMPARE(all_shown(), QString());
        QTextCursor middle(doc);
        // Position 5 lies just after "first"; inserting "A\nB\nC" splits that paragraph into
        // "firstA", "B" and "C line".
        middle.setPosition(5);
        middle.insertText(QStringLiteral("A\nB\nC"));
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        // insertBlock at the end adds a new paragraph, which must take the colours as well.
        end.insertBlock();
        end.insertText(QStringLiteral("appended"));
        QCOMPARE(p.input->toPlainText(), QStringLiteral("firstA\nB\nC line\nsecond line\nappended"));
        QCOMPARE(all_shown(), QString());
        // Undoing every step returns to the text that was there before, which must still carry the
        // colours.
        while (doc->isUndoAvailable())
            doc->undo();
        QCOMPARE(p.input->toPlainText(), QStringLiteral("first line\nsecond line"));
        QCOMPARE(all_shown(), QString());
        // Replacing the whole text must also keep the applied colours.
        p.input->setPlainText(QStringLiteral("a new\ntext"));
        QCOMPARE(all_shown(), QString());
    }

    void openers_whose_window_is_missing_do_nothing()
    {
        TestEnv env;
        MainWindow w;
        // Pairs each opener with its window kind; the help viewer is left out, because it is
        // tested by the help slots.
        struct Opener {
            void (MainWindow::*open)();
            ShellWindow kind;
        };
        const Opener openers[] = {
            {&MainWindow::do_mlu, ShellWindow::mlu},        {&MainWindow::do_mlt, ShellWindow::mlt},
            {&MainWindow::do_freq, ShellWindow::freq},      {&MainWindow::do_brown, ShellWindow::brown},
            {&MainWindow::do_lex, ShellWindow::lex},        {&MainWindow::do_max, ShellWindow::max},
            {&MainWindow::do_model, ShellWindow::model},    {&MainWindow::do_len, ShellWindow::len},
            {&MainWindow::do_div, ShellWindow::div},        {&MainWindow::do_filter, ShellWindow::filter},
            {&MainWindow::do_ipamap, ShellWindow::ipamap},  {&MainWindow::do_find, ShellWindow::find},
            {&MainWindow::do_styles, ShellWindow::styles},
        };
        for (const Opener &o : openers) {
            // Only openers whose window kind is unavailable are called; each such call must open
            // no window.
            if (MainWindow::window_kind_of(o.kind).available())
                continue;
            (w.*o.open)();
            QVERIFY(top_level_windows_besides(&w).isEmpty());
        }
    }

    void forms_open_once_and_are_replaced_after_closing_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        const struct {
            ShellWindow window;
            const char *menu, *entry, *button;
        } rows[] = {
            {ShellWindow::mlu, "analytics_menu", "ML&U...", "MLU"},
            {ShellWindow::mlt, "analytics_menu", "ML&T...", "MLT"},
            {ShellWindow::freq, "analytics_menu", "&Frequencies...", "Frequencies"},
            {ShellWindow::brown, "analytics_menu", "&Morphemes...", "Morphemes"},
            {ShellWindow::lex, "analytics_menu", "&Lexical Classes...", "Lexical Classes"},
            {ShellWindow::max, "analytics_menu", "Ma&ximums...", "Maximums"},
            {ShellWindow::model, "analytics_menu", "&Comparison...", "Comparison"},
            {ShellWindow::len, "analytics_menu", "Len&gths...", "Lengths"},
            {ShellWindow::div, "analytics_menu", "Di&versity...", "Diversity"},
            {ShellWindow::filter, "analytics_menu", "Filt&er...", "Filter"},
            {ShellWindow::ipamap, "tools_menu", "&IPA Map...", ""},
            {ShellWindow::find, "edit_menu", "&Find and Replace...", "Find in Tab"},
            {ShellWindow::styles, "tools_menu", "Styles...", "Styles"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.entry) << int(r.window) << (QLatin1String(r.menu) + QLatin1Char('/') + QString::fromUtf8(r.entry))
                                   << QString::fromUtf8(r.button);
    }

    void forms_open_once_and_are_replaced_after_closing()
    {
        QFETCH(int, window);
        QFETCH(QString, entry);
        QFETCH(QString, button);
        // Skipped before TestEnv and the window are built.
        if (!MainWindow::window_kind_of(ShellWindow(window)).available())
            QSKIP("this window is not part of the build yet");
        TestEnv env;
        MainWindow w;
        QAction *menu_entry = menu_action(w, qPrintable(entry.section(QLatin1Char('/'), 0, 0)),
                                          entry.section(QLatin1Char('/'), 1));
        QVERIFY(menu_entry && menu_entry->isEnabled());

        menu_entry->trigger();
        const QList<QWidget *> first = top_level_windows_besides(&w);
        QCOMPARE(first.size(), 1);
        // The form is a window of its own: it has no parent and is not modal.
        QVERIFY(!first[0]->parentWidget());
        QVERIFY(!first[0]->isModal());

        // Again, from the toolbar where it has a button: the same window.
        if (!button.isEmpty())
            tool_action(Parts(w).toolbar, button)->trigger();
        else
            menu_entry->trigger();
        // The second trigger shows the same window and adds no new one.
        QCOMPARE(top_level_windows_besides(&w), first);

        // QPointer turns null once the widget is deleted, so the test can see when the closed form
        // is destroyed.
        QPointer<QWidget> closed = first[0];
        closed->close();
        menu_entry->trigger();
        const QList<QWidget *> second = top_level_windows_besides(&w);
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0] != closed.data());
        // If the closed form has not been deleted yet it must at least be hidden.
        if (closed)
            QVERIFY(!closed->isVisible());
        // The replaced window is destroyed once the event loop gets to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
    }

    void replaced_form_goes_once_its_run_has_ended()
    {
        if (!MainWindow::window_kind_of(ShellWindow::mlu).available())
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        MainWindow w;
        Parts p(w);
        // 20000 utterances with five morphemes each on their %mor lines give 100000 morphemes, the
        // totals the Console must report. The text is long so the run is still going when the form
        // is closed.
        QString transcript = QStringLiteral("@Languages:\teng\n");
        for (int i = 0; i < 20000; ++i)
            transcript += QStringLiteral("*CHI:\tI want a big cookie .\n%mor:\tpro|I v|want det|a adj|big n|cookie .\n");
        p.input->setPlainText(transcript);

        w.do_mlu();
        QPointer<QWidget> form = top_level_windows_besides(&w).value(0);
        QVERIFY(form);
        // input_button makes the form read the Input tab's text.
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
        form->close();
        // A new form replaces the closed one while the run is still going.
        w.do_mlu();
        QVERIFY(top_level_windows_besides(&w).value(0) != form.data());
        // Still writing: the form waits for its run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form);
        QVERIFY(wait_until([&] { return form.isNull(); }));
        QVERIFY2(p.console->toPlainText().contains(QStringLiteral("Utterances: 20000, Morphemes: 100000")),
                 qPrintable(p.console->toPlainText().right(300)));
    }

    // The user started a run from the Input tab and it failed: the Console
    // comes forward with the failure, as it does with a run's results.
    void a_failed_run_from_the_input_tab_is_told_in_front()
    {
        if (!MainWindow::window_kind_of(ShellWindow::mlu).available())
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        MainWindow w;
        Parts p(w);
        // A tab at the start makes the first line a continuation line with nothing to continue,
        // which stops the run.
        p.input->setPlainText(QStringLiteral("\tbegins with a continuation line\n*CHI:\thi ."));
        p.show_input();
        w.do_mlu();
        QWidget *form = top_level_windows_besides(&w).value(0);
        QVERIFY(form);
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
        // The override cursor is gone once the run has ended, so the test waits for it before
        // reading the Console.
        QVERIFY(wait_until([&] { return !QApplication::overrideCursor(); }));
        const QString last = p.console->document()->lastBlock().text();
        QVERIFY2(last.startsWith(QStringLiteral("Run stopped: Input tab: the text begins with a continuation line")),
                 qPrintable(last));
        // The run started from the Input tab, yet the Console is in front afterwards.
        QCOMPARE(p.tabs->currentIndex(), 0);
        QCOMPARE(w.controller_ptr()->get_cur_tab(), p.console);
    }

    void a_run_never_writes_over_the_input_tabs_transcript_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("the file it was opened from") << false;
        QTest::newRow("the file it was last saved to") << true;
    }

    // The result file chosen in the form is the transcript on show in the
    // Input tab: the run is refused before anything is opened.
    void a_run_never_writes_over_the_input_tabs_transcript()
    {
        QFETCH(bool, saved);
        if (!MainWindow::window_kind_of(ShellWindow::mlu).available())
            QSKIP("the MLU form is not part of this build");
        TestEnv env;
        const QByteArray transcript("@Languages:\teng\n*CHI:\tI want a cookie .\n");
        const QString opened = env.file(QStringLiteral("opened.cha"));
        const QString copy = env.file(QStringLiteral("copy.cha"));
        write_all(opened, transcript);
        MainWindow w;
        Parts p(w);
        ui::push_file_name(opened);
        // The Input tab shows opened.cha; when `saved` is true it is then saved to copy.cha, which
        // becomes the Input tab's file.
        w.open_file_in_tab();
        if (saved) {
            ui::push_file_name(copy);
            w.save_tab();
            QCOMPARE(read_all(copy), transcript);
        }
        // The result file chosen below is the Input tab's current file in both rows.
        const QString target = saved ? copy : opened;
        w.do_mlu();
        QWidget *form = top_level_windows_besides(&w).value(0);
        QVERIFY(form);
        form->findChild<QAbstractButton *>(QStringLiteral("input_button"))->setChecked(true);
        ui::push_file_name(target);
        form->findChild<QAbstractButton *>(QStringLiteral("choose_output_button"))->click();
        form->findChild<QAbstractButton *>(QStringLiteral("output_file_button"))->setChecked(true);
        const qsizetype before = ui::shown_messages().size();
        form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
        // No override cursor: the run was refused before it started.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(ui::shown_messages().size(), before + 1);
        const ui::ShownMessage box = ui::shown_messages().last();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Lemtaro"));
        QCOMPARE(box.text, QStringLiteral("The results would be written to %1, which is the transcript in the Input "
                                          "tab. Please choose another file to save the results to.")
                               .arg(target));
        // The transcript is byte for byte what was written before the run.
        QCOMPARE(read_all(target), transcript);
        QVERIFY(!p.console->toPlainText().contains(QStringLiteral("Results written to file")));

        // Another file takes the results.
        const QString other = env.file(QStringLiteral("results.txt"));
        ui::push_file_name(other);
        form->findChild<QAbstractButton *>(QStringLiteral("choose_output_button"))->click();
        form->findChild<QAbstractButton *>(QStringLiteral("go_button"))->click();
        QVERIFY(wait_until([&] { return !QApplication::overrideCursor(); }));
        QVERIFY(p.console->toPlainText().endsWith(QStringLiteral("Results written to file ") + other));
        // Even after the successful run, the transcript file keeps its bytes.
        QCOMPARE(read_all(target), transcript);
    }

    void open_and_close_cycles_leave_one_window_of_each_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("MLU") << int(ShellWindow::mlu);
        QTest::newRow("help") << int(ShellWindow::help);
    }

    void open_and_close_cycles_leave_one_window_of_each()
    {
        QFETCH(int, window);
        const WindowKind kind = MainWindow::window_kind_of(ShellWindow(window));
        if (!kind.available())
            QSKIP("this window is not part of the build");
        TestEnv env;
        MainWindow w;
        // Holds the class name of the window opened in the last cycle; all five cycles open the
        // same kind.
        QString class_name;
        for (int i = 0; i < 5; ++i) {
            if (ShellWindow(window) == ShellWindow::help)
                w.do_help();
            else
                w.do_mlu();
            const QList<QWidget *> shown = top_level_windows_besides(&w);
            QCOMPARE(shown.size(), 1);
            class_name = QString::fromLatin1(shown[0]->metaObject()->className());
            shown[0]->close();
            // The closed window is deleted before the next cycle opens another one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        int alive = 0;
        // topLevelWidgets also lists hidden widgets, so a count of exactly one shows that the
        // earlier cycles left no other window of the class behind.
        for (QWidget *t : QApplication::topLevelWidgets())
            alive += QString::fromLatin1(t->metaObject()->className()) == class_name;
        QCOMPARE(alive, 1);
    }

    void help_opens_once_and_is_replaced_after_closing()
    {
        if (!MainWindow::window_kind_of(ShellWindow::help).available())
            QSKIP("the help viewer is not part of this build");
        TestEnv env;
        MainWindow w;
        Controller *c = w.controller_ptr();
        // No viewer exists until the first open.
        QVERIFY(!c->get_help());

        menu_action(w, "help_menu", QStringLiteral("Help &File"))->trigger();
        HelpViewer *first = c->get_help();
        QVERIFY(first);
        QWidget *first_window = first->viewer_widget();
        QVERIFY(first_window->isVisible());
        QVERIFY(!first_window->parentWidget());

        // The toolbar button reuses the viewer that the menu opened rather than building a second
        // one.
        tool_action(Parts(w).toolbar, QStringLiteral("Help File"))->trigger();
        QCOMPARE(c->get_help(), first);
        QCOMPARE(top_level_windows_besides(&w).size(), 1);

        // Once the first viewer is closed, do_help builds a new and visible one.
        first_window->close();
        QVERIFY(!first_window->isVisible());
        w.do_help();
        QVERIFY(c->get_help());
        QVERIFY(c->get_help()->viewer_widget() != first_window);
        QVERIFY(c->get_help()->viewer_widget()->isVisible());
    }

    void help_adopts_the_registered_viewer()
    {
        if (!MainWindow::window_kind_of(ShellWindow::help).available())
            QSKIP("the help viewer is not part of this build");
        TestEnv env;
        MainWindow w;
        Controller *c = w.controller_ptr();
        // A form's Help button built and showed this viewer.
        std::unique_ptr<QWidget> form_viewer(MainWindow::window_kind_of(ShellWindow::help).make(c));
        form_viewer->show();
        QCOMPARE(c->get_help()->viewer_widget(), form_viewer.get());

        // do_help shows the registered viewer instead of building a second one.
        w.do_help();
        QCOMPARE(top_level_windows_besides(&w), QList<QWidget *>({form_viewer.get()}));
        QCOMPARE(c->get_help()->viewer_widget(), form_viewer.get());
    }

    void about_box_is_modal_and_not_kept()
    {
        TestEnv env;
        MainWindow w;
        QPointer<QDialog> seen;
        QString title;
        // The About box blocks inside trigger, so the zero-delay timer runs within the box's own
        // event loop, where it records the box title and rejects it.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (seen) {
                title = seen->windowTitle();
                seen->reject();
            }
        });
        menu_action(w, "help_menu", QStringLiteral("&About Lemtaro"))->trigger();
        QCOMPARE(title, QStringLiteral("About Lemtaro"));
        // The box is deleted once it closes, so nothing of it is left and no other window is open.
        QVERIFY(seen.isNull()); // returned once the box closed, and the box is gone
        QVERIFY(top_level_windows_besides(&w).isEmpty());
    }
};

// Creates the QApplication and runs every test slot in declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
