#pragma once
// The music key grid: the keyboard picture's rows and columns, each cell
// holding the key placed there, and where each cell samples the music
// picture. The grid holds at most 8 rows and 32 columns, as the key matrix.
#include <array>

struct LayoutFile;

namespace music {

constexpr int kMaxRows = 8;
constexpr int kMaxColumns = 32;
constexpr int kEmptyCell = 0xFF;

struct KeyGrid {
    int rows = 0, columns = 0;
    // codes[r][c]: the key code in that cell, kEmptyCell when none.
    std::array<std::array<int, kMaxColumns>, kMaxRows> codes;
    KeyGrid();
};

// From the layout's picture (row and column counts, clamped) and its keys'
// matrix cells; keys outside the counts are left out.
KeyGrid BuildKeyGrid(const LayoutFile& layout);

struct SamplePoints {
    std::array<int, kMaxColumns> column{};  // picture column of grid column c
    std::array<int, kMaxRows> row{};        // picture row of grid row r
};

// Column c samples picture column c x (255 / C); row r samples row
// r x (62 / R) + 2 + (62 / R) / 2 (integer divisions): never row 0 or 1,
// which hold the bass bar. R and C are clamped to the grid's limits.
SamplePoints SamplePositions(int rows, int columns);

}  // namespace music
