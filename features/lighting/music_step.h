#pragma once
// One step of the music lighting, on the worker: every cell of the key grid
// takes its colour from the complete music picture (or, for the screen
// source, from the screen grid), and the receiver's column heights come
// from the bar mask. Fixed-size results: a step allocates nothing.
#include <array>
#include <bitset>

#include "features/lighting/music_grid.h"
#include "features/lighting/music_image.h"

namespace music {

// Screen colours by grid cell, column-major: cell (c, r) at c x 8 + r.
using ScreenGrid = std::array<Colour, kMaxColumns * kMaxRows>;

struct MusicStepResult {
    std::array<Colour, 256> colourByCode{};  // valid where `present` is set
    std::bitset<256> present;
    bool anyLit = false;                     // a colour above 1 (worth sending)
    std::array<int, kMaxColumns> heights{};  // rows lit from the bottom, per column
};

// `picture` and `mask` are the complete music picture and its bar mask;
// `screen` the screen grid. Heights start at 0 every step and count only
// for the music source.
void RunMusicStep(const KeyGrid& grid, const SamplePoints& points, const Image& picture, const Image& mask,
                  const ScreenGrid& screen, bool screenSource, MusicStepResult& out);

}  // namespace music
