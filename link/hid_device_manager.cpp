/*
 * Implements the manager declared in hid_device_manager.h. OpenDevicesLocked enumerates interfaces
 * through the back end, matches each against the known devices and sorts the opened ones into
 * command or receiver records, the notify handle or the screen handle, closing the rest. The
 * current device type then picks one record as the active handle, cable first, then receiver, then
 * Bluetooth, and each transfer primitive goes through it while holding m_lock, with busy set.
 * Records are copied to m_published after each open and close so GetFirmwareRelease can read them
 * without m_lock. CloseAllLocked acts only while opened is set, so callers that must close set it
 * first.
 */
#include "link/hid_device_manager.h"

#include <algorithm>
#include <cstring>

#include "link/hidapi_backend.h"
#include "link/report_sizes.h"

namespace {

// Fixed pauses and limits of the primitives, in milliseconds.
constexpr int kBurstPause = 5;
constexpr int kBurstChunkPause = 2;
constexpr int kBurstBudget = 100;
constexpr int kBlockRequestPause = 3;
constexpr int kBlockAckPause = 5;
constexpr int kBlockReadPause = 3;
constexpr int kBlockReadLimit = 360;
constexpr int kBlockCount = 9;
constexpr int kAckReadRetries = 10;
constexpr int kChunkRetries = 10;
constexpr int kWriteRetryPause = 10;
constexpr int kAnswerPause = 5;
constexpr int kAnswerAttempts = 20;
constexpr int kAnswerTimeout = 5;
constexpr int kAnswerRetryPause = 10;
constexpr int kScreenAnswerTimeout = 300;
// Payload byte 3 of an acknowledge (report byte 4).
constexpr int kAckIndex = 4;
// Acknowledge values: 1 accepted, 0xFF busy; SendFeatureBurst resends once on busy.
constexpr uint8_t kAckAccepted = 1;
constexpr uint8_t kAckBusy = 0xFF;

}  // namespace

const char* RoleName(InterfaceClassification::Role role)
{
    switch (role) {
    case InterfaceClassification::kUnknownDevice: return "unknown-device";
    case InterfaceClassification::kOpenFailed: return "open-failed";
    case InterfaceClassification::kCommand: return "command";
    case InterfaceClassification::kReceiver: return "receiver";
    case InterfaceClassification::kNotify: return "notify";
    case InterfaceClassification::kScreen: return "screen";
    case InterfaceClassification::kClosed: return "closed";
    case InterfaceClassification::kAlreadyOpen: return "already-open";
    }
    // Any value outside the enum gives "?".
    return "?";
}

// Sets busy for the life of a primitive; every exit clears it.
class HidDeviceManager::BusyScope {
public:
    // The destructor clears busy on every return path, early failures included.
    explicit BusyScope(std::atomic<int>& busy) : m_busy(busy) { m_busy.store(1); }
    ~BusyScope() { m_busy.store(0); }

private:
    std::atomic<int>& m_busy;
};

HidDeviceManager& HidDeviceManager::GetInstance()
{
    // A function-local static, built on first call with the default back end and real clock; the
    // language makes its initialisation thread-safe.
    static HidDeviceManager instance;
    return instance;
}

HidDeviceManager::HidDeviceManager(std::shared_ptr<HidBackend> backend, LinkClock* clock)
    : m_backend(std::move(backend)), m_clock(clock ? clock : &LinkClock::Real())
{
}

HidDeviceManager::~HidDeviceManager()
{
    std::lock_guard lock(m_lock);
    // Opened is forced to 1 so CloseAllLocked does not skip the close when it was already 0.
    m_opened.store(1);
    CloseAllLocked();
}

void HidDeviceManager::SetBackend(std::shared_ptr<HidBackend> backend)
{
    std::lock_guard lock(m_lock);
    // The old back end's handles are released before the back end itself is replaced.
    m_opened.store(1);
    CloseAllLocked();
    m_backend = std::move(backend);
}

void HidDeviceManager::AddKnownDevice(unsigned vendorId, unsigned productId, const CString& productName,
                                      int deviceType, int mode)
{
    std::lock_guard lock(m_lock);
    // Ids are cut to 16 bits, the width the records keep.
    m_known.push_back({vendorId & 0xFFFF, productId & 0xFFFF, productName, deviceType, mode});
}

void HidDeviceManager::ClearKnownDevices()
{
    std::lock_guard lock(m_lock);
    m_known.clear();
}

void HidDeviceManager::Refresh()
{
    std::lock_guard lock(m_lock);
    // The cached handle points into a record about to be destroyed, and CloseAllLocked clears it
    // only when opened is set.
    m_activeHandle = nullptr;
    CloseAllLocked();
    OpenDevicesLocked();
    // Opened is set even when nothing opened; primitives then stop at a null active handle.
    m_opened.store(1);
    // Busy is cleared so ReadFeatureBlocks, which refuses while busy, can run.
    m_busy.store(0);
}

void HidDeviceManager::OpenDevices()
{
    std::lock_guard lock(m_lock);
    OpenDevicesLocked();
}

void HidDeviceManager::CloseAll()
{
    std::lock_guard lock(m_lock);
    CloseAllLocked();
}

void HidDeviceManager::CloseAllLocked()
{
    if (!m_opened.load()) return;
    m_opened.store(0);
    m_activeHandle = nullptr;
    m_records.clear();  // closes every handle
    m_notify.reset();
    m_screen.reset();
    // Publishing the empty list lets readers without m_lock see the close.
    PublishRecordsLocked();
}

void HidDeviceManager::PublishRecordsLocked()
{
    std::vector<HidRecordInfo> records;
    records.reserve(m_records.size());
    for (const Record& r : m_records) records.push_back(r.info);
    std::lock_guard published(m_publishedLock);
    // The copy is built outside the publish lock, which is held only for the swap.
    m_published.swap(records);
}

const KnownDevice* HidDeviceManager::MatchKnown(const HidInterfaceInfo& info) const
{
    for (const KnownDevice& k : m_known) {
        if (k.vendorId != info.vendorId || k.productId != info.productId) continue;
        // The first entry with matching ids and an empty or equal product name wins; a differing
        // name moves on to later entries with the same ids.
        if (k.productName.isEmpty() || k.productName == info.productName) return &k;
    }
    return nullptr;
}

void HidDeviceManager::OpenDevicesLocked()
{
    m_classification.clear();
    // A back end is created on first open when none was given.
    if (!m_backend) m_backend = std::make_shared<HidapiBackend>();
    const std::vector<HidInterfaceInfo> interfaces = m_backend->Enumerate();
    std::vector<std::string> held;  // paths held open by this pass

    for (const HidInterfaceInfo& info : interfaces) {
        InterfaceClassification c;
        c.info = info;
        const KnownDevice* known = MatchKnown(info);
        if (!known) {
            m_classification.push_back(c);
            continue;
        }
        c.deviceType = known->deviceType;
        // hidraw gives one node per USB interface but hidapi lists each of its
        // top-level collections: a node already held is not opened twice.
        if (std::find(held.begin(), held.end(), info.path) != held.end()) {
            c.role = InterfaceClassification::kAlreadyOpen;
            m_classification.push_back(c);
            continue;
        }
        std::unique_ptr<HidDevice> device = m_backend->Open(info.path);
        if (!device) {
            c.role = InterfaceClassification::kOpenFailed;
            m_classification.push_back(c);
            continue;
        }
        const HidReportLengths lengths = device->ReportLengths();
        c.lengths = lengths;

        Record r;
        // The index counts only interfaces that became records, so it is the position in
        // m_records.
        r.info.index = int(m_records.size());
        r.info.vendorId = info.vendorId;
        r.info.productId = info.productId;
        r.info.path = info.path.substr(0, 1023);
        r.info.productName = info.productName;
        r.info.release = info.release;
        r.info.deviceType = known->deviceType;
        // Rules are tried in this order, so a command-size feature report wins over every other
        // length; the receiver rule needs both output and input at receiver size.
        if (lengths.feature == kFeatureReportSize) {
            r.info.mode = known->mode;
            // A cable answers at once; a Bluetooth keyboard's interface
            // exists only while it is connected to the computer, so it is
            // reachable too (it sends no link notices to say so later).
            r.info.online = known->mode == 0 || known->mode == 1 ? 1 : 0;
            r.handle = std::move(device);
            c.role = InterfaceClassification::kCommand;
        } else if (lengths.output == kReceiverReportSize && lengths.input == kReceiverReportSize) {
            r.info.mode = 2;
            // A receiver record is online only when ProbeReceiver gets an answer, which can cost
            // up to kAnswerAttempts reads during the open.
            r.info.online = ProbeReceiver(*device);
            r.handle = std::move(device);
            c.role = InterfaceClassification::kReceiver;
        } else if (info.usagePage == kNotifyUsagePage && info.usage == kNotifyUsage) {
            // Assigning over an earlier notify or screen handle closes that one, so the last such
            // interface listed is kept.
            m_notify = std::move(device);
            c.role = InterfaceClassification::kNotify;
        } else if (lengths.output == kScreenReportSize) {
            m_screen = std::move(device);
            c.role = InterfaceClassification::kScreen;
        } else {
            // The device leaves scope at the end of this pass and is closed.
            c.role = InterfaceClassification::kClosed;
        }
        // Only kept interfaces are held, so a closed node listed again is opened and classified
        // again.
        if (c.role != InterfaceClassification::kClosed) held.push_back(info.path);
        if (r.handle) {
            c.mode = r.info.mode;
            c.online = r.info.online;
            m_records.push_back(std::move(r));
        }
        m_classification.push_back(c);
    }
    PublishRecordsLocked();
}

bool HidDeviceManager::MatchesCurrent(const Record& r) const
{
    const int type = m_currentDeviceType.load();
    // Type 0 matches no record, so there is no active handle until a type is set.
    return type != 0 && r.info.deviceType == type;
}

bool HidDeviceManager::CollectDevices(std::vector<HidRecordInfo>& out) const
{
    std::lock_guard lock(m_lock);
    out.clear();
    const int type = m_currentDeviceType.load();
    for (const Record& r : m_records)
        if (type == 0 || r.info.deviceType == type) out.push_back(r.info);
    // The result reflects all records, not only those of the current type.
    return !m_records.empty();
}

int HidDeviceManager::GetConnectMode() const
{
    std::lock_guard lock(m_lock);
    // Cable 0, then receiver 2, then Bluetooth 1: a type with receiver and Bluetooth records
    // reports 2.
    for (int mode : {0, 2, 1})
        for (const Record& r : m_records)
            if (MatchesCurrent(r) && r.info.mode == mode) return mode;
    return -1;
}

int HidDeviceManager::GetDeviceState(unsigned vendorId, unsigned productId, const CString& productName,
                                     int mode) const
{
    std::lock_guard lock(m_lock);
    for (const Record& r : m_records) {
        if (r.info.vendorId != vendorId || r.info.productId != productId || r.info.mode != mode) continue;
        // The first record with the ids and mode decides; a differing product name there gives -1
        // without looking further.
        if (productName.isEmpty() || productName == r.info.productName) return r.info.online;
        return -1;
    }
    return -1;
}

bool HidDeviceManager::GetFirmwareRelease(int& release) const
{
    // From the published records: an exchange in progress never delays it.
    const int type = m_currentDeviceType.load();
    std::lock_guard published(m_publishedLock);
    // Opened and the type are checked under the publish lock only, never m_lock.
    if (!m_opened.load() || type == 0) return false;
    for (const HidRecordInfo& r : m_published)
        if (r.deviceType == type && r.mode == 0) {
            release = r.release;
            return true;
        }
    for (const HidRecordInfo& r : m_published)
        if (r.deviceType == type && (r.mode == 1 || r.mode == 2)) {
            release = 0;
            return true;
        }
    return false;
}

HidDevice* HidDeviceManager::ActiveHandleLocked()
{
    // The cached handle stays until Refresh, SetCurrentDeviceType, ClearActiveHandle or a close
    // clears it.
    if (m_activeHandle) return m_activeHandle;
    for (int mode : {0, 2, 1})
        for (const Record& r : m_records)
            if (MatchesCurrent(r) && r.info.mode == mode) {
                m_activeHandle = r.handle.get();
                return m_activeHandle;
            }
    return nullptr;
}

std::optional<HidRecordInfo> HidDeviceManager::GetActiveRecord()
{
    std::lock_guard lock(m_lock);
    HidDevice* handle = ActiveHandleLocked();
    for (const Record& r : m_records)
        if (handle && r.handle.get() == handle) return r.info;
    return std::nullopt;
}

void HidDeviceManager::SetCurrentDeviceType(int deviceType)
{
    std::lock_guard lock(m_lock);
    m_currentDeviceType.store(deviceType);
    m_activeHandle = nullptr;
}

void HidDeviceManager::ClearActiveHandle()
{
    std::lock_guard lock(m_lock);
    m_activeHandle = nullptr;
}

void HidDeviceManager::SetCommandDelay(int milliseconds)
{
    // Clamped to 0 to 1000 ms, so 5000 becomes 1000.
    m_commandDelay.store(std::clamp(milliseconds, 0, 1000));
}

bool HidDeviceManager::HasNotifyInterface() const
{
    std::lock_guard lock(m_lock);
    return m_notify != nullptr;
}

bool HidDeviceManager::HasScreenInterface() const
{
    std::lock_guard lock(m_lock);
    return m_screen != nullptr;
}

std::vector<InterfaceClassification> HidDeviceManager::LastClassification() const
{
    std::lock_guard lock(m_lock);
    return m_classification;
}

bool HidDeviceManager::SendFeature(const uint8_t* payload, int length, bool acknowledge)
{
    std::lock_guard lock(m_lock);
    if (!m_opened.load() || !payload || length <= 0) return false;
    BusyScope busy(m_busy);
    HidDevice* device = ActiveHandleLocked();
    if (!device) return false;
    const int delay = m_commandDelay.load();
    uint8_t report[kFeatureReportSize];

    // Up to kFeatureReportSize bytes go as one report, of which at most kPayloadSize follow the
    // report id at byte 0.
    if (length <= kFeatureReportSize) {
        const size_t copied = size_t(std::min(length, kPayloadSize));
        Pause(delay);
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, payload, copied);
        if (device->SendFeatureReport(report, kFeatureReportSize) < 0) return false;
        if (!acknowledge) return true;
        Pause(delay);
        report[0] = 0;
        std::memcpy(report + 1, payload, copied);
        // An answer too short to hold payload byte 3 acknowledges nothing.
        const int got = device->GetFeatureReport(report, length);
        return got >= kAckIndex && report[kAckIndex] == kAckAccepted;
    }

    // Longer payloads go as whole kPayloadSize chunks, for example 640 bytes as 10 chunks, with no
    // acknowledge read.
    const int chunks = length / kPayloadSize;
    Pause(delay);
    for (int i = 0; i < chunks; ++i) {
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, payload + size_t(i) * kPayloadSize, kPayloadSize);
        bool sent = device->SendFeatureReport(report, kFeatureReportSize) >= 0;
        Pause(delay);
        // A failed chunk is retried up to kChunkRetries times, each after a pause, unless
        // exchanges are cancelled.
        for (int retry = 0; !sent && retry < kChunkRetries && !m_cancelled.load(); ++retry) {
            Pause(delay);
            sent = device->SendFeatureReport(report, kFeatureReportSize) >= 0;
        }
        if (!sent) return false;
    }
    return true;
}

bool HidDeviceManager::SendFeatureBurst(const uint8_t* payload, int length)
{
    std::lock_guard lock(m_lock);
    if (!m_opened.load() || !payload || length <= 0) return false;
    BusyScope busy(m_busy);
    HidDevice* device = ActiveHandleLocked();
    if (!device) return false;
    uint8_t report[kFeatureReportSize];

    if (length <= kFeatureReportSize) {
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, payload, size_t(std::min(length, kPayloadSize)));
        // Bursts use fixed pauses instead of the command delay.
        Pause(kBurstPause);
        if (device->SendFeatureReport(report, kFeatureReportSize) < 0) return false;
        Pause(kBurstPause);
        int got = device->GetFeatureReport(report, length);
        // A busy answer gets one resend; if the resend fails, the busy answer stays and the result
        // is false.
        if (got >= kAckIndex && report[kAckIndex] == kAckBusy) {
            std::memset(report, 0, sizeof report);
            std::memcpy(report + 1, payload, size_t(std::min(length, kPayloadSize)));
            if (device->SendFeatureReport(report, kFeatureReportSize) >= 0) {
                Pause(kBurstPause);
                got = device->GetFeatureReport(report, length);
            }
        }
        return got >= kAckIndex && report[kAckIndex] == kAckAccepted;
    }

    // The whole burst must finish within kBurstBudget ms; at 2 ms per chunk pause, at most about
    // 50 chunks fit.
    const LinkClock::TimePoint start = m_clock->Now();
    const int chunks = length / kPayloadSize;
    for (int i = 0; i < chunks; ++i) {
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, payload + size_t(i) * kPayloadSize, kPayloadSize);
        const bool sent = device->SendFeatureReport(report, kFeatureReportSize) >= 0;
        Pause(kBurstChunkPause);
        if (!sent || ElapsedMs(start, m_clock->Now()) > kBurstBudget) return false;
    }
    return true;
}

bool HidDeviceManager::ReadFeatureBlocks(uint8_t* buffer, int bufferSize, int ackReadLength)
{
    std::lock_guard lock(m_lock);
    // A busy link is refused at once rather than waited for; buffer must hold kColourReadSize
    // bytes for the kBlockCount blocks.
    if (!m_opened.load() || m_busy.load() || !buffer || bufferSize < kColourReadSize) return false;
    BusyScope busy(m_busy);
    HidDevice* device = ActiveHandleLocked();
    if (!device) return false;
    // The 1 ms timer resolution this read relies on is the precise sleeping
    // of the link's clock, which every pause already uses.
    uint8_t report[kFeatureReportSize];

    Pause(kBlockRequestPause);
    std::memset(report, 0, sizeof report);
    // The request comes from buffer's first kPayloadSize bytes, which the first answer block
    // overwrites.
    std::memcpy(report + 1, buffer, kPayloadSize);
    if (device->SendFeatureReport(report, kFeatureReportSize) < 0) return false;

    Pause(kBlockAckPause);
    // The acknowledge is read into the 65-byte report: a longer length would
    // let the device write past it.
    int got = device->GetFeatureReport(report, std::min(ackReadLength, kFeatureReportSize));
    // Retries read the full report length, not ackReadLength.
    for (int retry = 0; got < 0 && retry < kAckReadRetries && !m_cancelled.load(); ++retry) {
        got = device->GetFeatureReport(report, kFeatureReportSize);
        Pause(kBlockAckPause);
    }
    if (got < kAckIndex || report[kAckIndex] != kAckAccepted) return false;

    for (int i = 0; i < kBlockCount; ++i) {
        Pause(kBlockReadPause);
        // got holds the previous read's count; on the first pass it is the accepted acknowledge.
        if (got <= 0) return false;
        std::memset(report, 0, sizeof report);
        const LinkClock::TimePoint started = m_clock->Now();
        got = device->GetFeatureReport(report, kFeatureReportSize);
        // One read slower than kBlockReadLimit ms fails the whole transfer.
        if (ElapsedMs(started, m_clock->Now()) > kBlockReadLimit) return false;
        // The block is copied before its length is checked, so a failing read still leaves its
        // bytes in buffer.
        std::memcpy(buffer + size_t(i) * kPayloadSize, report + 1, kPayloadSize);
        if (got != kPayloadSize) return false;
    }
    return true;
}

bool HidDeviceManager::ExchangeReport(uint8_t* buffer, int checksumLength)
{
    std::lock_guard lock(m_lock);
    if (!m_opened.load() || !buffer) return false;
    BusyScope busy(m_busy);
    HidDevice* device = ActiveHandleLocked();
    if (!device) return false;

    unsigned sum = 0;
    // The low byte of the sum of the first n bytes is stored; bytes summing to 0x1F3 give 0xF3.
    const int n = std::clamp(checksumLength, 0, kReceiverBufferSize);
    for (int i = 0; i < n; ++i) sum += buffer[i];
    buffer[kReceiverChecksumIndex] = uint8_t(sum);

    // A failed write is retried once after a pause.
    if (device->Write(buffer, kReceiverReportSize) < 0) {
        Pause(kWriteRetryPause);
        if (device->Write(buffer, kReceiverReportSize) < 0) return false;
    }
    Pause(kAnswerPause);
    uint8_t scratch[kReceiverBufferSize];
    for (int attempt = 0; attempt < kAnswerAttempts; ++attempt) {
        // scratch is refilled with the request on each attempt, so any bytes a short read leaves
        // come from the request.
        std::memcpy(scratch, buffer, sizeof scratch);
        const int got = device->ReadTimeout(scratch, kReceiverReportSize, kAnswerTimeout);
        // A read that brought nothing (time-out, error) is never taken as an
        // answer, even where the stale request bytes would happen to match.
        if (got >= 3 && scratch[0] == buffer[1] && scratch[1] == buffer[2] && scratch[2] == buffer[3]) {
            // The answer replaces the request only when its bytes 0 to 2 equal request bytes 1 to
            // 3.
            std::memcpy(buffer, scratch, kReceiverReportSize);
            return true;
        }
        Pause(kAnswerRetryPause);
    }
    return false;
}

int HidDeviceManager::ProbeReceiver(HidDevice& device)
{
    uint8_t request[kReceiverBufferSize] = {};
    // All other bytes are 0, so the checksum of this request is just 0x02.
    request[1] = 0x02;
    request[kReceiverChecksumIndex] = 0x02;
    if (device.Write(request, kReceiverReportSize) < 0) {
        Pause(kWriteRetryPause);
        if (device.Write(request, kReceiverReportSize) < 0) return 0;
    }
    Pause(kAnswerPause);
    uint8_t answer[kReceiverBufferSize];
    for (int attempt = 0; attempt < kAnswerAttempts; ++attempt) {
        std::memcpy(answer, request, sizeof answer);
        const int got = device.ReadTimeout(answer, kReceiverReportSize, kAnswerTimeout);
        // A matching answer starts with 0x02 and echoes request bytes 2 and 3.
        if (got >= 3 && answer[0] == 0x02 && answer[1] == request[2] && answer[2] == request[3]) return 1;
        Pause(kAnswerRetryPause);
    }
    return 0;
}

bool HidDeviceManager::SendScreenBlock(const uint8_t* block)
{
    std::lock_guard lock(m_lock);
    if (!m_opened.load() || !m_screen || !block) return false;
    BusyScope busy(m_busy);
    // The report buffer is kept as a member so it is not allocated anew for each block.
    std::vector<uint8_t>& report = m_screenReport;
    report.resize(kScreenReportSize);
    report[0] = 0;
    std::memcpy(report.data() + 1, block, kScreenBlockSize);
    const bool written = m_screen->Write(report.data(), kScreenReportSize) >= 0;
    // The answer read is not checked; the write alone decides the result.
    if (written) m_screen->ReadTimeout(report.data(), kScreenReportSize, kScreenAnswerTimeout);
    return written;
}

int HidDeviceManager::ReadNotification(uint8_t* buffer, int length, int timeoutMs)
{
    std::lock_guard lock(m_lock);
    // Notification reads do not check opened or busy, and read errors become 0.
    if (!m_notify || !buffer || length <= 0) return 0;
    const int got = m_notify->ReadTimeout(buffer, length, timeoutMs);
    return got < 0 ? 0 : got;
}
