// Picking keys in the per-key lighting editor: hover, click, Ctrl+click, and
// the drag rectangle (left or right button), which replaces the selection.
#include <cstdlib>

#include "oxa/core/window_messages.h"
#include "oxa/keyboard/custom_light_mode.h"

namespace OXA {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// Returns the first key in list order whose rectangle, shifted onto the window, contains pt, so
// the earlier of two overlapping keys wins. Keys with an empty rect cannot be hit. Returns -1 when
// no key is hit.
int CustomLightMode::KeyUnder(CPoint pt) const
{
    Guard lock(m_keysLock);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i]->rect.IsRectEmpty()) continue;
        if (ScreenRect(*m_keys[i]).PtInRect(pt)) return int(i);
    }
    return -1;
}

void CustomLightMode::ClearDrag()
{
    m_dragActive = false;
    // Both ends go back to the origin, so the next drag's slack test measures from there.
    m_dragStart = CPoint();
    m_dragEnd = CPoint();
}

void CustomLightMode::SelectByDrag()
{
    // Normalises the two corners. Example: start (100,50) and end (90,80) give (90,50)-(100,80),
    // 10 wide and 30 high.
    const CRect drag(std::min(m_dragStart.x, m_dragEnd.x), std::min(m_dragStart.y, m_dragEnd.y),
                     std::max(m_dragStart.x, m_dragEnd.x), std::max(m_dragStart.y, m_dragEnd.y));
    const bool empty = drag.Width() < kSmallestDrag || drag.Height() < kSmallestDrag;
    Guard lock(m_keysLock);
    for (KEYITEM_INFO* key : m_keys) {
        const CRect r = ScreenRect(*key);
        // Replaces the selection instead of adding to it. A drag narrower or lower than
        // kSmallestDrag unchecks every key.
        key->check = !empty && r.Intersects(drag);
    }
}

int CustomLightMode::OnControlMouseMove(unsigned flags, CPoint pt)
{
    if (!m_enabled) return 0;
    const bool inside = m_rect.PtInRect(pt);
    // With frame select on, a held button turns a move into a drag. Moves outside the control are
    // ignored.
    if (m_frameSelect && (flags & (MK_LBUTTON | MK_RBUTTON))) {
        if (!inside) return 0;
        // Moves within the slack of the last drag end on both axes are skipped. Example: with the
        // end at (100,100), a move to (115,90) is skipped and one to (121,100) is taken.
        if (std::abs(pt.x - m_dragEnd.x) <= kDragSlack && std::abs(pt.y - m_dragEnd.y) <= kDragSlack) return 1;
        m_dragEnd = pt;
        m_dragActive = true;
        SelectByDrag();
        Repaint(1);
        return 1;
    }
    const int old = m_hover;
    if (inside) {
        bool stays = false;
        {
            Guard lock(m_keysLock);
            const KEYITEM_INFO* hovered = At(old);
            // When the pointer is still on the hovered key, no scan of the list is needed.
            stays = hovered && ScreenRect(*hovered).PtInRect(pt);
        }
        if (!stays) m_hover = KeyUnder(pt);
    } else {
        m_hover = -1;
    }
    // While the animation runs, its own repaints show the new hover frame.
    if (m_hover != old && !m_animateRun) Repaint(1);
    // The move counts as handled only inside the control.
    return inside ? 1 : 0;
}

int CustomLightMode::OnControlLButtonDown(unsigned flags, CPoint pt)
{
    if (!m_enabled) return 0;
    // A drag still marked active from before ends here.
    if (m_dragActive) {
        m_dragActive = false;
        Repaint(1);
    }
    const bool ctrl = (flags & MK_CONTROL) != 0;
    // Without Ctrl, every check is cleared first. This also resets m_selected to -1, so old is
    // read afterwards.
    if (m_frameSelect && !ctrl) ResetAllItemCheck(0);
    const int old = m_selected;
    int result = 0;
    if (m_rect.PtInRect(pt)) {
        result = 1;
        // Both ends start at the click, so the drag slack is measured from here.
        m_dragStart = pt;
        m_dragEnd = pt;
        bool onKey = false;
        {
            Guard lock(m_keysLock);
            // The hover index is checked against the current list. A stale index selects nothing.
            const int hover = At(m_hover) ? int(m_hover) : -1;
            m_selected = hover;
            if (KEYITEM_INFO* key = At(hover)) {
                onKey = true;
                if (ctrl) {
                    key->check = key->check ? 0 : 1;
                } else {
                    for (KEYITEM_INFO* k : m_keys) k->check = 0;
                    key->check = 1;
                }
            }
        }
        if (onKey) {
            Repaint(1);
            // When the selection did not change, it is cleared. The checks stay as set.
            if (m_selected == old) m_selected = -1;
        }
    } else {
        ClearDrag();
    }
    if (m_selected != old && !m_animateRun) Repaint(1);
    return result;
}

int CustomLightMode::OnControlLButtonUp(unsigned, CPoint pt)
{
    // A left-button drag ends without the frame-selected notification.
    if (m_dragActive) {
        m_dragActive = false;
        Repaint(1);
    }
    return m_rect.PtInRect(pt) ? 1 : 0;
}

int CustomLightMode::OnControlRButtonDown(unsigned, CPoint pt)
{
    if (!m_enabled || !m_frameSelect) return 0;
    if (m_rect.PtInRect(pt)) {
        // Only the start is recorded. The drag begins on the first move beyond the slack.
        m_dragStart = pt;
        return 1;
    }
    ClearDrag();
    return 0;
}

int CustomLightMode::OnControlRButtonUp(unsigned, CPoint pt)
{
    if (!m_enabled) return 0;
    if (m_dragActive) {
        m_dragActive = false;
        // The parent learns that a right-button drag has replaced the selection.
        SendMessageW(kNoteFrameSelected, 0, 0);
        Repaint(1);
        return 1;
    }
    if (!m_rect.PtInRect(pt)) return 0;
    const int old = m_selected;
    long keyValue = 0;
    int hover = -1;
    {
        Guard lock(m_keysLock);
        if (const KEYITEM_INFO* key = At(m_hover)) {
            hover = m_hover;
            keyValue = long(key->keyValue);
        }
    }
    m_selected = hover;
    // wParam carries the list position and lParam the key value. Both are -1 and 0 when the
    // pointer is over no key.
    SendMessageW(kNoteRightRelease, unsigned(hover), keyValue);
    if (m_selected != old) Repaint(1);
    return 1;
}

}  // namespace OXA
