/*
 * One background thread, TickThread, serves every MTimer of the process. It keeps all timer
 * entries in one vector under one mutex and sleeps on a condition variable until the earliest
 * deadline. When a timer is due it takes the UI lock, snapshots the due entries, releases its own
 * mutex and calls each owner's OnMTimer. The MTimer methods are thin wrappers: SetTimer adds an
 * entry, KillTimer removes entries while holding the UI lock, and the queries scan under the
 * thread's mutex. Lock order is always the UI lock first, then the thread mutex.
 */
#include "oxa/core/mtimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

#include "oxa/core/ui_lock.h"

namespace OXA {
namespace {

using Clock = std::chrono::steady_clock;

// id is unique across all owners and never 0. owner is not owned by the entry. next is an absolute
// deadline. A non-zero flag adds a second, named callback.
struct TimerEntry {
    unsigned id = 0;
    MTimer* owner = nullptr;
    CString name;
    int flag = 0;
    Clock::duration period{};
    Clock::time_point next{};
};

// The one thread that serves every MTimer of the process.
class TickThread {
public:
    static TickThread& Instance()
    {
        static TickThread instance;
        return instance;
    }

    // m_stop is set under the mutex so that Run sees it after any wait. The atomic m_stopRequested
    // also ends the UI-lock retry loop, which runs without the mutex.
    ~TickThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_stopRequested = true;
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // The thread starts on the first Add. The method returns 0 after stop or when the thread
    // cannot be created, and 0 is never a valid id.
    unsigned Add(MTimer* owner, unsigned milliseconds, const CString& name, int flag)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return 0;
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] {
                    pthread_setname_np(pthread_self(), "oxa-tick");
                    Run();
                });
            } catch (...) {
                return 0;
            }
        }
        TimerEntry entry;
        entry.id = m_nextId++;
        // On wraparound the counter skips 0, so 0 keeps meaning "no timer".
        if (m_nextId == 0)
            m_nextId = 1;
        entry.owner = owner;
        entry.name = name;
        entry.flag = flag;
        // A period of 0 ms becomes 1 ms. The first tick comes one full period after the timer is
        // added.
        entry.period = std::chrono::milliseconds(std::max(1u, milliseconds));
        entry.next = Clock::now() + entry.period;
        m_timers.push_back(entry);
        // Run is woken so it can recompute the earliest deadline, which may now belong to the new
        // entry.
        m_wake.notify_all();
        return entry.id;
    }

    // Removes the timers matching pred; returns how many of owner's remain.
    template <typename Pred>
    int Remove(MTimer* owner, Pred pred)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                      [&](const TimerEntry& e) { return e.owner == owner && pred(e); }),
                       m_timers.end());
        return int(std::count_if(m_timers.begin(), m_timers.end(),
                                 [&](const TimerEntry& e) { return e.owner == owner; }));
    }

    // The caller must hold Mutex(). The returned pointer points into the vector and is valid only
    // while that lock is held.
    template <typename Pred>
    const TimerEntry* FindLocked(Pred pred) const
    {
        for (const TimerEntry& e : m_timers)
            if (pred(e))
                return &e;
        return nullptr;
    }

    std::mutex& Mutex() const { return m_mutex; }
    unsigned long long Ticks() const { return m_ticks.load(); }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_timers.empty()) {
                m_wake.wait(lock);
                continue;
            }
            // The earliest deadline is taken over all entries, since the vector is kept in
            // insertion order and not sorted.
            Clock::time_point next = m_timers.front().next;
            for (const TimerEntry& e : m_timers)
                next = std::min(next, e.next);
            if (Clock::now() < next) {
                // The wait ends on a notify or at the deadline; the loop then checks everything
                // again.
                m_wake.wait_until(lock, next);
                continue;
            }
            // The mutex is released while waiting for the UI lock. KillTimer holds the UI lock and
            // then takes this mutex, so holding both in the opposite order here would deadlock.
            lock.unlock();
            // The handlers run under the UI lock; give up waiting for it
            // when the thread is asked to stop.
            bool locked = false;
            while (!locked && !m_stopRequested.load())
                locked = UiLock::TryLockFor(5);
            lock.lock();
            // Failing to get the lock happens only when stop was requested. The loop condition
            // then sees m_stop and exits.
            if (!locked)
                continue;
            const Clock::time_point now = Clock::now();
            std::vector<TimerEntry> due;
            for (TimerEntry& e : m_timers) {
                if (e.next > now)
                    continue;
                // Entries are copied so that callbacks run from a snapshot while the vector may
                // change. Example: with a period of 10 ms, next at 100 and now at 125, next first
                // becomes 110, which is still at or before now, so it is set to 135.
                due.push_back(e);
                e.next += e.period;
                if (e.next <= now)  // fell behind: skip the missed ticks
                    e.next = now + e.period;
            }
            // The mutex is released during the callbacks so handlers can add timers or query them.
            lock.unlock();
            for (const TimerEntry& e : due) {
                bool alive;
                {
                    // An earlier handler in this batch may have killed this entry, so its liveness
                    // is checked before each call.
                    std::lock_guard<std::mutex> check(m_mutex);
                    alive = FindLocked([&](const TimerEntry& t) { return t.id == e.id; }) != nullptr;
                }
                if (!alive)
                    continue;
                e.owner->OnMTimer(e.id);
                // The first callback may have killed the timer, so liveness is checked again
                // before the named callback.
                if (e.flag) {
                    std::lock_guard<std::mutex> check(m_mutex);
                    alive = FindLocked([&](const TimerEntry& t) { return t.id == e.id; }) != nullptr;
                }
                if (alive && e.flag)
                    e.owner->OnMTimer(e.id, e.name);
                // The tick counter grows once per delivered entry, even when both callbacks run.
                ++m_ticks;
            }
            // The UI lock is released before the mutex is taken again, keeping the lock order used
            // by KillTimer.
            UiLock::Unlock();
            lock.lock();
        }
    }

    TickThread() = default;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<TimerEntry> m_timers;
    std::thread m_thread;
    bool m_stop = false;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<unsigned long long> m_ticks{0};
    unsigned m_nextId = 1;
};

}  // namespace

MTimer::MTimer() = default;

// All of the owner's entries are removed under the UI lock, so the thread does not call this
// object after it is destroyed.
MTimer::~MTimer() { KillTimer(); }

void MTimer::OnMTimer(unsigned, CString) {}

unsigned MTimer::SetTimer(unsigned milliseconds, const CString& name, int flag)
{
    // The thread's own lock suffices: a new timer cannot race a handler.
    // (Stopping takes the UI lock so that no handler of it runs afterwards.)
    return TickThread::Instance().Add(this, milliseconds, name, flag);
}

int MTimer::KillTimer(unsigned id)
{
    // Handlers run while the UI lock is held, so this removal cannot land in the middle of a
    // batch. Any entry removed before its turn fails the liveness check in Run.
    UiLock ui;
    return TickThread::Instance().Remove(this, [id](const TimerEntry& e) { return e.id == id; });
}

int MTimer::KillTimer(const CString& name)
{
    UiLock ui;
    return TickThread::Instance().Remove(this, [&name](const TimerEntry& e) { return e.name == name; });
}

int MTimer::KillTimer()
{
    UiLock ui;
    return TickThread::Instance().Remove(this, [](const TimerEntry&) { return true; });
}

// Only the thread mutex is taken here, so the answer can change as soon as it returns.
int MTimer::GetTimerIsRun(unsigned id) const
{
    TickThread& t = TickThread::Instance();
    std::lock_guard<std::mutex> lock(t.Mutex());
    return t.FindLocked([&](const TimerEntry& e) { return e.owner == this && e.id == id; }) ? 1 : 0;
}

int MTimer::GetTimerIsRun(const CString& name) const
{
    TickThread& t = TickThread::Instance();
    std::lock_guard<std::mutex> lock(t.Mutex());
    return t.FindLocked([&](const TimerEntry& e) { return e.owner == this && e.name == name; }) ? 1 : 0;
}

int MTimer::IsAppTimer(unsigned id) const { return GetTimerIsRun(id); }

CString MTimer::GetTimerName(unsigned id) const
{
    TickThread& t = TickThread::Instance();
    std::lock_guard<std::mutex> lock(t.Mutex());
    const TimerEntry* e = t.FindLocked([&](const TimerEntry& x) { return x.owner == this && x.id == id; });
    return e ? e->name : CString();
}

// This searches the entries of every owner, not only this one.
MTimer* MTimer::GetMTimer(unsigned id)
{
    TickThread& t = TickThread::Instance();
    std::lock_guard<std::mutex> lock(t.Mutex());
    const TimerEntry* e = t.FindLocked([&](const TimerEntry& x) { return x.id == id; });
    return e ? e->owner : nullptr;
}

// The value matches the 1 ms minimum period enforced in Add.
unsigned MTimer::GetResolution() { return 1; }

unsigned long long MTimer::TickCount() { return TickThread::Instance().Ticks(); }

}  // namespace OXA
