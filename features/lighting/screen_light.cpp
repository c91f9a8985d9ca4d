/*
 * Runs a sampling thread that, while enabled, grabs a screen picture, reduces it to cells and
 * spreads them over the key grid, pausing 33 ms between passes. While disabled, it waits up to a
 * second or until it is enabled or stopped. The grid is written and copied under m_gridLock. The
 * wake mutex and condition variable carry stop and enable changes to the thread.
 */
#include "features/lighting/screen_light.h"

#include <pthread.h>

#include <algorithm>

namespace music {

ScreenLight::ScreenLight(std::unique_ptr<ScreenSource> source) : m_source(std::move(source)) {}

ScreenLight::~ScreenLight()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        // Stop is set under the wake lock so the thread cannot test it and then miss the notify
        // before it starts waiting.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void ScreenLight::Start()
{
    std::lock_guard<std::mutex> lock(m_wakeLock);
    if (m_started) return;
    m_started = true;
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "screen-sample");  // seen in top and /proc
        Run();
    });
}

void ScreenLight::SetEnabled(bool enabled)
{
    if (m_enabled.exchange(enabled) == enabled) return;
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);  // a waiting thread sees the change
    }
    m_wake.notify_all();
}

void ScreenLight::SetGrid(int rows, int columns)
{
    m_rows = std::clamp(rows, 0, kMaxRows);
    m_columns = std::clamp(columns, 0, kMaxColumns);
}

bool ScreenLight::SampleScreen()
{
    ScreenPicture picture;
    if (!m_source || !m_source->Grab(picture)) return false;
    if (!ReduceScreen(picture.pixels, picture.width, picture.height, picture.stride, m_cells)) return false;
    {
        std::lock_guard<std::mutex> lock(m_gridLock);
        SpreadScreenCells(m_cells, m_rows.load(), m_columns.load(), m_grid);
    }
    ++m_passes;
    return true;
}

void ScreenLight::ReadGrid(ScreenGrid& out) const
{
    std::lock_guard<std::mutex> lock(m_gridLock);
    out = m_grid;
}

void ScreenLight::Run()
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    while (!m_stop) {
        if (!m_enabled.load()) {
            m_wake.wait_for(lock, kIdlePause, [this] { return m_stop || m_enabled.load(); });
            continue;
        }
        // The wake lock is released for the grab, so SetEnabled and the destructor are not held up
        // by a slow pass.
        lock.unlock();
        SampleScreen();
        lock.lock();
        m_wake.wait_for(lock, kPassPause, [this] { return m_stop; });
    }
}

}  // namespace music
