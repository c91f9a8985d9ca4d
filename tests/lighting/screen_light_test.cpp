// The screen lighting: the screen shrunk to 18 x 6 cells, spread over the
// key grid, and the sampler thread that keeps the grid while enabled.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <vector>

#include "features/lighting/screen_light.h"

using namespace music;

namespace {

// A screen picture in X11's 32-bit layout.
struct Screen {
    // Holds the screen as 32-bit pixels in X11's order, one uint32 per pixel with red in the byte
    // above green.
    int width, height;
    std::vector<std::uint32_t> pixels;
    Screen(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    void Fill(int x0, int x1, std::uint32_t colour)
    {
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x1; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
    }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels.data()); }
};

// ReduceScreen averages the pixels under each cell and swaps red and blue into 0x00BBGGRR. It
// returns false on a null buffer, a zero width or a stride shorter than a row.
TEST(ScreenReduction, CellsAverageTheScreenUnderThem)
{
    ScreenCells cells{};
    Screen uniform(1920, 1080, 0x00336699);  // X11: red 0x33, green 0x66, blue 0x99
    ASSERT_TRUE(ReduceScreen(uniform.Bytes(), uniform.width, uniform.height, uniform.width * 4, cells));
    for (Colour c : cells) EXPECT_EQ(c, 0x996633u);  // 0x00BBGGRR

    // A width of 1366 split at 683 puts cell columns 0 to 8 on red and 9 to 17 on blue.
    Screen halves(1366, 768, 0x00FF0000);  // left red
    halves.Fill(683, 1366, 0x000000FF);    // right blue
    ASSERT_TRUE(ReduceScreen(halves.Bytes(), halves.width, halves.height, halves.width * 4, cells));
    for (int r = 0; r < kCellRows; ++r)
        for (int c = 0; c < kCellColumns; ++c)
            EXPECT_EQ(cells[size_t(r * kCellColumns + c)], c <= 8 ? 0x0000FFu : 0xFF0000u) << c << "," << r;

    // A stripe a cell's width wide mixes: the mean is rounded.
    Screen small(18, 6, 0);
    // On an 18 x 6 screen each cell covers one pixel, so cell 0 is that pixel with its channels
    // swapped.
    small.pixels[0] = 0x00010203;
    ASSERT_TRUE(ReduceScreen(small.Bytes(), 18, 6, 18 * 4, cells));
    EXPECT_EQ(cells[0], 0x030201u);
    EXPECT_EQ(cells[1], 0u);

    const ScreenCells before = cells;
    // A failed reduction leaves the cells as they were.
    EXPECT_FALSE(ReduceScreen(nullptr, 10, 10, 40, cells));
    EXPECT_FALSE(ReduceScreen(small.Bytes(), 0, 6, 0, cells));
    EXPECT_FALSE(ReduceScreen(small.Bytes(), 18, 6, 8, cells));  // rows shorter than the width
    EXPECT_EQ(cells, before);
}

// The grid is indexed column x kMaxRows + row. Requests beyond the 18 x 6 cells repeat the nearest
// cell read, and grid cells outside the request keep their old values.
TEST(ScreenReduction, TheGridTakesCellsByColumnAndRepeatsBeyondThem)
{
    ScreenCells cells{};
    for (int r = 0; r < kCellRows; ++r)
        for (int c = 0; c < kCellColumns; ++c) cells[size_t(r * kCellColumns + c)] = Colour(c << 8 | r);
    ScreenGrid grid;
    grid.fill(0xABCDEF);
    SpreadScreenCells(cells, 6, 16, grid);
    EXPECT_EQ(grid[size_t(15 * kMaxRows + 5)], Colour(15 << 8 | 5));
    EXPECT_EQ(grid[size_t(16 * kMaxRows + 0)], 0xABCDEFu);  // columns 16, 17 unused

    SpreadScreenCells(cells, 8, 20, grid);
    // Rows 6, 7 repeat the colour of row 5 of the same column; columns 18,
    // 19 repeat the last cell read, (17, 5).
    EXPECT_EQ(grid[size_t(3 * kMaxRows + 7)], Colour(3 << 8 | 5));
    EXPECT_EQ(grid[size_t(18 * kMaxRows + 0)], Colour(17 << 8 | 5));
    EXPECT_EQ(grid[size_t(19 * kMaxRows + 7)], Colour(17 << 8 | 5));
}

class CountingSource : public ScreenSource {
public:
    explicit CountingSource(std::uint32_t colour) : screen(64, 36, colour) {}
    bool Grab(ScreenPicture& picture) override
    {
        ++grabs;
        picture = {screen.Bytes(), screen.width, screen.height, screen.width * 4};
        return true;
    }
    Screen screen;
    // Atomic because Grab runs on the sampler thread while the test reads the count.
    std::atomic<int> grabs{0};
};

// Polls every 5 ms; returns false once more than ms milliseconds pass without done becoming true.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(5);
    }
    return true;
}

TEST(ScreenLightThread, SamplesOnlyWhileEnabledAndResumesAtOnce)
{
    auto owned = std::make_unique<CountingSource>(0x0000FF00);
    CountingSource* source = owned.get();
    ScreenLight light(std::move(owned));
    light.SetGrid(6, 21);
    light.Start();
    // Started but not enabled, the thread grabs nothing and the grid stays 0.
    QThread::msleep(100);
    EXPECT_EQ(source->grabs.load(), 0);
    ScreenGrid grid;
    light.ReadGrid(grid);
    EXPECT_EQ(grid[0], 0u);

    light.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return light.Passes() >= 3; }, 5000));
    light.ReadGrid(grid);
    EXPECT_EQ(grid[size_t(20 * kMaxRows + 5)], 0x00FF00u);

    light.SetEnabled(false);
    // 60 ms lets any pass already under way end before the count is taken as the stopped value.
    QThread::msleep(60);
    const int stopped = source->grabs.load();
    QThread::msleep(150);
    EXPECT_EQ(source->grabs.load(), stopped);

    QElapsedTimer resumed;
    resumed.start();
    light.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return source->grabs.load() > stopped; }, 5000));
    // Enabling again must start a grab within a second rather than after a long sleep.
    EXPECT_LT(resumed.elapsed(), 1000);
}

}  // namespace
