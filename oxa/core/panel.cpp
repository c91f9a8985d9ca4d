/*
 * Implements a scrollable panel. The constructor adds two scroll bars as children with ids 1 and
 * 2. SetControlRect measures every other child to get the content size, then sizes, ranges and
 * shows or hides the bars. The scroll offsets are derived from the bar positions; they shift mouse
 * points into content coordinates and invalidated rects back into window coordinates. Wheel input
 * builds up in m_wheelRest and moves the content through SetVOffset, which writes the bar position
 * back. Children are created by class name and get the manager only once InitControl has marked
 * the panel attached. Child walks hold m_childrenLock.
 */
#include "oxa/core/panel.h"

#include "oxa/core/control_factory.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/core/window_messages.h"

#include <algorithm>

namespace OXA {

MPanel::MPanel(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
    m_dblClk = 1;
    // The bars lie along the right and bottom edges, m_barThickness wide. With rect (0,0,200,100)
    // and thickness 5, the vertical bar gets (195,0,200,100). Their ids 1 and 2 are how
    // SetControlRect tells them apart from content.
    m_vbar = new CScrollVertical(this, 1, CRect(rect.right - m_barThickness, rect.top, rect.right, rect.bottom), 0, 1);
    m_hbar = new CScrollHorizontal(this, 2, CRect(rect.left, rect.bottom - m_barThickness, rect.right, rect.bottom), 0, 1);
    AddChild(m_vbar);
    AddChild(m_hbar);
}

MPanel::~MPanel() = default;

MControl* MPanel::CreateArea(const CString& className, unsigned id, CRect rect, const CString& title, int visible,
                             int enabled)
{
    // Kind 0 routes the new control to AddArea instead of AddChild.
    return CreateControl(0, this, className, id, rect, title, visible, enabled);
}

MControl* MPanel::CreateControl(unsigned kind, MObject* parent, const CString& className, unsigned id, CRect rect,
                                const CString& title, int visible, int enabled)
{
    MControl* control = CreatePanelControl(className, parent, id, rect, title, visible, enabled);
    // When the factory yields null, nothing is added and null is returned.
    if (!control)
        return nullptr;
    // Controls created before InitControl are not handed the manager here.
    if (m_attached)
        control->SetManager(m_manager);
    if (kind == 0)
        AddArea(control);
    else
        AddChild(control);
    return control;
}

MControl* MPanel::CreateControl(const CString& className, unsigned id, CRect rect, const CString& title, int visible,
                                int enabled)
{
    return CreateControl(1, this, className, id, rect, title, visible, enabled);
}

int MPanel::OnControlKeyUp(unsigned, unsigned, unsigned) { return 0; }

void MPanel::InitControl(PaintManager* manager)
{
    // The attached flag gates two things: passing the manager to new controls in CreateControl,
    // and invalidation in OnControlUpdate.
    m_attached = 1;
    if (m_vbar)
        m_vbar->SetManager(manager);
    if (m_hbar)
        m_hbar->SetManager(manager);
}

void MPanel::DrawControl(HDC&, CRect) {}

int MPanel::DrawSubControls(HDC& hdc, CRect paint)
{
    // When scrolling is off or nothing overflows, the base class draws the children as usual.
    if (!(m_scrollEnabled && (OverflowsV() || OverflowsH())))
        return MControl::DrawSubControls(hdc, paint);
    // The derived panel draws its shifted content itself; the bars are
    // drawn here on top of it.
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    for (MControl* bar : {static_cast<MControl*>(m_vbar), static_cast<MControl*>(m_hbar)})
        if (bar && bar->IsVisible())
            bar->Draw(hdc, paint);
    return 1;
}

int MPanel::GetVOffset() const
{
    // A zero range returns 0 instead of dividing by zero. The product is taken in long long before
    // the division. Example: content 300, height 100, position 50, range 300 gives 200*50/300 =
    // 33.
    if (!m_scrollEnabled || !OverflowsV() || !m_vbar || m_vbar->GetScrollRange() == 0)
        return 0;
    return int((long long)(m_contentHeight - m_rect.Height()) * m_vbar->GetScrollPos() / m_vbar->GetScrollRange());
}

int MPanel::GetHOffset() const
{
    if (!m_scrollEnabled || !OverflowsH() || !m_hbar || m_hbar->GetScrollRange() == 0)
        return 0;
    return int((long long)(m_contentWidth - m_rect.Width()) * m_hbar->GetScrollPos() / m_hbar->GetScrollRange());
}

int MPanel::OnMousePointChange(CPoint& pt)
{
    // Turns a window point into a content point. With a vertical offset of 33, y 10 becomes 43.
    pt.x += GetHOffset();
    pt.y += GetVOffset();
    return 0;
}

// The panel always claims mouse response.
int MPanel::OnCheckMouseResponse(unsigned, CPoint) { return 1; }

long MPanel::OnWindowMessage(unsigned msg, unsigned wParam, long lParam)
{
    // The count is read once, and the walk stops at the first null child. The first child that
    // returns nonzero ends the walk, so later children do not see the message.
    const size_t count = ChildCount();
    for (size_t i = 0; i < count; ++i) {
        MControl* child = ChildAt(i);
        if (!child)
            break;
        if (long r = child->OnWindowMessage(msg, wParam, lParam))
            return r;
    }
    return 0;
}

long MPanel::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // Messages climb the parent chain: OnBaseMessage calls OnMessage, which hands the message to
    // the parent's OnBaseMessage. A derived OnMessage can intercept on the way.
    return m_parent ? m_parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

long MPanel::OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    return OnMessage(id, code, wParam, lParam);
}

long MPanel::OnControlUpdate(CRect rect, int redraw, MControl* control)
{
    // Marks the changed control for redraw, using the manager's back colour when there is one and
    // 0 otherwise.
    if (redraw && control)
        control->SetUpdate(0, m_manager ? m_manager->GetBackColor() : 0);
    if (!m_attached || !m_manager)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
        // Children after the control in m_children are drawn over it. Each visible later child
        // that meets the rect is also marked, and the rect grows to include it. Later children are
        // tested against the grown rect, so a chain of overlaps is all repainted.
        auto it = std::find(m_children.begin(), m_children.end(), control);
        if (it != m_children.end()) {
            for (++it; it != m_children.end(); ++it) {
                MControl* later = *it;
                if (later->IsVisible() && later->GetRect().Intersects(rect)) {
                    later->SetUpdate(0, m_manager->GetBackColor());
                    rect = rect.United(later->GetRect());
                }
            }
        }
    }
    // Content coordinates to window coordinates. A panel whose content
    // scrolls draws it shifted, as a whole: all of it is repainted. Any
    // other panel repaints only the piece that changed (a key recoloured on
    // a page repaints that key, not the page).
    if (control != m_vbar && control != m_hbar)
        rect.OffsetRect(-GetHOffset(), -GetVOffset());
    if (m_scrollEnabled && (OverflowsV() || OverflowsH()))
        rect = rect.United(m_rect);
    m_manager->InvalidateRect(rect, 0);
    return 0;
}

void MPanel::SetControlRect(CRect rect)
{
    m_rect = rect;
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    // Content size is measured from the rect's top-left to the farthest child edge. With rect top
    // 50 and a child bottom of 350, the height is 300. With no content children both sizes stay 0,
    // so nothing overflows.
    m_contentHeight = 0;
    m_contentWidth = 0;
    for (MControl* child : m_children) {
        const unsigned id = child->GetControlID();
        // Ids 1 and 2 are taken as the bars and left out of the measure.
        if (id == 1 || id == 2)
            continue;
        const CRect r = child->GetRect();
        m_contentHeight = std::max(m_contentHeight, r.bottom - rect.top);
        m_contentWidth = std::max(m_contentWidth, r.right - rect.left);
    }
    for (MControl* child : m_children) {
        const unsigned id = child->GetControlID();
        if (id != 1 && id != 2)
            continue;
        // If the cast fails, only the bar's rect and visibility are set.
        auto* bar = dynamic_cast<MScroll*>(child);
        if (id == 1) {
            child->SetControlRect(CRect(rect.right - m_barThickness, rect.top, rect.right, rect.bottom));
            if (bar) {
                bar->SetScrollRange(m_contentHeight);
                bar->SetPage(rect.Height());  // the thumb shows the visible share
            }
            // A bar is shown only while the content overflows along its axis.
            child->SetControlVisible(m_contentHeight > rect.Height());
        } else {
            child->SetControlRect(CRect(rect.left, rect.bottom - m_barThickness, rect.right, rect.bottom));
            if (bar) {
                bar->SetScrollRange(m_contentWidth);
                bar->SetPage(rect.Width());
            }
            child->SetControlVisible(m_contentWidth > rect.Width());
        }
        // Each bar is repainted after it is laid out again.
        child->UpdateControl(1, 0);
    }
}

void MPanel::SetControlVisible(int visible)
{
    m_visible = visible ? 1 : 0;
    // Only the panel's own window visibility changes here; the children are not walked.
    SetControlWndVisible(m_visible);
}

void MPanel::SetControlEnabled(int enabled)
{
    m_enabled = enabled ? 1 : 0;
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    for (MControl* child : m_children) {
        // Only children whose enabled state differs are changed, and only the visible ones are
        // repainted.
        if (child->IsEnabled() == m_enabled)
            continue;
        child->SetControlEnabled(m_enabled);
        if (child->IsVisible())
            child->UpdateControl(1, 0);
    }
}

int MPanel::OnControlTimer() { return 0; }
int MPanel::OnControlMouseMove(unsigned, CPoint) { return 0; }

int MPanel::OnControlScroll(int, unsigned down, CPoint pt)
{
    // A scroll step counts as one full notch. Down gives a negative delta, which shows what lies
    // below.
    return OnControlWheel(down ? -WHEEL_DELTA : WHEEL_DELTA, pt);
}

int MPanel::OnControlWheel(int delta, CPoint)
{
    if (!m_scrollEnabled || !OverflowsV() || !m_vbar)
        return 0;
    // In 1/120 of a pixel; away from the user (positive delta) shows what
    // lies above.
    const long long step = -(long long)delta * kWheelRowsPerNotch * std::max(1, WheelRowHeight());
    if ((step < 0 && m_wheelRest > 0) || (step > 0 && m_wheelRest < 0))
        m_wheelRest = 0;  // turned the other way: the part left over is void
    const long long scaled = step + m_wheelRest;
    const long long pixels = scaled / WHEEL_DELTA;
    // Division truncates toward zero, so the rest keeps the sign of the turn.
    m_wheelRest = int(scaled % WHEEL_DELTA);
    if (pixels != 0)
        SetVOffset(GetVOffset() + int(std::clamp<long long>(pixels, -(1 << 24), 1 << 24)));
    // The wheel event is consumed even when less than a pixel has built up.
    return 1;
}

bool MPanel::SetVOffset(int offset)
{
    // OverflowsV guarantees travel is positive, so the division below is by a nonzero number.
    if (!m_vbar || !OverflowsV() || m_vbar->GetScrollRange() <= 0)
        return false;
    const int travel = m_contentHeight - m_rect.Height();
    offset = std::clamp(offset, 0, travel);
    if (offset == GetVOffset())
        return false;
    // The bar's position runs over its range while the content moves over
    // its travel: the smallest position that gives the offset.
    const long long range = m_vbar->GetScrollRange();
    // Ceiling division. Example: travel 200, range 300, offset 33 gives (9900+199)/200 = 50, and
    // GetVOffset gives 200*50/300 = 33 back. A floor here could land one pixel short.
    m_vbar->SetScrollPos(int(((long long)offset * range + travel - 1) / travel));
    UpdateControl(1, 0);
    m_vbar->UpdateControl(1, 0);
    return true;
}

}  // namespace OXA
