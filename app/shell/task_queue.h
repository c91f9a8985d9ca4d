#pragma once
// The worker's task queue: task numbers in arrival order. The UI thread
// appends, the worker takes from the front; a lock makes every operation
// safe between the two (and between any other threads).
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class TaskQueue {
public:
    void Push(int task);
    // The front task, removed; nothing when the queue is empty.
    std::optional<int> Pop();
    bool Empty() const;
    std::size_t Size() const;
    // Whether the task number is queued and not yet taken.
    bool Contains(int task) const;
    void Clear();
    // Called (under the queue's lock) by every Push: the worker's wake-up,
    // so that a resting worker takes the task at once. Replacing it waits
    // for a Push in progress.
    void SetWakeUp(std::function<void()> wakeUp);

private:
    mutable std::mutex m_lock;
    std::deque<int> m_tasks;
    std::function<void()> m_wakeUp;
};
