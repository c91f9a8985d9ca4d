#pragma once
// Hue, saturation and lightness, all 0..1, to and from 8-bit RGB, in the
// usual form with components x 255 truncated.
#include <QColor>

#include "oxa/core/oxa_export.h"

namespace OXA {

struct Hsl {
    double h = 0, s = 0, l = 0;
};

OXA_API QRgb HslToRgb(double h, double s, double l);
OXA_API Hsl RgbToHsl(int r, int g, int b);

}  // namespace OXA
