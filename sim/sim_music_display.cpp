/*
 * Maps a music frame to one colour per light place. A place's x picks one of 21 columns and its y
 * one of 6 rows counted from the bottom. The frame's height for that column decides whether the
 * place shows the bar colour or the dimmed background.
 */
#include "sim/sim_music_display.h"

#include <algorithm>

namespace {

constexpr int kColumns = 21;
constexpr int kRows = 6;

// The single-colour effects 6..11 (white, red, orange, yellow, blue, green).
SimRgb PlainColour(int effect)
{
    switch (effect) {
    case 6: return {0xFF, 0xFF, 0xFF};
    case 7: return {0xFF, 0x00, 0x00};
    case 8: return {0xFF, 0x40, 0x00};
    case 9: return {0xFF, 0xFF, 0x00};
    case 10: return {0x00, 0x00, 0xFF};
    case 11: return {0x00, 0xFF, 0x00};
    default: return {};
    }
}

// The pattern effects climb from green through yellow to red.
SimRgb BarColour(int effect, int rowFromBottom)
{
    // Effects 6 and above use one plain colour for every row, and codes above 11 give the default
    // colour.
    if (effect >= 6) return PlainColour(effect);
    static const SimRgb ramp[kRows] = {{0x00, 0xFF, 0x00}, {0x80, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
                                       {0xFF, 0xA0, 0x00}, {0xFF, 0x50, 0x00}, {0xFF, 0x00, 0x00}};
    return ramp[std::clamp(rowFromBottom, 0, kRows - 1)];
}

}  // namespace

std::vector<SimRgb> MusicFrameColours(const std::vector<uint8_t>& frame, const std::vector<SimLightPlace>& places)
{
    std::vector<SimRgb> out(places.size());
    // A frame shorter than 24 bytes (effect, background, level and 21 heights) leaves every place
    // at the default colour.
    if (frame.size() < 3 + kColumns) return out;
    const int effect = frame[0];
    SimRgb background = PlainColour(frame[1]);
    // The background is its plain colour at a quarter, so white 0xFF becomes 0x3F in each channel.
    background = {uint8_t(background.r / 4), uint8_t(background.g / 4), uint8_t(background.b / 4)};
    for (size_t i = 0; i < places.size(); ++i) {
        // An x of 1.0 would give column 21 and is clamped to 20. A y of 0 (the top) gives row 6,
        // which is clamped to 5.
        const int column = std::clamp(int(places[i].x * kColumns), 0, kColumns - 1);
        const int rowFromBottom = std::clamp(int((1.0f - places[i].y) * kRows), 0, kRows - 1);
        // The height counts rows, so a height of 3 lights rows 0..2 and a height of 0 shows only
        // the background.
        const int height = frame[size_t(3 + column)];
        out[i] = rowFromBottom < height ? BarColour(effect, rowFromBottom) : background;
    }
    return out;
}
