/*
 * Every path that returns a viewer first records it in held and then opens the topic, so the
 * tool's reference names the viewer it last used.
 */
#include "help_opener.h"

#include "controller.h"

#include <QWidget>

HelpViewer *open_help(Controller *controller, HelpViewerRef &held, const QString &id,
                      const std::function<HelpViewer *(Controller *)> &make)
{
    if (HelpViewer *viewer = controller ? controller->get_help() : nullptr) {
        held = viewer;
        viewer->open_id(id);
        return viewer;
    }
    HelpViewer *viewer = make ? make(controller) : nullptr;
    if (!viewer)
        return nullptr;
    // A visible earlier viewer is left alone, and the same viewer returned again is never deleted.
    if (HelpViewer *old = held.get(); old && old != viewer) {
        QWidget *window = old->viewer_widget();
        if (window && window->isHidden())
            window->deleteLater();
    }
    held = viewer;
    viewer->open_id(id);
    if (QWidget *window = viewer->viewer_widget())
        window->show();
    return viewer;
}
