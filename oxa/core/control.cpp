/*
 * Base of every control: it holds a rectangle, visible and enabled flags, and two lists of owned
 * controls, children and areas, each behind its own recursive mutex. Draw paints the overlapping
 * areas beneath the control, then the control itself, then its visible children. Repaint requests
 * go up to the parent through OnControlUpdate, and messages go up through OnBaseMessage with the
 * control's id. The cached-rendering part keeps a horizontal strip of frames in m_memImage, one
 * control-sized slot per frame. m_framesDrawn marks which slots hold pixels, and m_update 0 means
 * the whole strip is stale and must be rebuilt.
 */
#include "oxa/core/control.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"

namespace OXA {
namespace {

// The state of a painter just begun on an image (pen, brush, font, hints,
// composition, opacity, no clip, no transform).
void ResetPainter(QPainter& p)
{
    // Captured once from a painter begun on a 1×1 image, so the values restored below are exactly
    // what a newly begun painter starts with.
    static const struct Fresh {
        QPen pen;
        QBrush brush, background;
        QFont font;
        QPainter::RenderHints hints;
        Qt::BGMode backgroundMode;
        Qt::LayoutDirection direction;
    } fresh = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter q(&image);
        return Fresh{q.pen(), q.brush(), q.background(), q.font(), q.renderHints(), q.backgroundMode(),
                     q.layoutDirection()};
    }();
    p.resetTransform();
    p.setClipping(false);
    p.setPen(fresh.pen);
    p.setBrush(fresh.brush);
    p.setBrushOrigin(0, 0);
    p.setBackground(fresh.background);
    p.setBackgroundMode(fresh.backgroundMode);
    p.setFont(fresh.font);
    // setRenderHints(..., true) only adds hints, so every bit is cleared first.
    p.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
    p.setRenderHints(fresh.hints, true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
    p.setLayoutDirection(fresh.direction);
}

}  // namespace

// Flags are stored as 0 or 1 so that the equality checks in SetVisible and SetEnabled work for any
// non-zero argument.
MControl::MControl(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int mouseResponse)
    : m_parent(parent), m_id(id), m_rect(rect), m_visible(visible ? 1 : 0), m_enabled(enabled ? 1 : 0),
      m_mouseResponse(mouseResponse ? 1 : 0)
{
}

MControl::~MControl()
{
    // Children and areas are deleted before the manager drops its reference to this control.
    RemoveAllControl();
    if (m_manager)
        m_manager->ForgetControl(this);
}

const char16_t* MControl::GetClassNameW() const { return u"MControl"; }

void MControl::InitControl(PaintManager*) {}

int MControl::PtInRect(CPoint pt) { return m_visible && m_rect.PtInRect(pt) ? 1 : 0; }

int MControl::DrawSubControls(HDC& hdc, CRect paint)
{
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    const size_t count = m_children.size();
    // The count is taken once and the size is checked again on each step: a child may remove
    // siblings while drawing (the recursive mutex lets the same thread re-enter), and children
    // added during the pass wait for the next one.
    for (size_t i = 0; i < count && i < m_children.size(); ++i) {
        MControl* child = m_children[i];
        if (child->IsVisible())
            child->Draw(hdc, paint);
    }
    return 1;
}

int MControl::IsDraw(CPoint) { return 0; }

// m_update 0 marks the cached strip as stale; the flag passes only to children whose rectangles
// overlap this one.
void MControl::SetUpdate(int update, unsigned long backColor)
{
    m_update = update;
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    for (MControl* child : m_children)
        if (child->m_rect.Intersects(m_rect))
            child->SetUpdate(update, backColor);
}

int MControl::SetControlFocus(int focus)
{
    // Losing focus clears it on the whole subtree; gaining focus does nothing at this level.
    if (focus == 0) {
        std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
        for (MControl* child : m_children)
            child->SetControlFocus(0);
    }
    return 0;
}

void MControl::InitUI(CRect) {}
int MControl::OnMousePointChange(CPoint&) { return 0; }
int MControl::OnCheckMouseResponse(unsigned, CPoint) { return 1; }
long MControl::OnWindowMessage(unsigned, unsigned, long) { return 0; }
long MControl::OnMessage(unsigned, unsigned, unsigned, long) { return 0; }
void MControl::SetControlRect(CRect rect) { m_rect = rect; }
void MControl::SetControlVisible(int visible)
{
    m_visible = visible ? 1 : 0;
    if (visible && m_manager)
        m_manager->WakeTick();  // it, or a control inside it, may animate
}
void MControl::SetControlWndVisible(int) {}
void MControl::SetControlEnabled(int enabled) { m_enabled = enabled ? 1 : 0; }
int MControl::OnControlTimer() { return 0; }
QImage MControl::GetControlDropBitmap() { return QImage(); }
int MControl::OnControlMouseMove(unsigned, CPoint) { return 0; }

int MControl::OnControlSetCursor(unsigned, CPoint pt)
{
    // m_cursor below 0 means SetCursorEx never matched a name; returns 1 only when the cursor was
    // set.
    if (m_cursor < 0 || !m_rect.PtInRect(pt))
        return 0;
    if (m_manager)
        m_manager->SetCursor(m_cursor);
    return 1;
}

int MControl::OnControlLButtonDown(unsigned, CPoint) { return 0; }
int MControl::OnControlLButtonUp(unsigned, CPoint) { return 0; }
int MControl::OnControlLButtonDblClk(unsigned, CPoint) { return 0; }
int MControl::OnControlScroll(int, unsigned, CPoint) { return 0; }
int MControl::OnControlWheel(int, CPoint) { return 0; }
int MControl::OnControlRButtonDown(unsigned, CPoint) { return 0; }
int MControl::OnControlRButtonUp(unsigned, CPoint) { return 0; }
int MControl::OnControlRButtonDblClk(unsigned, CPoint) { return 0; }
int MControl::OnControlKeyDown(unsigned, unsigned, unsigned) { return 0; }
int MControl::OnInputMethod(const CString&, const CString&) { return 0; }
int MControl::GetInputMethodCursor(CRect&) { return 0; }
void MControl::OnPositionChange() {}

int MControl::CoversOpaquely(const CRect&) const { return 0; }

// Marks as stale the cached pictures lying under rect and returns how far they reach. A control
// with its own picture is stale as a whole and returns its rectangle. A leaf without one returns
// empty. A container without a picture returns the union of what its children return.
CRect MControl::MarkStaleUnder(const CRect& rect, unsigned long backColor)
{
    if (!m_visible || !m_rect.Intersects(rect))
        return CRect();
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    if (!m_memImage.isNull() || m_children.empty()) {
        // A picture of its own holds the old pixels (and the children drawn
        // over it copied them): all of it renders again.
        SetUpdate(0, backColor);
        return m_memImage.isNull() ? CRect() : m_rect;
    }
    // Only the container's own flag is cleared here; each child checks its own overlap with rect
    // in the recursive call.
    m_update = 0;
    CRect extent;
    for (MControl* child : m_children)
        extent = extent.United(child->MarkStaleUnder(rect, backColor));
    return extent;
}

void MControl::InvalidateRect(const CRect* rect, int erase)
{
    // A null rect repaints the whole control.
    if (m_manager)
        m_manager->InvalidateRect(rect ? *rect : m_rect, erase);
}

void MControl::Draw(HDC& hdc, CRect paint)
{
    if (!m_visible || !m_rect.Intersects(paint))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_areasLock);
        const size_t count = m_areas.size();
        // Same guarded count as in DrawSubControls; only areas overlapping this control's
        // rectangle are drawn, and they are drawn before the control so that it lies on top of
        // them.
        for (size_t i = 0; i < count && i < m_areas.size(); ++i) {
            MControl* area = m_areas[i];
            if (area->m_rect.Intersects(m_rect))
                area->Draw(hdc, paint);
        }
    }
    DrawControl(hdc, paint);
    DrawSubControls(hdc, paint);
}

void MControl::SetManager(PaintManager* manager)
{
    m_manager = manager;
    InitControl(manager);
}

long MControl::SendMessageW(unsigned code, unsigned wParam, long lParam)
{
    // The parent receives this control's id so it can tell which control sent the code; without a
    // parent the result is 0.
    return m_parent ? m_parent->OnBaseMessage(m_id, code, wParam, lParam) : 0;
}

void MControl::SetRect(CRect rect)
{
    const CRect old = m_rect;
    SetControlRect(rect);
    // The union repaints the vacated pixels as well: a move from (0,0,10,10) to (5,0,15,10)
    // repaints (0,0,15,10).
    if (m_visible && m_parent)
        m_parent->OnControlUpdate(old.United(m_rect), 1, this);
}

void MControl::SetRect(int x, int y, int width, int height) { SetRect(CRect(x, y, x + width, y + height)); }

void MControl::SetVisible(int visible) { SetVisible(visible, 1); }

void MControl::SetVisible(int visible, int repaint)
{
    visible = visible ? 1 : 0;
    // Nothing happens when the state is unchanged, so no repaint is requested either.
    if (visible == m_visible)
        return;
    SetControlVisible(visible);
    if (repaint && m_parent)
        m_parent->OnControlUpdate(m_rect, 1, this);
}

void MControl::SetEnabled(int enabled)
{
    enabled = enabled ? 1 : 0;
    if (enabled == m_enabled)
        return;
    SetControlEnabled(enabled);
    if (m_visible && m_parent)
        m_parent->OnControlUpdate(m_rect, 1, this);
}

int MControl::IsParentVisible() const
{
    if (!m_parent)
        return 0;
    // A dialog parent, or a parent that is not a control, ends the walk as visible; otherwise
    // every control above must be visible.
    if (m_parent->IsClass(u"MDialog"_qs))
        return 1;
    const auto* parent = dynamic_cast<const MControl*>(m_parent);
    if (!parent)
        return 1;  // another window object: the root of the tree
    return parent->m_visible && parent->IsParentVisible() ? 1 : 0;
}

void MControl::UpdateControl(int redraw, int force)
{
    if ((m_visible || force) && m_parent)
        m_parent->OnControlUpdate(m_rect, redraw, this);
}

void MControl::UpdateAControl(int partial, int force)
{
    if ((m_visible || force) && m_parent) {
        // A full (non-partial) update sets m_animate; the parent is always asked with redraw 0.
        m_animate = partial ? 0 : 1;
        m_parent->OnControlUpdate(m_rect, 0, this);
    }
}

void MControl::UpdateControl(CRect rect, int force, int redraw)
{
    if ((m_visible || force) && m_parent)
        m_parent->OnControlUpdate(rect, redraw, this);
}

MControl* MControl::GetControl(unsigned id)
{
    // Depth first over the children, then the areas; no lock (ids are read
    // from handlers that may hold other controls' locks).
    for (MControl* child : m_children) {
        if (child->m_id == id)
            return child;
        // A child's own search also covers that child's areas, and children are searched before
        // this control's areas, so a matching id deeper among the children is found first.
        if (MControl* found = child->GetControl(id))
            return found;
    }
    for (MControl* area : m_areas)
        if (area->m_id == id)
            return area;
    return nullptr;
}

void MControl::AddChild(MControl* child)
{
    if (!child)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    m_children.push_back(child);
}

MControl* MControl::ChildAt(size_t index)
{
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    return index < m_children.size() ? m_children[index] : nullptr;
}

size_t MControl::ChildCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    return m_children.size();
}

void MControl::AddArea(MControl* area)
{
    if (!area)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_areasLock);
    m_areas.push_back(area);
}

int MControl::RemoveControl(MControl* control)
{
    if (!control)
        return 0;
    // Focus is cleared even when control turns out not to be one of the children.
    if (m_manager && m_manager->GetFocusControl() == control) {
        control->SetControlFocus(0);
        m_manager->StoreFocusControl(nullptr);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
        auto it = std::find(m_children.begin(), m_children.end(), control);
        if (it == m_children.end())
            return 0;
        // Only children are searched; a control found among neither children nor areas is neither
        // removed nor deleted, and 0 is returned either way.
        m_children.erase(it);
        if (m_activeChild == control)
            m_activeChild = nullptr;
    }
    delete control;
    return 0;
}

void MControl::RemoveAllControl()
{
    std::vector<MControl*> areas;
    std::vector<MControl*> children;
    {
        std::lock_guard<std::recursive_mutex> lock(m_areasLock);
        // Both lists are swapped out under their locks and deleted afterwards, so the children's
        // destructors never run while this control's locks are held.
        areas.swap(m_areas);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
        children.swap(m_children);
        m_activeChild = nullptr;
    }
    for (MControl* a : areas)
        delete a;
    for (MControl* c : children)
        delete c;
}

void MControl::ForgetChild(MControl* child)
{
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    // Removes every entry equal to child without deleting it, for a control whose ownership now
    // lies elsewhere.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    if (m_activeChild == child)
        m_activeChild = nullptr;
}

int MControl::IsFocusControl() const { return m_manager && m_manager->GetFocusControl() == this ? 1 : 0; }

void MControl::SetTooltip(const CString& text, CRect rect)
{
    if (!m_manager)
        return;
    m_manager->SetTooltip(text, rect);
    // The owner is recorded after the text has been set.
    m_manager->SetTooltipOwner(this);
}

void MControl::ClearTooltip()
{
    if (m_manager)
        m_manager->ClearTooltip();
}

void MControl::SetRunTimer(int run)
{
    m_runTimer = run;
    if (run && m_manager)
        m_manager->WakeTick();
}

void MControl::AddMTimer()
{
    if (m_manager)
        m_manager->AddMTimer(this);
}

int MControl::SetCursorEx(const CString& name)
{
    static const struct {
        const char16_t* name;
        Qt::CursorShape shape;
    } kCursors[] = {
        {u"arrow", Qt::ArrowCursor},   {u"wait", Qt::WaitCursor},         {u"cross", Qt::CrossCursor},
        {u"sizewe", Qt::SizeHorCursor}, {u"sizens", Qt::SizeVerCursor},   {u"hand", Qt::PointingHandCursor},
        {u"help", Qt::WhatsThisCursor},
    };
    // An unknown name leaves the current cursor unchanged; the result is always 0.
    for (const auto& c : kCursors)
        if (name == QStringView(c.name))
            m_cursor = int(c.shape);
    return 0;
}

CPoint MControl::ChildPoint(const MControl* child, CPoint raw, CPoint translated)
{
    // Children with id 1 or 2 get the untranslated point; all others get the translated one.
    return (child->m_id == 1 || child->m_id == 2) ? raw : translated;
}

// --- cached rendering -------------------------------------------------------

void MControl::UpdateMemDC(HDC&, int width, int height)
{
    // Sizes are clamped to 1. The image is reallocated only when its size changes, and m_update 1
    // then marks the strip as in use.
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_memImage.width() != width || m_memImage.height() != height)
        m_memImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_update = 1;
}

void MControl::UpdateAnimateDC(HDC&, int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_animateImage.width() != width || m_animateImage.height() != height)
        m_animateImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_animate = 1;
}

void MControl::CopyBackgroundToFrame(HDC& hdc, int frame)
{
    if (!hdc.surface || m_memImage.isNull())
        return;
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    // Frame n occupies columns n·w to (n+1)·w of the strip, clipped to the image.
    const QRect frameRect = QRect(frame * w, 0, w, h).intersected(m_memImage.rect());
    if (frameRect.isEmpty())
        return;
    // Transparent where the window surface has nothing (outside it); when
    // the surface covers the whole control the copy overwrites every pixel.
    if (!hdc.surface->rect().contains(m_rect.ToQRect()) || hdc.surface->format() != m_memImage.format()) {
        for (int y = frameRect.top(); y <= frameRect.bottom(); ++y)
            std::memset(m_memImage.scanLine(y) + size_t(frameRect.left()) * 4, 0, size_t(frameRect.width()) * 4);
    }
    MRender::BitBlt(m_memImage, frame * w, 0, w, h, *hdc.surface, m_rect.left, m_rect.top);
}

bool MControl::HasAreas()
{
    std::lock_guard<std::recursive_mutex> lock(m_areasLock);
    return !m_areas.empty();
}

bool MControl::HoldKeptFrame(const QImage& surface)
{
    m_heldFrame = -1;
    const int frame = KeptFrameShown();
    const int w = m_rect.Width(), h = m_rect.Height();
    // Holds a cached frame only when that slot was rendered, the cache is current and large
    // enough, the formats match, the surface contains the control, and there are no areas, since
    // the cache would not hold the areas drawn beneath the control.
    if (frame < 0 || size_t(frame) >= m_framesDrawn.size() || !m_framesDrawn[size_t(frame)] || !m_visible ||
        !m_update || w <= 0 || h <= 0 || m_memImage.format() != surface.format() || HasAreas() ||
        m_memImage.width() < (frame + 1) * w || m_memImage.height() != h || !surface.rect().contains(m_rect.ToQRect()))
        return false;
    m_heldFrame = frame;
    return true;
}

void MControl::DrawCachedFrame(HDC& hdc, int frames, int frame, const FrameRenderer& render)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || frames <= 0)
        return;
    // The held frame is consumed by one call; it was checked by HoldKeptFrame, so it is copied
    // straight from the cache.
    if (std::exchange(m_heldFrame, -1) == frame) {
        DrawFrameFromCache(hdc, frame);
        return;
    }
    // A stale cache or a changed frame count rebuilds the strip and marks every frame undrawn: for
    // example, 3 frames of 40×20 need a 120×20 image.
    if (!m_update || m_framesDrawn.size() != size_t(frames)) {
        UpdateMemDC(hdc, frames * w, h);
        m_framesDrawn.assign(size_t(frames), 0);
    }
    // Each frame renders only once until the cache goes stale again.
    if (frame >= 0 && frame < frames && !m_framesDrawn[size_t(frame)]) {
        m_framesDrawn[size_t(frame)] = 1;
        const CRect dst(frame * w, 0, (frame + 1) * w, h);
        QImage* surface = hdc.surface;
        if (hdc.painter && surface && surface->format() == m_memImage.format() &&
            surface->rect().contains(m_rect.ToQRect())) {
            // Drawn where it is shown, over the window pixels under the
            // control, then kept: one copy fewer than drawing it in the
            // cache, and no painter of its own. The painter starts from the
            // state a new one has, moved so that dst falls on the control.
            QPainter& p = *hdc.painter;
            p.save();
            ResetPainter(p);
            p.setClipRect(m_rect.ToQRect());
            // The translation maps dst.left onto m_rect.left: with frame 2, w 40 and left 100, the
            // shift is 100 − 80 = 20 horizontally, plus the control's top vertically.
            p.translate(m_rect.left - dst.left, m_rect.top);
            render(p, frame, dst);
            p.restore();
            // The pixels just drawn on the surface are copied back into the frame's slot for later
            // reuse.
            MRender::BitBlt(m_memImage, dst.left, 0, w, h, *surface, m_rect.left, m_rect.top);
            return;
        }
        // Otherwise the slot first takes the surface's pixels as its background, is rendered by a
        // painter of its own, and is then shown from the cache.
        CopyBackgroundToFrame(hdc, frame);
        QPainter p(&m_memImage);
        render(p, frame, dst);
    }
    DrawFrameFromCache(hdc, frame);
}

void MControl::DrawFrameFromCache(HDC& hdc, int frame)
{
    if (!hdc.surface || m_memImage.isNull())
        return;
    const int w = m_rect.Width();
    // Copies the frame's slot, which starts at x = frame·w in the strip, onto the control's
    // rectangle.
    MRender::BitBlt(*hdc.surface, m_rect.left, m_rect.top, w, m_rect.Height(), m_memImage, frame * w, 0);
}

}  // namespace OXA
