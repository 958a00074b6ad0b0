#pragma once

#include "app_interfaces.h"

#include <QString>

#include <functional>

class Controller;

// The Help button of a tool window: shows the help page at the topic `id`.
// The viewer registered with the controller is reused when there is one;
// otherwise `make` builds a new viewer, which is opened at the topic and
// shown. `held` is the tool's own reference to the viewer it last opened:
// when a new one is built, that earlier viewer goes if it is hidden (a
// closed viewer is only hidden, so each press after a close would otherwise
// leave one more behind), as the main window's Help replaces its own.
// Gives the viewer now held, or null when none could be built.
HelpViewer *open_help(Controller *controller, HelpViewerRef &held, const QString &id,
                      const std::function<HelpViewer *(Controller *)> &make);
