#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Controller;

// How the main window builds and raises one kind of form or tool window.
// An empty kind stands for a window whose class is not part of the program:
// its menu entry and toolbar button stay disabled.
struct WindowKind {
    // Builds a new top-level window (no parent) for the controller.
    std::function<QWidget *(Controller *)> make;
    // The window's own raise_dialog: raise, then activate.
    std::function<void(QWidget *)> raise;

    bool available() const { return bool(make); }
};

// Raises and activates a window that has no raise_dialog of its own.
void raise_window(QWidget *window);

// The kind of a window class W constructed with the controller alone.
template <class W>
WindowKind window_kind()
{
    WindowKind kind;
    kind.make = [](Controller *controller) -> QWidget * { return new W(controller); };
    kind.raise = [](QWidget *window) {
        if constexpr (requires(W *w) { w->raise_dialog(); }) {
            if (auto *w = dynamic_cast<W *>(window)) {
                w->raise_dialog();
                return;
            }
        }
        raise_window(window);
    };
    return kind;
}

// The open-or-raise rule of every opening command. When `slot` holds a
// window that is on show (covered or minimised included), brings it back
// from the task bar when minimised and calls its raise_dialog. Otherwise
// builds a new window, stores it in `slot` in place of the hidden one and
// shows it modeless. The replaced window is destroyed (deleteLater): a
// form whose run is still going on lives on until that run ends. A failed
// build leaves `slot` as it was and shows nothing. Returns the window on
// show.
QWidget *open_or_raise(QPointer<QWidget> &slot, const WindowKind &kind, Controller *controller);
