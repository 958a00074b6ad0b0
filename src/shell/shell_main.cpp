/*
 * Starts the program: lemtaro_main makes the program's own folder the current one, builds the
 * QApplication, gives it its style and icon, then run_main_window builds the main window and runs
 * the event loop. A std::exception thrown while the window is built or the loop runs is reported
 * on standard error and in a Critical box, and the exit code is then 1.
 */
#include "main_window.h"

#include "paths.h"
#include "ui_seams.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyleFactory>

#include <cstdio>
#include <exception>

namespace {

const char kStyleSheet[] =
    "QToolTip { background-color: lightyellow; text-align: center }\n"
    "QPushButton { border: 1px solid #D3D3D3; border-radius: 5px; padding-top: 5px; "
    "padding-bottom: 5px; background-color: white; color: black; }\n"
    "QPushButton:hover { background-color: #D3D3D3; }\n"
    "QPushButton:pressed { background-color: #A9A9A9; border: 1px solid black; border-style: inset; }\n"
    "QMessageBox QPushButton { padding-left: 5px; padding-right: 5px; }\n";

// The folder of the running executable, so that relative paths used later resolve there whatever
// folder the program was started from.
QString program_folder(const char *argv0)
{
    // /proc/self/exe names the program itself, whatever the folder it was
    // started from; argv[0] is the fallback.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // On systems without /proc the file does not exist and argv[0] is used.
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
    // A relative argv[0] is resolved against the current folder, which is why this runs before the
    // folder is changed.
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

} // namespace

QString application_style_sheet()
{
    return QString::fromLatin1(kStyleSheet);
}

void configure_application(QApplication &app)
{
#ifdef Q_OS_MACOS
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif
    app.setStyleSheet(application_style_sheet());
    // A missing icon file is not reported: the windows then carry none.
    app.setWindowIcon(QIcon(paths::resource_path(QStringLiteral("icons/ear--plus.png"))));
}

void report_start_failure(const QString &reason)
{
    const QString text = QStringLiteral("Lemtaro could not start: ") + reason;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // A desktop user sees no standard error.
    ui::message(nullptr, QMessageBox::Critical, QStringLiteral("Lemtaro"), text);
}

int lemtaro_main(int argc, char **argv)
{
    // An empty argv[0] is passed when argc is zero; the folder is set before the QApplication
    // exists.
    QDir::setCurrent(program_folder(argc > 0 ? argv[0] : ""));
    QApplication app(argc, argv);
    configure_application(app);
    return run_main_window();
}

int run_main_window()
{
    try {
        // The window lives inside the try, so a failure thrown by its constructor reaches the
        // handler below.
        MainWindow main_window;
        main_window.show();
        return MainWindow::run_event_loop();
    } catch (const std::exception &e) {
        report_start_failure(QString::fromUtf8(e.what()));
        return 1;
    }
}
