/*
 * Simulates HID keyboards in memory. Each keyboard has a firmware model and connections, one per
 * mode, made of interfaces; each interface has a path, a plugged flag, a generation and a queue of
 * pending input reports. Open hands out SimDevice handles that name an interface by index and
 * generation, and device calls go through Live, so a handle dies when its interface is unplugged.
 * Feature, write and read calls check the handle under m_lock, sleep any configured latency with
 * the lock released, then check again. Plug notices are gathered under m_lock and delivered after
 * it is released, under m_sinkLock.
 */
#include "sim/sim_backend.h"

#include "sim/sim_key_press.h"
#include "sim/sim_macro_area.h"

#include <algorithm>
#include <cstring>

namespace {

// The low 16 bits as four lower-case hex digits: 0x1A2B gives "1a2b" and 0x12345 gives "2345".
std::string Hex4(unsigned v)
{
    static const char d[] = "0123456789abcdef";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4) s[size_t(i)] = d[v & 15];
    return s;
}

}  // namespace

// A handle on one simulated interface; dead once the interface is unplugged.
class SimDevice final : public HidDevice {
public:
    // Holds a shared_ptr so the backend outlives every device; each call passes the handle on, and
    // all calls except ReportLengths check through Live that it is still alive.
    SimDevice(std::shared_ptr<SimBackend> backend, SimBackend::Handle handle)
        : m_backend(std::move(backend)), m_handle(handle)
    {
    }
    int SendFeatureReport(const uint8_t* data, int length) override
    {
        return m_backend->SendFeature(m_handle, data, length);
    }
    int GetFeatureReport(uint8_t* data, int length) override { return m_backend->GetFeature(m_handle, data, length); }
    int Write(const uint8_t* data, int length) override { return m_backend->Write(m_handle, data, length); }
    int ReadTimeout(uint8_t* data, int length, int timeoutMs) override
    {
        return m_backend->Read(m_handle, data, length, timeoutMs);
    }
    HidReportLengths ReportLengths() const override { return m_backend->Lengths(m_handle); }

private:
    std::shared_ptr<SimBackend> m_backend;
    SimBackend::Handle m_handle;
};

// Open calls shared_from_this, so the backend must be owned by a shared_ptr from the start.
std::shared_ptr<SimBackend> SimBackend::Create(LinkClock* clock)
{
    return std::shared_ptr<SimBackend>(new SimBackend(clock));
}

// A null clock means the real clock; m_start makes Uptime count from construction.
SimBackend::SimBackend(LinkClock* clock) : m_clock(clock ? clock : &LinkClock::Real()), m_start(m_clock->Now()) {}

int64_t SimBackend::Uptime() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->Now() - m_start).count();
}

SimBackend::~SimBackend() = default;

// For vendor 0x1234, product 0x5678, interface 1, collection 2, device type 7 and mode 0 this
// gives \\?\hid#vid_1234&pid_5678&mi_01&col02#sim&7&0# followed by the fixed class id in braces. A
// negative interface number, or a collection of 0 or less, adds nothing.
std::string SimBackend::PathOf(const SimConnectionDesc& c, const SimInterfaceDesc& i, int deviceType)
{
    std::string p = "\\\\?\\hid#vid_" + Hex4(c.vendorId) + "&pid_" + Hex4(c.productId);
    if (i.number >= 0) {
        p += "&mi_";
        p += char('0' + (i.number / 16) % 10);
        p += "0123456789abcdef"[i.number % 16];
    }
    if (i.collection > 0) p += "&col0" + std::to_string(i.collection);
    p += "#sim&" + std::to_string(deviceType) + "&" + std::to_string(c.mode) +
         "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    return p;
}

// Other kinds get no name, and Trace skips a null name, so those interfaces are never traced.
const char* SimBackend::TraceName(SimInterfaceKind kind)
{
    switch (kind) {
    case SimInterfaceKind::kCommand: return "cmd";
    case SimInterfaceKind::kReceiver: return "rcv";
    case SimInterfaceKind::kScreen: return "scr";
    case SimInterfaceKind::kNotify: return "ntf";
    default: return nullptr;
    }
}

void SimBackend::SetTrace(std::shared_ptr<SimTrace> trace)
{
    std::lock_guard lock(m_lock);
    // Trace reads m_trace without locking; each caller of Trace here already holds m_lock.
    m_trace = std::move(trace);
}

void SimBackend::SetDeviceChangeSink(DeviceChangeSink* sink)
{
    // The sink has a lock of its own, so notices can be handed over after m_lock has been
    // released.
    std::lock_guard lock(m_sinkLock);
    m_sink = sink;
}

void SimBackend::Deliver(const Notices& notices)
{
    if (notices.empty()) return;
    std::lock_guard lock(m_sinkLock);
    if (!m_sink) return;
    // Notices go out in the order they were collected; for example, SwitchMode's removals come
    // before its arrivals.
    for (const auto& [arrival, name] : notices) m_sink->OnDeviceChange(arrival, name);
}

void SimBackend::Trace(const char* iface, const char* op, const uint8_t* bytes, size_t size)
{
    if (iface && m_trace) m_trace->Write(iface, op, bytes, size);
}

// --- keyboards and plugging ------------------------------------------------------

int SimBackend::AddKeyboard(const SimModel& model)
{
    // Keyboards are only ever appended, so the returned index stays valid and names this keyboard
    // in every later call.
    std::lock_guard lock(m_lock);
    Keyboard k;
    k.firmware = std::make_unique<SimFirmware>(model);
    k.release = model.release;
    for (const SimConnectionDesc& desc : model.connections) {
        Connection c;
        c.desc = desc;
        for (const SimInterfaceDesc& is : desc.interfaces) {
            Interface i;
            i.desc = is;
            i.path = PathOf(desc, is, model.deviceType);
            c.interfaces.push_back(std::move(i));
        }
        k.connections.push_back(std::move(c));
    }
    m_keyboards.push_back(std::move(k));
    return int(m_keyboards.size()) - 1;
}

int SimBackend::KeyboardCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_keyboards.size());
}

int SimBackend::FindKeyboard(int deviceType) const
{
    std::lock_guard lock(m_lock);
    // Returns the first keyboard with that device type, or -1.
    for (size_t i = 0; i < m_keyboards.size(); ++i)
        if (m_keyboards[i].firmware->Model().deviceType == deviceType) return int(i);
    return -1;
}

SimModel SimBackend::Model(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    return m_keyboards[size_t(keyboard)].firmware->Model();
}

SimBackend::Connection* SimBackend::ConnectionOf(int keyboard, int mode)
{
    // Callers hold m_lock. Returns the first connection with the mode, or null for a bad index or
    // an unknown mode.
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return nullptr;
    for (Connection& c : m_keyboards[size_t(keyboard)].connections)
        if (c.desc.mode == mode) return &c;
    return nullptr;
}

bool SimBackend::SetPlugged(Keyboard& k, Connection& c, Interface& i, bool plugged, Notices& notices)
{
    // No change adds no notice and returns false. A plug raises the generation, so a handle opened
    // before an unplug stays dead after the replug; either way, pending input is dropped. The
    // notice carries the path upper-cased, and waking readers lets a blocked Read see the
    // interface go.
    if (i.plugged == plugged) return false;
    i.plugged = plugged;
    i.input.clear();
    if (plugged) ++i.generation;
    notices.emplace_back(plugged, QString::fromStdString(i.path).toUpper());
    m_inputArrived.notify_all();
    return true;
}

bool SimBackend::Plug(int keyboard, int mode) { return SetConnectionPlugged(keyboard, mode, true); }

bool SimBackend::Unplug(int keyboard, int mode) { return SetConnectionPlugged(keyboard, mode, false); }

// Every interface of one connection in or out; the plug notices go out
// after the lock is released.
bool SimBackend::SetConnectionPlugged(int keyboard, int mode, bool plugged)
{
    Notices notices;
    {
        std::lock_guard lock(m_lock);
        Connection* c = ConnectionOf(keyboard, mode);
        if (!c) return false;
        // Returns true whenever the connection exists, even if no interface changed state.
        for (Interface& i : c->interfaces) SetPlugged(m_keyboards[size_t(keyboard)], *c, i, plugged, notices);
    }
    Deliver(notices);
    return true;
}

bool SimBackend::PlugInterface(int keyboard, int mode, int interfaceIndex, bool plugged)
{
    Notices notices;
    {
        std::lock_guard lock(m_lock);
        Connection* c = ConnectionOf(keyboard, mode);
        if (!c || interfaceIndex < 0 || interfaceIndex >= int(c->interfaces.size())) return false;
        SetPlugged(m_keyboards[size_t(keyboard)], *c, c->interfaces[size_t(interfaceIndex)], plugged, notices);
    }
    Deliver(notices);
    return true;
}

bool SimBackend::SwitchMode(int keyboard, int mode)
{
    Notices notices;
    {
        std::lock_guard lock(m_lock);
        Connection* target = ConnectionOf(keyboard, mode);
        if (!target) return false;
        Keyboard& k = m_keyboards[size_t(keyboard)];
        // Every other connection of the keyboard goes out before the target comes in, so
        // afterwards only the target's interfaces are plugged.
        for (Connection& c : k.connections)
            if (&c != target)
                for (Interface& i : c.interfaces) SetPlugged(k, c, i, false, notices);
        for (Interface& i : target->interfaces) SetPlugged(k, *target, i, true, notices);
    }
    Deliver(notices);
    return true;
}

std::vector<SimInterfaceState> SimBackend::Interfaces() const
{
    std::lock_guard lock(m_lock);
    // Lists unplugged interfaces too, unlike Enumerate.
    std::vector<SimInterfaceState> list;
    for (size_t k = 0; k < m_keyboards.size(); ++k)
        for (const Connection& c : m_keyboards[k].connections)
            for (const Interface& i : c.interfaces) list.push_back({int(k), c.desc.mode, i.desc, i.path, i.plugged});
    return list;
}

std::vector<HidInterfaceInfo> SimBackend::Enumerate()
{
    std::lock_guard lock(m_lock);
    std::vector<HidInterfaceInfo> list;
    for (const Keyboard& k : m_keyboards)
        for (const Connection& c : k.connections)
            for (const Interface& i : c.interfaces) {
                if (!i.plugged) continue;
                HidInterfaceInfo info;
                info.path = i.path;
                info.vendorId = c.desc.vendorId;
                info.productId = c.desc.productId;
                info.release = k.release;
                info.productName = c.desc.productName;
                info.usagePage = i.desc.usagePage;
                info.usage = i.desc.usage;
                info.interfaceNumber = i.desc.number;
                list.push_back(std::move(info));
            }
    return list;
}

std::unique_ptr<HidDevice> SimBackend::Open(const std::string& path)
{
    std::lock_guard lock(m_lock);
    // Paths are compared exactly, while notices carry them upper-cased; the handle records the
    // interface's generation at the moment of opening.
    for (size_t k = 0; k < m_keyboards.size(); ++k)
        for (size_t c = 0; c < m_keyboards[k].connections.size(); ++c) {
            const Connection& conn = m_keyboards[k].connections[c];
            for (size_t i = 0; i < conn.interfaces.size(); ++i)
                if (conn.interfaces[i].plugged && conn.interfaces[i].path == path)
                    return std::make_unique<SimDevice>(shared_from_this(),
                                                       Handle{int(k), int(c), int(i), conn.interfaces[i].generation});
        }
    return nullptr;
}

// --- keyboard events -------------------------------------------------------------

void SimBackend::SetBattery(int keyboard, int level)
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return;
    // Clamped to a byte: 300 gives 255, and -5 gives 0.
    m_keyboards[size_t(keyboard)].firmware->Memory().battery = std::clamp(level, 0, 255);
}

SimBackend::Interface* SimBackend::NotifyOf(Connection& c)
{
    // Returns the first notify interface that is plugged, or null.
    for (Interface& i : c.interfaces)
        if (i.desc.kind == SimInterfaceKind::kNotify && i.plugged) return &i;
    return nullptr;
}

void SimBackend::SetLinked(int keyboard, bool linked)
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return;
    SimMemory& m = m_keyboards[size_t(keyboard)].firmware->Memory();
    if (m.linked == linked) return;
    m.linked = linked;
    // The flag changes even when there is no mode-2 connection. The report is queued only when the
    // state really changed and that connection's notify interface is plugged.
    Connection* receiver = ConnectionOf(keyboard, 2);
    if (!receiver) return;
    if (Interface* n = NotifyOf(*receiver)) {
        // The report is 65 bytes, zero past the fourth; linked and unlinked differ only in bytes 2
        // and 3. It is due at once.
        std::vector<uint8_t> report(65, 0);
        report[0] = 0x05;
        report[1] = 0xA6;
        report[2] = linked ? 0xFF : 0xFE;
        report[3] = linked ? 0x01 : 0x02;
        Queue(*n, std::move(report), 0);
    }
}

bool SimBackend::ReportKeyAction(int keyboard, int value)
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return false;
    Interface* n = nullptr;
    // The mode-0 connection's notify interface is preferred; the mode-2 one is used only while the
    // keyboard is linked.
    if (Connection* cable = ConnectionOf(keyboard, 0)) n = NotifyOf(*cable);
    if (!n && m_keyboards[size_t(keyboard)].firmware->Memory().linked)
        if (Connection* receiver = ConnectionOf(keyboard, 2)) n = NotifyOf(*receiver);
    if (!n) return false;
    std::vector<uint8_t> report(65, 0);
    report[0] = 0x05;
    report[1] = 0x02;
    // Truncated to a byte: 0x1FF is sent as 0xFF.
    report[2] = uint8_t(value);
    Queue(*n, std::move(report), 0);
    return true;
}

std::optional<std::string> SimBackend::PressKey(int keyboard, int keyCode, bool fn)
{
    constexpr size_t kKeptPresses = 32;
    std::array<uint8_t, 4> entry{};
    std::string line;
    {
        std::lock_guard lock(m_lock);
        if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return std::nullopt;
        Keyboard& k = m_keyboards[size_t(keyboard)];
        const SimModel& model = k.firmware->Model();
        const SimKey* key = model.FindKey(keyCode);
        if (!key) return std::nullopt;
        const std::vector<uint8_t>& map = k.firmware->Memory().keyMap[fn ? 1 : 0];
        // Each key has four bytes at keyIndex×4: keyIndex 10 reads bytes 40 to 43 and needs a map
        // of at least 44 bytes. A shorter map leaves the entry all zero.
        const size_t at = size_t(key->keyIndex) * 4;
        if (at + 4 <= map.size()) std::copy(map.begin() + long(at), map.begin() + long(at + 4), entry.begin());
        // A key without a name shows its code instead, for example code 7 as "0x07".
        const std::string name = key->name.isEmpty()
                                     ? "0x" + QString::number(key->code, 16).rightJustified(2, u'0').toStdString()
                                     : key->name.toStdString();
        line = "press " + name + (fn ? " fn" : "") + ": " + DescribeKeyEntry(entry);
        // The kept line is the one-line summary; the macro lines appended below go only into the
        // returned text.
        k.presses.push_back(line);
        if (entry[0] == 0x06) {
            // The macro the entry names, played from the macro area.
            std::vector<std::string> errors;
            const SimMacroSlot macro = DecodeMacroSlot(k.firmware->Memory().macros, entry[1], errors);
            for (const std::string& e : errors) k.firmware->RecordError(e);
            if (macro.kind != SimMacroSlot::Kind::kEvents) line += "\n  (" + DescribeMacroSlot(entry[1], macro) + ")";
            for (const std::string& event : macro.events) line += "\n  " + event;
        }
        while (k.presses.size() > kKeptPresses) k.presses.pop_front();
    }
    // Called after the lock is released, because ReportKeyAction takes m_lock itself.
    if (entry[0] == 0x05 && entry[1] == 0x02) ReportKeyAction(keyboard, entry[2]);
    return line;
}

std::vector<std::string> SimBackend::MacroSlots(int keyboard)
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    Keyboard& k = m_keyboards[size_t(keyboard)];
    std::vector<std::string> lines, errors;
    // One line per slot; decoding errors are recorded only after all slots have been read.
    for (int slot = 0; slot < kSimMacroSlots; ++slot)
        lines.push_back(DescribeMacroSlot(slot, DecodeMacroSlot(k.firmware->Memory().macros, slot, errors)));
    for (const std::string& e : errors) k.firmware->RecordError(e);
    return lines;
}

std::vector<std::string> SimBackend::RecentPresses(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    const auto& presses = m_keyboards[size_t(keyboard)].presses;
    return {presses.begin(), presses.end()};
}

bool SimBackend::InjectNotification(int keyboard, int mode, const std::vector<uint8_t>& report)
{
    std::lock_guard lock(m_lock);
    Connection* c = ConnectionOf(keyboard, mode);
    Interface* n = c ? NotifyOf(*c) : nullptr;
    if (!n) return false;
    // Cut to 65 bytes; shorter reports are queued as they are, due at once.
    Queue(*n, std::vector<uint8_t>(report.begin(), report.begin() + long(std::min<size_t>(report.size(), 65))), 0);
    return true;
}

void SimBackend::SetRelease(int keyboard, uint16_t release)
{
    std::lock_guard lock(m_lock);
    if (keyboard >= 0 && keyboard < int(m_keyboards.size())) m_keyboards[size_t(keyboard)].release = release;
}

void SimBackend::SetFaults(int keyboard, const SimFaults& faults)
{
    std::lock_guard lock(m_lock);
    if (keyboard >= 0 && keyboard < int(m_keyboards.size())) m_keyboards[size_t(keyboard)].faults = faults;
}

SimFaults SimBackend::Faults(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    return m_keyboards[size_t(keyboard)].faults;
}

SimMemory SimBackend::Memory(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    return m_keyboards[size_t(keyboard)].firmware->Memory();
}

SimKeyboardStatus SimBackend::Status(int keyboard) const
{
    std::lock_guard lock(m_lock);
    SimKeyboardStatus s;
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return s;
    const Keyboard& k = m_keyboards[size_t(keyboard)];
    s.exists = true;
    for (const Connection& c : k.connections) {
        // Only modes 0 to 2 have a flag; a mode counts as plugged when any of its interfaces is.
        if (c.desc.mode < 0 || c.desc.mode > 2) continue;
        for (const Interface& i : c.interfaces)
            if (i.plugged) s.plugged[c.desc.mode] = true;
    }
    const SimMemory& m = k.firmware->Memory();
    s.linked = m.linked;
    s.lightMode = m.light.mode;
    s.liveFrame = m.liveActive;
    s.musicFrame = m.musicActive;
    s.shownScreenSlot = m.clock.shownSlot;
    s.lastScreenSlot = m.lastScreenSlot;
    s.screenImages = m.screenImages;
    s.settings = m.settings;
    s.resets = m.resets;
    return s;
}

std::vector<uint8_t> SimBackend::ScreenImage(int keyboard, int slot) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    const auto& images = m_keyboards[size_t(keyboard)].firmware->Memory().screenSlots;
    const auto it = images.find(slot);
    return it == images.end() ? std::vector<uint8_t>() : it->second;
}

std::vector<uint8_t> SimBackend::LedColours(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    SimFirmware& firmware = *m_keyboards[size_t(keyboard)].firmware;
    // Time is first brought up to the backend's uptime, so the colours are those of this moment.
    firmware.SetTime(Uptime());
    return firmware.LedColours();
}

std::vector<std::string> SimBackend::Errors(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return {};
    return m_keyboards[size_t(keyboard)].firmware->Errors();
}

int SimBackend::ErrorCount(int keyboard) const
{
    std::lock_guard lock(m_lock);
    if (keyboard < 0 || keyboard >= int(m_keyboards.size())) return 0;
    return m_keyboards[size_t(keyboard)].firmware->ErrorCount();
}

void SimBackend::ClearErrors(int keyboard)
{
    std::lock_guard lock(m_lock);
    if (keyboard >= 0 && keyboard < int(m_keyboards.size())) m_keyboards[size_t(keyboard)].firmware->ClearErrors();
}

// --- device calls ----------------------------------------------------------------

SimBackend::Interface* SimBackend::Live(const Handle& h)
{
    // A handle is alive only while its indices are in range, its interface is plugged and the
    // generation matches. A handle opened at generation 3 dies when an unplug and replug raise the
    // generation to 4.
    if (h.keyboard < 0 || h.keyboard >= int(m_keyboards.size())) return nullptr;
    Keyboard& k = m_keyboards[size_t(h.keyboard)];
    if (h.connection < 0 || h.connection >= int(k.connections.size())) return nullptr;
    Connection& c = k.connections[size_t(h.connection)];
    if (h.interface < 0 || h.interface >= int(c.interfaces.size())) return nullptr;
    Interface& i = c.interfaces[size_t(h.interface)];
    return i.plugged && i.generation == h.generation ? &i : nullptr;
}

HidReportLengths SimBackend::Lengths(const Handle& h) const
{
    std::lock_guard lock(m_lock);
    // There is no Live check here, so a dead handle still gets its interface's lengths. The
    // indices stay valid because keyboards are only appended, and their connections and interfaces
    // are built only in AddKeyboard.
    return m_keyboards[size_t(h.keyboard)].connections[size_t(h.connection)].interfaces[size_t(h.interface)].desc.lengths;
}

// Counts a report sent to the keyboard against the disconnect switch; false
// (and the connection unplugged) when the keyboard goes away now.
bool SimBackend::CountReport(Keyboard& k, const Handle& h, Notices& notices)
{
    // A negative value turns the switch off. A count of n lets n more reports through; the next
    // one unplugs the connection and turns the switch off. With 2, the third report disconnects.
    if (k.faults.disconnectAfter < 0) return true;
    if (k.faults.disconnectAfter > 0) {
        --k.faults.disconnectAfter;
        return true;
    }
    k.faults.disconnectAfter = -1;
    Connection& c = k.connections[size_t(h.connection)];
    for (Interface& i : c.interfaces) SetPlugged(k, c, i, false, notices);
    return false;
}

void SimBackend::Queue(Interface& i, std::vector<uint8_t> report, int lateMs)
{
    // Due now plus lateMs, with a negative value counting as 0. Read takes only the front report,
    // so a late one holds back every report queued behind it.
    i.input.push_back({std::move(report), m_clock->Now() + std::chrono::milliseconds(std::max(0, lateMs))});
    m_inputArrived.notify_all();
}

void SimBackend::Garbage(Keyboard& k, std::vector<uint8_t>& bytes, size_t maxSize)
{
    // A random size from 0 to maxSize inclusive, filled from the keyboard's own generator.
    bytes.resize(std::uniform_int_distribution<size_t>(0, maxSize)(k.random));
    for (uint8_t& b : bytes) b = uint8_t(k.random());
}

int SimBackend::SendFeature(const Handle& h, const uint8_t* data, int length)
{
    int latency = 0;
    {
        std::lock_guard lock(m_lock);
        Interface* i = Live(h);
        // The report must be exactly the feature length and must start with report id 0.
        if (!i || !data || i->desc.lengths.feature == 0 || length != i->desc.lengths.feature || data[0] != 0)
            return -1;
        latency = m_keyboards[size_t(h.keyboard)].faults.reportLatencyMs;
    }
    // The latency is slept without the lock, so the interface is looked up again: it may have been
    // unplugged meanwhile, and then the call fails with -1.
    m_clock->SleepMs(latency);
    Notices notices;
    int result = -1;
    {
        std::lock_guard lock(m_lock);
        Interface* i = Live(h);
        if (i) {
            Keyboard& k = m_keyboards[size_t(h.keyboard)];
            const int mode = k.connections[size_t(h.connection)].desc.mode;
            // Traced before counting, so the report that trips the disconnect switch still appears
            // in the trace.
            Trace(TraceName(i->desc.kind), "set-feature", data, size_t(length));
            if (CountReport(k, h, notices)) {
                // Only the command interface reaches the firmware; other kinds accept the report
                // and do nothing. A busy fault sets the ack status to 0xFF instead of handling the
                // report, and a nack fault overwrites the status after handling.
                if (i->desc.kind == SimInterfaceKind::kCommand) {
                    if (TakeFault(k.faults.busy)) {
                        k.firmware->SetAckStatus(mode, 0xFF);
                    } else {
                        k.firmware->SetTime(Uptime());
                        // data + 1 skips the report id byte.
                        k.firmware->OnFeatureReport(mode, data + 1);
                        if (TakeFault(k.faults.nack)) k.firmware->SetAckStatus(mode, uint8_t(k.faults.nackValue));
                    }
                }
                // Returns the full length, id byte included; -1 stays when the handle died or this
                // report unplugged the connection.
                result = length;
            }
        }
    }
    Deliver(notices);
    return result;
}

int SimBackend::GetFeature(const Handle& h, uint8_t* data, int length)
{
    int late = 0;
    {
        std::lock_guard lock(m_lock);
        Interface* i = Live(h);
        // Like the system's call, a buffer shorter than the report fails.
        if (!i || !data || i->desc.lengths.feature == 0 || length < i->desc.lengths.feature) return -1;
        late = m_keyboards[size_t(h.keyboard)].faults.lateAnswerMs;
    }
    // Only the late-answer wait runs without the lock; the rest of the call holds it.
    m_clock->SleepMs(late);
    std::lock_guard lock(m_lock);
    Interface* i = Live(h);
    if (!i) return -1;
    Keyboard& k = m_keyboards[size_t(h.keyboard)];
    const int size = i->desc.lengths.feature;
    if (TakeFault(k.faults.noAnswer)) return -1;
    // Garbage of n random bytes returns n − 1, so 65 bytes give 64 and 0 bytes give -1, as if the
    // call had failed. The buffer fits them, since its length is at least the feature length.
    if (TakeFault(k.faults.garbage)) {
        std::vector<uint8_t> bytes;
        Garbage(k, bytes, size_t(size));
        std::memcpy(data, bytes.data(), bytes.size());
        if (!bytes.empty()) Trace(TraceName(i->desc.kind), "get-feature", bytes.data(), bytes.size());
        return int(bytes.size()) - 1;
    }
    // The real answer is zeroed past the id byte, and only the command interface has the firmware
    // fill it; other kinds return zeros. With a 65-byte feature report the result is 64.
    data[0] = 0;
    std::memset(data + 1, 0, size_t(size - 1));
    if (i->desc.kind == SimInterfaceKind::kCommand)
        k.firmware->NextFeatureAnswer(k.connections[size_t(h.connection)].desc.mode, data + 1);
    Trace(TraceName(i->desc.kind), "get-feature", data, size_t(size));
    return size - 1;
}

int SimBackend::Write(const Handle& h, const uint8_t* data, int length)
{
    int latency = 0;
    {
        std::lock_guard lock(m_lock);
        Interface* i = Live(h);
        // Any length from 1 to the output length passes.
        if (!i || !data || length <= 0 || length > i->desc.lengths.output) return -1;
        latency = m_keyboards[size_t(h.keyboard)].faults.reportLatencyMs;
    }
    m_clock->SleepMs(latency);
    Notices notices;
    int result = -1;
    {
        std::lock_guard lock(m_lock);
        Interface* i = Live(h);
        if (i) {
            Keyboard& k = m_keyboards[size_t(h.keyboard)];
            // A short report is padded with zeros to the report's length.
            std::vector<uint8_t> padded;
            const uint8_t* report = data;
            // For example, with an output length of 65 and a 10-byte write, 55 zero bytes are
            // added and the trace shows all 65.
            if (length < i->desc.lengths.output) {
                padded.assign(size_t(i->desc.lengths.output), 0);
                std::memcpy(padded.data(), data, size_t(length));
                report = padded.data();
            }
            Trace(TraceName(i->desc.kind), "write", report, size_t(i->desc.lengths.output));
            if (CountReport(k, h, notices)) {
                // The caller's length is returned, not the padded one.
                result = length;
                std::vector<uint8_t> answer;
                bool answered = false;
                if (i->desc.kind == SimInterfaceKind::kReceiver) {
                    // Byte 0 stays 0 as the report id, which Read strips; the firmware writes from
                    // byte 1 on.
                    answer.assign(33, 0);
                    answered = k.firmware->OnReceiverReport(report, answer.data() + 1);
                    if (answered && k.faults.wrongEcho != 0) {
                        // Stray answers whose header does not echo the request
                        // come first; with -1 the right answer never comes.
                        const int stray = k.faults.wrongEcho < 0 ? 1 : k.faults.wrongEcho;
                        // A value of -1 queues one stray on every answered request and keeps the
                        // fault set. A value n > 0 queues n strays once and then clears the fault.
                        // Stray k flips byte 1 + k mod 3, so 4 strays flip bytes 1, 2, 3 and 1.
                        for (int n = 0; n < stray; ++n) {
                            std::vector<uint8_t> wrong = answer;
                            wrong[1 + size_t(n % 3)] ^= 0x5A;
                            Queue(*i, std::move(wrong), k.faults.lateAnswerMs);
                        }
                        if (k.faults.wrongEcho < 0) answered = false;
                        k.faults.wrongEcho = k.faults.wrongEcho < 0 ? -1 : 0;
                    }
                } else if (i->desc.kind == SimInterfaceKind::kScreen) {
                    // A screen answer is 4097 bytes: the id byte plus 4096.
                    answer.assign(4097, 0);
                    answered = k.firmware->OnScreenReport(report, answer.data() + 1);
                }
                // A no-answer fault drops the answer. A garbage fault replaces it with random
                // bytes, up to its full size, before it is queued with the late delay.
                if (answered && !TakeFault(k.faults.noAnswer)) {
                    if (TakeFault(k.faults.garbage)) Garbage(k, answer, answer.size());
                    Queue(*i, std::move(answer), k.faults.lateAnswerMs);
                }
            }
        }
    }
    Deliver(notices);
    return result;
}

int SimBackend::Read(const Handle& h, uint8_t* data, int length, int timeoutMs)
{
    // The whole wait runs under m_lock, which is released only while sleeping or waiting.
    std::unique_lock lock(m_lock);
    if (!data || length <= 0) return -1;
    const LinkClock::TimePoint deadline = m_clock->Now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        Interface* i = Live(h);
        if (!i) return -1;
        const LinkClock::TimePoint now = m_clock->Now();
        if (!i->input.empty() && i->input.front().due <= now) {
            Pending p = std::move(i->input.front());
            i->input.pop_front();
            Trace(TraceName(i->desc.kind), "read", p.bytes.data(), p.bytes.size());
            // Report id 0 (an unnumbered report) is not returned.
            size_t skip = !p.bytes.empty() && p.bytes[0] == 0 ? 1 : 0;
            // A 33-byte answer with id 0 yields 32 bytes. A shorter buffer gets only the first
            // bytes, and the rest of the report is lost.
            const size_t n = std::min(size_t(length), p.bytes.size() - skip);
            std::memcpy(data, p.bytes.data() + skip, n);
            return int(n);
        }
        // A timeout of 0 or less checks once and then returns 0.
        if (now >= deadline) return 0;
        LinkClock::TimePoint wake = deadline;
        // Wakes early when the front report falls due before the deadline.
        if (!i->input.empty()) wake = std::min(wake, i->input.front().due);
        // With a manual clock, the lock is released while SleepUntil advances the clock. Otherwise
        // the condition variable waits and is woken by Queue or by a plug change.
        if (m_clock->IsManual()) {
            lock.unlock();
            m_clock->SleepUntil(wake);
            lock.lock();
        } else {
            m_inputArrived.wait_until(lock, wake);
        }
    }
}
