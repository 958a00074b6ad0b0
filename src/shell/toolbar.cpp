/*
 * Builds the window's toolbar from a table of Button records, one action per button in table
 * order, each triggered through run_command like the menu entries. Icons come from the desktop's
 * icon theme, the first listed name that it has; Filter gets a drawn funnel, and a command with no
 * theme icon gets a drawn tile showing its short label. choose_icon_theme runs first because
 * command_icon asks whichever theme is then current. Buttons for unavailable kept windows are
 * disabled, a gap flag puts a margin after a button to group them, and the paste action is kept in
 * paste_tool_action.
 */
#include "main_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

using Command = void (MainWindow::*)();

// The toolbar draws icons of the desktop's icon theme. Where the theme in
// use has no icon for "document-open" (a bare X server, the offscreen
// platform), the freedesktop theme "Adwaita" is taken when it is installed
// in one of the desktop's data folders.
void choose_icon_theme()
{
    const QString probe = QStringLiteral("document-open");
    // The current theme serves already, and nothing is changed.
    if (QIcon::hasThemeIcon(probe))
        return;
    // Saved so that both can be restored when no usable theme is found.
    const QString current = QIcon::themeName();
    const QStringList current_paths = QIcon::themeSearchPaths();

    // XDG_DATA_DIRS is a colon-separated list; when it is unset or holds only empty entries, the
    // two usual default folders are searched.
    QStringList data_dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (data_dirs.isEmpty())
        data_dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList paths = current_paths;
    for (const QString &dir : data_dirs) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        // Only existing icon folders not already searched are added.
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths << icons;
    }
    for (const QString &dir : paths) {
        // A theme is found by its index.theme file in any of the search folders; the first match
        // is the only one tried.
        if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("Adwaita/index.theme")))) {
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            // The theme is kept only if it really yields the probe icon; otherwise the loop stops
            // and the earlier settings are restored.
            if (QIcon::hasThemeIcon(probe))
                return;
            break;
        }
    }
    QIcon::setThemeSearchPaths(current_paths);
    QIcon::setThemeName(current);
}

// A funnel, for the filter form: no freedesktop icon names one.
QIcon funnel_icon()
{
    QIcon icon;
    // Drawn at several sizes so that each toolbar size picks a sharp pixmap.
    for (int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The path is laid out on a 24-unit grid scaled by s; at size 16, s is about 0.667, so the
        // funnel's top runs from x=2 to x=14.
        const qreal s = size / 24.0;
        QPainterPath path;
        path.moveTo(3 * s, 4 * s);
        path.lineTo(21 * s, 4 * s);
        path.lineTo(14 * s, 12 * s);
        path.lineTo(14 * s, 19 * s);
        path.lineTo(10 * s, 21 * s);
        path.lineTo(10 * s, 12 * s);
        path.closeSubpath();
        QLinearGradient fill(0, 4 * s, 0, 21 * s);
        fill.setColorAt(0, QColor(0x72, 0x9f, 0xcf));
        fill.setColorAt(1, QColor(0x20, 0x4a, 0x87));
        p.setBrush(fill);
        // The outline is never thinner than one pixel: at size 16, 1.2 × 0.667 is 0.8, raised to
        // 1.0.
        p.setPen(QPen(QColor(0x20, 0x4a, 0x87), qMax<qreal>(1.0, 1.2 * s)));
        p.drawPath(path);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The command's short name drawn as an icon: the last resort when the
// desktop has no icon of that meaning.
QIcon label_icon(const QString &label)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x55, 0x57, 0x53), 1));
        p.setBrush(QColor(0xee, 0xee, 0xec));
        // The half-pixel offset puts the one-pixel border on pixel centres so it is not blurred.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont font = p.font();
        font.setBold(true);
        // Longer labels get smaller text: at size 24, "Fd" gives 24×2/4 = 12 pixels and "?" gives
        // 16; the size never drops below 6.
        font.setPixelSize(qMax(6, size * 2 / (label.size() + 2)));
        p.setFont(font);
        p.setPen(QColor(0x2e, 0x34, 0x36));
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, label);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The first theme name found wins; an empty list goes straight to the drawn label.
QIcon command_icon(const QStringList &theme_names, const QString &label)
{
    for (const QString &name : theme_names)
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return label_icon(label);
}

// One toolbar button: tooltip and text, log name, member function, icon names, fallback label,
// whether a gap follows it and, when it opens a kept window, which one.
struct Button {
    const char *tooltip;
    const char *name; // the command's name, for the log
    Command call;
    QStringList icons; // freedesktop icon names, the first one found is used
    const char *label; // drawn when none is found
    // When set, a right margin after this button separates it from the next group.
    bool gap;
    std::optional<ShellWindow> window = std::nullopt;
};

} // namespace

void MainWindow::create_toolbar()
{
    // Created without a parent; addToolBar gives it to the window.
    toolbar = new QToolBar(QStringLiteral("Lemtaro toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    addToolBar(toolbar);

    choose_icon_theme();
    const QString gap_style = QStringLiteral("QToolButton {margin-right: 12px;}");

    // The table's order is the toolbar's order; Filter's icon list is empty because it always gets
    // the funnel.
    const Button buttons[] = {
        {"Open", "open_file_in_tab", &MainWindow::open_file_in_tab, {"document-open"}, "Op", false},
        {"Save Tab", "save_tab", &MainWindow::save_tab, {"document-save"}, "Sv", false},
        {"Print", "do_print", &MainWindow::do_print, {"document-print"}, "Pr", true},
        {"Copy", "copy", &MainWindow::copy, {"edit-copy"}, "Cp", false},
        {"Paste", "paste", &MainWindow::paste, {"edit-paste"}, "Ps", false},
        {"Find in Tab", "do_find", &MainWindow::do_find, {"edit-find-replace", "edit-find"}, "Fd", true,
         ShellWindow::find},
        {"MLU", "do_mlu", &MainWindow::do_mlu, {"accessories-calculator"}, "U", false, ShellWindow::mlu},
        {"MLT", "do_mlt", &MainWindow::do_mlt, {"system-users"}, "T", false, ShellWindow::mlt},
        {"Frequencies", "do_freq", &MainWindow::do_freq, {"view-sort-descending"}, "Fq", false,
         ShellWindow::freq},
        {"Morphemes", "do_brown", &MainWindow::do_brown, {"tools-check-spelling"}, "Mo", false,
         ShellWindow::brown},
        {"Lexical Classes", "do_lex", &MainWindow::do_lex, {"accessories-dictionary"}, "Lx", false,
         ShellWindow::lex},
        {"Maximums", "do_max", &MainWindow::do_max, {"trophy-gold", "go-top"}, "Mx", false, ShellWindow::max},
        {"Comparison", "do_model", &MainWindow::do_model, {"object-flip-horizontal"}, "Cm", false,
         ShellWindow::model},
        {"Lengths", "do_len", &MainWindow::do_len, {"format-justify-left"}, "Ln", false, ShellWindow::len},
        {"Diversity", "do_div", &MainWindow::do_div, {"preferences-desktop-theme"}, "D", false,
         ShellWindow::div},
        {"Filter", "do_filter", &MainWindow::do_filter, {}, "Fl", true, ShellWindow::filter},
        {"Clear Tab", "clear_console", &MainWindow::clear_console, {"edit-clear-all", "edit-delete"}, "Cl", false},
        {"Styles", "do_styles", &MainWindow::do_styles, {"preferences-desktop-font"}, "St", true,
         ShellWindow::styles},
        {"Help File", "do_help", &MainWindow::do_help, {"help-browser", "help-contents"}, "?", false,
         ShellWindow::help},
        {"Exit", "do_close", &MainWindow::do_close, {"application-exit", "window-close"}, "X", false},
    };

    for (const Button &b : buttons) {
        const QString tooltip = QString::fromUtf8(b.tooltip);
        // The text is the command's name: it is what a button shows, and
        // what the toolbar's context lists, should the icon be missing.
        auto *action = new QAction(tooltip, this);
        // The paste button is recognised by its member pointer and kept in paste_tool_action.
        if (b.call == &MainWindow::paste)
            paste_tool_action = action;
        action->setIcon(b.call == &MainWindow::do_filter ? funnel_icon()
                                                         : command_icon(b.icons, QString::fromUtf8(b.label)));
        const Command call = b.call;
        const char *name = b.name;
        connect(action, &QAction::triggered, this, [this, call, name](bool) { run_command(name, call); });
        action->setCheckable(false);
        action->setToolTip(tooltip);
        if (action == paste_tool_action)
            action->setObjectName(QStringLiteral("paste_tool"));
        // As in the menus, a button for an unavailable kept window stays in place but disabled.
        if (b.window)
            action->setEnabled(window_kind_of(*b.window).available());
        toolbar->addAction(action);
        // widgetForAction gives the button that addAction just made, so the margin is set only
        // after adding.
        if (b.gap)
            toolbar->widgetForAction(action)->setStyleSheet(gap_style);
    }
}
