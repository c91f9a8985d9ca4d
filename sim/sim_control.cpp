/*
 * Turns one command, already split into words, into calls on the simulated back end and answers
 * with text that starts with "ok" or "error: ". ExecuteSimCommand reads the first word as the
 * command. "status" is answered at once; every other command first picks a keyboard, from a kb=
 * word or the plugged interfaces, and then hands the remaining words to its branch. The helpers in
 * the anonymous namespace build the longer answers (memory, screen slot, faults) from snapshots
 * the back end returns. DefaultSimSocketPath names the socket the control channel listens on.
 */
#include "sim/sim_control.h"

#include <unistd.h>

#include <QFile>

#include <sstream>

#include "platform/user_folders.h"
#include "sim/sim_setup.h"
#include "sim/sim_trace.h"

namespace {

// Every failure answer is this single line, so a reader can tell success from failure by the first
// word alone.
std::string Error(const std::string& why) { return "error: " + why + "\n"; }

// Accepts decimal or, with a 0x prefix in either case, hexadecimal: "0x1F" gives 31 and "31" gives
// 31. On false the caller must not use value.
bool Number(const QString& text, int& value)
{
    bool ok = false;
    value = text.startsWith(u"0x"_qs, Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok;
}

// Only the first kb= word counts, and it is taken out of words so that the arguments after the
// command keep their positions. Without one, the keyboard of the first plugged interface is
// chosen, else keyboard 0; -1 with an error only when no keyboard exists or the kb= word fails.
int PickKeyboard(SimBackend& sim, QStringList& words, std::string& error)
{
    for (int i = 0; i < words.size(); ++i) {
        if (!words[i].startsWith(u"kb="_qs)) continue;
        const QString which = words.takeAt(i).mid(3);
        int n = 0;
        if (!Number(which, n)) {
            error = "kb= needs a number";
            return -1;
        }
        // The number is tried as a device type before it is tried as an index, so kb=2 picks a
        // keyboard of type 2 ahead of keyboard number 2.
        const int byType = sim.FindKeyboard(n);
        if (byType >= 0) return byType;
        if (n >= 0 && n < sim.KeyboardCount()) return n;
        error = "no simulated keyboard " + which.toStdString();
        return -1;
    }
    for (const SimInterfaceState& s : sim.Interfaces())
        if (s.plugged) return s.keyboard;
    if (sim.KeyboardCount() == 0) error = "no simulated keyboard";
    return sim.KeyboardCount() > 0 ? 0 : -1;
}

std::string Status(SimBackend& sim)
{
    std::ostringstream out;
    out << "ok\n";
    const std::vector<SimInterfaceState> all = sim.Interfaces();
    for (int k = 0; k < sim.KeyboardCount(); ++k) {
        const SimModel model = sim.Model(k);
        const SimMemory m = sim.Memory(k);
        out << "keyboard " << k << " type " << model.deviceType << " " << model.name.toStdString() << " battery "
            << m.battery << " " << (m.linked ? "linked" : "unlinked") << " errors " << sim.ErrorCount(k) << "\n";
        // Interfaces are numbered from 0 within each run of the same mode. This is the index that
        // plug and unplug take as their second argument.
        int index = 0, lastMode = -1;
        for (const SimInterfaceState& s : all) {
            if (s.keyboard != k) continue;
            if (s.mode != lastMode) index = 0;
            lastMode = s.mode;
            out << "  " << ConnectModeName(s.mode) << " " << index++ << " " << SimInterfaceKindName(s.desc.kind) << " "
                << (s.plugged ? "plugged" : "unplugged") << " " << s.path << "\n";
        }
    }
    return out.str();
}

std::string MemoryText(SimBackend& sim, int k)
{
    const SimMemory m = sim.Memory(k);
    std::ostringstream out;
    out << "ok\n";
    out << "settings alttab " << m.settings.disableAltTab << " altf4 " << m.settings.disableAltF4 << " win "
        << m.settings.disableWin << " fn " << m.settings.fnSwitch << " sleep " << m.settings.sleepTime << " respond "
        << m.settings.keyRespondTime << "\n";
    out << "clock slot " << m.clock.shownSlot << " " << m.clock.year << "-" << m.clock.month << "-" << m.clock.day
        << " " << m.clock.hour << ":" << m.clock.minute << ":" << m.clock.second << " weekday " << m.clock.dayOfWeek
        << "\n";
    // The colour channels are cast to int so the stream prints numbers rather than characters.
    out << "light mode " << m.light.mode << " rgb " << int(m.light.red) << "," << int(m.light.green) << ","
        << int(m.light.blue) << " colorful " << m.light.colorful << " brightness " << m.light.brightness << " speed "
        << m.light.speed << " direction " << m.light.direction << " side " << m.sideLightMode << "\n";
    for (int layer = 0; layer < 2; ++layer)
        out << "keymap " << layer << " " << SimTrace::Hex(m.keyMap[layer].data(), m.keyMap[layer].size()) << "\n";
    out << "macros " << SimTrace::Hex(m.macros.data(), m.macros.size()) << "\n";
    out << "colours " << SimTrace::Hex(m.colours.data(), m.colours.size()) << "\n";
    out << "live " << (m.liveActive ? 1 : 0) << " " << SimTrace::Hex(m.liveFrame.data(), m.liveFrame.size()) << "\n";
    out << "music " << SimTrace::Hex(m.musicFrame.data(), m.musicFrame.size()) << "\n";
    // The first image byte is shown as the frame count; an empty image shows 0 frames.
    for (const auto& [slot, image] : m.screenSlots)
        out << "screen " << slot << " bytes " << image.size() << " frames " << (image.empty() ? 0 : int(image[0]))
            << "\n";
    out << "battery " << m.battery << " linked " << (m.linked ? 1 : 0) << " resets " << m.resets << "\n";
    // Recent presses come last, oldest first, one per line.
    for (const std::string& press : sim.RecentPresses(k)) out << press << "\n";
    return out.str();
}

// "screen SLOT [FILE]": the slot's frame count and delay bytes; the raw
// image written to FILE (by this process) when one is named.
std::string ScreenSlotText(SimBackend& sim, int k, const QStringList& args)
{
    int slot = 0;
    if (args.isEmpty() || !Number(args[0], slot)) return Error("screen needs a slot number");
    const SimMemory m = sim.Memory(k);
    const auto it = m.screenSlots.find(slot);
    if (it == m.screenSlots.end() || it->second.empty()) return Error("slot " + std::to_string(slot) + " holds no image");
    const std::vector<uint8_t>& image = it->second;
    // The image starts with the frame count, followed by one delay byte per frame. The loop also
    // stops at the end of the image, so {3, 10, 20} prints "delays 10 20".
    const int frames = image[0];
    std::ostringstream out;
    out << "ok\nframes " << frames << "\ndelays";
    for (int i = 0; i < frames && size_t(1 + i) < image.size(); ++i) out << " " << int(image[size_t(1 + i)]);
    out << "\nbytes " << image.size() << "\n";
    // The text is built first. A failed open or a short write replaces the whole answer with an
    // error.
    if (args.size() > 1) {
        QFile file(args[1]);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size())) != qint64(image.size()))
            return Error("cannot write " + args[1].toStdString());
    }
    return out.str();
}

std::string Fault(SimBackend& sim, int k, const QStringList& args)
{
    if (args.isEmpty()) return Error("fault needs a name");
    const QString name = args[0];
    // A missing count stays -1 and a missing value stays 0.
    int count = -1, value = 0;
    if (args.size() > 1 && !Number(args[1], count)) return Error("fault count is not a number");
    if (args.size() > 2 && !Number(args[2], value)) return Error("fault value is not a number");
    // Starts from the keyboard's current faults, so each command changes only the named fault and
    // keeps the others.
    SimFaults f = sim.Faults(k);
    // For late, disconnect-after and latency, a missing or negative count is clamped to 0. The
    // other faults receive the count as given, including -1.
    if (name == u"none" || name == u"clear") f = SimFaults{};
    else if (name == u"no-answer") f.noAnswer = count;
    else if (name == u"late") f.lateAnswerMs = std::max(0, count);
    else if (name == u"wrong-echo") f.wrongEcho = count;
    else if (name == u"busy") f.busy = count;
    else if (name == u"nack") {
        f.nack = count;
        f.nackValue = value;
    } else if (name == u"garbage") f.garbage = count;
    else if (name == u"disconnect-after") f.disconnectAfter = std::max(0, count);
    else if (name == u"latency") f.reportLatencyMs = std::max(0, count);
    else return Error("unknown fault " + name.toStdString());
    sim.SetFaults(k, f);
    return "ok\n";
}

}  // namespace

std::string ExecuteSimCommand(SimBackend& sim, const QStringList& input)
{
    // The words are copied because PickKeyboard removes the kb= word.
    QStringList words = input;
    if (words.isEmpty()) return Error("empty command");
    const QString command = words.takeFirst();
    // Handled before a keyboard is picked, so it also works when no keyboard exists.
    if (command == u"status") return Status(sim);
    std::string error;
    const int k = PickKeyboard(sim, words, error);
    if (k < 0) return Error(error);
    int n = 0;

    if (command == u"plug" || command == u"unplug" || command == u"mode") {
        // -1 when the mode word is missing, the same as an unknown name, so both get the same
        // error.
        const int mode = words.isEmpty() ? -1 : ParseConnectMode(words[0]);
        if (mode < 0) return Error("which connection: cable, receiver or bluetooth");
        bool ok = false;
        // "mode" ignores any index. plug and unplug with an index act on one interface; without
        // one, they act on the whole connection.
        if (command == u"mode") ok = sim.SwitchMode(k, mode);
        else if (words.size() > 1) {
            if (!Number(words[1], n)) return Error("interface index is not a number");
            ok = sim.PlugInterface(k, mode, n, command == u"plug");
        } else ok = command == u"plug" ? sim.Plug(k, mode) : sim.Unplug(k, mode);
        return ok ? "ok\n" : Error("the keyboard has no such connection or interface");
    }
    if (command == u"battery") {
        if (words.isEmpty() || !Number(words[0], n)) return Error("battery needs a percentage");
        sim.SetBattery(k, n);
        return "ok\n";
    }
    if (command == u"link" || command == u"unlink") {
        sim.SetLinked(k, command == u"link");
        return "ok\n";
    }
    if (command == u"key") {
        if (words.isEmpty() || !Number(words[0], n)) return Error("key needs a value");
        // The back end picks the cable's notify interface, else the receiver's; failure means
        // neither is plugged.
        return sim.ReportKeyAction(k, n) ? "ok\n" : Error("no notify interface plugged");
    }
    if (command == u"press") {
        // KEY: a hexadecimal key code (0x14) or a layout name (Q); "fn": the Fn layer.
        if (words.isEmpty()) return Error("press needs a key");
        const SimModel model = sim.Model(k);
        int code = 0;
        // A word starting with 0x is looked up as a key code only if it parses. Otherwise, as with
        // any other word, it is looked up as a layout name.
        const SimKey* key = words[0].startsWith(u"0x"_qs, Qt::CaseInsensitive) && Number(words[0], code)
                                ? model.FindKey(code)
                                : model.FindKey(words[0]);
        if (!key) return Error("the layout has no key " + words[0].toStdString());
        // Only an exact second word "fn" selects the Fn layer; anything else presses on the base
        // layer.
        const bool fn = words.size() > 1 && words[1] == u"fn";
        const std::optional<std::string> line = sim.PressKey(k, key->code, fn);
        // The answer carries the back end's description of the press after the ok line.
        return line ? "ok\n" + *line + "\n" : Error("the layout has no key " + words[0].toStdString());
    }
    if (command == u"release") {
        if (words.isEmpty() || !Number(words[0], n)) return Error("release needs a number");
        // The cast keeps the low 16 bits: 70000 becomes 4464.
        sim.SetRelease(k, uint16_t(n));
        return "ok\n";
    }
    if (command == u"notify") {
        const int mode = words.isEmpty() ? -1 : ParseConnectMode(words[0]);
        if (mode < 0 || words.size() < 2) return Error("notify MODE HEX");
        // The second word is read as hex and passed on as the whole report, id byte included.
        const QByteArray bytes = QByteArray::fromHex(words[1].toLatin1());
        return sim.InjectNotification(k, mode, std::vector<uint8_t>(bytes.begin(), bytes.end()))
                   ? "ok\n"
                   : Error("no notify interface plugged on that connection");
    }
    if (command == u"fault") return Fault(sim, k, words);
    if (command == u"memory") return MemoryText(sim, k);
    if (command == u"macros") {
        std::string out = "ok\n";
        for (const std::string& line : sim.MacroSlots(k)) out += line + "\n";
        return out;
    }
    if (command == u"screen") return ScreenSlotText(sim, k, words);
    if (command == u"errors") {
        std::string out = "ok\n";
        for (const std::string& e : sim.Errors(k)) out += e + "\n";
        return out;
    }
    if (command == u"clear-errors") {
        sim.ClearErrors(k);
        return "ok\n";
    }
    return Error("unknown command " + command.toStdString());
}

std::string DefaultSimSocketPath()
{
    // A non-empty VARNET_SIM_SOCKET wins; an empty one is treated as unset.
    if (const char* explicitPath = getenv("VARNET_SIM_SOCKET"); explicitPath && *explicitPath) return explicitPath;
    // In the private runtime folder only: a shared folder would let another
    // user take the name first. Empty when there is none.
    const CString runtime = PrivateRuntimeFolder();
    // An empty result means there is no socket path, which the caller has to handle.
    if (runtime.isEmpty()) return std::string();
    // encodeName gives the folder in the local file-name encoding that the socket call needs.
    return QFile::encodeName(runtime).toStdString() + "/varnet-sim.sock";
}
