// Drawing of the event list: only the rows shown go into the render cache,
// whose offset y0 the hit testing uses.
#include <QPainter>

#include "oxa/controls/edit.h"
#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/keyboard/record_list.h"

namespace OXA {

void CRecordList::DrawControl(HDC& hdc, CRect)
{
    if (!hdc.painter) return;
    const int H = std::max(1, m_itemHeight);
    const int h = m_rect.Height();
    const int W = RowWidth();
    if (W <= 0 || h <= 0) return;

    std::unique_lock lock(m_lock);
    const int N = int(m_items.size());
    // 1. The shown rows and where they start in the cache.
    int s = 0;
    if (m_vbar && m_vbar->GetScrollRange() >= 1 && H * N > h)
        s = int((long long)m_vbar->GetScrollPos() * (H * N - h) / m_vbar->GetScrollRange());
    const int first = std::max(0, s / H);
    const int last = std::max(0, std::min(N - 1, (h + s) / H));
    const int cacheHeight = std::max(h, H * (last - first + 1));
    const int y0 = std::max(0, s - H * first);

    // 2.-4. The cache again when something changed.
    if (!m_update || m_memImage.width() != W || m_memImage.height() != cacheHeight || y0 != m_cacheOffset ||
        first != m_firstDrawn) {
        UpdateMemDC(hdc, W, cacheHeight);
        m_memImage.fill(0xFFFFFFFFu);
        if (hdc.surface) MRender::BitBlt(m_memImage, 0, y0, W, h, *hdc.surface, m_rect.left, m_rect.top);
        m_firstDrawn = N > 0 ? first : -1;
        m_lastDrawn = N > 0 ? last : -1;
        m_cacheOffset = y0;
        if (N > 0) {
            QPainter p(&m_memImage);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QFont font = GetGDIFont();
            const ARGB frame = Manager::GetSelectColor();
            for (int i = first; i <= last; ++i) {
                RecordItem& item = *m_items[size_t(i)];
                const int r = i - first;
                item.rect = CRect(0, r * H, W, (r + 1) * H);
                int brush = 0;
                if (i == m_selected || i == m_hover) {
                    p.setPen(QColor::fromRgba(frame));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRect(0, r * H, W - 2, H - 1));
                    brush = 1;
                }
                const ARGB colour = m_textColour[brush];
                auto column = [&](int left, int right, const CString& text) {
                    MRender::DrawText(p, CRect(left, r * H, std::min(right, W), (r + 1) * H), text, colour, font,
                                      1, 4);
                };
                column(kNameLeft, kNameRight, item.text);
                column(kKindLeft, kKindRight, KindText(item.type));
                if (i != m_editIndex) column(kDelayLeft, kDelayRight, QString::number(item.delay));
            }
        }
    }
    lock.unlock();

    // 5. The shown part onto the window.
    hdc.painter->drawImage(QPoint(m_rect.left, m_rect.top), m_memImage, QRect(0, y0, W, h));
    // With the bar shown the panel leaves its children to the derived panel.
    if (m_edit && m_edit->IsVisible() && m_scrollEnabled && OverflowsV()) m_edit->Draw(hdc, m_edit->GetRect());
}

}  // namespace OXA
