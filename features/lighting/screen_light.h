#pragma once
// The screen lighting's sampler: a thread that, while the music page is
// shown, grabs the screen about 30 times a second and keeps the latest
// grid of key colours; otherwise it wakes once a second. The worker reads
// the grid; nothing here sends.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "features/lighting/music_step.h"
#include "features/lighting/screen_reduction.h"
#include "features/lighting/screen_source.h"

namespace music {

class ScreenLight {
public:
    static constexpr std::chrono::milliseconds kPassPause{33};
    static constexpr std::chrono::milliseconds kIdlePause{1000};

    // `source` may be null: the grid stays as it is.
    explicit ScreenLight(std::unique_ptr<ScreenSource> source);
    ~ScreenLight();
    ScreenLight(const ScreenLight&) = delete;
    ScreenLight& operator=(const ScreenLight&) = delete;

    // Starts the thread (once).
    void Start();
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled.load(); }
    // The key grid's counts (clamped to 8 rows, 32 columns).
    void SetGrid(int rows, int columns);

    // One pass on the calling thread: false (grid unchanged) without a picture.
    bool SampleScreen();
    // A copy of the grid, as one piece.
    void ReadGrid(ScreenGrid& out) const;
    std::uint64_t Passes() const { return m_passes.load(); }

private:
    void Run();

    std::unique_ptr<ScreenSource> m_source;
    std::atomic<bool> m_enabled{false};
    std::atomic<int> m_rows{0}, m_columns{0};
    std::atomic<std::uint64_t> m_passes{0};
    ScreenCells m_cells{};
    mutable std::mutex m_gridLock;
    ScreenGrid m_grid{};

    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_started = false;
    std::thread m_thread;
};

}  // namespace music
