// The worker's music step against the simulated keyboard: the keys of the
// music grid take the picture's (or the screen's) colours, the page's
// picture is repainted only where a colour changed, and the keyboard gets
// the connection's form: a live frame by cable, a music frame by receiver,
// nothing over Bluetooth or while every key is dark.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "features/lighting/music_page_state.h"
#include "features/lighting/music_stream.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"
#include "tests/link/link_test_support.h"

using namespace linktest;

namespace {

struct PictureLog : MusicPictureSink {
    std::map<int, uint32_t> colours;
    int changes = 0, repaints = 0;
    bool SetKeyColour(int code, uint32_t colour) override
    {
        auto [it, added] = colours.emplace(code, colour);
        if (!added && it->second == colour) return false;
        it->second = colour;
        ++changes;
        return true;
    }
    void Repaint() override { ++repaints; }
};

// A screen whose left half is red and right half blue (X11 pixels).
struct HalvesScreen : ScreenSource {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 270, 0x00FF0000);
    HalvesScreen()
    {
        for (int y = 0; y < 270; ++y)
            for (int x = 240; x < 480; ++x) pixels[size_t(y * 480 + x)] = 0x000000FF;
    }
    bool Grab(ScreenPicture& p) override
    {
        p = {reinterpret_cast<const std::uint8_t*>(pixels.data()), 480, 270, 480 * 4};
        return true;
    }
};

class MusicStreamTest : public ::testing::Test, protected ConnectedKeyboard {
protected:
    MusicPageState state;
    music::Visualizer visualizer{nullptr};  // no sound: the picture is the background
    music::ScreenLight screen{std::make_unique<HalvesScreen>()};
    MusicStream stream{state, &visualizer, &screen};
    PictureLog picture;

    void TearDown() override { ExpectNoFirmwareErrors(); }
    // The keyboard, its keys placed on a 2 x 12 music grid: Esc and 1 in
    // column 0, F1 in column 11, A in column 5; left Ctrl outside the grid.
    void Plug(int type, int mode)
    {
        Connect(type, mode);
        layout.picture.rowCount = 2;
        layout.picture.colCount = 12;
        const std::map<int, std::pair<int, int>> cells = {
            {0x29, {0, 0}}, {0x3A, {0, 11}}, {0x1E, {1, 0}}, {0x04, {1, 5}}, {0xE0, {4, 3}}};
        for (LayoutKey& key : layout.keys) std::tie(key.row, key.col) = cells.at(key.code);
    }
    // Silence over a plain background: every pixel that colour (or black).
    void Background(int pattern, int source = 6)
    {
        state.SetSource(source);
        state.SetBackground(pattern);
        visualizer.SetParameters({source, pattern, 100, 300});
        visualizer.RunFrame();
    }
    CommandOutcome Step() { return stream.Step(Context(), picture); }
    size_t Writes()
    {
        size_t n = 0;
        for (const SimTraceLine& l : rig.Take())
            if (l.op == "set-feature" || l.op == "write") ++n;
        return n;
    }
};

TEST_F(MusicStreamTest, CableSendsEveryPictureKeyInLayoutOrderAndRepaintsOnlyChanges)
{
    Plug(kK104, 0);
    Background(7);  // red 0x0000FE
    ASSERT_EQ(Step(), CommandOutcome::kDone);

    // The picture got the grid's keys, red; one repaint.
    EXPECT_EQ(int(picture.colours.size()), 4);
    EXPECT_FALSE(picture.colours.count(0xE0));
    for (const auto& [code, colour] : picture.colours) EXPECT_EQ(colour, 0x0000FEu) << code;
    EXPECT_EQ(picture.repaints, 1);

    // The keyboard shows the frame: entry k is the k-th key of the layout,
    // its light position and colour; left Ctrl, outside the grid, dark.
    const SimMemory m = Memory();
    ASSERT_TRUE(m.liveActive);
    ASSERT_EQ(m.liveFrame.size(), 512u);
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        const int code = layout.keys[k].code;
        const std::vector<uint8_t> entry(m.liveFrame.begin() + long(4 * k), m.liveFrame.begin() + long(4 * k + 4));
        const uint8_t red = code == 0xE0 ? 0 : 0xFE;
        EXPECT_EQ(entry, (std::vector<uint8_t>{uint8_t(tables.lightPositions.at(code)), red, 0, 0})) << code;
    }

    // The same colours again: sent again (the keyboard may have been
    // replugged), but nothing repainted.
    rig.Take();
    ASSERT_EQ(Step(), CommandOutcome::kDone);
    EXPECT_EQ(picture.repaints, 1);
    EXPECT_GT(Writes(), 0u);
}

TEST_F(MusicStreamTest, DarkFramesAreNotSent)
{
    Plug(kK104, 0);
    Background(0);  // black, and no sound
    EXPECT_EQ(Step(), CommandOutcome::kSkipped);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(picture.repaints, 1);  // the keys show black
}

TEST_F(MusicStreamTest, BluetoothGetsNothing)
{
    Plug(kK104, 1);
    ASSERT_EQ(Context().connectMode, 1);
    Background(7);
    EXPECT_EQ(Step(), CommandOutcome::kSkipped);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(picture.repaints, 1);  // the picture still follows
}

// Low bars over a lit background still make a music frame: the decision is
// made on the keys' colours, not on the heights.
TEST_F(MusicStreamTest, ReceiverSendsTheMusicFrameWithThePageValues)
{
    Plug(kK104, 2);
    state.SetAmplitude(42);
    Background(8, 2);
    ASSERT_EQ(Step(), CommandOutcome::kDone);
    const std::vector<uint8_t> frame = Memory().musicFrame;
    ASSERT_GE(frame.size(), 24u);
    EXPECT_EQ(frame[0], 2);   // effect
    EXPECT_EQ(frame[1], 8);   // background
    EXPECT_EQ(frame[2], 42);  // amplitude slider
    for (size_t c = 3; c < 24; ++c) EXPECT_EQ(frame[c], 0) << c;  // silence: no bars
}

TEST_F(MusicStreamTest, SingleColourKeyboardLightsTheLitKeysPositions)
{
    Plug(kK87, 0);
    Background(6);  // white
    ASSERT_EQ(Step(), CommandOutcome::kDone);
    const SimMemory m = Memory();
    ASSERT_EQ(m.liveFrame.size(), 192u);
    int lit = 0;
    for (const auto& [code, colour] : picture.colours) {
        const auto position = tables.lightPositions.find(code);
        if (position == tables.lightPositions.end()) continue;
        EXPECT_EQ(m.liveFrame[size_t(position->second)], 0xFD) << code;
        ++lit;
    }
    EXPECT_GT(lit, 0);
}

TEST_F(MusicStreamTest, TheScreenSourceTakesTheScreenGridByColumn)
{
    Plug(kK104, 0);
    Background(0, MusicPageState::kScreenSource);
    const music::KeyGrid grid = music::BuildKeyGrid(layout);
    screen.SetGrid(grid.rows, grid.columns);
    ASSERT_TRUE(screen.SampleScreen());
    ASSERT_EQ(Step(), CommandOutcome::kDone);
    ASSERT_GT(grid.columns, 9);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const int code = grid.codes[size_t(r)][size_t(c)];
            if (code == music::kEmptyCell) continue;
            EXPECT_EQ(picture.colours.at(code), c <= 8 ? 0x0000FFu : 0xFF0000u) << r << "," << c;
        }
}

}  // namespace
