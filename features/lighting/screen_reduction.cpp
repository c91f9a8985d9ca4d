/*
 * Shrinks a screen picture in two stages: ReduceScreen samples a fixed lattice of pixels and
 * averages them per cell, and SpreadScreenCells copies those cells onto the key grid, column by
 * column.
 */
#include "features/lighting/screen_reduction.h"

#include <algorithm>
#include <cstring>

namespace music {

bool ReduceScreen(const std::uint8_t* pixels, int width, int height, int stride, ScreenCells& cells)
{
    if (!pixels || width < 1 || height < 1 || stride < 4 * width) return false;
    std::array<std::uint32_t, kCellColumns * kCellRows * 3> sums{};
    std::array<std::uint32_t, kCellColumns * kCellRows> counts{};
    std::array<int, kLatticeWidth> xs;
    // Lattice points sit at the centres of equal slices: with width 1920, i = 0 gives x = 1920 /
    // 960 = 2.
    for (int i = 0; i < kLatticeWidth; ++i) xs[size_t(i)] = int((2LL * i + 1) * width / (2 * kLatticeWidth));
    for (int j = 0; j < kLatticeHeight; ++j) {
        const int y = int((2LL * j + 1) * height / (2 * kLatticeHeight));
        const std::uint8_t* row = pixels + size_t(y) * size_t(stride);
        // 270 lattice rows over 6 cell rows gives 45 lattice rows per cell row.
        const int cellRow = j / (kLatticeHeight / kCellRows);
        for (int i = 0; i < kLatticeWidth; ++i) {
            std::uint32_t p;
            std::memcpy(&p, row + size_t(xs[size_t(i)]) * 4, 4);
            const size_t cell = size_t(cellRow * kCellColumns + i * kCellColumns / kLatticeWidth);
            sums[cell * 3] += p >> 16 & 0xFF;
            sums[cell * 3 + 1] += p >> 8 & 0xFF;
            sums[cell * 3 + 2] += p & 0xFF;
            ++counts[cell];
        }
    }
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        // The floor of 1 keeps an empty cell from dividing by zero, and adding n / 2 rounds the
        // mean to the nearest integer.
        const std::uint32_t n = std::max<std::uint32_t>(counts[cell], 1);
        auto mean = [&](size_t k) { return int((sums[cell * 3 + k] + n / 2) / n); };
        cells[cell] = Rgb(mean(0), mean(1), mean(2));
    }
    return true;
}

void SpreadScreenCells(const ScreenCells& cells, int rows, int columns, ScreenGrid& grid)
{
    rows = std::clamp(rows, 0, kMaxRows);
    columns = std::clamp(columns, 0, kMaxColumns);
    Colour current = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // Past the cells nothing updates current. With 8 rows, rows 6 and 7 repeat row 5's
            // colour, and every column past 17 takes cell (17, 5)'s colour.
            if (c < kCellColumns && r < kCellRows) current = cells[size_t(r * kCellColumns + c)];
            grid[size_t(c * kMaxRows + r)] = current;
        }
}

}  // namespace music
