#pragma once
// Where the key page queues its worker tasks.

constexpr int kTaskWriteKeyMap = 6;   // both layers
constexpr int kTaskWriteOneKey = 7;   // the keys handed over with the task
constexpr int kTaskWriteSettings = 12;  // the device settings (the Fn switch)
constexpr int kTaskResetKeyMap = 13;  // the receiver's key reset

class KeyTaskSink {
public:
    virtual ~KeyTaskSink() = default;
    virtual void QueueTask(int task) = 0;
};
