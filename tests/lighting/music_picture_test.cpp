// The music picture: colour patterns, bars over the background with the
// bass bar on top, where the key grid samples it, and the worker's step.
#include <gtest/gtest.h>

#include "device/layout_file.h"
#include "features/lighting/hsv_colour.h"
#include "features/lighting/music_grid.h"
#include "features/lighting/music_patterns.h"
#include "features/lighting/music_picture.h"
#include "features/lighting/music_step.h"

using namespace music;

namespace {

// Colours are 0x00BBGGRR, so hue 0 is 0x0000FF. The hue wraps round the circle (360 gives red and
// -120 gives blue), saturation 0 gives grey at the value, and value 127 gives 0x7F.
TEST(MusicColours, IntegerHsvGivesThePrimariesAndBetween)
{
    struct Case {
        int hue, saturation, value;
        Colour colour;
    } cases[] = {
        {0, 255, 255, 0x0000FF},   {120, 255, 255, 0x00FF00}, {240, 255, 255, 0xFF0000},
        {60, 255, 255, 0x00FFFF},  {360, 255, 255, 0x0000FF}, {-120, 255, 255, 0xFF0000},
        {90, 255, 255, 0x00FF80},  {30, 0, 200, 0xC8C8C8},    {0, 255, 127, 0x00007F},
    };
    for (const Case& c : cases) EXPECT_EQ(HueToColour(c.hue, c.saturation, c.value), c.colour) << c.hue;
}

TEST(MusicPatterns, EveryPatternPaintsItsColoursScaledByTheBrightness)
{
    // At(image, x, y) addresses a picture 256 wide and 64 high; row 0 is where the bass bar is
    // drawn.
    Image image;
    // Three colours by row; row 0 by column. Full brightness scales by 255/256.
    RenderPattern(1, 100, 0, image);
    EXPECT_EQ(At(image, 10, 63), 0x0000FEu);  // colour 0, red
    EXPECT_EQ(At(image, 10, 42), 0x00FEFEu);  // 3 x 21 / 63 = 1, yellow
    EXPECT_EQ(At(image, 10, 1), 0x00FE00u);   // 3 x 62 / 63 = 2, green
    EXPECT_EQ(At(image, 0, 0), 0x00FE00u);    // min(3, 2)
    EXPECT_EQ(At(image, 85, 0), 0x00FEFEu);   // 3 x 43 / 128 = 1
    EXPECT_EQ(At(image, 128, 0), 0x0000FEu);
    EXPECT_EQ(At(image, 255, 0), 0x00FE00u);  // 127 x 3 / 128 = 2
    // Brightness 50 gives scale 127, so red 255 becomes 255 x 127 / 256 = 126 (0x7E).
    RenderPattern(1, 50, 0, image);
    EXPECT_EQ(At(image, 10, 63), 0x00007Eu);  // s = 127: 255 x 127 / 256
    RenderPattern(2, 100, 0, image);
    EXPECT_EQ(At(image, 3, 1), 0xFE00FEu);    // 6 x 62 / 63 = 5, magenta
    RenderPattern(3, 100, 0, image);
    EXPECT_EQ(At(image, 3, 1), 0x0000FEu);    // the list reversed
    EXPECT_EQ(At(image, 3, 63), 0xFE00FEu);

    // The wheel: angle around (128, 32) plus the turning hue, unscaled value.
    RenderPattern(4, 100, 0, image);
    EXPECT_EQ(At(image, 255, 32), 0xFFFF00u);  // 0 degrees + 180: cyan
    EXPECT_EQ(At(image, 0, 32), 0x0000FFu);    // 180 + 180 = 360 -> red
    // A turning hue of 90 adds on: 180 + 180 + 90 = 450, which wraps to 90.
    RenderPattern(4, 100, 90, image);
    EXPECT_EQ(At(image, 0, 32), 0x00FF80u);
    RenderPattern(4, 100, 355, image);         // the sum is taken round the circle
    EXPECT_EQ(At(image, 255, 32), HueToColour(175, 255, 255));

    // Pattern 5 with hue 240 shows full blue, unscaled, at this point.
    RenderPattern(5, 100, 240, image);
    EXPECT_EQ(At(image, 77, 40), 0xFF0000u);

    // Patterns 6 to 11 are single colours over the whole picture; 0, 12 and the screen source 100
    // paint black.
    struct Single {
        int pattern;
        Colour colour;
    } singles[] = {{6, 0xFEFEFE}, {7, 0x0000FE}, {8, 0x003FFE}, {9, 0x00FEFE}, {10, 0xFE0000}, {11, 0x00FE00},
                   {0, 0}, {12, 0}, {100, 0}};
    for (const Single& s : singles) {
        RenderPattern(s.pattern, 100, 0, image);
        EXPECT_EQ(At(image, 200, 5), s.colour) << s.pattern;
        EXPECT_EQ(At(image, 0, 63), s.colour) << s.pattern;
    }
    RenderPattern(6, 250, 0, image);  // brightness beyond 100 is 100
    EXPECT_EQ(At(image, 0, 0), 0xFEFEFEu);
}

// ComposeImage writes the foreground wherever a bar is lit and the background elsewhere; the mask
// gets the foreground colour where lit and 0 elsewhere.
TEST(MusicPicture, BarsRiseOverTheBackgroundAndTheBassBarWidensFromTheCentre)
{
    Image fg, bg, out, mask;
    fg.fill(0x00FF00);
    bg.fill(0x000010);
    mask.fill(0xABCDEF);  // cleared by the composition
    std::array<float, 256> smoothed;
    smoothed.fill(0.5f);
    ComposeImage(smoothed, fg, bg, out, mask);
    // Level 0.5 lights rows where (64 - r) / 64 < 0.5: rows 33..63.
    EXPECT_EQ(At(out, 40, 32), 0x000010u);
    EXPECT_EQ(At(mask, 40, 32), 0u);
    EXPECT_EQ(At(out, 40, 33), 0x00FF00u);
    EXPECT_EQ(At(mask, 40, 33), 0x00FF00u);
    EXPECT_EQ(At(out, 40, 63), 0x00FF00u);
    // Row 0: bass 0.5 - 0.05 = 0.45 lights columns 70..185.
    EXPECT_EQ(At(out, 69, 0), 0x000010u);
    EXPECT_EQ(At(out, 70, 0), 0x00FF00u);
    EXPECT_EQ(At(mask, 70, 0), 0x00FF00u);
    EXPECT_EQ(At(out, 185, 0), 0x00FF00u);
    EXPECT_EQ(At(out, 186, 0), 0x000010u);
    EXPECT_EQ(At(mask, 186, 0), 0u);

    // Each of the 256 levels drives its own column; with only level 7 set, column 7 lights from
    // row 1 down and the bass bar stays dark.
    smoothed.fill(0.0f);
    smoothed[7] = 1.0f;  // a full column; no bass
    ComposeImage(smoothed, fg, bg, out, mask);
    EXPECT_EQ(At(out, 7, 1), 0x00FF00u);
    EXPECT_EQ(At(out, 8, 63), 0x000010u);
    EXPECT_EQ(At(out, 127, 0), 0x000010u);
}

// Sample rows are spread down the 64 rows, never above row 2, so the bass bar is never sampled;
// columns are spread over the 256. For example, 6 rows give 7, 17, ..., 57 and 21 columns step by
// 12.
TEST(MusicGrid, SamplePositionsSpreadOverThePictureBelowTheBassBar)
{
    struct Case {
        int rows, columns;
        std::vector<int> row, column;
    } cases[] = {
        {1, 16, {33}, {0, 15, 30, 225}},
        {6, 21, {7, 17, 27, 37, 47, 57}, {0, 12, 24, 240}},
        {8, 32, {5, 12, 19, 26, 33, 40, 47, 54}, {0, 7, 14, 217}},
        {12, 40, {5, 12, 19, 26, 33, 40, 47, 54}, {0, 7, 14, 217}},  // clamped to 8 x 32
    };
    for (const Case& c : cases) {
        const SamplePoints p = SamplePositions(c.rows, c.columns);
        for (size_t r = 0; r < c.row.size(); ++r) EXPECT_EQ(p.row[r], c.row[r]) << c.rows << " row " << r;
        // Only the first kMaxColumns columns are sampled, so the last one checked is the clamped
        // count minus one.
        const int last = std::min(c.columns, kMaxColumns) - 1;
        EXPECT_EQ(p.column[0], c.column[0]);
        EXPECT_EQ(p.column[1], c.column[1]);
        EXPECT_EQ(p.column[2], c.column[2]);
        EXPECT_EQ(p.column[size_t(last)], c.column[3]) << c.columns;
        for (int r = 0; r < std::min(c.rows, kMaxRows); ++r) EXPECT_GE(p.row[size_t(r)], 2);
    }
}

// Keys outside the counts (row 2, column 3, row -1) are dropped, and when two keys share a cell
// the first one listed keeps it.
TEST(MusicGrid, KeysTakeTheirMatrixCellsWithinTheCounts)
{
    LayoutFile layout;
    layout.picture.rowCount = 2;
    layout.picture.colCount = 3;
    auto key = [](int code, int row, int col) {
        LayoutKey k;
        k.code = code;
        k.row = row;
        k.col = col;
        return k;
    };
    layout.keys = {key(0x29, 0, 0), key(0x3A, 0, 2), key(0x04, 1, 1), key(0x05, 1, 1), key(0x06, 2, 0),
                   key(0x07, 0, 3), key(0x08, -1, 0)};
    const KeyGrid grid = BuildKeyGrid(layout);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.codes[0][0], 0x29);
    EXPECT_EQ(grid.codes[0][1], kEmptyCell);
    EXPECT_EQ(grid.codes[0][2], 0x3A);
    EXPECT_EQ(grid.codes[1][1], 0x04);  // the first key of a cell keeps it
    EXPECT_EQ(grid.codes[1][0], kEmptyCell);
}

// Key colours come from the picture at the sample points, or from the screen grid when the flag is
// set; heights count the lit sample rows of each column and are reset each step, so the prefilled
// 9s vanish.
TEST(MusicStep, KeysTakeThePictureOrTheScreenAndHeightsRestartEachStep)
{
    KeyGrid grid;
    grid.rows = 2;
    grid.columns = 3;
    grid.codes[0] = {0x10, 0x11, kEmptyCell};
    grid.codes[1] = {0x20, 0x21, 0x22};
    const SamplePoints points = SamplePositions(2, 3);  // rows 17, 48; columns 0, 85, 170
    Image picture, mask;
    picture.fill(0x000001);
    mask.fill(0);
    At(picture, 85, 17) = 0x123456;
    At(mask, 85, 17) = 0x123456;  // column 1 lit from its top row: height 2
    At(picture, 170, 48) = 0x00FF00;
    At(mask, 170, 48) = 0x00FF00;  // column 2 lit at the bottom row: height 1
    ScreenGrid screen{};
    // The screen grid is indexed column x kMaxRows + row, so this is column 0, row 1, the cell of
    // key 0x20.
    screen[size_t(0 * kMaxRows + 1)] = 0xFF0000;  // cell (0, 1)

    MusicStepResult out;
    out.heights.fill(9);
    RunMusicStep(grid, points, picture, mask, screen, false, out);
    EXPECT_TRUE(out.anyLit);
    EXPECT_EQ(out.colourByCode[0x11], 0x123456u);
    EXPECT_EQ(out.colourByCode[0x22], 0x00FF00u);
    EXPECT_EQ(out.colourByCode[0x10], 0x000001u);
    EXPECT_TRUE(out.present[0x20]);
    EXPECT_FALSE(out.present[0x12]);
    EXPECT_EQ(out.heights[0], 0);
    EXPECT_EQ(out.heights[1], 2);
    EXPECT_EQ(out.heights[2], 1);
    EXPECT_EQ(out.heights[3], 0);

    RunMusicStep(grid, points, picture, mask, screen, true, out);
    EXPECT_EQ(out.colourByCode[0x20], 0xFF0000u);
    // In screen mode key 0x11 reads screen cell (1, 0), which was never set and is 0.
    EXPECT_EQ(out.colourByCode[0x11], 0u);
    EXPECT_EQ(out.heights[1], 0);  // the screen gives no heights

    picture.fill(1);  // nothing above 1: nothing worth sending
    mask.fill(0);
    RunMusicStep(grid, points, picture, mask, screen, false, out);
    EXPECT_FALSE(out.anyLit);
}

}  // namespace
