// The animation's constant tables. The preview is also what is streamed to
// the keyboard, so a changed value changes what the keyboard shows.
#include "oxa/keyboard/custom_light_tables.h"

#include <cstddef>

namespace OXA {
namespace CustomLightTables {
namespace {

// Rising curve of 64 values from 0 to 255. The breath and level tables are built from it.
constexpr std::array<uint8_t, kRiseSize> kRise = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22,
    24, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 57, 61, 65, 69, 73,
    77, 81, 85, 89, 94, 99, 104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 195, 202, 209, 216, 223, 230, 237, 244, 251, 255};
// The wheel's rising and falling flanks (31 values each).
constexpr std::array<uint8_t, 31> kUp = {
    1, 2, 4, 6, 10, 13, 18, 22, 28, 33, 39, 46, 53, 61, 69, 78,
    86, 96, 106, 116, 126, 138, 149, 161, 173, 186, 199, 212, 226, 240, 255};
// The wheel's falling flank from 240 down to 0. With kUp's final 255 as the top, the two flanks
// meet at the same values.
constexpr std::array<uint8_t, 31> kDown = {
    240, 226, 212, 199, 186, 173, 161, 149, 138, 126, 116, 106, 96, 86, 78, 69,
    61, 53, 46, 39, 33, 28, 22, 18, 13, 10, 6, 4, 2, 1, 0};
// Flanks of the dim wheel, which peaks at 63.
constexpr std::array<uint8_t, 31> kUp2 = {
    1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22, 24,
    26, 28, 30, 32, 34, 36, 38, 40, 43, 46, 50, 53, 56, 60, 63};
constexpr std::array<uint8_t, 31> kDown2 = {
    60, 56, 53, 50, 46, 43, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22,
    20, 18, 16, 14, 12, 10, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// Remainder that is never negative. Example: Mod(-3, 10) is 7, where -3 % 10 alone would give -3.
int Mod(int i, int n) { return ((i % n) + n) % n; }

// Piecewise hue channel after wrapping i into the wheel: the peak for 0..32, the falling flank for
// 33..63, zero for 64..128, the rising flank for 129..159, then the peak again. Example: i = 40
// gives kDown[7], which is 149.
int Shape(int i, int peak, const std::array<uint8_t, 31>& up, const std::array<uint8_t, 31>& down)
{
    i = Mod(i, kWheelSize);
    if (i <= 32) return peak;
    if (i <= 63) return down[std::size_t(i - 33)];
    if (i <= 128) return 0;
    if (i <= 159) return up[std::size_t(i - 129)];
    return peak;
}

template <std::size_t N>
constexpr std::array<uint8_t, N * 2> Mirrored(const std::array<uint8_t, N>& half)
{
    // Example: {0,1,2} becomes {0,1,2,2,1,0}. The top value appears twice.
    std::array<uint8_t, N * 2> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = half[i];
        out[2 * N - 1 - i] = half[i];
    }
    return out;
}

constexpr std::array<uint8_t, 48> RiseFrom16()
{
    std::array<uint8_t, 48> out{};
    // kRise from entry 16 onwards, 48 values from 24 up to 255.
    for (std::size_t i = 0; i < 48; ++i) out[i] = kRise[16 + i];
    return out;
}

}  // namespace

// Bright wheel with a 255 peak. DimWheel uses the flat 63 peak and shallower flanks.
int Wheel(int i) { return Shape(i, 255, kUp, kDown); }
int DimWheel(int i) { return Shape(i, 63, kUp2, kDown2); }

uint32_t WheelColour(int h)
{
    // Red, green and blue read the wheel 0, 64 and 128 steps apart. With a kWheelSize above 128,
    // hue 0 gives 255, 0 and 0, which is 0x0000FF, pure red.
    return uint32_t(Wheel(h)) | uint32_t(Wheel(h + 64)) << 8 | uint32_t(Wheel(h + 128)) << 16;
}

uint32_t DimWheelColour(int h)
{
    return uint32_t(DimWheel(h)) | uint32_t(DimWheel(h + 64)) << 8 | uint32_t(DimWheel(h + 128)) << 16;
}

// Rises from 0 to 255 and falls back. Its size must be twice kRise's for the assignment to
// compile.
const std::array<uint8_t, kBreathSize> kBreath = Mirrored(kRise);
// Falls back to 24 after its peak, never to 0, because it mirrors kRise from entry 16.
const std::array<uint8_t, kLevelCurveSize> kLevel = Mirrored(RiseFrom16());

// Red-green-blue table entries, written as COLORREF (red in the low byte).
const std::array<uint32_t, kNamedColours> kNamed = {
    0x0000FF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0xFFFF00, 0x0080FF, 0x00FFFF, 0x8000FF,
    0x212429, 0xC0C0C0, 0x878A70, 0x698070, 0x698080, 0xFFFFFF, 0xD7EBFA, 0xFFFFF0,
    0xF5F5F5, 0xCDEBFF, 0xDCF8FF, 0xC9E6FC, 0xF0FAFF, 0xDCDCDC, 0xFFF8F8, 0xF0FFF0,
    0xF0FFFA, 0xE6F0FA, 0xADDEFF, 0xE6F5FD, 0xEEF5FF, 0xFAFAFF, 0x0000FF, 0x1F669C,
    0x0D17E3, 0x507FFF, 0x2222B2, 0x1F17B0, 0x6030B0, 0xCBC0FF, 0x572687, 0x7280FA,
    0x4763FF, 0x0045FF, 0xFF00FF, 0x00FFFF, 0x57CFE3, 0x1299FF, 0x558EEB, 0x84E3FF,
    0x00D7FF, 0x69A5DA, 0x69A8E3, 0x0061FF, 0x0361FF, 0x2191ED, 0x0080FF, 0xB3DEF5,
    0x2A2A80, 0x8094A3, 0x0F368A, 0x243387, 0x1E69D2, 0x407DFF, 0x8CE6F0, 0x8F8FBC,
    0x1461C7, 0x124A73, 0x12265E, 0x2D52A0, 0x13458B, 0x60A4F4, 0x8CB4D2, 0xFF0000,
    0xAB593D, 0xFF901E, 0x46170B, 0x9EA803, 0x701919, 0xC9A133, 0x8CC700, 0xE6E0B0,
    0xE16941, 0xCD5A6A, 0xEBCE87, 0xFFFF00, 0x0F5E38, 0x542E08, 0xD4FF7F, 0xD0E040,
    0x00FF00, 0x00FF7F, 0x40913D, 0x57C900, 0x228B22, 0x00FC7C, 0x32CD32, 0xC9FCBD,
    0x238E6B, 0x148030, 0x578B2E, 0x7FFF00, 0xF020A0, 0xE22B8A, 0xD366A0, 0xFA3399,
    0xD670DA, 0xDDA0DD};

const std::array<uint8_t, kStarPhases> kStarPhase = {
    120, 23, 79, 100, 200, 155, 145, 99, 44, 180, 210, 10, 130, 80, 10, 210,
    45, 180, 120, 211, 255, 20, 65, 100, 90, 175, 240, 100, 60, 10, 245, 76,
    180, 200, 100, 30, 200, 180, 35, 250, 120, 90, 70, 200, 150, 35, 140, 10,
    125, 234, 195, 160, 65, 20, 210, 155, 230, 23, 120, 100, 200, 75, 60, 89,
    34, 23, 210, 10, 130, 80, 180, 245, 150, 80, 120, 230, 255, 30, 30, 100,
    90, 150, 240, 211, 60, 10, 245, 122, 180, 200, 100, 30, 200, 80, 165, 250,
    120, 60, 170, 240, 210, 9, 110, 5, 80, 210, 190, 150, 50, 100, 210, 80,
    10, 198, 30, 80, 120, 150, 20, 225, 35, 80, 210, 120, 188, 250};

// Each entry has exactly one of bits 0 to 6 set, one entry per column.
const std::array<uint8_t, kColumns> kRainMask = {
    0x01, 0x04, 0x10, 0x02, 0x40, 0x08, 0x20, 0x02, 0x08, 0x40, 0x10, 0x01, 0x04, 0x40, 0x02, 0x08,
    0x01, 0x04, 0x10, 0x20, 0x40, 0x02, 0x01};

// COLORREF per column with red in the low byte: green at column 3, red at column 11 and blue at
// column 19, moving about 0x1E per column between them.
const std::array<uint32_t, kColumns> kColumnColour = {
    0x7E9E00, 0x5EBE00, 0x2DDE00, 0x00FF00, 0x00DE1E, 0x00BE3E, 0x009E5E, 0x007E7E,
    0x005E9E, 0x003EBE, 0x001EDE, 0x0000FF, 0x1E00DE, 0x3E00BE, 0x5E009E, 0x7E007E,
    0x9E005E, 0xBE003E, 0xDE001E, 0xFF0000, 0xDE2D00, 0xBE5E00, 0x9E7E00};

// Rings of key codes. Unfilled slots, and every slot of the last two rings, are zero-initialised.
const std::array<std::array<uint8_t, kRingSlots>, kRings> kRing = {{
    {{0x18}},
    {{0x24, 0x25, 0x1C, 0x0C, 0x0B, 0x0D}},
    {{0x3E, 0x3F, 0x40, 0x23, 0x17, 0x0A, 0x05, 0x11, 0x10, 0x0E, 0x12, 0x26}},
    {{0x3D, 0x22, 0x15, 0x09, 0x19, 0x2C, 0x41, 0x27, 0x13, 0x0F, 0x36}},
    {{0x3C, 0x21, 0x08, 0x07, 0x06, 0x42, 0x2D, 0x2F, 0x33, 0x37, 0xE6, 0x32}},
    {{0x3B, 0x20, 0x1A, 0x16, 0x1B, 0x43, 0x2E, 0x30, 0x34, 0x38, 0xAF}},
    {{0x3A, 0x1F, 0x14, 0x04, 0x1D, 0xE2, 0x44, 0x2A, 0x31, 0x28, 0xE5, 0xE4}},
    {{0x1E, 0x2B, 0x35, 0x39, 0xE1, 0xE3, 0x64, 0x45, 0x52, 0x50, 0x51}},
    {{0x29, 0xE0, 0x4C, 0x49, 0x4B, 0x4E, 0x4D, 0x4F, 0x4A}},
    {{}},
    {{}},
}};

// One phase per row, 16 apart except the last step, which is 8.
const std::array<uint8_t, kRows> kRowPhase = {0, 16, 32, 48, 64, 72};

// Hue rising about 9 per column, from 0 to 187.
const std::array<uint8_t, kColumns> kRollHue = {
    0, 9, 18, 27, 36, 45, 55, 64, 73, 82, 91, 100, 108, 116, 124, 132,
    140, 148, 156, 164, 172, 180, 187};

// Phase rising about 4.5 per column. Its values equal the first 23 entries of kSectorHue.
const std::array<uint8_t, kColumns> kRollPhase = {
    0, 4, 9, 13, 18, 22, 27, 31, 36, 40, 45, 49, 54, 58, 63, 67,
    72, 76, 81, 85, 90, 94, 99};

// Sector 18 holds no key but keeps its own hue and level.
const std::array<std::array<uint8_t, kSectorSlots>, kSectors> kSector = {{
    {{0x29, 0x3A}},
    {{0x35, 0x1E, 0x1F}},
    {{0x2B, 0x14, 0x1A}},
    {{0x39, 0x04}},
    {{0xE1, 0x64, 0x1D}},
    {{0xE0, 0xE2}},
    {{0x16, 0x1B, 0xE3}},
    {{0x07, 0x06}},
    {{0x09, 0x19}},
    {{0x0A, 0x05, 0x2C}},
    {{0x0B, 0x11}},
    {{0x0D, 0x10}},
    {{0x0E, 0x36, 0xE6}},
    {{0x0F, 0x37, 0xAF}},
    {{0x33, 0x38, 0x65}},
    {{0x34, 0x87, 0xE7}},
    {{0x32, 0xE5, 0xE4}},
    {{0x28}},
    {{}},
    {{0x50}},
    {{0x52, 0x51}},
    {{0x4F}},
    {{0x5C, 0x59, 0x62}},
    {{0x5D, 0x5E}},
    {{0x5A, 0x5B, 0x58}},
    {{0x63}},
    {{0x60, 0x61, 0x57}},
    {{0x54, 0x55, 0x56}},
    {{0xD2, 0xD3, 0xD4}},
    {{0xD1, 0x53, 0x5F}},
    {{0x48, 0x4B, 0x4E}},
    {{0x47, 0x4A, 0x4D}},
    {{0x46, 0x49, 0x4C}},
    {{0x45}},
    {{0x44, 0x2A, 0x31}},
    {{0x43, 0x2E, 0x30}},
    {{0x42, 0x2D, 0x2F}},
    {{0x41, 0x27, 0x13}},
    {{0x40, 0x26, 0x12}},
    {{0x3F, 0x25, 0x0C}},
    {{0x3E, 0x24, 0x18}},
    {{0x23, 0x1C}},
    {{0x3D, 0x22, 0x17}},
    {{0x3C, 0x21, 0x15}},
    {{0x3B, 0x20, 0x08}},
}};

// One hue per sector, rising about 4.3 per sector from 0 to 188.
const std::array<uint8_t, kSectors> kSectorHue = {
    0, 4, 9, 13, 18, 22, 27, 31, 36, 40, 45, 49, 54, 58, 63, 67,
    72, 76, 81, 85, 90, 94, 99, 103, 108, 112, 117, 121, 126, 130, 135, 139,
    143, 147, 151, 155, 159, 163, 167, 171, 175, 178, 181, 184, 188};

// One phase per sector, rising about 2 per sector from 0 to 95.
const std::array<uint8_t, kSectors> kSectorPhase = {
    0, 4, 6, 8, 11, 13, 15, 17, 20, 22, 24, 26, 29, 31, 33, 34,
    37, 39, 41, 43, 46, 48, 50, 52, 55, 57, 59, 61, 64, 66, 68, 70,
    73, 75, 77, 79, 82, 84, 86, 87, 89, 91, 92, 93, 95};


}  // namespace CustomLightTables
}  // namespace OXA
