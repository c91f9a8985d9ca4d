#pragma once
// Where the settings page queues its worker tasks.

namespace SettingsTask {
constexpr int kWriteKeyMap = 6;
constexpr int kWriteSettings = 12;
constexpr int kResetKeyMap = 13;
constexpr int kRestoreDefaults = 14;
constexpr int kUpdateSoftware = 20;
}  // namespace SettingsTask

class SettingsTaskSink {
public:
    virtual ~SettingsTaskSink() = default;
    virtual void QueueTask(int task) = 0;
};
