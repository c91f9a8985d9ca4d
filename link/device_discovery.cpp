/*
 * Tracks which keyboard the program works with and whether it answers. RefreshDevices reopens the
 * link through the manager, marks each catalogue mode entry present or not and records whether any
 * record exists at all. SelectDevice then points the manager at the chosen device type and shows
 * the connected or no-keyboard view from the connection mode and the online flag. Device-change
 * and list-selection callbacks only touch entries under m_entriesLock and queue tasks. The battery
 * and notification polls can flip the online flag and run SelectDevice again.
 */
#include "link/device_discovery.h"

#include <algorithm>
#include <cmath>

#include "link/device_events.h"
#include "link/report_sizes.h"

namespace {

// Interfaces of Bluetooth low-energy HID devices never trigger a refresh.
const char16_t kBluetoothLowEnergyHid[] = u"00001812-0000-1000-8000-00805F9B34FB";

// The leading decimal digits of a text, as the C library's atoi reads them.
int LeadingNumber(const CString& text)
{
    // Surrounding white space is dropped and one sign is taken first, so " -42abc" gives -42.
    const CString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    long long value = 0;
    // The check below 128 keeps only ASCII digits, so each digit's value is its code minus '0'.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        value = value * 10 + (t[i].unicode() - u'0');
        // Stopping once past 0x7FFFFFFF keeps a long run of digits from overflowing value.
        if (value > 0x7FFFFFFF) break;
    }
    // A positive value is clamped to 0x7FFFFFFF, so "99999999999" gives 2147483647.
    return int(negative ? -value : std::min<long long>(value, 0x7FFFFFFF));
}

}  // namespace

DeviceDiscovery::DeviceDiscovery(HidDeviceManager& manager, DiscoveryHost& host, std::vector<DeviceEntry> modeEntries)
    : m_manager(manager), m_host(host), m_entries(std::move(modeEntries))
{
}

bool DeviceDiscovery::ModeEntryPresent(size_t index) const
{
    std::lock_guard lock(m_entriesLock);
    // An index past the entries gives false rather than failing.
    return index < m_entries.size() && m_entries[index].present != 0;
}

void DeviceDiscovery::RefreshDevices()
{
    // Online is cleared before the reopen, so the link counts as down until some entry reports a
    // state above 0.
    m_online.store(false);
    m_manager.Refresh();
    int stored = m_host.ReadStoredDeviceType();
    // Any stored value below 100 falls back to kFirstDeviceType, 101.
    if (stored < 100) stored = kFirstDeviceType;

    // Type 0 makes CollectDevices return the records of every device type, so the host's device
    // states cover all keyboards found.
    m_manager.SetCurrentDeviceType(0);
    std::vector<HidRecordInfo> records;
    m_manager.CollectDevices(records);
    m_host.SetAllDeviceState(0);
    for (const HidRecordInfo& r : records) m_host.SetDeviceState(r.deviceType, 1);
    m_host.SetSelectDevice(stored);

    // The link is asked without holding the entries' lock: device-change
    // notices (which take it) may arrive from inside a link call.
    std::vector<DeviceEntry> entries;
    {
        std::lock_guard lock(m_entriesLock);
        entries = m_entries;
    }
    bool online = false;
    std::vector<int> present;
    for (const DeviceEntry& e : entries) {
        const int state = m_manager.GetDeviceState(e.vendorId, e.productId, e.name, e.mode);
        // A state of 0 (record found, not answering) still counts as present; only -1, no matching
        // record, does not, and only a state above 0 makes the link online.
        present.push_back(state >= 0 ? 1 : 0);
        if (state > 0) online = true;
    }
    {
        std::lock_guard lock(m_entriesLock);
        for (size_t i = 0; i < m_entries.size() && i < present.size(); ++i) m_entries[i].present = present[i];
    }
    if (online) m_online.store(true);
    m_host.WriteStoredDeviceType(m_host.GetSelectDevice());
    // Present means at least one record of any type was opened, whether or not a mode entry
    // matched it.
    m_present.store(!records.empty());
}

void DeviceDiscovery::ShowConnected(bool keyAssignmentPage)
{
    m_host.ShowConnectedView(keyAssignmentPage);
    m_host.StartFirmwareCheckTimer(kFirmwareTimerMs);
    m_host.QueueTask(kTaskKeyboardConnected);
}

void DeviceDiscovery::SelectDevice()
{
    if (!m_present.load()) {
        m_host.ShowNoKeyboardView();
        return;
    }
    const int type = m_host.GetSelectDevice();
    m_manager.SetCurrentDeviceType(type);
    m_host.WriteStoredDeviceType(type);
    m_host.LoadLayout(type);

    const int mode = m_manager.GetConnectMode();
    m_connectMode.store(mode);
    m_host.ApplyConnectMode(mode);
    // Bluetooth (1) and receiver (2) wait for the online flag; any other mode, cable mode 0
    // included, is marked online at once.
    if (mode == 1 || mode == 2) {
        if (m_online.load())
            ShowConnected(true);
        else
            m_host.ShowNoKeyboardView();
        return;
    }
    m_online.store(true);
    ShowConnected(false);
}

void DeviceDiscovery::OnDeviceChange(bool arrival, const CString& interfaceName)
{
    // Only the reported name is upper-cased, so a hid_interface matches only as written in upper
    // case.
    const CString name = interfaceName.toUpper();
    const CString lowEnergy = CString::fromUtf16(kBluetoothLowEnergyHid);
    int task = 0;
    {
        std::lock_guard lock(m_entriesLock);
        for (DeviceEntry& e : m_entries) {
            // A removal concerns only entries now present; an arrival checks every entry.
            if (!arrival && !e.present) continue;
            // The low-energy test returns before any match, so such a name queues no task.
            if (name.contains(lowEnergy)) return;
            // An empty hid_interface names no interface (it would match every name).
            if (e.hidInterface.isEmpty() || !name.contains(e.hidInterface)) continue;
            // Clearing present at once means a repeated removal notice for the same interface
            // queues nothing.
            if (!arrival) e.present = 0;
            task = arrival ? kTaskDeviceArrival : kTaskDeviceRemoval;
            break;
        }
    }
    // The task is queued after the lock is released.
    if (task) m_host.QueueTask(task);
}

void DeviceDiscovery::OnDeviceListSelect()
{
    // The link goes to the chosen keyboard when the worker takes the task
    // (SelectDevice): an exchange for the keyboard shown until now may be
    // running on the worker, and must not end on the other one.
    const int type = m_host.GetSelectDevice();
    m_host.WriteStoredDeviceType(type);
    m_host.QueueTask(kTaskDeviceListSelect);
}

void DeviceDiscovery::PollBattery(bool forced)
{
    // Only receiver mode (2) is asked for a battery level.
    if (m_connectMode.load() != 2) return;
    const LinkClock::TimePoint now = m_manager.Clock().Now();
    // The first poll or a forced one always runs; otherwise, 9 s after the last one it returns at
    // once.
    if (!forced && m_lastBattery && ElapsedMs(*m_lastBattery, now) < kBatteryIntervalMs) return;
    // The time is taken before the exchange, so a failing one still waits out the full interval.
    m_lastBattery = now;

    const Transaction query = QueryBatteryReceiver();
    uint8_t buffer[kReceiverBufferSize] = {};
    std::copy(query.steps[0].bytes.begin(), query.steps[0].bytes.end(), buffer);
    if (!m_manager.ExchangeReport(buffer, kReceiverBufferSize)) return;
    const std::optional<int> level = BatteryLevel(buffer);
    if (!level) return;
    m_host.SetBatteryInfo(*level, false);
    // A battery answer shows the keyboard behind the receiver is reachable, so a link marked down
    // is brought up and selection runs again.
    if (!m_online.load()) {
        m_online.store(true);
        SelectDevice();
    }
}

void DeviceDiscovery::PollNotifications()
{
    const LinkClock::TimePoint now = m_manager.Clock().Now();
    // Unlike the battery poll, this one runs in every connection mode.
    if (m_lastNotify && ElapsedMs(*m_lastNotify, now) < kNotifyIntervalMs) return;
    m_lastNotify = now;

    uint8_t report[kNotifyReportSize] = {};
    // got is 0 on time-out or without a notify interface; ParseNotification then receives no
    // bytes.
    const int got = m_manager.ReadNotification(report, sizeof report, kNotifyTimeoutMs);
    const Notification n = ParseNotification(report, got);
    switch (n.kind) {
    case Notification::kLinkUp:
        m_online.store(true);
        SelectDevice();
        break;
    case Notification::kLinkDown:
        m_online.store(false);
        SelectDevice();
        break;
    case Notification::kKeyAction: m_host.RunKeyAction(n.value); break;
    default: break;
    }
}

int DeviceDiscovery::MsUntilNextPoll() const
{
    const LinkClock::TimePoint now = m_manager.Clock().Now();
    auto left = [&](const std::optional<LinkClock::TimePoint>& last, int interval) {
        // A poll never run is due now; with 150.4 ms elapsed of 200, 49.6 rounds up to 50.
        const double rest = last ? interval - ElapsedMs(*last, now) : 0.0;
        return rest > 0 ? int(std::ceil(rest)) : 0;
    };
    int ms = left(m_lastNotify, kNotifyIntervalMs);
    // The battery deadline only counts in receiver mode.
    if (m_connectMode.load() == 2) ms = std::min(ms, left(m_lastBattery, kBatteryIntervalMs));
    return ms;
}

DeviceDiscovery::FirmwareCheck DeviceDiscovery::CheckFirmwareVersion(const FirmwareInfo& firmware) const
{
    if (!firmware.Offered()) return FirmwareCheck::kNotOffered;
    int release = 0;
    // A release of 0, which GetFirmwareRelease gives for Bluetooth and receiver records, counts as
    // no release.
    if (!m_manager.GetFirmwareRelease(release) || release == 0) return FirmwareCheck::kNoRelease;
    return IsFirmwareOlder(release, firmware.version) ? FirmwareCheck::kOlder : FirmwareCheck::kUpToDate;
}

int DeviceDiscovery::ReleaseAsDecimal(int release)
{
    // Only the low 16 bits are written in hex; a release whose hex form is "1a5" gives 1, since
    // reading stops at the letter.
    return LeadingNumber(CString::number(unsigned(release) & 0xFFFF, 16));
}

bool DeviceDiscovery::IsFirmwareOlder(int release, const CString& layoutVersion)
{
    // For example release 0x0105 against version "106" compares 105 < 106 and is older.
    return ReleaseAsDecimal(release) < LeadingNumber(layoutVersion);
}
