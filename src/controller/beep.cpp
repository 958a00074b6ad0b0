/*
 * Plays the Windows exclamation sound; elsewhere the function does nothing.
 */
#include "app_interfaces.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void message_beep()
{
#ifdef Q_OS_WIN
    MessageBeep(MB_ICONEXCLAMATION);
#endif
}
