/*
 * Checks whether a display server is there by connecting once and closing at once: through xcb for
 * X, or through a Unix stream socket for Wayland.
 */
#include "platform/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

bool XDisplayReachable(const QByteArray& display)
{
    if (display.isEmpty()) return false;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return ok;
}

bool WaylandDisplayReachable(const QByteArray& display, const QByteArray& runtimeFolder)
{
    if (display.isEmpty()) return false;
    // A relative name is joined to the runtime folder and fails without one.
    const QByteArray path = display.startsWith('/') ? display : runtimeFolder + '/' + display;
    if (!display.startsWith('/') && runtimeFolder.isEmpty()) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero, which the zero-initialised address
    // supplies after memcpy.
    if (size_t(path.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}
