#pragma once
// The screen shrunk to the keys: a 480 x 270 lattice of pixel centres,
// averaged into 18 x 6 cells, spread over the key grid's columns and rows.
#include <array>
#include <cstdint>

#include "features/lighting/music_step.h"

namespace music {

constexpr int kCellColumns = 18;
constexpr int kCellRows = 6;
constexpr int kLatticeWidth = 480;
constexpr int kLatticeHeight = 270;

// Cell colours, 0x00BBGGRR, cell (c, r) at r x 18 + c.
using ScreenCells = std::array<Colour, kCellColumns * kCellRows>;

// A picture of the screen as 32-bit pixels 0xXXRRGGBB (X11's 24- and 32-bit
// formats), `stride` bytes a row. Cell (c, r) is the rounded mean of the
// lattice points falling in it: lattice column i (pixel x = (2i + 1) x
// width / 960) belongs to cell column i x 18 / 480, lattice row j (pixel
// y = (2j + 1) x height / 540) to cell row j / 45. False (cells untouched)
// for a picture smaller than 1 x 1 or a null one.
bool ReduceScreen(const std::uint8_t* pixels, int width, int height, int stride, ScreenCells& cells);

// Grid cell (c, r), for c < columns and r < rows taken column by column:
// the cell's colour, and beyond the 18 x 6 cells the colour last taken
// (black before the first). Other grid cells are left as they are.
void SpreadScreenCells(const ScreenCells& cells, int rows, int columns, ScreenGrid& grid);

}  // namespace music
