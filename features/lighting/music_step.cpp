/*
 * Turns one step's key grid into colours and heights. Each cell holding a key code takes the
 * picture's colour at its sample point, or the screen grid's colour for the screen source, and
 * mask values above 1 raise that column's height.
 */
#include "features/lighting/music_step.h"

#include <algorithm>

namespace music {

void RunMusicStep(const KeyGrid& grid, const SamplePoints& points, const Image& picture, const Image& mask,
                  const ScreenGrid& screen, bool screenSource, MusicStepResult& out)
{
    out.present.reset();
    out.anyLit = false;
    out.heights.fill(0);
    const int rows = std::clamp(grid.rows, 0, kMaxRows);
    const int columns = std::clamp(grid.columns, 0, kMaxColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int code = grid.codes[size_t(r)][size_t(c)];
            if (code < 0 || code >= 0xFF) continue;  // an empty cell
            const int x = points.column[size_t(c)], y = points.row[size_t(r)];
            Colour colour;
            if (screenSource) {
                colour = screen[size_t(c * kMaxRows + r)];
            } else {
                colour = At(picture, x, y);
                // The height counts rows from the bottom: with 6 rows, a mask hit in row 2 makes
                // the column's height at least 4.
                if (At(mask, x, y) > 1) out.heights[size_t(c)] = std::max(out.heights[size_t(c)], rows - r);
            }
            out.colourByCode[size_t(code)] = colour;
            out.present.set(size_t(code));
            if (colour > 1) out.anyLit = true;
        }
}

}  // namespace music
