#pragma once
// Copies a picture into a surface except under given rectangles, row by
// row: the window background around controls that cover their own pixels.
#include <QImage>
#include <vector>

#include "oxa/core/geometry.h"
#include "oxa/core/oxa_export.h"

namespace OXA {

// src's pixels at the same coordinates into dst over area, skipping every
// pixel inside one of holes (which may overlap and reach outside area).
// Both images have one 32-bit format; area is clipped to both.
OXA_API void BlitAround(QImage& dst, const QImage& src, CRect area, std::vector<CRect> holes);

}  // namespace OXA
