// The music lighting's hot paths:
//   analysis_frame/P   one analysis frame (15 ms of 48 kHz stereo drained,
//                      the spectrum, both patterns, the picture), pattern P
//                      over background 7; target <= 250 us
//   music_step_6x21    the worker's step on a 6 x 21 key grid (the shipped
//                      104-key layout) with its cable live frame; <= 50 us
//   screen_pass        one screen pass (grab, 18 x 6 reduction, grid) of a
//                      private 1920 x 1080 Xvfb, process CPU; <= 1 ms
//   sound_to_key       manual time from a burst written to a private
//                      PulseAudio server after silence until the first
//                      step (every 30 ms, as the worker) that lights a key:
//                      median (the time) and p95 counters; <= 50 / 80 ms
// Run by hand: build/bin/music_lighting_bench (the last two need Xvfb and
// pulseaudio; they report an error when these are missing).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "device/key_tables.h"
#include "device/layout_file.h"
#include "features/lighting/music_page_state.h"
#include "features/lighting/music_stream.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"
#include "platform/pulse_loopback_capture.h"
#include "platform/x11_screen_grab.h"

namespace {

// 15 ms of a loud 440 Hz stereo tone at 48 kHz, the same every drain.
class ToneCapture : public AudioCapture {
public:
    ToneCapture() : m_samples(2 * 720)
    {
        for (size_t i = 0; i < 720; ++i)
            m_samples[2 * i] = m_samples[2 * i + 1] = float(0.8 * std::sin(2 * M_PI * 440.0 * double(i) / 48000.0));
    }
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }
    bool Drain(AudioSampleSink& sink) override
    {
        sink.TakeSamples(m_samples.data(), m_samples.size(), 720);
        return true;
    }
    void SetCorked(bool) override {}
    std::string SourceName() const override { return "tone"; }

private:
    std::vector<float> m_samples;
};

void AnalysisFrame(benchmark::State& state)
{
    music::Visualizer visualizer(std::make_unique<ToneCapture>());
    visualizer.SetParameters({int(state.range(0)), 7, 100, 300});
    for (int i = 0; i < 20; ++i) visualizer.RunFrame();
    for (auto _ : state) visualizer.RunFrame();
}
BENCHMARK(AnalysisFrame)->DenseRange(1, 11)->Unit(benchmark::kMicrosecond);

LayoutFile ShippedLayout(const char* name)
{
    LayoutFile layout;
    ReadLayoutFile(QString::fromUtf8(VARNET_BIN_DIR) + u"/layouts/"_qs + QString::fromUtf8(name) + u".xml"_qs,
                   LayoutFile{}, layout);
    return layout;
}

void MusicStep(benchmark::State& state)
{
    const LayoutFile layout = ShippedLayout("vn104");
    KeyTables tables;
    BuildKeyTables(layout, tables);
    if (layout.picture.rowCount != 6 || layout.picture.colCount != 21) {
        state.SkipWithError("the 104-key layout is not a 6 x 21 grid");
        return;
    }
    music::Visualizer visualizer(std::make_unique<ToneCapture>());
    visualizer.SetParameters({4, 7, 100, 300});
    for (int i = 0; i < 20; ++i) visualizer.RunFrame();
    MusicPageState page;
    page.SetSource(4);
    MusicStream stream(page, &visualizer, nullptr);
    size_t bytes = 0;
    for (auto _ : state) {
        stream.Compute(layout);
        bytes += stream.CableFrame(layout, tables).size();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(MusicStep)->Name("music_step_6x21")->Unit(benchmark::kMicrosecond);

// A helper process that ends with the benchmark (Xvfb, pulseaudio).
class Helper {
public:
    // Runs `argv`; when `displayFd`, the child writes its display number to
    // a pipe passed as "-displayfd N" and Display() returns it.
    Helper(std::vector<std::string> argv, bool displayFd)
    {
        int fds[2] = {-1, -1};
        if (displayFd && pipe(fds) != 0) return;
        if (displayFd) {
            argv.push_back("-displayfd");
            argv.push_back(std::to_string(fds[1]));
            argv.insert(argv.end(), {"-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"});
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            if (displayFd) close(fds[0]);
            std::vector<char*> args;
            for (std::string& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        if (!displayFd) return;
        close(fds[1]);
        char buffer[32] = {};
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) > 0 && read(fds[0], buffer, sizeof buffer - 1) > 0)
            m_display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
        // Kept open while the server runs: it may write to it again, and a
        // closed pipe would end it.
        m_pipe = fds[0];
    }
    ~Helper()
    {
        if (m_pipe >= 0) close(m_pipe);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }
    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
    std::string m_display;
};

void ScreenPass(benchmark::State& state)
{
    Helper xvfb({"Xvfb"}, true);
    if (xvfb.Display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    music::ScreenLight light(std::make_unique<X11ScreenGrab>());
    light.SetGrid(6, 21);
    if (!light.SampleScreen()) {
        state.SkipWithError(("the screen of " + xvfb.Display() + " cannot be grabbed").c_str());
        return;
    }
    for (auto _ : state) light.SampleScreen();
}
BENCHMARK(ScreenPass)->Name("screen_pass")->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

std::string TemporaryFolder()
{
    char path[] = "/tmp/varnet_music_bench_XXXXXX";
    return mkdtemp(path) ? path : "";
}

void SoundToKey(benchmark::State& state)
{
    const std::string folder = TemporaryFolder();
    const std::string socket = folder + "/native";
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("HOME", folder.c_str(), 1);
    Helper server({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                   "module-native-protocol-unix socket=" + socket + " auth-anonymous=1", "-L",
                   "module-null-sink sink_name=bench rate=48000"},
                  false);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The player: 10 ms of buffer, so a write returns about when its sound
    // is about to be played.
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 2};
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(480 * 2 * sizeof(float));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    int error = 0;
    pa_simple* player = pa_simple_new(nullptr, "music_lighting_bench", PA_STREAM_PLAYBACK, "bench", "burst", &spec,
                                      nullptr, &attr, &error);
    if (!player) {
        state.SkipWithError("no private PulseAudio server (pulseaudio missing?)");
        std::filesystem::remove_all(folder);
        return;
    }
    auto capture = std::make_unique<PulseLoopbackCapture>();
    music::Visualizer visualizer(std::move(capture));
    visualizer.SetParameters({6, 0, 100, 300});
    visualizer.Start();
    visualizer.SetEnabled(true);
    MusicPageState page;
    page.SetSource(6);
    const LayoutFile layout = ShippedLayout("vn104");
    MusicStream stream(page, &visualizer, nullptr);

    std::vector<float> silence(480 * 2, 0.0f), burst(480 * 2);
    for (size_t i = 0; i < 480; ++i)
        burst[2 * i] = burst[2 * i + 1] = float(0.8 * std::sin(2 * M_PI * 440.0 * double(i) / 48000.0));
    // Plays `chunks` 10 ms chunks while stepping every 30 ms; the time of
    // the first lit step after `start`, if any.
    using Clock = std::chrono::steady_clock;
    auto play = [&](const std::vector<float>& chunk, int chunks, Clock::time_point start) -> double {
        double lit = -1;
        Clock::time_point nextStep = Clock::now();
        for (int i = 0; i < chunks; ++i) {
            pa_simple_write(player, chunk.data(), chunk.size() * sizeof(float), &error);
            if (Clock::now() >= nextStep) {
                stream.Compute(layout);
                if (lit < 0 && stream.LastStep().anyLit)
                    lit = std::chrono::duration<double>(Clock::now() - start).count();
                nextStep += std::chrono::milliseconds(30);
            }
        }
        return lit;
    };
    play(silence, 200, Clock::now());  // the capture opens and settles
    std::vector<double> latencies;
    for (auto _ : state) {
        play(silence, 80, Clock::now());  // the levels fall to nothing
        const double lit = play(burst, 30, Clock::now());
        if (lit < 0) {
            state.SkipWithError("a burst lit no key within 300 ms");
            break;
        }
        latencies.push_back(lit);
        state.SetIterationTime(lit);
    }
    pa_simple_free(player);
    std::filesystem::remove_all(folder);
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
    state.counters["p95_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)] * 1000;
}
BENCHMARK(SoundToKey)->Name("sound_to_key")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
