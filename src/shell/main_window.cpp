#include "main_window.h"

#include "controller.h"
#include "logger.h"
#include "paths.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QTabWidget>
#include <QTextEdit>

#include <stdexcept>

namespace {
QString now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

MainWindow::MainWindow()
{
    setWindowTitle(QStringLiteral("Lemtaro"));
    setGeometry(100, 100, 900, 700);
    tab_widget = new QTabWidget(this);
    tab_widget->setObjectName(QStringLiteral("tab_widget"));
    setCentralWidget(tab_widget);
    console = nullptr;
    controller = std::make_unique<Controller>();

    setup_logger();
    logger->info(QStringLiteral("Lemtaro startup at: ") + now_text());
    if (!controller->load_problem().isEmpty())
        logger->info(controller->load_problem());

    clipboard = QApplication::clipboard();
    controller->set_app(this);
    controller->platform = system_platform_name();
}

MainWindow::~MainWindow() = default;

void MainWindow::setup_logger()
{
    const QString file = logging::prepare_log_file(paths::log_dir());
    QString error;
    if (!logging::configure(file, &error))
        throw std::runtime_error(QStringLiteral("cannot open the log %1: %2").arg(file, error).toStdString());
    logger = logging::get_logger(QStringLiteral("main"));
    controller->logger = logger;
}

void MainWindow::open_console() {}
void MainWindow::open_file_in_tab() {}
void MainWindow::my_beep(const QString &) { message_beep(); }
void MainWindow::format_console() {}
void MainWindow::format_input() {}
void MainWindow::format_menus() {}
void MainWindow::format_toolbar() {}

void MainWindow::do_close()
{
    controller->save_configs();
    QApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    logger->info(QStringLiteral("Shutdown at: ") + now_text());
    event->accept();
    QApplication::quit();
}
