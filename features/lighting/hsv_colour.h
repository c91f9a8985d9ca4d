#pragma once
// Integer HSV to colour: hue in degrees (0 red, 120 green, 240 blue; taken
// modulo 360), saturation and value 0..255.
#include "features/lighting/music_image.h"

namespace music {

Colour HueToColour(int hue, int saturation, int value);

}  // namespace music
