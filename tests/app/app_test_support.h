/*
 * The recorders implement DeviceSide, FeatureTasks and ShellWindow by appending one short name per
 * call to a shared CallLog, so a test compares the ordered calls its code made. Their atomic
 * fields let the test steer answers while another thread reads them. Each recorder holds the
 * CallLog by reference, so the log must outlive them.
 */
#pragma once
// Helpers of the shell's tests: files in temporary folders, and recorders
// that stand in for the device side, the pages and the main window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/device_side.h"
#include "app/shell/feature_tasks.h"
#include "app/shell/shell_window.h"

namespace apptest {

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first so nested paths work. A file that cannot be opened is left
    // unwritten without any report.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets environment variables for one test and restores them afterwards.
class EnvironmentGuard {
public:
    void Set(const char* name, const QByteArray& value)
    {
        // Recording whether the variable was set lets the destructor tell "unset" from "set to
        // empty".
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~EnvironmentGuard()
    {
        // Restoring in reverse order makes repeated Sets of one name end at the original state.
        // For example, with A unset, Set("A","1") then Set("A","2") saves {unset} then {set,"1"};
        // the loop restores "1", then unsets A.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// One log of calls, in order, shared by the recorders of a test; the worker
// thread writes it while the test thread reads it.
class CallLog {
public:
    void Add(std::string call)
    {
        const std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    std::vector<std::string> Take()
    {
        const std::lock_guard lock(m_lock);
        // The log is left empty, so the next Take sees only newer calls.
        return std::exchange(m_calls, {});
    }
    size_t Count(const std::string& call) const
    {
        const std::lock_guard lock(m_lock);
        size_t n = 0;
        // Only exact matches count: "battery" does not match "battery!".
        for (const std::string& c : m_calls) n += c == call;
        return n;
    }

private:
    // Mutable so that the const Count can lock it.
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

class RecordingDevice final : public DeviceSide {
public:
    explicit RecordingDevice(CallLog& log) : m_log(log) {}
    void RefreshDevices() override { m_log.Add("refresh"); }
    void SelectDevice() override { m_log.Add("select"); }
    // Forced polls get their own name so tests can tell the two kinds apart.
    void PollBattery(bool forced) override { m_log.Add(forced ? "battery!" : "battery"); }
    void PollNotifications() override { m_log.Add("notify"); }
    int MsUntilNextPoll() const override { return nextPollMs.load(); }
    void RefreshLink() override { m_log.Add("link"); }
    void CloseLink() override { m_log.Add("close"); }
    bool DevicePresent() const override { return present.load(); }
    bool DeviceOnline() const override { return online.load(); }
    // The mode is 0 while present and -1 otherwise.
    int ConnectMode() const override { return present.load() ? 0 : -1; }

    std::atomic<bool> present{false};
    std::atomic<bool> online{false};
    std::atomic<int> nextPollMs{0};

private:
    CallLog& m_log;
};

class RecordingFeatures final : public FeatureTasks {
public:
    explicit RecordingFeatures(CallLog& log) : m_log(log) {}
    // The next `refusals` sends are not taken by the keyboard.
    std::atomic<int> refusals{0};
    bool Sent(const char* name)
    {
        // The call is logged even when it is refused.
        m_log.Add(name);
        int left = refusals.load();
        // compare_exchange_weak reloads left on failure, so the loop takes exactly one refusal
        // even with other threads calling. For example, with refusals at 2, the first two calls
        // return false and the third returns true.
        while (left > 0 && !refusals.compare_exchange_weak(left, left - 1)) {
        }
        return left <= 0;
    }
    void StartAudioCapture() override { m_log.Add("audio"); }
    void ReloadPages() override { m_log.Add("reload"); }
    bool WriteKeyMap() override { return Sent("keymap"); }
    bool WriteOneKey() override { return Sent("onekey"); }
    bool WriteMacros() override { return Sent("macros"); }
    bool WriteLightMode() override { return Sent("light"); }
    bool WriteSideLightMode() override { return Sent("sidelight"); }
    bool WriteUserLight() override { return Sent("userlight"); }
    bool WriteSettings() override { return Sent("settings"); }
    void ResetKeyMap() override { m_log.Add("resetkeys"); }
    void RestoreDefaults() override { m_log.Add("restore"); }
    void SaveScreenAnimation() override { m_log.Add("savegif"); }
    void UploadScreenAnimation() override { m_log.Add("upload"); }
    void MaintainScreenLibrary() override { m_log.Add("library"); }
    void WriteScreenClock() override { m_log.Add("clock"); }
    void UpdateSoftware() override { m_log.Add("update-software"); }
    void UpdateFirmware() override { m_log.Add("update-firmware"); }
    void ReadKeyColours() override { m_log.Add("colours"); }
    void LiveFrame() override { m_log.Add("live"); }
    void MusicFrame() override { m_log.Add("music"); }

private:
    CallLog& m_log;
};

class RecordingWindow final : public ShellWindow {
public:
    explicit RecordingWindow(CallLog& log) : m_log(log) {}
    // Every WaitDialog value, kNone included, is logged under a name of its own.
    void CloseWaitDialog(WaitDialog which) override
    {
        switch (which) {
        case WaitDialog::kMain: m_log.Add("close-main"); break;
        case WaitDialog::kScreen: m_log.Add("close-screen"); break;
        case WaitDialog::kUpload: m_log.Add("close-upload"); break;
        case WaitDialog::kNone: m_log.Add("close-none"); break;
        }
    }
    void RestoreAfterExternalProgram() override { m_log.Add("restore-window"); }
    void ShowAndRaise() override { m_log.Add("show"); }

private:
    CallLog& m_log;
};

}  // namespace apptest
