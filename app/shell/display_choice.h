#pragma once
// Which Qt platform the program starts on, chosen before QApplication
// exists: the session's Wayland or X display when it answers, the
// offscreen platform for a run without any display (the program then
// renders its pages to files), and an error for a display that is named
// but does not answer (Qt would otherwise fall back to an invisible window
// that keeps the single-instance claim).
#include <QByteArray>

#include "app/shell/shell_options.h"
#include "platform/cstring.h"

struct DisplayChoice {
    QByteArray platform;   // for QT_QPA_PLATFORM; empty: leave Qt's own choice
    bool headless = false; // no display at all: offscreen, pictures instead of a window
    CString unreachable;   // non-empty: the display named that does not answer (one line)
};

// From the environment (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY,
// XDG_RUNTIME_DIR) and the -platform and -display options.
DisplayChoice ChooseDisplay(const ShellOptions& options);
