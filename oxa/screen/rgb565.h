#pragma once
// The keyboard screen's pixel format: 16 bits, red in bits 15..11, green in
// 10..5, blue in 4..0, each the top bits of the 8-bit component (no
// rounding), low byte first, rows from the top, no padding.
#include <QImage>
#include <QString>
#include <cstdint>

#include "oxa/core/oxa_export.h"

namespace OXA {

constexpr uint16_t Rgb565(int r, int g, int b)
{
    return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | (b & 0xFF) >> 3);
}

// Packs picture into width x height pixels at out (width * height * 2
// bytes): the picture over black, fitted (aspect threshold 1.69) and
// smoothly scaled. A picture of exactly that size is packed directly. False
// (out untouched) for a null picture or a size below 1.
OXA_API bool PackRgb565(const QImage& picture, unsigned char* out, int width, int height);
// The same for a picture file of any accepted format; false (out
// untouched) when the file cannot be read.
OXA_API bool PackRgb565File(const QString& path, unsigned char* out, int width, int height);

}  // namespace OXA
