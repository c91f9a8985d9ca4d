/*
 * Builds the music key grid from a layout and works out the point in the music picture that each
 * grid cell samples.
 */
#include "features/lighting/music_grid.h"

#include <algorithm>

#include "device/layout_file.h"

namespace music {

KeyGrid::KeyGrid()
{
    for (auto& row : codes) row.fill(kEmptyCell);
}

KeyGrid BuildKeyGrid(const LayoutFile& layout)
{
    KeyGrid grid;
    grid.rows = std::clamp(layout.picture.rowCount, 0, kMaxRows);
    grid.columns = std::clamp(layout.picture.colCount, 0, kMaxColumns);
    for (const auto& key : layout.keys) {
        if (key.row < 0 || key.row >= grid.rows || key.col < 0 || key.col >= grid.columns) continue;
        int& cell = grid.codes[size_t(key.row)][size_t(key.col)];
        // When two keys share a cell, the first one in layout order keeps it.
        if (cell == kEmptyCell) cell = key.code;
    }
    return grid;
}

SamplePoints SamplePositions(int rows, int columns)
{
    SamplePoints points;
    rows = std::clamp(rows, 0, kMaxRows);
    columns = std::clamp(columns, 0, kMaxColumns);
    if (columns > 0)
        for (int c = 0; c < columns; ++c) points.column[size_t(c)] = c * (255 / columns);
    if (rows > 0) {
        // With 8 rows the step is 7, so the rows sample 5, 12, ..., 54. With no rows nothing is
        // written and the zero defaults stay.
        const int step = 62 / rows;
        for (int r = 0; r < rows; ++r) points.row[size_t(r)] = r * step + 2 + step / 2;
    }
    return points;
}

}  // namespace music
