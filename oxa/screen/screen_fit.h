#pragma once
// Where a picture goes in a box: never enlarged, reduced keeping its aspect
// when it exceeds the box, centred. All integer arithmetic (multiply first,
// then divide, truncating), so that every screen control, the RGB565
// packing and the GIF writer place a picture on exactly the same pixels.
#include "oxa/core/geometry.h"
#include "oxa/core/oxa_export.h"

namespace OXA {

// The aspect thresholds of the screen controls and conversions.
constexpr double kScreenListAspect = 1.69;              // animation list and RGB565 packing
constexpr double kFrameStripAspect = 176.0 / 102.0;     // frame strip thumbnails

// The rectangle a w x h picture takes in box. When it exceeds the box in
// both directions, r decides which side is fitted: a picture wider (w / h)
// than r is fitted to the box's width, else to its height. The rectangle
// may stick out of the box in the direction that was not fitted (the
// caller's canvas cuts it); it is empty for a picture without pixels.
OXA_API CRect FitRect(int w, int h, CRect box, double r);

}  // namespace OXA
