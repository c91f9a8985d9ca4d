#include "oxa/core/blit_around.h"

#include <algorithm>
#include <cstring>

namespace OXA {

void BlitAround(QImage& dst, const QImage& src, CRect area, std::vector<CRect> holes)
{
    if (dst.isNull() || src.isNull() || dst.format() != src.format() || dst.depth() != 32)
        return;
    area = area.Intersected(CRect(0, 0, std::min(dst.width(), src.width()), std::min(dst.height(), src.height())));
    if (area.IsRectEmpty())
        return;
    std::erase_if(holes, [&area](CRect& h) {
        h = h.Intersected(area);
        return h.IsRectEmpty();
    });
    // Sweep down the rows: the holes a row crosses, ordered by their left
    // edge, leave the spans between them to copy. Rows only change where a
    // hole starts or ends, so each band of equal rows is worked out once.
    std::sort(holes.begin(), holes.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    std::vector<int> edges;
    edges.reserve(holes.size() * 2 + 2);
    edges.push_back(area.top);
    edges.push_back(area.bottom);
    for (const CRect& h : holes) {
        edges.push_back(h.top);
        edges.push_back(h.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const qsizetype srcStride = src.bytesPerLine(), dstStride = dst.bytesPerLine();
    const uchar* srcBits = src.constBits();
    uchar* dstBits = dst.bits();
    std::vector<std::pair<int, int>> spans;  // [left, right) to copy in the band
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        spans.clear();
        int x = area.left;
        for (const CRect& h : holes) {
            if (h.top > top || h.bottom <= top)
                continue;
            if (h.left > x)
                spans.emplace_back(x, h.left);
            x = std::max(x, h.right);
        }
        if (x < area.right)
            spans.emplace_back(x, area.right);
        for (int y = top; y < bottom; ++y) {
            const uchar* s = srcBits + y * srcStride;
            uchar* d = dstBits + y * dstStride;
            for (const auto& [left, right] : spans)
                std::memcpy(d + qsizetype(left) * 4, s + qsizetype(left) * 4, size_t(right - left) * 4);
        }
    }
}

}  // namespace OXA
