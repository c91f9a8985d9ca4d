#pragma once
// The colour patterns the music picture is painted with: the foreground the
// spectrum bars show and the background under them.
//   0 black; 1..3 colour lists by row (the top row by column); 4 a colour
//   wheel turning with the hue; 5 the hue everywhere; 6..11 one colour
//   (white, red, orange, yellow, blue, green). Other numbers paint black.
// `brightness` 0..100 scales every colour; `hue` is the turning hue in degrees.
#include "features/lighting/music_image.h"

namespace music {

void RenderPattern(int pattern, int brightness, int hue, Image& out);

// A colour with each of its bytes scaled by s / 256 (s 0..255).
inline constexpr Colour ScaleColour(Colour c, int s)
{
    return Rgb(Red(c) * s / 256, Green(c) * s / 256, Blue(c) * s / 256);
}

}  // namespace music
