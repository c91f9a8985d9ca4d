/*
 * Records what the default PulseAudio output plays, reading that sink's monitor source as 32-bit
 * float stereo. A threaded main loop runs server callbacks on its own thread; each public method
 * takes the loop lock, and the methods ending in Locked expect it held. OpenLocked connects a
 * context, finds the default sink and its monitor and rate, then connects a record stream. A
 * subscription marks m_defaultChanged when the default sink moves, and the next Drain reopens on
 * the new sink.
 */
#include "platform/pulse_loopback_capture.h"

#include <chrono>
#include <thread>

#include <pulse/pulseaudio.h>

namespace {

// Holds the main loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

// Filled by a callback on the loop thread; done tells the waiting thread that the answer has
// arrived.
struct ServerAnswer {
    bool done = false;
    std::string defaultSink;
};

// found stays false when the sink listing ends without an entry; rate is the sink's own sample
// rate.
struct SinkAnswer {
    bool done = false;
    bool found = false;
    std::string monitor;
    int rate = 0;
};

}  // namespace

PulseLoopbackCapture::PulseLoopbackCapture(int serverWaitMs) : m_serverWaitMs(serverWaitMs)
{
    m_loop = pa_threaded_mainloop_new();
    // If the loop thread cannot start, m_loop stays null, and every public method then returns
    // false, 0 or an empty name.
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseLoopbackCapture::~PulseLoopbackCapture()
{
    if (!m_loop) return;
    {
        LoopLock lock(m_loop);
        // The stream goes before the context that owns it, both under the lock. The loop is
        // stopped only after the lock is released, because stopping waits for the loop thread.
        CloseStreamLocked();
        DropContextLocked();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

// Waits, with the lock given up meanwhile, until pred holds; false after
// the server wait passed.
template <typename Pred>
bool PulseLoopbackCapture::WaitLocked(Pred pred)
{
    // Polls every 2 ms and gives up the lock between checks, so the loop thread can run the
    // callbacks that make pred true.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_serverWaitMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pa_threaded_mainloop_unlock(m_loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(m_loop);
    }
    return true;
}

void PulseLoopbackCapture::OnServerInfoChanged(pa_context*, const void* info, void* self)
{
    auto* me = static_cast<PulseLoopbackCapture*>(self);
    const auto* server = static_cast<const pa_server_info*>(info);
    const std::string sink = server && server->default_sink_name ? server->default_sink_name : "";
    // Only a change of name counts. This runs on the loop thread, so other threads read the flag
    // through load.
    if (sink != me->m_sink) me->m_defaultChanged = true;
}

void PulseLoopbackCapture::OnSubscription(pa_context* c, int type, unsigned, void* self)
{
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    // Only server and sink events can move the default sink; all other events are ignored.
    if (facility != PA_SUBSCRIPTION_EVENT_SERVER && facility != PA_SUBSCRIPTION_EVENT_SINK) return;
    // Ask which sink is the default now; the answer comes on this thread.
    pa_operation* o = pa_context_get_server_info(
        c,
        [](pa_context* ctx, const pa_server_info* info, void* me) { OnServerInfoChanged(ctx, info, me); },
        self);
    if (o) pa_operation_unref(o);
}

bool PulseLoopbackCapture::ConnectLocked()
{
    // A ready context is reused; a context in any other state is dropped and a new one is made.
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) return true;
    DropContextLocked();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Varnet");
    if (!m_context) return false;
    // NOAUTOSPAWN starts no server when none is running, so the connect fails or the wait below
    // sees a failed state.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContextLocked();
        return false;
    }
    const bool settled = WaitLocked([this] {
        const pa_context_state_t s = pa_context_get_state(m_context);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    });
    if (!settled || pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        DropContextLocked();
        return false;
    }
    // The subscription is set on each new context, so change events keep arriving after a
    // reconnect.
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* c, pa_subscription_event_type_t t, uint32_t index, void* me) {
            OnSubscription(c, int(t), index, me);
        },
        this);
    pa_operation* o =
        pa_context_subscribe(m_context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK),
                             nullptr, nullptr);
    if (o) pa_operation_unref(o);
    return true;
}

void PulseLoopbackCapture::DropContextLocked()
{
    if (!m_context) return;
    // The callbacks are cleared before the disconnect so that none reaches this object during
    // teardown.
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseLoopbackCapture::CloseStreamLocked()
{
    if (!m_stream) return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    m_rate = 0;
}

bool PulseLoopbackCapture::OpenLocked()
{
    CloseStreamLocked();
    // Cleared before the new open, so an earlier change event cannot cause a second reopen.
    // m_source stays empty unless this open succeeds.
    m_defaultChanged = false;
    m_source.clear();
    if (!ConnectLocked()) return false;

    ServerAnswer server;
    pa_operation* o = pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* answer) {
            auto* a = static_cast<ServerAnswer*>(answer);
            if (info && info->default_sink_name) a->defaultSink = info->default_sink_name;
            a->done = true;
        },
        &server);
    if (!o) return false;
    const bool answered = WaitLocked([&] { return server.done || pa_operation_get_state(o) != PA_OPERATION_RUNNING; });
    // No answer may arrive after `server` is gone.
    if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) pa_operation_cancel(o);
    pa_operation_unref(o);
    if (!answered || !server.done) return false;
    m_sink = server.defaultSink;
    if (m_sink.empty()) return false;

    SinkAnswer sink;
    o = pa_context_get_sink_info_by_name(
        m_context, m_sink.c_str(),
        [](pa_context*, const pa_sink_info* info, int eol, void* answer) {
            auto* a = static_cast<SinkAnswer*>(answer);
            // The lookup calls back once for each match and once more with eol set; only the eol
            // call ends the wait.
            if (eol != 0) {
                a->done = true;
                return;
            }
            if (info && info->monitor_source_name) {
                a->found = true;
                a->monitor = info->monitor_source_name;
                a->rate = int(info->sample_spec.rate);
            }
        },
        &sink);
    if (!o) return false;
    const bool listed = WaitLocked([&] { return sink.done || pa_operation_get_state(o) != PA_OPERATION_RUNNING; });
    if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) pa_operation_cancel(o);
    pa_operation_unref(o);
    if (!listed || !sink.found || sink.monitor.empty()) return false;

    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.channels = 2;
    // Uses the sink's own rate when it lies in 1..384000 Hz, and 48000 otherwise; e.g. a 44100 Hz
    // sink gives 44100.
    spec.rate = uint32_t(sink.rate > 0 && sink.rate <= 384000 ? sink.rate : 48000);
    m_stream = pa_stream_new(m_context, "Varnet music lighting", &spec, nullptr);
    if (!m_stream) return false;
    pa_buffer_attr attr;
    // The value (uint32_t)-1 leaves these fields to the server. fragsize asks for about 10 ms per
    // fragment: at 48000 Hz stereo float that is 3840 bytes.
    attr.maxlength = uint32_t(-1);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(pa_usec_to_bytes(10 * PA_USEC_PER_MSEC, &spec));
    // DONT_MOVE keeps the stream on this monitor, so a change of default is followed by reopening
    // rather than by the server moving the stream.
    auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    // A capture corked before an open or reopen starts corked, so it keeps that state.
    if (m_corked) flags = pa_stream_flags_t(flags | PA_STREAM_START_CORKED);
    if (pa_stream_connect_record(m_stream, sink.monitor.c_str(), &attr, flags) < 0) {
        CloseStreamLocked();
        return false;
    }
    const bool ready = WaitLocked([this] {
        const pa_stream_state_t s = pa_stream_get_state(m_stream);
        return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
    });
    if (!ready || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        CloseStreamLocked();
        return false;
    }
    m_source = sink.monitor;
    m_rate = int(spec.rate);
    ++m_opens;
    return true;
}

bool PulseLoopbackCapture::Open()
{
    if (!m_loop) return false;
    LoopLock lock(m_loop);
    return OpenLocked();
}

bool PulseLoopbackCapture::IsOpen() const
{
    if (!m_loop) return false;
    LoopLock lock(m_loop);
    return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

bool PulseLoopbackCapture::Drain(AudioSampleSink& sink)
{
    if (!m_loop) return false;
    LoopLock lock(m_loop);
    // The default output changed: follow it to its monitor.
    if (m_defaultChanged.load() && !OpenLocked()) return false;
    if (!m_stream) return false;
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        CloseStreamLocked();
        return false;
    }
    for (;;) {
        const size_t readable = pa_stream_readable_size(m_stream);
        // (size_t)-1 is the library's error value. The stream is closed, so Drain returns false
        // until the capture is reopened.
        if (readable == size_t(-1)) {
            CloseStreamLocked();
            return false;
        }
        if (readable == 0) return true;
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0) {
            CloseStreamLocked();
            return false;
        }
        if (bytes == 0) return true;  // nothing after all
        if (data) {
            const size_t floats = bytes / sizeof(float);
            // Frames are floats divided by 2 because the stream is stereo; e.g. 3840 bytes give
            // 960 floats, which make 480 frames.
            sink.TakeSamples(static_cast<const float*>(data), floats, floats / 2);
        }
        // A hole (no data, some bytes) is dropped unread.
        pa_stream_drop(m_stream);
    }
}

void PulseLoopbackCapture::SetCorked(bool corked)
{
    if (!m_loop) return;
    LoopLock lock(m_loop);
    m_corked = corked;
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY) return;
    // When no stream is ready, the corked state is only stored, and the next open applies it.
    if (pa_operation* o = pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr)) pa_operation_unref(o);
}

std::string PulseLoopbackCapture::SourceName() const
{
    if (!m_loop) return {};
    LoopLock lock(m_loop);
    return m_source;
}

int PulseLoopbackCapture::Rate() const
{
    if (!m_loop) return 0;
    LoopLock lock(m_loop);
    return m_rate;
}
