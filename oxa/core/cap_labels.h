#pragma once
// Labels on key caps: every cap of one class (caps whose label boxes have
// the same size) shows its label in one type size, the largest at which
// all labels of the class fit (see text_fit.h); and the label colour is
// the one of two, near-black or white, that stands out more on the cap.
#include <vector>

#include "oxa/core/text_fit.h"
#include "oxa/core/types.h"

namespace OXA {

struct CapLabel {
    QSizeF box;   // where the label may go
    CString text;
};

// One fitted label per cap, in the order given: starting at font's size and
// going no smaller than minPixelSize (what still does not fit there is
// elided); the same size for every label of a class.
OXA_API std::vector<FittedText> FitCapLabels(const QFont& font, const std::vector<CapLabel>& labels,
                                            int minPixelSize);

// The label colour for a cap filled with `fill` (ARGB, taken as opaque):
// whichever of kCapLabelDark and kCapLabelLight contrasts more with it.
constexpr ARGB kCapLabelDark = 0xFF141619u;
constexpr ARGB kCapLabelLight = 0xFFFFFFFFu;
OXA_API ARGB CapLabelColour(ARGB fill);

}  // namespace OXA
