#pragma once
// The largest picture the screen conversions accept. A file declaring more
// is refused before any pixel memory is taken, so a hostile header cannot
// make the program allocate gigabytes.
#include <cstdint>

namespace OXA {

constexpr int kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = int64_t(32) * 1024 * 1024;
// Frames of an animation after this many are not read.
constexpr int kMaxAnimationFrames = 1000;

constexpr bool PictureSizeAllowed(int64_t w, int64_t h)
{
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

}  // namespace OXA
