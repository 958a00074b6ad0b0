/*
 * Builds the window's menu bar of File, Edit, Analytics, Tools and Help menus from Entry records,
 * one action per entry, owned by the window. Each action's click or shortcut goes through
 * run_command, so a command that throws is logged and the program goes on. Entries that open a
 * kept window are disabled when window_kind_of says that window is not available. The Edit actions
 * are kept in members because tab_changed enables and disables them and format_menus styles these
 * menus, so the constructor runs this before building the tabs and formatting.
 */
#include "main_window.h"

#include "controller.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace {

using Command = void (MainWindow::*)();

// One menu entry: its label (an ampersand marks the mnemonic), its shortcut text, the name written
// to the log, the member function it calls and, when it opens a kept window, which one.
struct Entry {
    const char *text;
    const char *shortcut;
    const char *name; // the command's name, for the log
    Command call;
    // Left empty for commands that open no kept window; make never disables such an entry.
    std::optional<ShellWindow> window = std::nullopt;
};

} // namespace

void MainWindow::create_menu_bar()
{
    // QMainWindow::menuBar creates the bar on its first call, and the window owns it.
    menu_bar = menuBar();
    menu_bar->setObjectName(QStringLiteral("menu_bar"));

    // One action per entry, owned by the window; a click and the shortcut
    // make the same call. An entry that opens a window whose class is not
    // part of the program stays in place, disabled.
    auto make = [this](QMenu *menu, const Entry &e) {
        auto *action = new QAction(QString::fromUtf8(e.text), this);
        // The member pointer and the name are captured by value because the Entry passed in is
        // often a temporary that ends when make returns; name points at a string literal, so it
        // stays valid.
        const Command call = e.call;
        const char *name = e.name;
        connect(action, &QAction::triggered, this, [this, call, name](bool) { run_command(name, call); });
        action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        // Only entries tied to a kept window can start disabled; the entry stays in the menu,
        // greyed by the style that format_menus sets.
        if (e.window)
            action->setEnabled(window_kind_of(*e.window).available());
        // With no menu the action is only created, and the caller adds it where it chooses.
        if (menu)
            menu->addAction(action);
        return action;
    };
    auto new_menu = [this](const char *title, const char *object_name) {
        auto *menu = new QMenu(QString::fromUtf8(title), this);
        menu->setObjectName(QLatin1String(object_name));
        return menu;
    };

    file_menu = new_menu("&File", "file_menu");
    make(file_menu, {"&Open...", "Ctrl+O", "open_file_in_tab", &MainWindow::open_file_in_tab});
    make(file_menu, {"&Save Tab...", "Ctrl+S", "save_tab", &MainWindow::save_tab});
    make(file_menu, {"&Print...", "Ctrl+P", "do_print", &MainWindow::do_print});
    make(file_menu, {"&Exit", "Ctrl+Q", "do_close", &MainWindow::do_close});
    menu_bar->addMenu(file_menu);

    edit_menu = new_menu("&Edit", "edit_menu");
    // The Edit actions are made without a menu so that they can be stored, named and enabled
    // first; the loop below adds them in this order, with Find last.
    cut_action = make(nullptr, {"Cu&t", "Ctrl+X", "cut", &MainWindow::cut});
    copy_action = make(nullptr, {"&Copy", "Ctrl+C", "copy", &MainWindow::copy});
    paste_action = make(nullptr, {"&Paste", "Ctrl+V", "paste", &MainWindow::paste});
    undo_action = make(nullptr, {"&Undo", "Ctrl+Z", "undo", &MainWindow::undo});
    redo_action = make(nullptr, {"&Redo", "Ctrl+Y", "redo", &MainWindow::redo});
    clear_action = make(nullptr, {"C&lear Tab", "Ctrl+J", "clear_console", &MainWindow::clear_console});
    QAction *find_action =
        make(nullptr, {"&Find and Replace...", "Ctrl+F", "do_find", &MainWindow::do_find, ShellWindow::find});
    cut_action->setObjectName(QStringLiteral("cut_action"));
    copy_action->setObjectName(QStringLiteral("copy_action"));
    paste_action->setObjectName(QStringLiteral("paste_action"));
    undo_action->setObjectName(QStringLiteral("undo_action"));
    redo_action->setObjectName(QStringLiteral("redo_action"));
    clear_action->setObjectName(QStringLiteral("clear_action"));
    // These four start disabled because the read-only Console tab is the one shown at start;
    // tab_changed toggles the same four, while Copy, Clear Tab and Find stay enabled on both tabs.
    for (QAction *action : {cut_action, paste_action, undo_action, redo_action})
        action->setEnabled(false);
    clear_action->setEnabled(true);
    for (QAction *action : {cut_action, copy_action, paste_action, undo_action, redo_action, clear_action,
                            find_action})
        edit_menu->addAction(action);
    menu_bar->addMenu(edit_menu);

    analytics_menu = new_menu("&Analytics", "analytics_menu");
    // The table's order is the menu's order; each entry opens its own kept window.
    const Entry analytics[] = {
        {"ML&U...", "Ctrl+U", "do_mlu", &MainWindow::do_mlu, ShellWindow::mlu},
        {"ML&T...", "Ctrl+T", "do_mlt", &MainWindow::do_mlt, ShellWindow::mlt},
        {"&Frequencies...", "Ctrl+R", "do_freq", &MainWindow::do_freq, ShellWindow::freq},
        {"&Morphemes...", "Ctrl+M", "do_brown", &MainWindow::do_brown, ShellWindow::brown},
        {"&Lexical Classes...", "Ctrl+L", "do_lex", &MainWindow::do_lex, ShellWindow::lex},
        {"Ma&ximums...", "Ctrl+N", "do_max", &MainWindow::do_max, ShellWindow::max},
        {"&Comparison...", "Ctrl+K", "do_model", &MainWindow::do_model, ShellWindow::model},
        {"Len&gths...", "Ctrl+G", "do_len", &MainWindow::do_len, ShellWindow::len},
        {"Di&versity...", "Ctrl+D", "do_div", &MainWindow::do_div, ShellWindow::div},
        {"Filt&er...", "Ctrl+E", "do_filter", &MainWindow::do_filter, ShellWindow::filter},
    };
    for (const Entry &e : analytics)
        make(analytics_menu, e);
    menu_bar->addMenu(analytics_menu);

    tools_menu = new_menu("&Tools", "tools_menu");
    make(tools_menu, {"&IPA Map...", "Ctrl+I", "do_ipamap", &MainWindow::do_ipamap, ShellWindow::ipamap});
    // On darwin the Character Map entry is not created at all, rather than disabled.
    if (controller->platform != QLatin1String("darwin"))
        make(tools_menu, {"System &Character Map...", "Ctrl+H", "do_charmap", &MainWindow::do_charmap});
    make(tools_menu, {"Styles...", "Ctrl+B", "do_styles", &MainWindow::do_styles, ShellWindow::styles});
    menu_bar->addMenu(tools_menu);

    help_menu = new_menu("&Help", "help_menu");
    // Help File is made first but added after About, so About heads the Help menu.
    QAction *help_action = make(nullptr, {"Help &File", "F1", "do_help", &MainWindow::do_help, ShellWindow::help});
    QAction *about_action = make(nullptr, {"&About Lemtaro", "F2", "do_about", &MainWindow::do_about});
    help_menu->addAction(about_action);
    help_menu->addAction(help_action);
    menu_bar->addMenu(help_menu);
}
