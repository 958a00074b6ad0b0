#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// What the forms and tools call on the main window, reached through the
// controller. The main window implements it; no module links to the shell.
class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual void open_console() = 0;
    virtual void open_file_in_tab() = 0;
    virtual void my_beep(const QString &unused = QString()) = 0;
    virtual void format_console() = 0;
    virtual void format_input() = 0;
    virtual void format_menus() = 0;
    virtual void format_toolbar() = 0;
    virtual QWidget *window_widget() = 0;
};

// What the forms, tools and main window call on the registered help viewer.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void open_id(const QString &id) = 0;
    virtual void format_help() = 0;
    virtual void raise_dialog() = 0;
    virtual QWidget *viewer_widget() = 0;
};

// A held help viewer that reads as null once the viewer's window is gone,
// so a holder never keeps a dangling pointer.
class HelpViewerRef {
public:
    HelpViewerRef() = default;
    HelpViewerRef(HelpViewer *viewer) { *this = viewer; }
    HelpViewerRef &operator=(HelpViewer *viewer)
    {
        m_viewer = viewer;
        m_widget = viewer ? viewer->viewer_widget() : nullptr;
        return *this;
    }
    HelpViewer *get() const { return m_widget ? m_viewer : nullptr; }
    operator HelpViewer *() const { return get(); }
    HelpViewer *operator->() const { return get(); }

private:
    HelpViewer *m_viewer = nullptr;
    QPointer<QWidget> m_widget;
};

// Plays the exclamation sound on Windows; silent elsewhere.
void message_beep();
