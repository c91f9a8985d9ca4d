#include "app/shell/task_queue.h"

#include <algorithm>

void TaskQueue::Push(int task)
{
    // The wake-up runs under the lock, so that once SetWakeUp({}) returns no
    // Push can still be waking a worker that is going away.
    const std::lock_guard lock(m_lock);
    m_tasks.push_back(task);
    if (m_wakeUp) m_wakeUp();
}

void TaskQueue::SetWakeUp(std::function<void()> wakeUp)
{
    const std::lock_guard lock(m_lock);
    m_wakeUp = std::move(wakeUp);
}

std::optional<int> TaskQueue::Pop()
{
    const std::lock_guard lock(m_lock);
    if (m_tasks.empty()) return std::nullopt;
    const int task = m_tasks.front();
    m_tasks.pop_front();
    return task;
}

bool TaskQueue::Empty() const
{
    const std::lock_guard lock(m_lock);
    return m_tasks.empty();
}

std::size_t TaskQueue::Size() const
{
    const std::lock_guard lock(m_lock);
    return m_tasks.size();
}

bool TaskQueue::Contains(int task) const
{
    const std::lock_guard lock(m_lock);
    return std::find(m_tasks.begin(), m_tasks.end(), task) != m_tasks.end();
}

void TaskQueue::Clear()
{
    const std::lock_guard lock(m_lock);
    m_tasks.clear();
}
