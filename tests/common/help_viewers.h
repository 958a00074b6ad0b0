#pragma once

// The help viewers of a test, counted as the user would see them.
#include "help_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>

// Every help viewer window that still exists, once the windows given up
// (deleteLater) are gone.
inline QList<HelpDialog *> live_help_viewers()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<HelpDialog *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<HelpDialog *>(w))
            out << h;
    return out;
}
