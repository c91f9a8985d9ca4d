/*
 * Splits the command line into the program's own options, the Qt platform-layer options it must
 * know about, and the rest. Each argument is matched in a fixed order, and values come from
 * "=VALUE" or the next argument. Faults are gathered in problems rather than stopping the parse.
 * The show mode comes from the whole line first, and a final check drops --virtual-keyboard
 * without simulation. ShellUsage gives the matching help text.
 */
#include "app/shell/shell_options.h"

namespace {

constexpr int kShowHidden = 0;
constexpr int kShowNormal = 5;

// Options of Qt's platform layer that QGuiApplication takes from the command
// line, with one or two leading dashes. Those with a value take the next
// argument (or "=VALUE").
struct QtOption {
    const char16_t* name;
    bool value;
};
// Matching these keeps them, and the values they consume, out of unknown; only platform and
// display are kept.
constexpr QtOption kQtOptions[] = {
    {u"platform", true},   {u"display", true},        {u"platformpluginpath", true}, {u"platformtheme", true},
    {u"plugin", true},     {u"qwindowgeometry", true}, {u"geometry", true},           {u"qwindowtitle", true},
    {u"title", true},      {u"qwindowicon", true},     {u"name", true},               {u"session", true},
    {u"style", true},      {u"stylesheet", true},      {u"reverse", false},           {u"nograb", false},
    {u"dograb", false},    {u"sync", false},
};

}  // namespace

int ShowModeFromArguments(const QStringList& arguments)
{
    // The whole command line counts, as one text: "-hide", "/hide",
    // "--hidden" and "autohide" all start hidden.
    return arguments.join(u' ').contains(u"hide"_qs) ? kShowHidden : kShowNormal;
}

ShellOptions ParseShellOptions(const QStringList& arguments)
{
    ShellOptions o;
    o.showMode = ShowModeFromArguments(arguments);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const CString& a = arguments[i];
        // Returns true whenever the option name matched, value or not, so the chain stops there;
        // e.g. a trailing --screenshot records "--screenshot needs a value" and leaves text empty.
        const auto value = [&](const CString& option, CString& out) {
            if (a.startsWith(option + u'=')) {
                out = a.mid(option.size() + 1);
                return true;
            }
            if (a != option) return false;
            if (i + 1 < arguments.size()) {
                // Advancing i makes the outer loop skip the value, so a value such as "-x" is
                // never taken for an option.
                out = arguments[++i];
            } else {
                o.problems << option + u" needs a value"_qs;
            }
            return true;
        };
        // A Qt option with one or two dashes; its value, if any, into out.
        const auto qtOption = [&](CString& name, CString& out) {
            // Both "-platform=xcb" and "--platform=xcb" give bare "platform=xcb", key "platform"
            // and value "xcb"; section keeps everything after the first '='.
            const CString bare = a.startsWith(u"--"_qs) ? a.mid(2) : a.mid(1);
            const CString key = bare.section(u'=', 0, 0);
            for (const QtOption& q : kQtOptions) {
                if (key != QStringView(q.name)) continue;
                name = key;
                // Flags such as -reverse never consume the next argument.
                if (!q.value) return true;
                if (bare.contains(u'=')) out = bare.section(u'=', 1);
                else if (i + 1 < arguments.size()) out = arguments[++i];
                else o.problems << a + u" needs a value"_qs;
                return true;
            }
            return false;
        };
        CString text, name;
        // Tests run in this order, and an argument consumed as a value never reaches any of them.
        if (a == u"--version"_qs) {
            o.version = true;
        } else if (a == u"--help"_qs || a == u"-h"_qs || a == u"-help"_qs || a == u"-?"_qs) {
            o.help = true;
        } else if (a == u"--simulate"_qs) {
            o.simulate = true;
        } else if (a.startsWith(u"--simulate="_qs)) {
            o.simulate = true;
            // 11 is the length of "--simulate=", so "--simulate=101:0,2" keeps "101:0,2".
            o.simulateSpec = a.mid(11);
        } else if (value(u"--sim-trace"_qs, text)) {
            o.simTrace = text;
            // A non-empty file turns simulation on; an empty value leaves the flag as it was.
            o.simulate = !text.isEmpty() || o.simulate;
        } else if (a == u"--virtual-keyboard"_qs) {
            o.virtualKeyboard = true;
        } else if (value(u"--screenshot"_qs, text)) {
            o.screenshot = text;
        } else if (value(u"--screenshots"_qs, text)) {
            o.screenshotFolder = text;
        } else if (value(u"--exit-after"_qs, text)) {
            bool ok = false;
            const int ms = text.toInt(&ok);
            // "500" gives 500 ms and "-5" or "abc" adds a problem; an empty value adds nothing
            // here, and a missing one was already reported by value.
            if (ok && ms >= 0)
                o.exitAfterMs = ms;
            else if (!text.isEmpty())
                o.problems << u"--exit-after needs a number of milliseconds, not \""_qs + text + u'"';
        } else if (a.contains(u"hide"_qs)) {
            // Only hides (the show mode above), whatever else it says.
        } else if (a.startsWith(u'-') && a.size() > 1 && qtOption(name, text)) {
            // Only these two are kept, for ChooseDisplay to pick the platform before Qt starts.
            if (name == u"platform"_qs) o.qtPlatform = text;
            if (name == u"display"_qs) o.qtDisplay = text;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // Any other dashed argument is recorded as unknown; plain words and a lone "-" pass
            // without a record.
            o.unknown << a;
        }
    }
    // Checked after the loop, so the order of the two options on the line does not matter.
    if (o.virtualKeyboard && !o.simulate) {
        o.virtualKeyboard = false;
        o.problems << u"--virtual-keyboard shows the simulated keyboard: it needs --simulate"_qs;
    }
    return o;
}

CString ShellUsage(const CString& programName)
{
    // Adjacent literals join into one, and the closing _qs applies to the whole joined text.
    return u"Usage: "_qs + programName + u" [options]\n"_qs
           u"Configures the keyboards of the catalogue beside the program.\n"
           u"\n"
           u"Options:\n"
           u"  -hide                      start in the notification area (any argument containing\n"
           u"                             \"hide\" does)\n"
           u"  --simulate[=MODEL:MODES]   use the built-in simulated keyboard; MODEL is a device type,\n"
           u"                             layout or keyboard name of the catalogue, MODES a list of\n"
           u"                             cable|usb|0, bluetooth|bt|1, receiver|2.4g|2 (e.g. 101:0,2)\n"
           u"  --sim-trace FILE           append every report the simulator receives to FILE\n"
           u"                             (implies --simulate)\n"
           u"  --virtual-keyboard         open the window that shows the simulated keyboard's lights\n"
           u"  --screenshot FILE          save the window once it shows a view, then end\n"
           u"  --screenshots DIR          save the home page, the connected view, the light and\n"
           u"                             user light pages into DIR, then end (also done when\n"
           u"                             there is no display)\n"
           u"  --exit-after MS            end on its own after MS milliseconds\n"
           u"  --version                  print the version and end\n"
           u"  -h, --help                 print this text and end\n"
           u"\n"
           u"Options of the Qt platform layer:\n"
           u"  -platform NAME             the window system plug-in (xcb, wayland, offscreen)\n"
           u"  -display DISPLAY           the X display to use instead of $DISPLAY\n"
           u"  -qwindowgeometry GEOMETRY  where the first window goes (WIDTHxHEIGHT+X+Y)\n"
           u"  -reverse                   right-to-left layout\n"
           u"\n"
           u"Without DISPLAY and WAYLAND_DISPLAY the program renders its pages to PNG files and ends;\n"
           u"a display that is named but cannot be reached ends the start with status 1.\n"_qs;
}
