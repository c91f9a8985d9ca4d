#pragma once
// The music picture of one frame: the spectrum bars in the foreground
// pattern over the background pattern, and the bar mask (the bars alone, 0
// elsewhere) the receiver's column heights are read from.
#include <array>

#include "features/lighting/music_image.h"

namespace music {

// Column c of row r shows the foreground when its level exceeds
// (64 - r) / 64; row 0 is a centre bar driven by the bass level
// (smoothed[5] - 0.05), widening to both sides. `mask` is cleared first.
void ComposeImage(const std::array<float, kImageWidth>& smoothed, const Image& foreground, const Image& background,
                  Image& out, Image& mask);

}  // namespace music
