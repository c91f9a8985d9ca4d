// Event routing through the control tree: mouse moves, buttons, wheel, keys
// and timer ticks, each delivered to the innermost control that takes it.
#include "oxa/core/control.h"
#include "oxa/core/paint_manager.h"

namespace OXA {

// While the point stays in the active child and it accepts, or while a press that began inside
// this control is held, the move goes to that child alone, which keeps a drag with the pressed
// child.
int MControl::OnMouseMove(unsigned flags, CPoint pt)
{
    if (!m_visible || !m_mouseResponse)
        return 0;
    // Kept because OnMousePointChange may rewrite pt; ChildPoint hands the scroll bars this
    // untranslated point.
    const CPoint raw = pt;
    OnMousePointChange(pt);
    MControl* old = nullptr;
    if (m_activeChild) {
        MControl* active = m_activeChild;
        const CPoint cp = ChildPoint(active, raw, pt);
        if ((active->PtInRect(cp) && active->OnCheckMouseResponse(flags, cp)) || m_pressedInside)
            return active->OnMouseMove(flags, cp);
        old = active;
        m_activeChild = nullptr;
    }
    // The owner check sets the tooltip once on entry instead of on every move.
    if (!m_tooltip.isEmpty() && m_manager && m_rect.PtInRect(raw) && OnCheckMouseResponse(flags, pt) &&
        m_manager->GetTooltipOwner() != this) {
        m_manager->SetTooltip(m_tooltip, m_rect);
        m_manager->SetTooltipOwner(this);
    }
    OnControlSetCursor(flags, pt);
    int result = OnControlMouseMove(flags, pt);
    if (!m_pressedInside) {
        // The child the mouse left gets its last move first, so it drops its
        // hover look before another child becomes active.
        if (old) {
            const CPoint cp = ChildPoint(old, raw, pt);
            const int r = old->OnMouseMove(flags, cp);
            if (r) {
                result = 1;
                if (old->PtInRect(cp))
                    m_activeChild = old;
            }
        }
        // Every child gets the move, not just the one under the point, so children the pointer
        // left can drop their hover look; the last child in list order that reacts and contains
        // the point becomes active. A null from ChildAt ends the walk.
        const size_t count = ChildCount();
        for (size_t i = 0; i < count; ++i) {
            MControl* child = ChildAt(i);
            if (!child)
                break;
            if (child == old)
                continue;
            const CPoint cp = ChildPoint(child, raw, pt);
            const int r = child->OnMouseMove(flags, cp);
            if (r) {
                result = 1;
                if (child->PtInRect(cp))
                    m_activeChild = child;
            }
        }
    }
    // Reports handled whenever a child was or now is active, even if no handler returned 1.
    return (m_activeChild || old) ? 1 : result;
}

// The lock covers only the hit test; the caller delivers the press. A miss clears the active
// child, so a press on this control's own area ends routing to the previous child.
MControl* MControl::RoutePress(CPoint raw, CPoint pt, CPoint& targetPt)
{
    MControl* target = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    for (MControl* child : m_children) {
        const CPoint cp = ChildPoint(child, raw, pt);
        if (child->PtInRect(cp) && child->IsVisible() && child->IsEnabled() && child->GetRresponse()) {
            target = child;
            targetPt = cp;
        }
    }
    m_activeChild = target;
    return target;
}

void MControl::TakeFocusOnPress()
{
    if (!m_manager) return;
    MControl* focus = m_manager->GetFocusControl();
    if (focus == this) return;
    if (focus) focus->SetControlFocus(0);
    SetControlFocus(1);
    m_manager->StoreFocusControl(this);
}

// Both mouse buttons route alike; `right` picks the handlers of the button.
int MControl::RouteButtonDown(bool right, unsigned flags, CPoint pt)
{
    if (!m_visible || !m_mouseResponse)
        return 0;
    const CPoint raw = pt;
    OnMousePointChange(pt);
    // Taken from the raw point before routing; while set, OnMouseMove sends every move to the
    // active child. A child's press recurses through its own routing, so only the innermost
    // control that keeps the press takes the focus.
    m_pressedInside = PtInRect(raw);
    CPoint targetPt = pt;
    if (MControl* target = RoutePress(raw, pt, targetPt))
        return right ? target->OnRButtonDown(flags, targetPt) : target->OnLButtonDown(flags, targetPt);
    TakeFocusOnPress();
    return right ? OnControlRButtonDown(flags, pt) : OnControlLButtonDown(flags, pt);
}

int MControl::RouteButtonUp(bool right, unsigned flags, CPoint pt)
{
    // No visibility check: a release always clears the held press and goes to the active child
    // wherever the pointer is, so a drag ends even if the control was hidden meanwhile.
    const CPoint raw = pt;
    OnMousePointChange(pt);
    m_pressedInside = 0;
    if (MControl* active = m_activeChild) {
        const CPoint cp = ChildPoint(active, raw, pt);
        return right ? active->OnRButtonUp(flags, cp) : active->OnLButtonUp(flags, cp);
    }
    return right ? OnControlRButtonUp(flags, pt) : OnControlLButtonUp(flags, pt);
}

int MControl::RouteButtonDblClk(bool right, unsigned flags, CPoint pt)
{
    const CPoint raw = pt;
    OnMousePointChange(pt);
    m_pressedInside = 0;
    if (MControl* active = m_activeChild) {
        const CPoint cp = ChildPoint(active, raw, pt);
        const int r = right ? active->OnRButtonDblClk(flags, cp) : active->OnLButtonDblClk(flags, cp);
        // A child that neither takes the double click nor sets its double-click flag gets it as a
        // second press; this control does likewise when m_dblClk is 0.
        if (!r && !active->GetDblClk())
            return right ? active->OnRButtonDown(flags, cp) : active->OnLButtonDown(flags, cp);
        return r;
    }
    if (m_dblClk)
        return right ? OnControlRButtonDblClk(flags, pt) : OnControlLButtonDblClk(flags, pt);
    return right ? OnControlRButtonDown(flags, pt) : OnControlLButtonDown(flags, pt);
}

int MControl::OnLButtonDown(unsigned flags, CPoint pt) { return RouteButtonDown(false, flags, pt); }
int MControl::OnLButtonUp(unsigned flags, CPoint pt) { return RouteButtonUp(false, flags, pt); }
int MControl::OnLButtonDblClk(unsigned flags, CPoint pt) { return RouteButtonDblClk(false, flags, pt); }
int MControl::OnRButtonDown(unsigned flags, CPoint pt) { return RouteButtonDown(true, flags, pt); }
int MControl::OnRButtonUp(unsigned flags, CPoint pt) { return RouteButtonUp(true, flags, pt); }
int MControl::OnRButtonDblClk(unsigned flags, CPoint pt) { return RouteButtonDblClk(true, flags, pt); }

int MControl::OnScroll(int kind, unsigned down, CPoint pt)
{
    if (!m_visible || !m_mouseResponse || !m_enabled)
        return 0;
    // Scrolls use the untranslated point; after the active child and this control's own handler,
    // the first child in list order that contains the point and takes it wins, unlike presses.
    if (MControl* active = m_activeChild)
        if (active->PtInRect(pt) && active->OnCheckMouseResponse(0, pt))
            return active->OnScroll(kind, down, pt);
    if (!m_rect.PtInRect(pt))
        return 0;
    if (OnControlScroll(kind, down, pt))
        return 1;
    const size_t count = ChildCount();
    for (size_t i = 0; i < count; ++i) {
        MControl* child = ChildAt(i);
        if (!child)
            break;
        if (child->PtInRect(pt) && child->OnScroll(kind, down, pt))
            return 1;
    }
    return 0;
}

int MControl::OnWheel(int delta, CPoint pt)
{
    // Same order as OnScroll; delta passes unchanged, so fractions of a notch reach the control
    // that takes them.
    if (!m_visible || !m_mouseResponse || !m_enabled)
        return 0;
    if (MControl* active = m_activeChild)
        if (active->PtInRect(pt) && active->OnCheckMouseResponse(0, pt))
            return active->OnWheel(delta, pt);
    if (!m_rect.PtInRect(pt))
        return 0;
    if (OnControlWheel(delta, pt))
        return 1;
    const size_t count = ChildCount();
    for (size_t i = 0; i < count; ++i) {
        MControl* child = ChildAt(i);
        if (!child)
            break;
        if (child->PtInRect(pt) && child->OnWheel(delta, pt))
            return 1;
    }
    return 0;
}

int MControl::OnKeyDown(unsigned vk, unsigned repeat, unsigned modifiers)
{
    if (!m_visible || !m_mouseResponse)
        return 0;
    // The focused child takes the key, if there is one.
    MControl* focused = nullptr;
    {
        // Only the search holds the lock. A focused but hidden child swallows the key: 0 is
        // returned and no other control is tried.
        std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
        for (MControl* child : m_children)
            if (child->IsFocused()) {
                focused = child;
                break;
            }
    }
    if (focused)
        return focused->IsVisible() ? focused->OnKeyDown(vk, repeat, modifiers) : 0;
    if (MControl* active = m_activeChild)
        if (active->OnKeyDown(vk, repeat, modifiers))
            return 1;
    if (OnControlKeyDown(vk, repeat, modifiers))
        return 1;
    const size_t count = ChildCount();
    for (size_t i = 0; i < count; ++i) {
        MControl* child = ChildAt(i);
        if (!child)
            break;
        if (child->OnKeyDown(vk, repeat, modifiers))
            return 1;
    }
    return 0;
}

int MControl::OnKeyUp(unsigned, unsigned, unsigned) { return 0; }

int MControl::OnTimer()
{
    // Every running, visible child is ticked even after one reports 1; a child whose timer flag is
    // off is skipped with its whole subtree.
    int result = OnControlTimer() ? 1 : 0;
    const size_t count = ChildCount();
    for (size_t i = 0; i < count; ++i) {
        MControl* child = ChildAt(i);
        if (!child)
            break;
        if (child->IsRunTimer() && child->IsVisible() && child->OnTimer())
            result = 1;
    }
    return result;
}

}  // namespace OXA
