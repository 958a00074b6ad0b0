#include "main_window.h"

#include "controller.h"
#include "logger.h"
#include "paths.h"
#include "shell_text.h"
#include "text_area.h"
#include "ui_seams.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Applies one text area's seven appearance settings. The font is built on
// the area's current font, so a Monospace hint once set stays.
void apply_text_area_style(QTextEdit *area, const QString &family, int size, bool mono, bool bold,
                           bool italic, const QString &text_color, const QString &bg_color)
{
    QFont font = area->font();
    font.setFamily(family);
    font.setPointSize(size);
    if (mono)
        font.setStyleHint(QFont::Monospace);
    font.setBold(bold);
    font.setItalic(italic);

    // The colours are shown over the whole text and given to what comes
    // next, without entering the undo history; the cursor stays where it
    // stood, with nothing selected, so that a later Replace or typing does
    // not take the whole text for its selection.
    textarea::show_colours(area, QColor(text_color), QColor(bg_color));
    area->setFont(font);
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

    create_menu_bar();
    create_toolbar();
    create_tabs();

    format_console();
    format_input();
    format_menus();
    format_toolbar();

    setup_logger();
    // What reading the settings met is known before the log exists; it goes
    // in first, so that the start-up line stays the last record.
    if (!controller->load_problem().isEmpty())
        logger->info(controller->load_problem());
    shell_text::append_paragraph(console, QStringLiteral("Lemtaro startup at: ") + now_text());
    logger->info(QStringLiteral("Lemtaro startup at: ") + now_text());

    clipboard = QApplication::clipboard();
    controller->set_app(this);
    // The kept windows and the character-map process start empty (their
    // QPointer members).
    controller->platform = system_platform_name();
}

MainWindow::~MainWindow()
{
    wait_for_runs();
    end_charmaps();
    // The kept windows have no parent; they go before the controller that
    // they refer to.
    for (QPointer<QWidget> *slot : {&mlu_dialog, &mlt_dialog, &freq_dialog, &morph_dialog, &lex_dialog,
                                    &max_dialog, &model_dialog, &len_dialog, &div_dialog, &filter_dialog,
                                    &ipa_dialog, &find_dialog, &styles_dialog, &help_dialog})
        delete slot->data();
    controller->set_app(nullptr);
}

void MainWindow::setup_logger()
{
    const QString file = logging::prepare_log_file(paths::log_dir());
    QString error;
    if (!logging::configure(file, &error))
        throw std::runtime_error(QStringLiteral("cannot open the log %1: %2").arg(file, error).toStdString());
    logger = logging::get_logger(QStringLiteral("main"));
    controller->logger = logger;
}

void MainWindow::run_command(const char *name, void (MainWindow::*command)())
{
    try {
        (this->*command)();
    } catch (const std::exception &e) {
        if (logger)
            logger->exception(QStringLiteral("%1 failed").arg(QLatin1String(name)), QString::fromUtf8(e.what()));
    } catch (...) {
        if (logger)
            logger->exception(QStringLiteral("%1 failed").arg(QLatin1String(name)),
                              QStringLiteral("unknown failure"));
    }
}

// ---------------------------------------------------------------- tabs

void MainWindow::create_tabs()
{
    tab1 = new QWidget;
    tab1->setObjectName(QStringLiteral("tab1"));
    tab2 = new QWidget;
    tab2->setObjectName(QStringLiteral("tab2"));
    tab_widget->addTab(tab1, QStringLiteral("Console"));
    tab_widget->addTab(tab2, QStringLiteral("Input"));
    tab_widget->setStyleSheet(QStringLiteral("QTabBar::tab { color: red; }\n"
                                             "QTabBar::tab:selected { color: green; font-weight: bold; }"));
    setup_tab_layouts();
    connect(tab_widget, &QTabWidget::currentChanged, this, &MainWindow::tab_changed);
}

void MainWindow::setup_tab_layouts()
{
    auto *console_layout = new QVBoxLayout(tab1);
    console = new QTextEdit;
    console->setObjectName(QStringLiteral("console"));
    console_layout->addWidget(console);
    console->setReadOnly(true);
    controller->set_console(console);
    controller->set_cur_tab(console);

    auto *input_layout = new QVBoxLayout(tab2);
    input = new QTextEdit;
    input->setObjectName(QStringLiteral("input"));
    input_layout->addWidget(input);
    controller->set_input(input);

    format_console();
    format_input();
}

void MainWindow::tab_changed(int index)
{
    const bool on_console = index == tab_widget->indexOf(tab1);
    controller->set_cur_tab(on_console ? console : input);
    for (QAction *action : {cut_action, paste_action, redo_action, undo_action})
        action->setEnabled(!on_console);
}

void MainWindow::open_console()
{
    tab_widget->setCurrentIndex(tab_widget->indexOf(tab1));
}

bool MainWindow::console_is_current() const
{
    return tab_widget->currentIndex() == tab_widget->indexOf(tab1);
}

QTextEdit *MainWindow::current_text_area() const
{
    return console_is_current() ? console : input;
}

// ---------------------------------------------------------------- appearance

void MainWindow::format_console()
{
    const Controller &c = *controller;
    apply_text_area_style(console, c.console_font, c.console_size, c.console_is_mono, c.console_is_bold,
                          c.console_is_italic, c.console_text_color, c.console_bg_color);
}

void MainWindow::format_input()
{
    const Controller &c = *controller;
    apply_text_area_style(input, c.input_font, c.input_size, c.input_is_mono, c.input_is_bold,
                          c.input_is_italic, c.input_text_color, c.input_bg_color);
}

void MainWindow::format_menus()
{
    QFont font = menu_bar->font();
    font.setFamily(controller->ui_font);
    font.setPointSize(controller->ui_size);
    const QString &color = controller->ui_text_color;
    menu_bar->setStyleSheet(QStringLiteral("QMenuBar { color: ") + color + QStringLiteral("; }"));
    menu_bar->setFont(font);
    // The menus' colour would also paint disabled entries; they stay grey so
    // that an entry whose window is not available reads as such.
    const QString menu_sheet = QStringLiteral("QMenu { color: ") + color
        + QStringLiteral("; }\nQMenu::item:disabled { color: gray; }");
    for (QMenu *menu : {file_menu, edit_menu, analytics_menu, tools_menu, help_menu}) {
        menu->setFont(font);
        menu->setStyleSheet(menu_sheet);
    }
}

void MainWindow::format_toolbar()
{
    toolbar->setStyleSheet(QStringLiteral("QToolButton {width: 24px; color: ") + controller->tool_text_color
                           + QStringLiteral(" }"));
}

// ---------------------------------------------------------------- shutdown

void MainWindow::wait_for_runs()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->activeThreadCount() > 0) {
        // A run hands its result lines to the GUI thread: keep delivering
        // them while it finishes, but take no new command from the user.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        while (!pool->waitForDone(20))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
    }
    // The last results, and the runs' ends, reach their forms.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::do_close()
{
    if (!input_changes_settled())
        return;
    // A failure to save is logged by the controller and told here, since the
    // changes made in this session are lost; the program ends all the same.
    QString reason;
    if (!controller->save_configs(nullptr, &reason))
        ui::message(nullptr, QMessageBox::Warning, QStringLiteral("Exit"),
                    QStringLiteral("The settings could not be saved to %1.\nError: %2")
                        .arg(QFileInfo(Controller::settings_file()).absoluteFilePath(), reason));
    QApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!input_changes_settled()) {
        // The window stays, and the program goes on.
        event->ignore();
        return;
    }
    logger->info(QStringLiteral("Shutdown at: ") + now_text());
    event->accept();
    QApplication::quit();
}

int MainWindow::run_event_loop()
{
    const int code = QApplication::exec();
    // The loop has ended (Exit, or the window closed); a run still going on
    // ends writing its results before the windows and the controller go.
    wait_for_runs();
    return code;
}
