#pragma once

#include "app_interfaces.h"
#include "window_opener.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class Controller;
class Logger;
class QAction;
class QApplication;
class QClipboard;
class QMenu;
class QMenuBar;
class QPrinter;
class QProcess;
class QTabWidget;
class QTextEdit;
class QToolBar;

// The windows that the main window opens and keeps, one per command.
enum class ShellWindow { mlu, mlt, freq, brown, lex, max, model, len, div, filter, ipamap, find, styles, help };

class MainWindow : public QMainWindow, public AppWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    Controller *controller_ptr() const { return controller.get(); }

    // How each kept window is built; an empty kind when its class is not
    // part of the program.
    static WindowKind window_kind_of(ShellWindow which);

    // Runs the event loop until Exit or the closing of the window ends it,
    // then waits for the analysis runs still going on; returns the loop's
    // exit code.
    static int run_event_loop();

    // Waits until the analysis runs on the global thread pool have ended,
    // handing their queued results to the windows meanwhile (no user input
    // is taken while waiting).
    static void wait_for_runs();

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
    // File and print
    void save_tab();
    void do_print();
    void do_close();
    // Edit
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();
    void clear_console();
    // Windows
    void do_mlu();
    void do_mlt();
    void do_freq();
    void do_brown();
    void do_lex();
    void do_max();
    void do_model();
    void do_len();
    void do_div();
    void do_filter();
    void do_ipamap();
    void do_find();
    void do_styles();
    void do_help();
    void do_about();
    // Tools
    void do_charmap();

    void tab_changed(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void create_menu_bar();
    void create_toolbar();
    void create_tabs();
    void setup_tab_layouts();
    void setup_logger();

    void open_window(ShellWindow which);
    QPointer<QWidget> &window_slot(ShellWindow which);
    QTextEdit *current_text_area() const;
    bool console_is_current() const;
    // Runs one command; a failure it does not handle itself is logged and
    // the program goes on.
    void run_command(const char *name, void (MainWindow::*command)());
    void start_charmap(const QString &program);
    // Ends the character maps still open, without examining their end.
    void end_charmaps();

    // Writes the area's text to `path`; a failure is told in a box and
    // gives false. A saved Input tab counts as unchanged from then on.
    bool save_area(QTextEdit *area, const QString &path);
    // Saves the Input tab to the file it came from, else to one asked for;
    // false when nothing was saved.
    bool save_input();
    // Before a command drops the Input tab's text: when it holds changes
    // not saved, asks whether to save them first. False when the command
    // is to stop (cancelled, or the save was not made).
    bool input_changes_settled();

    QTabWidget *tab_widget = nullptr;
    QWidget *tab1 = nullptr;
    QWidget *tab2 = nullptr;
    QTextEdit *console = nullptr;
    QTextEdit *input = nullptr;
    std::unique_ptr<Controller> controller;
    QClipboard *clipboard = nullptr;
    Logger *logger = nullptr;

    QMenuBar *menu_bar = nullptr;
    QMenu *file_menu = nullptr;
    QMenu *edit_menu = nullptr;
    QMenu *analytics_menu = nullptr;
    QMenu *tools_menu = nullptr;
    QMenu *help_menu = nullptr;
    QAction *cut_action = nullptr;
    QAction *copy_action = nullptr;
    QAction *paste_action = nullptr;
    QAction *undo_action = nullptr;
    QAction *redo_action = nullptr;
    QAction *clear_action = nullptr;

    QToolBar *toolbar = nullptr;
    QAction *paste_tool_action = nullptr;

    std::unique_ptr<QPrinter> printer;

    QPointer<QWidget> mlu_dialog;
    QPointer<QWidget> mlt_dialog;
    QPointer<QWidget> freq_dialog;
    QPointer<QWidget> morph_dialog;
    QPointer<QWidget> lex_dialog;
    QPointer<QWidget> max_dialog;
    QPointer<QWidget> model_dialog;
    QPointer<QWidget> len_dialog;
    QPointer<QWidget> div_dialog;
    QPointer<QWidget> filter_dialog;
    QPointer<QWidget> ipa_dialog;
    QPointer<QWidget> find_dialog;
    QPointer<QWidget> styles_dialog;
    QPointer<QWidget> help_dialog;
    QPointer<QProcess> charmap_process;

    // The line end of the transcript last opened into the Input tab; saving
    // the Input tab writes it back, so a file opened and saved unchanged
    // keeps its bytes.
    QString input_line_end;
};

// The application-wide style sheet (tooltips, push buttons, message boxes).
QString application_style_sheet();

// Gives the application its look before any window is built: the Fusion
// style on macOS, the application-wide style sheet and the window icon that
// every window carries.
void configure_application(QApplication &app);

// Tells why the start failed: on standard error and in a Critical box.
void report_start_failure(const QString &reason);

// Builds and shows the main window and runs the event loop; returns its exit
// code, or 1 once a failed start has been told.
int run_main_window();

// The shell's entry: builds the application and runs it; returns the exit
// code of the event loop.
int lemtaro_main(int argc, char **argv);
