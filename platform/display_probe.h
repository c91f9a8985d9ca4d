#pragma once
// Whether the display a desktop session names can be reached before Qt is
// asked to open it: Qt's platform plug-ins either abort the process or fall
// back to an invisible offscreen window when the server named is not there.
#include <QByteArray>

// True when an X server answers on `display` (as in $DISPLAY: ":0",
// "host:1.0", "unix:2"); the connection is closed again at once.
bool XDisplayReachable(const QByteArray& display);

// True when a Wayland compositor listens on `display` (as in
// $WAYLAND_DISPLAY: a socket name in `runtimeFolder`, or an absolute path).
bool WaylandDisplayReachable(const QByteArray& display, const QByteArray& runtimeFolder);
