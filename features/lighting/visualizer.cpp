/*
 * Runs the music picture thread. Start sets a pending open and launches Run, which loops under
 * m_wakeLock: it opens the capture when asked, idles while disabled, and otherwise runs one frame
 * per kFramePause. SetEnabled, OpenCapture and the destructor change flags under m_wakeLock and
 * notify m_wake, so a waiting Run wakes at once. RunFrame fills the picture that is not marked
 * complete, then flips m_complete under m_pictureLock, so WithPicture readers see only finished
 * pictures. The parameters travel as one packed atomic, so a frame never mixes old and new values.
 */
#include "features/lighting/visualizer.h"

#include <pthread.h>

#include <algorithm>

#include "features/lighting/music_patterns.h"
#include "features/lighting/music_picture.h"

namespace music {
namespace {

// The four parameters as one atomic value, 16 bits each.
std::uint64_t Pack(const MusicParameters& p)
{
    // Clamping before the cast keeps a value inside its own 16 bits. For example, brightness -5
    // packs as 0 and 70000 packs as 65535, so neither spills into a neighbouring field.
    auto field = [](int v) { return std::uint64_t(std::uint16_t(std::clamp(v, 0, 0xFFFF))); };
    return field(p.foreground) | field(p.background) << 16 | field(p.brightness) << 32 | field(p.gain) << 48;
}

// Unpack returns the clamped values, so a negative parameter reads back as 0.
MusicParameters Unpack(std::uint64_t v)
{
    MusicParameters p;
    p.foreground = int(v & 0xFFFF);
    p.background = int(v >> 16 & 0xFFFF);
    p.brightness = int(v >> 32 & 0xFFFF);
    p.gain = int(v >> 48 & 0xFFFF);
    return p;
}

}  // namespace

Visualizer::Visualizer(std::unique_ptr<AudioCapture> capture)
    : m_capture(std::move(capture)), m_parameters(Pack(MusicParameters{}))
{
}

Visualizer::~Visualizer()
{
    {
        // Setting m_stop under the wake lock makes Run's wait predicate see it. The join then
        // waits for any frame in progress to end.
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void Visualizer::Start()
{
    // Only the first call starts the thread.
    if (m_running.exchange(true)) return;
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        // Setting m_openAsked before the thread exists makes Run's first pass open the capture.
        m_openAsked = true;
    }
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "music-analysis");  // seen in top and /proc
        Run();
    });
}

void Visualizer::SetEnabled(bool enabled)
{
    if (m_enabled.exchange(enabled) == enabled) return;
    if (m_capture) m_capture->SetCorked(!enabled);
    {
        // Taking the mutex before notifying means Run is either not yet checking its predicate or
        // already waiting, so the notification cannot fall between the two.
        std::lock_guard<std::mutex> lock(m_wakeLock);  // a waiting thread sees the change
    }
    m_wake.notify_all();
}

void Visualizer::SetParameters(const MusicParameters& p) { m_parameters.store(Pack(p)); }

MusicParameters Visualizer::Parameters() const { return Unpack(m_parameters.load()); }

void Visualizer::OpenCapture()
{
    if (!m_capture) return;
    // Once the thread runs, the opening is handed to it.
    if (m_running.load()) {
        {
            std::lock_guard<std::mutex> lock(m_wakeLock);
            m_openAsked = true;
        }
        m_wake.notify_all();
        return;
    }
    OpenNow();
}

void Visualizer::OpenNow()
{
    if (!m_capture) return;
    // The time is taken before Open, so kReconnectPause counts from the attempt even when Open
    // fails or blocks.
    m_lastOpen = std::chrono::steady_clock::now();
    m_capture->Open();
    // A reopened stream takes the cork state of the current enabled flag.
    m_capture->SetCorked(!m_enabled.load());
}

void Visualizer::TakeSamples(const float* data, std::size_t floats, std::size_t frames)
{
    m_analysis.AddSamples(data, floats, frames, m_frameGain);
}

void Visualizer::RunFrame()
{
    const MusicParameters p = Parameters();
    // The gain is fixed before Drain, which calls TakeSamples, so every sample of a frame uses the
    // same gain.
    m_frameGain = p.gain;
    m_analysis.Decay();
    // Without a stream the sound is silence: the levels fall away.
    if (!m_capture || !m_capture->Drain(*this)) m_analysis.ClearHistory();
    m_analysis.Analyse();
    // The hue climbs by 5 per frame: after 72 frames it is 360, and this resets it to 0.
    if (m_hue >= 360) m_hue = 0;
    if (m_hue < 0) m_hue = 360;
    RenderPattern(p.background, p.brightness, m_hue, m_background);
    // The foreground always renders at brightness 100; only the background takes the page's
    // brightness.
    RenderPattern(p.foreground, 100, m_hue, m_foreground);
    // With m_complete 0, writing is 1. Composing runs outside the lock because readers touch only
    // the complete buffers.
    const int writing = 1 - m_complete;
    ComposeImage(m_analysis.Smoothed(), m_foreground, m_background, m_pictures[writing], m_masks[writing]);
    {
        std::lock_guard<std::mutex> lock(m_pictureLock);
        m_complete = writing;
    }
    m_hue += 5;
    ++m_frames;
}

void Visualizer::Run()
{
    // Run holds the wake lock except around opening and frames, so those never block the UI
    // thread's flag changes.
    std::unique_lock<std::mutex> lock(m_wakeLock);
    while (!m_stop) {
        if (m_openAsked) {
            // The flag is cleared before unlocking, so a request that arrives during OpenNow sets
            // it again and gets another open.
            m_openAsked = false;
            lock.unlock();
            OpenNow();
            lock.lock();
            continue;
        }
        if (!m_enabled.load()) {
            // While disabled, Run waits up to kIdlePause and wakes early for a stop, an open
            // request or enabling.
            m_wake.wait_for(lock, kIdlePause, [this] { return m_stop || m_openAsked || m_enabled.load(); });
            continue;
        }
        lock.unlock();
        // A lost or missing stream is tried again now and then while the
        // page is shown.
        const auto now = std::chrono::steady_clock::now();
        // Reconnect attempts happen only while enabled.
        if (m_capture && !m_capture->IsOpen() && now - m_lastOpen >= kReconnectPause) OpenNow();
        RunFrame();
        lock.lock();
        // This wait ends early only for a stop or an open request; a disable takes effect after
        // the pause.
        m_wake.wait_for(lock, kFramePause, [this] { return m_stop || m_openAsked; });
    }
}

}  // namespace music
