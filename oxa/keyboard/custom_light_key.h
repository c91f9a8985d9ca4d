#pragma once
// One key of the per-key lighting editor: what it is, where it is drawn,
// and its lighting (effect, colour, colour type, level). The editor owns the
// records and hands them out by pointer; the records' fields are guarded by
// the editor's keys lock.
#include <cstdint>
#include <memory>

#include "oxa/core/cstring.h"
#include "oxa/core/geometry.h"

class QImage;

namespace OXA {

struct KEYITEM_INFO {
    int32_t index = 0;          // position in the key list when added (not renumbered)
    uint32_t keyValue = 0;      // the key's code; the identity of every per-key operation
    uint32_t iconKeyValue = 0;  // code whose icon the key shows
    CString name;
    CString label;
    CString tip1, tip2;
    CRect rect;                       // in keyboard-picture coordinates
    int32_t check = 0;                // 0/1: selected
    uint32_t colour = 0;              // 0x00BBGGRR
    std::shared_ptr<QImage> icon;     // kept, never drawn
    int32_t iconHalfWidth = 0;
    int32_t iconHeight = 0;
    int32_t lightMode = 0;            // per-key effect
    int32_t lightType = 0;            // kept for the caller
    int32_t level = 255;              // 0..255
    int32_t colourType = 0;           // 1 colourful, 0 single colour
};

// Per-key effects.
namespace CustomLightModes {
constexpr int kNone = 0, kConst = 1, kStar = 4, kRain = 5, kFlower = 6, kBreath = 7, kSpectrum = 8;
constexpr int kSpring = 9, kVertical = 10, kRoll = 11, kRotate = 12, kColourfulPattern = 100;
}  // namespace CustomLightModes

}  // namespace OXA
