#pragma once
// Where the user light page queues the send of the selected set (task 11).
constexpr int kTaskWriteUserLight = 11;

class UserLightTaskSink {
public:
    virtual ~UserLightTaskSink() = default;
    virtual void QueueTask(int task) = 0;
    // Queues the task and shows the wait window until the worker has run or
    // dropped it. Modal: called with no lock of the logic or the store held.
    virtual void QueueTaskAndWait(int task) = 0;
    // Whether the task is queued and not yet taken by the worker.
    virtual bool TaskWaiting(int task) const = 0;
};
