/*
 * Fits key cap labels so that every label in one size class shares a single pixel size, and picks
 * a dark or light label colour by contrast. FitCapLabels groups label indices by their rounded box
 * size. It fits each non-empty label on its own to find the smallest size any of them needs, then
 * refits the labels that ended elsewhere, or are empty, at that shared size. CapLabelColour
 * compares the contrast of the cap's luminance against each of the two label colours.
 */
#include "oxa/core/cap_labels.h"

#include <QFontInfo>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace OXA {

namespace {

// sRGB channel values made linear, once.
const std::array<double, 256>& LinearChannel()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

double Luminance(ARGB c)
{
    const auto& lin = LinearChannel();
    // Red, green and blue come from bits 16–23, 8–15 and 0–7; alpha is ignored, so the fill counts
    // as opaque and the result runs from 0 (black) to 1 (white).
    return 0.2126 * lin[(c >> 16) & 0xFF] + 0.7152 * lin[(c >> 8) & 0xFF] + 0.0722 * lin[c & 0xFF];
}

// pixelSize() is -1 for a font sized in points, so QFontInfo resolves the pixel size actually
// used.
int PixelsOf(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize(); }

double Contrast(double a, double b)
{
    // Runs from 1 (equal luminance) to 21: white against black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

std::vector<FittedText> FitCapLabels(const QFont& font, const std::vector<CapLabel>& labels, int minPixelSize)
{
    const int start = PixelsOf(font);
    // The floor is at least 1 and never above the starting size: a 12 px font with minPixelSize 16
    // gets floor 12.
    const int floor = std::max(1, std::min(minPixelSize, start));
    // The classes, by the box's size to the pixel.
    std::map<std::pair<int, int>, std::vector<size_t>> classes;
    for (size_t i = 0; i < labels.size(); ++i)
        classes[{int(std::lround(labels[i].box.width())), int(std::lround(labels[i].box.height()))}].push_back(i);

    std::vector<FittedText> fits(labels.size());
    for (const auto& [size, members] : classes) {
        // The largest size every label of the class fits at.
        int pixels = start;
        for (size_t i : members) {
            // Empty labels do not pull the class size down; the second loop gives them the shared
            // size.
            if (labels[i].text.isEmpty())
                continue;
            fits[i] = FitText(font, labels[i].box, labels[i].text, floor);
            pixels = std::min(pixels, PixelsOf(fits[i].font));
        }
        QFont classFont = font;
        classFont.setPixelSize(pixels);
        for (size_t i : members)
            if (labels[i].text.isEmpty() || PixelsOf(fits[i].font) != pixels) {
                // The class font is already at pixels and pixels is also the floor, so the size
                // stays the class's.
                fits[i] = FitText(classFont, labels[i].box, labels[i].text, pixels);
                // Marked shrunk whenever the class size is below the font's starting size, even
                // when this label alone would have fit larger.
                fits[i].shrunk = pixels < start;
            }
    }
    return fits;
}

ARGB CapLabelColour(ARGB fill)
{
    const double cap = Luminance(fill);
    // On equal contrast the light colour wins.
    return Contrast(cap, Luminance(kCapLabelDark)) > Contrast(cap, Luminance(kCapLabelLight)) ? kCapLabelDark
                                                                                               : kCapLabelLight;
}

}  // namespace OXA
