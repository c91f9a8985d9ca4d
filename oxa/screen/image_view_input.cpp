// The frame editor's mouse input: strokes, selecting and moving texts,
// resizing with the wheel, the context notification.
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "oxa/core/paint_manager.h"
#include "oxa/core/window_messages.h"
#include "oxa/screen/image_view.h"

namespace OXA {

int ImageView::OnControlSetCursor(unsigned, CPoint pt)
{
    if (!m_rect.PtInRect(pt))
        SetCursorEx(u"arrow"_qs);
    return 0;
}

int ImageView::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (IsPreviewMode() || !m_rect.PtInRect(pt))
        return 0;
    const QPoint at(pt.x - m_rect.left, pt.y - m_rect.top);
    m_last = at;
    m_dragging = true;
    if (m_mode == kModePen || m_mode == kModeEraser) {
        DrawItem stroke;
        stroke.kind = m_mode == kModePen ? 2 : 3;
        stroke.size = m_penWidth;
        if (m_mode == kModePen) {
            stroke.colour = MakeARGB(255, GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour));
        } else {
            // The eraser paints with what the window shows under the cursor.
            stroke.colour = 0xFF000000u;
            if (m_manager)
                if (const QImage* surface = m_manager->GetPaintDC();
                    surface && surface->rect().contains(pt.x, pt.y))
                    stroke.colour = surface->pixel(pt.x, pt.y) | 0xFF000000u;
        }
        stroke.points.push_back(at);
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        m_items.push_back(std::move(stroke));
        m_selected = int(m_items.size()) - 1;
        return 1;
    }
    if (m_mode == kModeSelect) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_drawLock);
            m_selected = -1;
            for (size_t i = 0; i < m_items.size(); ++i) {
                const DrawItem& item = m_items[i];
                if (item.kind == 1 && !item.text.isEmpty() && item.rect.PtInRect(CPoint(at.x(), at.y()))) {
                    m_selected = int(i);
                    break;
                }
            }
        }
        // Repaint requests take the parent's locks, which painting takes
        // before the drawing list's: never ask while holding it.
        UpdateControl(1, 0);
    }
    return 1;
}

int ImageView::OnControlMouseMove(unsigned flags, CPoint pt)
{
    if (IsPreviewMode() || !m_dragging || !(flags & MK_LBUTTON))
        return m_rect.PtInRect(pt) ? 1 : 0;
    const QPoint at(pt.x - m_rect.left, pt.y - m_rect.top);
    const int dx = at.x() - m_last.x(), dy = at.y() - m_last.y();
    bool moved = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        if (m_selected < 0 || m_selected >= int(m_items.size()))
            return 1;
        DrawItem& item = m_items[size_t(m_selected)];
        if ((m_mode == kModePen || m_mode == kModeEraser) && item.kind != 1) {
            if ((std::abs(dx) > 6 || std::abs(dy) > 6) && int(item.points.size()) < kMaxStrokePoints) {
                item.points.push_back(at);
                moved = true;
            }
        } else if (m_mode == kModeSelect && item.kind == 1) {
            if (std::abs(dx) > 2 || std::abs(dy) > 2) {
                // The anchor stays inside the view.
                item.position = QPoint(std::clamp(item.position.x() + dx, 0, m_rect.Width()),
                                       std::clamp(item.position.y() + dy, 0, m_rect.Height()));
                MeasureTextLocked(item);
                moved = true;
            }
        }
    }
    if (moved) {
        m_last = at;
        m_changed = true;
        UpdateControl(1, 0);
    }
    return 1;
}

int ImageView::OnControlLButtonUp(unsigned, CPoint)
{
    if (IsPreviewMode() || !m_dragging)
        return 0;
    m_dragging = false;
    UpdateControl(1, 0);
    if (m_changed) {
        m_changed = false;
        SaveCurrentImage();
    }
    return 1;
}

int ImageView::OnControlRButtonUp(unsigned, CPoint pt)
{
    if (IsPreviewMode() || !m_rect.PtInRect(pt))
        return 0;
    SendMessageW(5, 0, 0);
    return 1;
}

void ImageView::ChangeSelectedSize(int step)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        if (m_selected < 0 || m_selected >= int(m_items.size()))
            return;
        DrawItem& item = m_items[size_t(m_selected)];
        item.size = std::clamp(item.size + step, kMinTextSize, kMaxTextSize);
        if (item.kind == 1)
            MeasureTextLocked(item);
    }
    UpdateControl(1, 0);
    SaveCurrentImage();
}

int ImageView::OnControlScroll(int, unsigned down, CPoint pt)
{
    // Whole notches only: a high-resolution wheel changes the size once a
    // notch has added up.
    if (IsPreviewMode() || !m_rect.PtInRect(pt) || GetSelectedItem() < 0)
        return 0;
    // Smaller for a turn towards the user.
    ChangeSelectedSize(down ? -2 : 2);
    return 1;
}

}  // namespace OXA
