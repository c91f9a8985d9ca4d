#include "oxa/screen/screen_fit.h"

#include <cstdint>

namespace OXA {

CRect FitRect(int w, int h, CRect box, double r)
{
    if (w <= 0 || h <= 0)
        return CRect(box.left, box.top, box.left, box.top);
    const int bw = box.Width(), bh = box.Height();
    // 64-bit products: a side of up to 8192 times a box side cannot overflow.
    int64_t nw = w, nh = h;
    const bool wider = w > bw, taller = h > bh;
    if (wider && taller) {
        if (double(w) / double(h) > r) {
            nw = bw;
            nh = int64_t(bw) * h / w;
        } else {
            nh = bh;
            nw = int64_t(bh) * w / h;
        }
    } else if (wider) {
        nw = bw;
        nh = int64_t(bw) * h / w;
    } else if (taller) {
        nh = bh;
        nw = int64_t(bh) * w / h;
    }
    // Halves truncated toward zero, as C's division does for negative values.
    const int left = box.left + int((bw - nw) / 2);
    const int top = box.top + int((bh - nh) / 2);
    return CRect(left, top, left + int(nw), top + int(nh));
}

}  // namespace OXA
