#include "app/shell/thread_basic.h"

#include <chrono>

#include <pthread.h>

namespace {

int SteadyTickMs()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CThreadBasic::~CThreadBasic()
{
    // Normally stopped by the derived class already; this only makes sure
    // no thread is left joinable.
    {
        const std::lock_guard lock(m_lock);
        m_running.store(false);
    }
    m_wake.notify_all();
    Join();
}

bool CThreadBasic::Start(int periodMs, bool periodic)
{
    const std::lock_guard control(m_control);
    if (m_running.load()) return false;
    if (m_thread.joinable()) m_thread.join();  // a one-pass thread that has ended
    m_period.store(periodMs < 0 ? 0 : periodMs);
    m_periodic.store(periodic);
    m_result.store(SteadyTickMs());
    {
        const std::lock_guard lock(m_lock);
        m_done = false;
        m_running.store(true);
    }
    m_thread = std::thread(&CThreadBasic::Loop, this);
    return true;
}

bool CThreadBasic::Stop(int waitMs)
{
    const std::lock_guard control(m_control);
    std::unique_lock lock(m_lock);
    m_running.store(false);
    m_wake.notify_all();
    if (!m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_done; })) return false;
    lock.unlock();
    if (m_thread.joinable()) m_thread.join();
    return true;
}

void CThreadBasic::Join()
{
    const std::lock_guard control(m_control);
    if (m_thread.joinable()) m_thread.join();
}

void CThreadBasic::Wake()
{
    {
        const std::lock_guard lock(m_lock);
        m_woken = true;
    }
    m_wake.notify_all();
}

void CThreadBasic::RestUntil(std::chrono::steady_clock::time_point until)
{
    const std::lock_guard lock(m_lock);
    m_restUntil = until;
}

void CThreadBasic::Loop()
{
    using clock = std::chrono::steady_clock;
    pthread_setname_np(pthread_self(), "worker");  // seen in top and /proc
    while (m_running.load()) {
        const clock::time_point start = clock::now();
        {
            // A Wake from here on (say, a task queued while this pass looks
            // at the queue) cuts the rest short.
            const std::lock_guard lock(m_lock);
            m_woken = false;
            m_restUntil = {};
        }
        Run();
        if (!m_periodic.load()) break;
        // The rest of the period is slept, then any longer rest the pass
        // asked for; a stop wakes either at once, a Wake the second.
        std::unique_lock lock(m_lock);
        const clock::time_point periodEnd = start + std::chrono::milliseconds(m_period.load());
        m_wake.wait_until(lock, periodEnd, [this] { return !m_running.load(); });
        if (m_restUntil > periodEnd)
            m_wake.wait_until(lock, m_restUntil, [this] { return !m_running.load() || m_woken; });
    }
    {
        const std::lock_guard lock(m_lock);
        m_running.store(false);
        m_done = true;
    }
    m_wake.notify_all();
}
