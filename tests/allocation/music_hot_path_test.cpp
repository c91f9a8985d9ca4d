// The music lighting's hot paths allocate nothing once warm: 1,000 analysis
// frames, music steps and screen passes after a warm-up make no call to
// operator new. This program replaces the global operator new to count the
// calls made while counting is switched on (and only on this thread).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "device/layout_file.h"
#include "features/lighting/music_page_state.h"
#include "features/lighting/music_stream.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"

namespace {
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size)
{
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// 15 ms of a tone, 48 kHz stereo, handed over from one buffer made once.
class ToneCapture : public AudioCapture {
public:
    ToneCapture() : m_samples(2 * 720)
    {
        for (size_t i = 0; i < 720; ++i)
            m_samples[2 * i] = m_samples[2 * i + 1] = float(0.7 * std::sin(2 * M_PI * 440.0 * double(i) / 48000.0));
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

// A 1920 x 1080 screen, left half red, right half blue.
class StillScreen : public ScreenSource {
public:
    StillScreen() : m_pixels(size_t(1920) * 1080, 0x00FF0000u)
    {
        for (int y = 0; y < 1080; ++y)
            for (int x = 960; x < 1920; ++x) m_pixels[size_t(y) * 1920 + size_t(x)] = 0x000000FFu;
    }
    bool Grab(ScreenPicture& p) override
    {
        p = {reinterpret_cast<const std::uint8_t*>(m_pixels.data()), 1920, 1080, 1920 * 4};
        return true;
    }

private:
    std::vector<std::uint32_t> m_pixels;
};

LayoutFile GridLayout()
{
    LayoutFile layout;
    layout.light.rgbKeyboard = 1;
    layout.picture.rowCount = 6;
    layout.picture.colCount = 21;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 21; ++c) {
            LayoutKey key;
            key.code = 1 + r * 21 + c;
            key.row = r;
            key.col = c;
            layout.keys.push_back(key);
        }
    return layout;
}

long CountAllocations(const std::function<void()>& work)
{
    g_allocations.store(0);
    t_counting = true;
    for (int i = 0; i < 1000; ++i) work();
    t_counting = false;
    return g_allocations.load();
}

TEST(MusicHotPaths, AllocateNothingOnceWarm)
{
    music::Visualizer visualizer(std::make_unique<ToneCapture>());
    music::ScreenLight screen(std::make_unique<StillScreen>());
    screen.SetGrid(6, 21);
    MusicPageState page;
    MusicStream stream(page, &visualizer, &screen);
    const LayoutFile layout = GridLayout();
    for (int i = 0; i < 10; ++i) {
        visualizer.RunFrame();
        screen.SampleScreen();
        stream.Compute(layout);
    }

    for (int pattern = 1; pattern <= 11; ++pattern) {
        visualizer.SetParameters({pattern, 12 - pattern, 80, 300});
        EXPECT_EQ(CountAllocations([&] { visualizer.RunFrame(); }), 0) << "analysis frames, pattern " << pattern;
    }
    page.SetSource(4);
    EXPECT_EQ(CountAllocations([&] { stream.Compute(layout); }), 0) << "music steps";
    EXPECT_TRUE(stream.LastStep().anyLit);
    page.SetSource(MusicPageState::kScreenSource);
    EXPECT_EQ(CountAllocations([&] { stream.Compute(layout); }), 0) << "music steps from the screen";
    EXPECT_EQ(CountAllocations([&] { ASSERT_TRUE(screen.SampleScreen()); }), 0) << "screen passes";
}

// The counter sees what it should: a vector's growth is counted.
TEST(MusicHotPaths, TheCounterCountsAllocations)
{
    EXPECT_GT(CountAllocations([] {
                  std::vector<int> v(16);
                  asm volatile("" : : "g"(v.data()) : "memory");  // kept, not optimised away
              }),
              0);
}

}  // namespace
