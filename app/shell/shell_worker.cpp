#include "app/shell/shell_worker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/external_process.h"

namespace {

// Page ids with idle work.
constexpr int kLightModesPage = 3;
constexpr int kPerKeyAnimationPage = 6;
constexpr int kMusicPage = 7;

}  // namespace

ShellWorker::ShellWorker(TaskQueue& queue, DeviceSide& device, FeatureTasks& features, ShellWindow& window)
    : m_queue(queue), m_device(device), m_features(features), m_window(window)
{
}

ShellWorker::~ShellWorker()
{
    if (!StopWorker()) Join();
}

void ShellWorker::StartWorker()
{
    m_queue.SetWakeUp([this] { Wake(); });
    Start(kPeriodMs, true);
    QueueTask(ShellTask::kFirstRefresh);
}

void ShellWorker::SetCurrentPage(int page)
{
    m_currentPage.store(page);
    Wake();  // a page with live work starts it at once
}

bool ShellWorker::StopWorker()
{
    // A transfer in progress ends at its next step instead of running on
    // past the wait below.
    if (IsRunning()) m_device.CancelExchanges();
    m_queue.SetWakeUp({});
    return Stop(kStopWaitMs);
}

void ShellWorker::StartProgramAlone(const CString& program)
{
    {
        std::lock_guard lock(m_programLock);
        m_programToStart = program;
    }
    Wake();
}

void ShellWorker::StartPendingProgram()
{
    std::optional<CString> program;
    {
        std::lock_guard lock(m_programLock);
        program.swap(m_programToStart);
    }
    if (!program) return;
    m_device.CloseLink();
    const pid_t pid = StartProgram(*program, {});
    if (pid > 0) {
        m_waitProcess.store(pid);
        return;
    }
    std::fprintf(stderr, "varnet: cannot start %s\n", qPrintable(*program));
    m_device.RefreshLink();
    m_window.RestoreAfterExternalProgram();
}

void ShellWorker::Run()
{
    StartPendingProgram();
    if (const pid_t pid = m_waitProcess.load(); pid != 0) {
        WaitForExternalProgram(pid);
        if (m_waitProcess.load() == pid) return;  // stopped while waiting
    }
    if (const std::optional<int> task = m_queue.Pop()) {
        if (ShellTask::NeedsKeyboard(*task) && !KeyboardReady())
            Drop(*task);
        else
            Perform(*task);
        return;
    }
    // Nothing queued: a send owed to the keyboard when one is due, the
    // shown page's live work, else only the polls. A pass without live work
    // rests until the next poll or owed send is due (or a task or a page
    // change wakes it), so an idle worker costs five short passes a second
    // instead of thirty-three.
    const auto now = std::chrono::steady_clock::now();
    if (ResendDue(now)) return;
    if (!m_device.DevicePresent()) {
        RestUntil(now + std::chrono::milliseconds(kLongestRestMs));
        return;
    }
    if (IdleWork()) return;
    const int ms = std::clamp(m_device.MsUntilNextPoll(), 0, kLongestRestMs);
    RestUntil(std::min(now + std::chrono::milliseconds(ms), NextResend()));
}

void ShellWorker::SendEnded(int task, bool taken)
{
    if (taken) {
        m_owed.erase(task);
        return;
    }
    OwedSend& owed = m_owed[task];
    const int shift = std::min(owed.attempts, 5);
    ++owed.attempts;
    owed.due = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(std::min(kFirstResendMs << shift, kLongestResendMs));
    owed.waitingForKeyboard = false;
}

bool ShellWorker::ResendDue(std::chrono::steady_clock::time_point now)
{
    if (m_owed.empty()) return false;
    if (!KeyboardReady()) {
        for (auto& [task, owed] : m_owed) owed.waitingForKeyboard = true;
        return false;
    }
    auto first = m_owed.end();
    for (auto it = m_owed.begin(); it != m_owed.end(); ++it) {
        if (it->second.waitingForKeyboard) {
            // The keyboard answers again: what it missed goes out now.
            it->second.waitingForKeyboard = false;
            it->second.attempts = 0;
            it->second.due = now;
        }
        if (it->second.due <= now && (first == m_owed.end() || it->second.due < first->second.due)) first = it;
    }
    if (first == m_owed.end()) return false;
    Perform(first->first);
    return true;
}

std::chrono::steady_clock::time_point ShellWorker::NextResend() const
{
    auto next = std::chrono::steady_clock::time_point::max();
    for (const auto& [task, owed] : m_owed)
        if (!owed.waitingForKeyboard) next = std::min(next, owed.due);
    return next;
}

void ShellWorker::WaitForExternalProgram(pid_t pid)
{
    // No time-out, but a shutdown ends the wait; a process that cannot be
    // waited for is not waited for.
    if (WaitForProcessEnd(pid, [this] { return KeepRunning(); }) == ProcessWait::kInterrupted) return;
    m_window.RestoreAfterExternalProgram();
    m_device.RefreshLink();
    pid_t expected = pid;
    m_waitProcess.compare_exchange_strong(expected, 0);
}

void ShellWorker::Drop(int task)
{
    const WaitDialog dialog = WaitDialogOfTask(task);
    if (dialog != WaitDialog::kNone) m_window.CloseWaitDialog(dialog);
}

void ShellWorker::Perform(int task)
{
    using namespace ShellTask;
    switch (task) {
    case kFirstRefresh:
        if (m_firstRefreshDone.exchange(true)) break;
        m_device.RefreshDevices();
        m_device.SelectDevice();
        m_features.StartAudioCapture();
        m_device.PollBattery(true);
        break;
    case kDeviceArrival:
        m_device.RefreshDevices();
        m_device.SelectDevice();
        m_device.PollBattery(true);
        break;
    case kDeviceRemoval:
        m_device.RefreshDevices();
        m_device.SelectDevice();
        break;
    case kDeviceListSelect:
        // What the last keyboard did not take is not sent to another one.
        m_owed.clear();
        m_device.RefreshDevices();
        m_device.SelectDevice();
        m_device.PollBattery(true);
        // Task 5's work needs the keyboard like task 5 itself.
        if (KeyboardReady()) m_features.ReloadPages();
        break;
    case kReloadPages: m_features.ReloadPages(); break;
    case kWriteKeyMap: SendEnded(task, m_features.WriteKeyMap()); break;
    case kWriteOneKey: SendEnded(task, m_features.WriteOneKey()); break;
    case kWriteMacros: SendEnded(task, m_features.WriteMacros()); break;
    case kWriteLightMode: SendEnded(task, m_features.WriteLightMode()); break;
    case kWriteSideLightMode: SendEnded(task, m_features.WriteSideLightMode()); break;
    case kWriteUserLight: SendEnded(task, m_features.WriteUserLight()); break;
    case kWriteSettings: SendEnded(task, m_features.WriteSettings()); break;
    case kResetKeyMap: m_features.ResetKeyMap(); break;
    case kRestoreDefaults: m_features.RestoreDefaults(); break;
    case kSaveScreenAnimation: m_features.SaveScreenAnimation(); break;
    case kUploadScreenAnimation: m_features.UploadScreenAnimation(); break;
    case kScreenLibrary: m_features.MaintainScreenLibrary(); break;
    case kWriteScreenClock: m_features.WriteScreenClock(); break;
    case kUpdateSoftware: m_features.UpdateSoftware(); break;
    case kUpdateFirmware: m_features.UpdateFirmware(); break;
    default: return;  // 0, 18 and unknown numbers: taken and ignored
    }
    const WaitDialog dialog = WaitDialogOfTask(task);
    if (dialog == WaitDialog::kNone) return;
    m_window.CloseWaitDialog(dialog);
    if (dialog == WaitDialog::kMain) std::this_thread::sleep_for(std::chrono::milliseconds(kPauseAfterMainWaitMs));
}

bool ShellWorker::IdleWork()
{
    // Linux timers and sleeps are already fine-grained: the live frames need
    // no raised timer resolution.
    bool live = false;
    switch (m_currentPage.load()) {
    case kLightModesPage:
        m_features.ReadKeyColours();
        live = true;
        break;
    case kPerKeyAnimationPage:
        m_features.LiveFrame();
        live = true;
        break;
    case kMusicPage:
        if (m_device.DeviceOnline()) {
            m_features.MusicFrame();
            live = true;
        }
        break;
    default: break;
    }
    m_device.PollBattery(false);
    m_device.PollNotifications();
    return live;
}
