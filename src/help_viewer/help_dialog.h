#pragma once

#include "app_interfaces.h"

#include <QDialog>
#include <QString>

class Controller;
class QAction;
class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolBar;
class QVBoxLayout;

// The help window: the program's manual in a text browser, with a find row
// and Back, Forward, Jump to Top and Exit. One viewer at a time is
// registered with the controller: a new one registers itself, and closing
// any viewer (its close button, "Exit", Escape) clears the registration.
//
// Callers (hold the viewer in a QPointer<HelpDialog>):
//  - a form's or tool's Help:  HelpViewer *v = controller->get_help();
//        if (v) v->open_id(id);
//        else { auto *h = new HelpDialog(controller); h->open_id(id); h->show(); }
//  - the main window's Help: if its own viewer is null take get_help();
//        if that is visible raise_dialog(), else construct a new one and show().
class HelpDialog : public QDialog, public HelpViewer {
    Q_OBJECT
public:
    // Registers the viewer, builds it and loads the page from its top;
    // does not show it. A page that cannot be read gives a Warning box
    // titled "Help" and an empty, usable viewer.
    explicit HelpDialog(Controller *controller, QWidget *parent = nullptr);

    // Shows the page at the anchor `id`, then raises and activates the
    // viewer (a hidden viewer stays hidden).
    void open_id(const QString &id) override;
    // Applies the controller's help font, size and colours.
    void format_help() override;
    void raise_dialog() override;
    QWidget *viewer_widget() override { return this; }

    // The page, relative to the program folder ("help/lemta_help.html").
    static QString page();
    // Lets a test point the viewers at another page.
    static void set_page(const QString &relative);

    Controller *controller = nullptr;
    QVBoxLayout *main_layout = nullptr;
    QHBoxLayout *nav_layout = nullptr;
    QLabel *find_label = nullptr;
    QLineEdit *find_field = nullptr;
    QPushButton *find_button = nullptr;
    QToolBar *toolbar = nullptr;
    QTextBrowser *help_window = nullptr;
    QAction *back_tool_action = nullptr;
    QAction *fwd_tool_action = nullptr;
    QAction *home_tool_action = nullptr;
    QAction *exit_tool_action = nullptr;

public slots:
    void back();
    void forward();
    void top();
    void do_find();
    // Escape and every other rejection hide the viewer as a close does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void create_toolbar();
    void unregister();
    void beep();
};
