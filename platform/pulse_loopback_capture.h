#pragma once
// What the computer plays, captured from the monitor of PulseAudio's (or
// PipeWire's pulse server's) default output: libpulse's asynchronous API
// on a threaded main loop. The stream is opened on the monitor source the
// default sink names (never "@DEFAULT_MONITOR@"), 32-bit float stereo at
// the sink's rate in about 10 ms fragments, and never moved elsewhere by
// the server. A change of the default sink is noted by a subscription and
// followed at the next drain. The stream is opened, drained and closed
// only under the main loop's lock; callbacks never block the loop.
#include <atomic>
#include <string>

#include "features/lighting/audio_capture.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

class PulseLoopbackCapture : public AudioCapture {
public:
    // `serverWait`: how long opening waits for the server's answers.
    explicit PulseLoopbackCapture(int serverWaitMs = 2000);
    ~PulseLoopbackCapture() override;
    PulseLoopbackCapture(const PulseLoopbackCapture&) = delete;
    PulseLoopbackCapture& operator=(const PulseLoopbackCapture&) = delete;

    bool Open() override;
    bool IsOpen() const override;
    bool Drain(AudioSampleSink& sink) override;
    void SetCorked(bool corked) override;
    std::string SourceName() const override;

    // The stream's format, for messages: rate in Hz, 0 when closed.
    int Rate() const;
    // Times the stream was (re)opened.
    int Opens() const { return m_opens.load(); }

private:
    bool ConnectLocked();
    bool OpenLocked();
    void CloseStreamLocked();
    void DropContextLocked();
    template <typename Pred>
    bool WaitLocked(Pred pred);

    static void OnSubscription(pa_context* c, int type, unsigned index, void* self);
    static void OnServerInfoChanged(pa_context* c, const void* info, void* self);

    int m_serverWaitMs;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Guarded by the main loop's lock.
    std::string m_sink, m_source;
    int m_rate = 0;
    bool m_corked = true;
    // Set by the subscription (on the loop's thread) when the default sink
    // may have changed; read at each drain.
    std::atomic<bool> m_defaultChanged{false};
    std::atomic<int> m_opens{0};
};
