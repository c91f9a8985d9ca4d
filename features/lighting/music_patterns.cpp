/*
 * Paints the foreground or background music picture for a pattern number, a brightness and a hue.
 * Colour lists are scaled once and spread over the rows. The wheel pattern looks up a per-pixel
 * angle table, built on first use. The single-colour patterns fill every pixel.
 */
#include "features/lighting/music_patterns.h"

#include <algorithm>
#include <cmath>

#include "features/lighting/hsv_colour.h"

namespace music {
namespace {

constexpr Colour kList1[] = {0x0000FF, 0x00FFFF, 0x00FF00};
constexpr Colour kList2[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
constexpr Colour kList3[] = {0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF};
constexpr Colour kSingle[] = {0xFFFFFF, 0x0000FF, 0x0040FF, 0x00FFFF, 0xFF0000, 0x00FF00};  // 6..11

// The wheel's angle of every pixel around the picture's centre (128, 32), in
// whole degrees 0..359: fixed, so it is worked out once.
struct WheelAngles {
    std::array<short, kImageWidth * kImageHeight> degrees{};
    WheelAngles()
    {
        for (int r = 0; r < kImageHeight; ++r)
            for (int c = 0; c < kImageWidth; ++c) {
                const double a = std::atan2(double(r - 32), double(c - 128)) * 180.0 / 3.14159265358979323846;
                // atan2 gives -180..180. Adding 180 maps that to 0..360, and % 360 folds 360 back
                // to 0, as for a pixel straight left of the centre.
                degrees[r * kImageWidth + c] = short(int(a + 180.0) % 360);
            }
    }
};

const WheelAngles& Wheel()
{
    static const WheelAngles wheel;
    return wheel;
}

template <size_t N>
void RenderList(const Colour (&list)[N], int s, Image& out)
{
    constexpr int n = int(N);
    Colour scaled[N];
    for (int i = 0; i < n; ++i) scaled[i] = ScaleColour(list[i], s);
    for (int c = 0; c < kImageWidth; ++c) {
        // Top row: the right half runs through the list outwards from the centre, and the left
        // half mirrors it. With n = 3, columns 127 and 128 take index 0, and columns 0 and 255
        // take index 2.
        const int index = c >= 128 ? (c - 128) * n / 128 : std::min(n * (128 - c) / 128, n - 1);
        At(out, c, 0) = scaled[index];
    }
    for (int r = 1; r < kImageHeight; ++r) {
        // Row 1 takes the last colour and row 63 the first; with n = 3, 3 * 62 / 63 = 2.
        const Colour colour = scaled[n * (63 - r) / 63];
        std::fill_n(&At(out, 0, r), kImageWidth, colour);
    }
}

}  // namespace

void RenderPattern(int pattern, int brightness, int hue, Image& out)
{
    brightness = std::clamp(brightness, 0, 100);
    // Brightness 100 gives s = 255, so ScaleColour turns a full byte of 255 into 254.
    const int s = brightness * 255 / 100;
    switch (pattern) {
    case 1: RenderList(kList1, s, out); return;
    case 2: RenderList(kList2, s, out); return;
    case 3: RenderList(kList3, s, out); return;
    case 4: {
        // 360 colours for this hue and brightness, then one look-up a pixel.
        std::array<Colour, 360> ring;
        for (int d = 0; d < 360; ++d) ring[size_t(d)] = HueToColour(d + hue, 255, s);
        const auto& degrees = Wheel().degrees;
        for (size_t i = 0; i < out.size(); ++i) out[i] = ring[size_t(degrees[i])];
        return;
    }
    case 5: out.fill(HueToColour(hue, 255, s)); return;
    default:
        if (pattern >= 6 && pattern <= 11) {
            out.fill(ScaleColour(kSingle[pattern - 6], s));
            return;
        }
        out.fill(0);
        return;
    }
}

}  // namespace music
