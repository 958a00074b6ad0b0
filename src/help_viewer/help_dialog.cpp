/*
 * Builds and runs the help viewer. The constructor registers the dialog with the controller, lays
 * out a find row and a toolbar above a QTextBrowser, loads the help page named by a process-wide
 * relative path, and applies the controller's font and colours. The toolbar actions and the Find
 * button call back, forward, top and do_find, which drive the browser's history, anchor jumps and
 * text search. open_id reloads the same page at a fragment and brings the window forward. Closing
 * by any route calls unregister, so the controller stops handing out this viewer.
 */
#include "help_dialog.h"

#include "controller.h"
#include "logger.h"
#include "paths.h"
#include "ui_seams.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

QString &page_setting()
{
    // A function-local static, so every viewer shares one setting. A set_page call changes the
    // page for viewers built afterwards and for every later open_id, including on viewers that
    // already exist.
    static QString relative = QStringLiteral("help/lemta_help.html");
    return relative;
}

} // namespace

QString HelpDialog::page()
{
    return page_setting();
}

void HelpDialog::set_page(const QString &relative)
{
    page_setting() = relative;
}

HelpDialog::HelpDialog(Controller *controller_, QWidget *parent) : QDialog(parent), controller(controller_)
{
    // Registration comes first, before any widget exists, so the controller holds this viewer even
    // when the page load below fails.
    controller->set_help(this);

    setWindowTitle(QStringLiteral("Lemtaro Help"));
    setGeometry(100, 100, 500, 600);

    main_layout = new QVBoxLayout;
    nav_layout = new QHBoxLayout;
    find_label = new QLabel(QStringLiteral("Find:"));
    find_label->setObjectName(QStringLiteral("find_label"));
    find_field = new QLineEdit;
    find_field->setObjectName(QStringLiteral("find_field"));
    find_button = new QPushButton(QStringLiteral("Find"));
    find_button->setObjectName(QStringLiteral("find_button"));
    connect(find_button, &QPushButton::clicked, this, [this] { do_find(); });

    nav_layout->addWidget(find_label);
    nav_layout->addWidget(find_field);
    nav_layout->addWidget(find_button);
    // create_toolbar allocates toolbar, so it must run before the next line adds toolbar to the
    // row.
    create_toolbar();
    nav_layout->addWidget(toolbar);
    main_layout->addLayout(nav_layout);

    help_window = new QTextBrowser;
    help_window->setObjectName(QStringLiteral("help_window"));
    // Web links open in the system's browser; links inside the page and to
    // local files are followed here.
    help_window->setOpenExternalLinks(true);

    const QString path = paths::resource_path(page());
    QFile file(path);
    // The file is opened only to learn whether it can be read; it is closed at once and the
    // browser loads it by URL. On failure the warning box has no parent and the browser stays
    // empty but usable.
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        help_window->setSource(QUrl::fromLocalFile(path));
    } else {
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Help"),
                    QStringLiteral("Cannot read the help page %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }

    main_layout->addWidget(help_window);
    setLayout(main_layout);
    format_help();
}

void HelpDialog::create_toolbar()
{
    toolbar = new QToolBar;
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setStyleSheet(QStringLiteral("QToolButton {\n"
                                          "width: 22px; color : red;/* Set width for all buttons in the toolbar */\n"
                                          "/* Other styling properties can be added here */\n"
                                          "}\n"
                                          "QToolButton:text { color: orange; }\n"
                                          "QAction::text { color: orange;}\n"));

    // Freedesktop theme icons, with the style's own pixmaps when the theme
    // has none, so no button is ever blank.
    auto make = [this](const char *name, const QString &text, const char *theme_icon,
                       QStyle::StandardPixmap fallback) {
        // The theme icon is tried first; a null icon means the theme lacks it, and the style's
        // standard pixmap is used instead.
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(theme_icon));
        if (icon.isNull())
            icon = style()->standardIcon(fallback);
        auto *action = new QAction(icon, text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(false);
        action->setToolTip(text);
        toolbar->addAction(action);
        return action;
    };
    back_tool_action = make("back_tool_action", QStringLiteral("Back"), "go-previous", QStyle::SP_ArrowBack);
    connect(back_tool_action, &QAction::triggered, this, [this] { back(); });
    fwd_tool_action = make("fwd_tool_action", QStringLiteral("Forward"), "go-next", QStyle::SP_ArrowForward);
    connect(fwd_tool_action, &QAction::triggered, this, [this] { forward(); });
    home_tool_action = make("home_tool_action", QStringLiteral("Jump to Top"), "go-top", QStyle::SP_ArrowUp);
    connect(home_tool_action, &QAction::triggered, this, [this] { top(); });
    exit_tool_action =
        make("exit_tool_action", QStringLiteral("Exit"), "application-exit", QStyle::SP_DialogCloseButton);
    connect(exit_tool_action, &QAction::triggered, this, [this] { close(); });
}

void HelpDialog::open_id(const QString &id)
{
    // The URL is rebuilt from page() on every call, so the anchor is looked up in the current page
    // setting rather than in whatever the browser last showed. For id "intro" the source becomes
    // the page's file URL with fragment intro.
    QUrl url = QUrl::fromLocalFile(paths::resource_path(page()));
    url.setFragment(id);
    help_window->setSource(url);
    raise_dialog();
}

void HelpDialog::raise_dialog()
{
    raise();
    activateWindow();
}

void HelpDialog::back()
{
    help_window->backward();
}

void HelpDialog::forward()
{
    help_window->forward();
}

void HelpDialog::top()
{
    // Goes through open_id, so jumping to the anchor named top also raises and activates the
    // window.
    open_id(QStringLiteral("top"));
}

void HelpDialog::beep()
{
    // With an app window the beep goes through its my_beep; without one, message_beep is used.
    if (AppWindow *app = controller->get_app())
        app->my_beep();
    else
        message_beep();
}

void HelpDialog::do_find()
{
    try {
        const QString find_text = find_field->text().trimmed();
        QTextCursor cursor = help_window->textCursor();
        // Starting at the selection's end makes a repeated Find move to the next match instead of
        // finding the current highlight again. The search runs forward only and does not wrap, so
        // past the last match it beeps. No find flags are passed, so matching ignores case, and an
        // empty field yields a null cursor and a beep.
        if (cursor.hasSelection())
            cursor.setPosition(cursor.selectionEnd());
        const QTextCursor found = help_window->document()->find(find_text, cursor);
        if (found.isNull()) {
            beep();
            return;
        }
        help_window->setTextCursor(found);
        // Selecting the match and scrolling to it also makes the next search start after it.
        help_window->ensureCursorVisible();
    } catch (const std::exception &e) {
        // Exceptions are logged only when a logger is set; otherwise nothing reports them.
        if (controller->logger)
            controller->logger->error(QStringLiteral("do_find: ") + QString::fromUtf8(e.what()));
    }
}

void HelpDialog::format_help()
{
    QFont font = help_window->font();
    font.setFamily(controller->help_font);
    // A size of zero or below leaves the browser's current point size unchanged.
    if (controller->help_size > 0)
        font.setPointSize(controller->help_size);
    help_window->setFont(font);
    // The colour strings are spliced into the style sheet as given; for example, black and white
    // give "color: black; background-color: white;".
    help_window->setStyleSheet(QStringLiteral("color: ") + controller->help_text_color +
                               QStringLiteral("; background-color: ") + controller->help_bg_color +
                               QStringLiteral(";"));
}

void HelpDialog::unregister()
{
    controller->set_help(nullptr);
}

void HelpDialog::closeEvent(QCloseEvent *event)
{
    // Both closeEvent and reject unregister, so Escape, the Exit action and the close button all
    // clear the controller's viewer. When both run for one close, the second call only sets null
    // again.
    unregister();
    QDialog::closeEvent(event);
}

void HelpDialog::reject()
{
    unregister();
    QDialog::reject();
}
