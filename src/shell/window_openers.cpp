#include "main_window.h"

#include "about_dialog.h"
#include "controller.h"

#ifdef LEMTARO_WITH_HELP
#include "help_dialog.h"
#endif
#ifdef LEMTARO_WITH_MLU
#include "mlu_dialog.h"
#endif
#ifdef LEMTARO_WITH_MLT
#include "mlt_dialog.h"
#endif
#ifdef LEMTARO_WITH_MAX
#include "max_dialog.h"
#endif
#ifdef LEMTARO_WITH_LENGTHS
#include "lengths_dialog.h"
#endif
#ifdef LEMTARO_WITH_DIV
#include "diversity_dialog.h"
#endif
#ifdef LEMTARO_WITH_STYLES
#include "styles_dialog.h"
#endif
#ifdef LEMTARO_WITH_IPA
#include "ipa_map_dialog.h"
#endif
#ifdef LEMTARO_WITH_MODEL
#include "model_dialog.h"
#endif
#ifdef LEMTARO_WITH_FILTER
#include "filter_dialog.h"
#endif
#ifdef LEMTARO_WITH_BROWN
#include "brown_dialog.h"
#endif
#ifdef LEMTARO_WITH_LEX
#include "lex_dialog.h"
#endif
#ifdef LEMTARO_WITH_FIND
#include "find_dialog.h"
#endif
#ifdef LEMTARO_WITH_FREQ
#include "freq_dialog.h"
#endif

void raise_window(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

QWidget *open_or_raise(QPointer<QWidget> &slot, const WindowKind &kind, Controller *controller)
{
    if (slot && slot->isVisible()) {
        // A minimised window counts as on show; bring it back first, so
        // that raising it is seen.
        if (slot->isMinimized())
            slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
        if (kind.raise)
            kind.raise(slot);
        else
            raise_window(slot);
        return slot;
    }
    QWidget *window = kind.make(controller);
    // The hidden window that the new one replaces goes: at once when
    // nothing holds it back, an analysis form once its runs have ended.
    if (QWidget *replaced = slot.data())
        replaced->deleteLater();
    slot = window;
    window->show();
    return window;
}

// How each window is built. A window whose class is not part of the
// program has an empty kind; it joins with one line in its case, for
// instance
//     return window_kind<FreqDialog>();
// guarded by LEMTARO_WITH_<NAME>, which the shell's CMakeLists.txt defines
// (shell_window) once the window's library is built, with its header
// included above.
WindowKind MainWindow::window_kind_of(ShellWindow which)
{
    switch (which) {
    case ShellWindow::mlu:
#ifdef LEMTARO_WITH_MLU
        return window_kind<MLUDialog>();
#endif
        break;
    case ShellWindow::mlt:
#ifdef LEMTARO_WITH_MLT
        return window_kind<MLTDialog>();
#endif
        break;
    case ShellWindow::max:
#ifdef LEMTARO_WITH_MAX
        return window_kind<MaxDialog>();
#endif
        break;
    case ShellWindow::len:
#ifdef LEMTARO_WITH_LENGTHS
        return window_kind<LengthsDialog>();
#endif
        break;
    case ShellWindow::div:
#ifdef LEMTARO_WITH_DIV
        return window_kind<DiversityDialog>();
#endif
        break;
    case ShellWindow::styles:
#ifdef LEMTARO_WITH_STYLES
        return window_kind<StylesDialog>();
#endif
        break;
    case ShellWindow::ipamap:
#ifdef LEMTARO_WITH_IPA
        return window_kind<IPAMapDialog>();
#endif
        break;
    case ShellWindow::find:
#ifdef LEMTARO_WITH_FIND
        return window_kind<FindDialog>();
#endif
        break;
    case ShellWindow::help:
#ifdef LEMTARO_WITH_HELP
        return window_kind<HelpDialog>();
#endif
        break;
    case ShellWindow::model:
#ifdef LEMTARO_WITH_MODEL
        return window_kind<ModelDialog>();
#endif
        break;
    case ShellWindow::filter:
#ifdef LEMTARO_WITH_FILTER
        return window_kind<FilterDialog>();
#endif
        break;
    case ShellWindow::freq:
#ifdef LEMTARO_WITH_FREQ
        return window_kind<FreqDialog>();
#endif
        break;
    case ShellWindow::brown:
#ifdef LEMTARO_WITH_BROWN
        return window_kind<BrownDialog>();
#endif
        break;
    case ShellWindow::lex:
#ifdef LEMTARO_WITH_LEX
        return window_kind<LexDialog>();
#endif
        break;
    }
    return {};
}

QPointer<QWidget> &MainWindow::window_slot(ShellWindow which)
{
    switch (which) {
    case ShellWindow::mlu: return mlu_dialog;
    case ShellWindow::mlt: return mlt_dialog;
    case ShellWindow::freq: return freq_dialog;
    case ShellWindow::brown: return morph_dialog;
    case ShellWindow::lex: return lex_dialog;
    case ShellWindow::max: return max_dialog;
    case ShellWindow::model: return model_dialog;
    case ShellWindow::len: return len_dialog;
    case ShellWindow::div: return div_dialog;
    case ShellWindow::filter: return filter_dialog;
    case ShellWindow::ipamap: return ipa_dialog;
    case ShellWindow::find: return find_dialog;
    case ShellWindow::styles: return styles_dialog;
    case ShellWindow::help: return help_dialog;
    }
    return help_dialog;
}

void MainWindow::open_window(ShellWindow which)
{
    const WindowKind kind = window_kind_of(which);
    if (!kind.available())
        return;
    open_or_raise(window_slot(which), kind, controller.get());
}

void MainWindow::do_mlu() { open_window(ShellWindow::mlu); }
void MainWindow::do_mlt() { open_window(ShellWindow::mlt); }
void MainWindow::do_freq() { open_window(ShellWindow::freq); }
void MainWindow::do_brown() { open_window(ShellWindow::brown); }
void MainWindow::do_lex() { open_window(ShellWindow::lex); }
void MainWindow::do_max() { open_window(ShellWindow::max); }
void MainWindow::do_model() { open_window(ShellWindow::model); }
void MainWindow::do_len() { open_window(ShellWindow::len); }
void MainWindow::do_div() { open_window(ShellWindow::div); }
void MainWindow::do_filter() { open_window(ShellWindow::filter); }
void MainWindow::do_ipamap() { open_window(ShellWindow::ipamap); }
void MainWindow::do_find() { open_window(ShellWindow::find); }
void MainWindow::do_styles() { open_window(ShellWindow::styles); }

void MainWindow::do_help()
{
    const WindowKind kind = window_kind_of(ShellWindow::help);
    if (!kind.available())
        return;
    // While the main window holds no viewer of its own it takes the one
    // registered with the controller (opened by a form's Help button).
    if (!help_dialog) {
        if (HelpViewer *viewer = controller->get_help())
            help_dialog = viewer->viewer_widget();
    }
    open_or_raise(help_dialog, kind, controller.get());
}

void MainWindow::do_about()
{
    AboutDialog about;
    about.exec();
}
