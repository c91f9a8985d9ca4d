/*
 * Converts between 8-bit RGB and hue, saturation and lightness in 0..1, with channels scaled by
 * 255 and truncated.
 */
#include "oxa/screen/hsl_colour.h"

#include <algorithm>
#include <cmath>

namespace OXA {
namespace {

// t is wrapped into 0..1 once, then read piecewise: rising from p to q, flat at q, falling back,
// then p.
double HueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

int Byte(double v) { return std::clamp(int(v * 255), 0, 255); }

}  // namespace

QRgb HslToRgb(double h, double s, double l)
{
    if (s <= 0)
        return qRgb(Byte(l), Byte(l), Byte(l));
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // The channels read the hue a third apart: HslToRgb(0, 1, 0.5) gives q 1, p 0, and so red 255,
    // green 0, blue 0.
    return qRgb(Byte(HueToChannel(p, q, h + 1.0 / 3)), Byte(HueToChannel(p, q, h)),
                Byte(HueToChannel(p, q, h - 1.0 / 3)));
}

Hsl RgbToHsl(int r, int g, int b)
{
    const double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
    const double mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf});
    Hsl out;
    out.l = (mx + mn) / 2;
    if (mx == mn)
        return out;
    const double d = mx - mn;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == rf)
        out.h = (gf - bf) / d + (gf < bf ? 6 : 0);
    else if (mx == gf)
        out.h = (bf - rf) / d + 2;
    else
        out.h = (rf - gf) / d + 4;
    out.h /= 6;
    return out;
}

}  // namespace OXA
