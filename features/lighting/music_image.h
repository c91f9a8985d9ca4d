#pragma once
// The music picture: 256 columns (the spectrum, four columns per frequency
// bin) by 64 rows, each pixel a COLORREF (0x00BBGGRR). Row 0 is the top.
#include <array>
#include <cstdint>

namespace music {

constexpr int kImageWidth = 256;
constexpr int kImageHeight = 64;

using Colour = std::uint32_t;  // 0x00BBGGRR
using Image = std::array<Colour, kImageWidth * kImageHeight>;

inline Colour& At(Image& image, int column, int row) { return image[row * kImageWidth + column]; }
inline Colour At(const Image& image, int column, int row) { return image[row * kImageWidth + column]; }

inline constexpr Colour Rgb(int r, int g, int b) { return Colour(r) | Colour(g) << 8 | Colour(b) << 16; }
inline constexpr int Red(Colour c) { return int(c & 0xFF); }
inline constexpr int Green(Colour c) { return int(c >> 8 & 0xFF); }
inline constexpr int Blue(Colour c) { return int(c >> 16 & 0xFF); }

}  // namespace music
