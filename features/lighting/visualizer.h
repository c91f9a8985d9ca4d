#pragma once
// The music picture's producer: a thread that, while the music page is
// shown, drains the captured sound every 15 ms, analyses it and paints the
// 256 x 64 picture (bars in the foreground pattern over the background
// pattern); otherwise it idles, waking every 500 ms. The worker reads the
// complete picture and its bar mask under the picture lock.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "features/lighting/audio_capture.h"
#include "features/lighting/music_image.h"
#include "features/lighting/spectrum_analysis.h"

namespace music {

// What the page sets: patterns, brightness of the background, gain.
struct MusicParameters {
    int foreground = 0;   // pattern 1..11 (100, the screen, paints nothing)
    int background = 0;   // pattern 0..11
    int brightness = 100; // of the background, 0..100
    int gain = 270;       // the effect's stored amplitude (slider x 10)
};

class Visualizer : private AudioSampleSink {
public:
    static constexpr std::chrono::milliseconds kFramePause{15};
    static constexpr std::chrono::milliseconds kIdlePause{500};
    static constexpr std::chrono::seconds kReconnectPause{5};

    // `capture` may be null: no sound, the levels fall to nothing.
    explicit Visualizer(std::unique_ptr<AudioCapture> capture);
    ~Visualizer() override;
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    // Starts the thread, which opens the capture first (once; later calls
    // do nothing). Returns at once: opening may wait for the sound server.
    void Start();
    // The music page is shown (or not): analysis runs, and the stream is
    // uncorked, only while it is.
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled.load(); }
    // Taken once per frame, as one value.
    void SetParameters(const MusicParameters& p);
    MusicParameters Parameters() const;
    // Reopens the stream (an effect shown, the default output changed). Once
    // the thread runs, it does the opening and this returns at once, so the
    // UI thread never waits for the sound server; before, it opens here.
    void OpenCapture();

    // Calls f(picture, mask) with the complete picture and its bar mask,
    // under the picture lock (the analysis swaps them under it).
    template <typename F>
    void WithPicture(F&& f) const
    {
        std::lock_guard<std::mutex> lock(m_pictureLock);
        f(m_pictures[m_complete], m_masks[m_complete]);
    }

    // One frame, on the calling thread (the thread runs these; tests too).
    void RunFrame();
    // The hue the next frame turns the wheel to.
    int Hue() const { return m_hue; }
    const SpectrumAnalysis& Analysis() const { return m_analysis; }
    std::uint64_t Frames() const { return m_frames.load(); }

private:
    void TakeSamples(const float* data, std::size_t floats, std::size_t frames) override;
    void Run();
    void OpenNow();

    std::unique_ptr<AudioCapture> m_capture;
    SpectrumAnalysis m_analysis;  // the analysis thread's own
    std::atomic<std::uint64_t> m_parameters;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_running{false};
    std::atomic<std::uint64_t> m_frames{0};
    int m_hue = 0;
    int m_frameGain = 270;
    std::chrono::steady_clock::time_point m_lastOpen{};

    // Patterns of this frame, and the two pictures with their masks: one
    // complete (read by the worker), one being written.
    Image m_foreground{}, m_background{};
    mutable std::mutex m_pictureLock;
    Image m_pictures[2]{};
    Image m_masks[2]{};
    int m_complete = 0;

    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_openAsked = false;  // under m_wakeLock: the thread opens the capture next
    std::thread m_thread;
};

}  // namespace music
