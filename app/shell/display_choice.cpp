/*
 * Picks the Qt platform from the environment and the parsed options before Qt starts. A platform
 * the user named is left alone. No display at all gives a headless offscreen run, and a reachable
 * Wayland display wins over X. A display that is named but silent yields a one-line error, unless
 * pictures were asked for.
 */
#include "app/shell/display_choice.h"

#include "platform/display_probe.h"

DisplayChoice ChooseDisplay(const ShellOptions& options)
{
    DisplayChoice choice;
    // A platform the user named is Qt's business.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !options.qtPlatform.isEmpty()) return choice;

    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // The -display option takes the place of DISPLAY: with -display :1 and DISPLAY=:0, only :1 is
    // probed and named.
    const QByteArray x = options.qtDisplay.isEmpty() ? qgetenv("DISPLAY") : options.qtDisplay.toLocal8Bit();
    if (wayland.isEmpty() && x.isEmpty()) {
        choice.platform = "offscreen";
        choice.headless = true;
        return choice;
    }
    const bool waylandUp = !wayland.isEmpty() && WaylandDisplayReachable(wayland, qgetenv("XDG_RUNTIME_DIR"));
    const bool xUp = !x.isEmpty() && XDisplayReachable(x);
    if (waylandUp) {
        // When both answer, the semicolon list gives Qt xcb to fall back on.
        choice.platform = xUp ? "wayland;xcb" : "wayland";
        return choice;
    }
    if (xUp) {
        choice.platform = "xcb";
        return choice;
    }
    // Pictures need no display: such a run goes offscreen.
    if (!options.screenshot.isEmpty() || !options.screenshotFolder.isEmpty()) {
        choice.platform = "offscreen";
        return choice;
    }
    QStringList named;
    if (!wayland.isEmpty()) named << u"the Wayland display \""_qs + QString::fromLocal8Bit(wayland) + u'"';
    if (!x.isEmpty())
        named << u"the X display \""_qs + QString::fromLocal8Bit(x) + u'"' +
                     (options.qtDisplay.isEmpty() ? u" (DISPLAY)"_qs : u" (-display)"_qs);
    choice.unreachable = u"cannot open "_qs + named.join(u" or "_qs) + u": no display server answers there"_qs;
    return choice;
}
