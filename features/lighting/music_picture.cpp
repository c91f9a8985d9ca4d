/*
 * Builds the shown music picture from the smoothed spectrum: bar pixels take the foreground and
 * the rest take the background. mask holds only the bar pixels and is black elsewhere.
 */
#include "features/lighting/music_picture.h"

namespace music {

void ComposeImage(const std::array<float, kImageWidth>& smoothed, const Image& foreground, const Image& background,
                  Image& out, Image& mask)
{
    mask.fill(0);
    auto take = [&](int c, int r, bool bar) {
        const size_t i = size_t(r * kImageWidth + c);
        if (bar) {
            out[i] = foreground[i];
            mask[i] = foreground[i];
        } else {
            out[i] = background[i];
        }
    };
    for (int r = 1; r < kImageHeight; ++r) {
        const float threshold = float(64 - r) / 64.0f;
        for (int c = 0; c < kImageWidth; ++c) take(c, r, smoothed[size_t(c)] > threshold);
    }
    // Row 0 is the bass bar. Column 5's level, less 0.05, lights it outwards from the centre,
    // wider the louder it is.
    const float bass = smoothed[5] - 0.05f;
    for (int c = 0; c < kImageWidth; ++c) {
        const float threshold = c <= 127 ? float(127 - c) / 128.0f : float(c - 128) / 128.0f;
        take(c, 0, bass > threshold);
    }
}

}  // namespace music
