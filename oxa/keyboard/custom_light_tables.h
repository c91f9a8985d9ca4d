#pragma once
// The constant tables of the per-key lighting animation: hue wheels, level
// curves, the named colours of the pseudo-random draw, and the key groups
// (rings, sectors, columns, rows) of the effects that move across the
// keyboard. Key codes are HID keyboard usages.
#include <array>
#include <cstdint>

#include "oxa/core/oxa_export.h"

namespace OXA {
namespace CustomLightTables {

constexpr int kWheelSize = 192;
constexpr int kRiseSize = 64;
constexpr int kBreathSize = 128;
constexpr int kLevelCurveSize = 96;
constexpr int kNamedColours = 106;
constexpr int kStarPhases = 126;
constexpr int kColumns = 23;  // columns with their own state
constexpr int kRows = 6;      // key map rows that take part
constexpr int kRings = 11;
constexpr int kRingSlots = 12;
constexpr int kSectors = 45;
constexpr int kSectorSlots = 3;

// Hue wheel W(i) and the dim one W2(i), i = 0..191.
OXA_API int Wheel(int i);
OXA_API int DimWheel(int i);
// Wheel colours as 0x00BBGGRR: red W(h), green W(h + 64), blue W(h + 128),
// indices taken modulo 192 (negative ones too).
OXA_API uint32_t WheelColour(int h);
OXA_API uint32_t DimWheelColour(int h);

extern OXA_API const std::array<uint8_t, kBreathSize> kBreath;
extern OXA_API const std::array<uint8_t, kLevelCurveSize> kLevel;
extern OXA_API const std::array<uint32_t, kNamedColours> kNamed;  // 0x00BBGGRR
extern OXA_API const std::array<uint8_t, kStarPhases> kStarPhase;
extern OXA_API const std::array<uint8_t, kColumns> kRainMask;
extern OXA_API const std::array<uint32_t, kColumns> kColumnColour;  // Breath, 0x00BBGGRR
extern OXA_API const std::array<std::array<uint8_t, kRingSlots>, kRings> kRing;  // 0 = empty slot
extern OXA_API const std::array<uint8_t, kRows> kRowPhase;
extern OXA_API const std::array<uint8_t, kColumns> kRollHue;
extern OXA_API const std::array<uint8_t, kColumns> kRollPhase;
extern OXA_API const std::array<std::array<uint8_t, kSectorSlots>, kSectors> kSector;  // 0 = empty slot
extern OXA_API const std::array<uint8_t, kSectors> kSectorHue;
extern OXA_API const std::array<uint8_t, kSectors> kSectorPhase;

}  // namespace CustomLightTables
}  // namespace OXA
