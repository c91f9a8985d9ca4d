/*
 * Converts hue, saturation and value to a colour using only integer arithmetic, splitting the hue
 * circle into six 60-degree regions.
 */
#include "features/lighting/hsv_colour.h"

namespace music {

Colour HueToColour(int hue, int saturation, int value)
{
    hue %= 360;
    // The C++ remainder keeps the sign, so -30 becomes 330 here.
    if (hue < 0) hue += 360;
    if (saturation <= 0) return Rgb(value, value, value);
    const int region = hue / 60;
    // For hue 90 at full saturation and value: region 1, part 127, q 128, giving Rgb(128, 255, 0).
    const int part = (hue - region * 60) * 255 / 60;  // position inside the sixth, 0..255
    const int p = value * (255 - saturation) / 255;
    const int q = value * (255 - saturation * part / 255) / 255;
    const int t = value * (255 - saturation * (255 - part) / 255) / 255;
    switch (region) {
    case 0: return Rgb(value, t, p);
    case 1: return Rgb(q, value, p);
    case 2: return Rgb(p, value, t);
    case 3: return Rgb(p, q, value);
    case 4: return Rgb(t, p, value);
    default: return Rgb(value, p, q);
    }
}

}  // namespace music
