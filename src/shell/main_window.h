#pragma once

#include "app_interfaces.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class Controller;
class Logger;
class QClipboard;
class QTabWidget;
class QTextEdit;

class MainWindow : public QMainWindow, public AppWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    Controller *controller_ptr() const { return controller.get(); }

    // AppWindow
    void open_console() override;
    void open_file_in_tab() override;
    void my_beep(const QString &unused = QString()) override;
    void format_console() override;
    void format_input() override;
    void format_menus() override;
    void format_toolbar() override;
    QWidget *window_widget() override { return this; }

public slots:
    void do_close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setup_logger();

    QTabWidget *tab_widget = nullptr;
    QTextEdit *console = nullptr;
    std::unique_ptr<Controller> controller;
    QClipboard *clipboard = nullptr;
    Logger *logger = nullptr;
};

// The shell's entry: builds the application and runs it; returns the exit
// code of the event loop.
int lemtaro_main(int argc, char **argv);
