#pragma once
// The colour swatches of the user light page, in button order (0x00BBGGRR):
// red, pink, violet, blue, sky blue, cyan, leaf green, green, then black.
#include <array>
#include <cstdint>

constexpr std::array<uint32_t, 9> kUserLightSwatchColours = {
    0x000000FF, 0x00FC00FF, 0x00FF007E, 0x00FF0000, 0x00FD8900, 0x00FFFC00, 0x00339933, 0x0000FF00, 0x00000000,
};
