/*
 * NativeWindow is a raster QWindow that turns Qt events into Win32-style messages and passes them
 * to its MWindow owner's WindowProc while holding the UI lock. Invalidate may be called from any
 * thread: it grows an update region and posts at most one low-priority paint request, and PaintNow
 * later sends WM_PAINT. Painting goes into a surface from BeginSurfacePaint, which may share the
 * QBackingStore's own buffer. EndSurfacePaint or Present then put that surface on screen. A
 * process-wide set of live windows lets PostTo refuse posts to destroyed windows. Timers, mouse
 * tracking and dragging, shape masks, input methods and drops are translated here too.
 */
#include "oxa/core/native_window.h"

#include <QBackingStore>
#include <QCursor>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTimerEvent>
#include <QUrl>
#include <QWheelEvent>
#include <set>
#include <utility>

#include "oxa/core/control.h"
#include "oxa/core/dialog.h"
#include "oxa/core/message_loop.h"
#include "oxa/core/race_annotations.h"
#include "oxa/core/ui_lock.h"
#include "oxa/core/virtual_keys.h"
#include "oxa/core/window.h"

namespace OXA {
namespace {

// Each call to registerEventType returns a distinct type. PostedMessageEvent and paint requests
// therefore never collide with other events.
const QEvent::Type kPostedMessage = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kPaintRequest = QEvent::Type(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(unsigned msg, unsigned wParam, long lParam)
        : QEvent(kPostedMessage), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
    {
    }
    unsigned m_msg;
    unsigned m_wParam;
    long m_lParam;
};

// Windows alive, for posting from other threads.
std::mutex& LiveMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Pointers enter this set in the constructor and leave it in the destructor. PostTo checks
// membership and posts under the same mutex, so a post either finishes before the window leaves
// the set or is refused.
std::set<const NativeWindow*>& LiveWindows()
{
    static std::set<const NativeWindow*> windows;
    return windows;
}

// This holds the modifiers of the latest mouse, key or wheel event of any window. It is atomic so
// CurrentKeyboardModifiers can read it from any thread.
std::atomic<int> g_modifiers{0};

// Alt has no MK_ bit, so it is dropped here.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// x goes in the low 16 bits and y in the high 16 bits.
long PackPoint(QPoint p) { return MAKELONG(p.x(), p.y()); }

}  // namespace

int CurrentKeyboardModifiers() { return g_modifiers.load(); }

NativeWindow::NativeWindow(MWindow* owner) : QWindow(), m_owner(owner)
{
    setSurfaceType(QSurface::RasterSurface);
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveWindows().insert(this);
}

NativeWindow::~NativeWindow()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveWindows().erase(this);
}

bool NativeWindow::IsLive(HWND hwnd)
{
    if (!hwnd)
        return false;
    std::lock_guard<std::mutex> lock(LiveMutex());
    return LiveWindows().count(hwnd) != 0 && hwnd->m_owner != nullptr;
}

bool NativeWindow::PostTo(HWND hwnd, unsigned msg, unsigned wParam, long lParam)
{
    if (!hwnd)
        return false;
    std::lock_guard<std::mutex> lock(LiveMutex());
    if (!LiveWindows().count(hwnd))
        return false;
    auto* event = new PostedMessageEvent(msg, wParam, lParam);
    // This pairs with the RaceAcquire at the top of event().
    RaceRelease(event);
    QCoreApplication::postEvent(hwnd, event);
    return true;
}

long NativeWindow::Dispatch(unsigned msg, unsigned wParam, long lParam)
{
    if (!m_owner)
        return 0;
    // Every message dispatched to the owner runs under the UI lock, the same lock that timer
    // handlers hold.
    UiLock ui;
    return m_owner->WindowProc(msg, wParam, lParam);
}

void NativeWindow::SetStyles(unsigned long style, unsigned long exStyle)
{
    m_style = style;
    m_exStyle = exStyle;
    // Child windows keep their Qt flags unchanged.
    if (style & WS_CHILD)
        return;
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    // Only the full WS_CAPTION bit pair gives a framed window; WS_BORDER alone, for example, is
    // frameless.
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (exStyle & WS_EX_NOACTIVATE)
        flags |= Qt::WindowDoesNotAcceptFocus;
    if (exStyle & WS_EX_TRANSPARENT)
        flags |= Qt::WindowTransparentForInput;
    // Flags are set only when they change, so an unchanged style does not reapply them to the
    // platform window.
    if (flags != this->flags())
        setFlags(flags);
}

void NativeWindow::Invalidate(const QRect& rect)
{
    // Clipped to the client area when taken: the size is read on the UI
    // thread only.
    const QRect r = rect.intersected(QRect(0, 0, 1 << 20, 1 << 20));
    if (r.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_regionMutex);
    m_updateRegion += r;
    // Only one request is pending at a time. Later calls only grow the region until PaintNow
    // clears the flag.
    if (!m_paintPosted) {
        m_paintPosted = true;
        // Low priority: painting waits until the queued input is handled.
        auto* event = new QEvent(kPaintRequest);
        RaceRelease(event);
        QCoreApplication::postEvent(this, event, Qt::LowEventPriority);
    }
}

void NativeWindow::InvalidateAll() { Invalidate(QRect(0, 0, 1 << 20, 1 << 20)); }

// The result is the bounding box, clipped to the current size, and the region is cleared. For
// example, (0,0,10,10) and (90,90,10,10) give (0,0,100,100).
QRect NativeWindow::TakeUpdateRect()
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    const QRect r = m_updateRegion.boundingRect().intersected(QRect(QPoint(0, 0), size()));
    m_updateRegion = QRegion();
    return r;
}

QRegion NativeWindow::TakeUpdateRegion()
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    const QRegion r = m_updateRegion.intersected(QRect(QPoint(0, 0), size()));
    m_updateRegion = QRegion();
    return r;
}

bool NativeWindow::HasUpdate() const
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    return !m_updateRegion.isEmpty();
}

namespace {

// The back buffer takes the surface's lines as they are: premultiplied
// pixels into an RGB32 or premultiplied image of the same scale, rect
// inside both.
bool CanCopyLines(const QImage& surface, const QImage& buffer, const QRect& r)
{
    return surface.format() == QImage::Format_ARGB32_Premultiplied &&
           (buffer.format() == QImage::Format_RGB32 || buffer.format() == QImage::Format_ARGB32_Premultiplied) &&
           buffer.devicePixelRatio() == 1.0 && surface.rect().contains(r) && buffer.rect().contains(r);
}

}  // namespace

// The backing store is created on first use. The surface is detached before a resize because a
// shared surface points into buffer memory that the resize may reallocate.
void NativeWindow::ResizeBackingStore()
{
    if (!m_backingStore)
        m_backingStore = std::make_unique<QBackingStore>(this);
    if (m_backingStore->size() != size()) {
        DetachSurface();
        m_backingStore->resize(size());
    }
}

void NativeWindow::DetachSurface()
{
    if (!m_surfaceShared)
        return;
    // The copy gives m_surface its own pixels, so it no longer aliases backing-store memory.
    m_surface = m_surface.copy();
    m_surfaceShared = false;
}

QImage* NativeWindow::ShareableBuffer(QSize size)
{
    // No shared buffer is used with a colour key, because that frame must go through Present,
    // which scans it for the mask. None is used with per-pixel alpha either, since such pixels
    // cannot live in an RGB32 buffer.
    if (!isVisible() || !isExposed() || m_colorKeyEnabled || m_perPixelAlpha || size != this->size() ||
        size.isEmpty())
        return nullptr;
    ResizeBackingStore();
    QPaintDevice* device = m_backingStore->paintDevice();
    QImage* buffer = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // Only an RGB32 image buffer at scale 1 and of exactly this size is shared.
    if (!buffer || buffer->format() != QImage::Format_RGB32 || buffer->devicePixelRatio() != 1.0 ||
        buffer->size() != size)
        return nullptr;
    return buffer;
}

QImage& NativeWindow::BeginSurfacePaint(QSize size, const QRegion& region, bool mayShare, bool& fresh)
{
    // fresh tells the caller that the surface is blank and must be painted whole.
    fresh = false;
    QImage* buffer = mayShare ? ShareableBuffer(size) : nullptr;
    if (!buffer) {
        DetachSurface();
        if (m_surface.size() != size) {
            m_surface = QImage(size, QImage::Format_ARGB32_Premultiplied);
            m_surface.fill(Qt::transparent);
            fresh = true;
        }
        return m_surface;
    }
    // When the surface already aliases this buffer, painting begins on the requested region only.
    if (m_surfaceShared && m_surface.constBits() == buffer->constBits()) {
        m_backingStore->beginPaint(region);
        return m_surface;
    }
    // The picture moves into the back buffer: its pixels go with it when
    // it has the size, else all of it is painted anew.
    DetachSurface();
    m_backingStore->beginPaint(QRegion(QRect(QPoint(0, 0), size)));
    if (m_surface.size() == size && m_surface.format() == QImage::Format_ARGB32_Premultiplied) {
        const qsizetype from = m_surface.bytesPerLine(), to = buffer->bytesPerLine();
        const uchar* s = m_surface.constBits();
        uchar* d = buffer->bits();
        // Rows are copied one by one because the two images may use different bytes per line; each
        // pixel is 4 bytes.
        for (int y = 0; y < size.height(); ++y, s += from, d += to)
            std::memcpy(d, s, size_t(size.width()) * 4);
    } else {
        fresh = true;
    }
    // The same bytes read as premultiplied ARGB: RGB32 pixels are opaque.
    m_surface = QImage(buffer->bits(), size.width(), size.height(), buffer->bytesPerLine(),
                       QImage::Format_ARGB32_Premultiplied);
    m_surfaceShared = true;
    // The next EndSurfacePaint then flushes the whole window, since the whole buffer has just
    // changed.
    m_showWhole = true;
    return m_surface;
}

void NativeWindow::EndSurfacePaint(const QRegion& region)
{
    if (!m_surfaceShared) {
        Present(m_surface, region);
        return;
    }
    m_backingStore->endPaint();
    const QRegion shown =
        std::exchange(m_showWhole, false) ? QRegion(m_surface.rect()) : region.intersected(m_surface.rect());
    if (!shown.isEmpty())
        m_backingStore->flush(shown);
}

void NativeWindow::Present(const QImage& surface, const QRegion& region)
{
    // The colour-key mask is rebuilt from every frame presented, even while the window is hidden.
    if (m_colorKeyEnabled)
        UpdateMask(&surface);
    if (!isVisible() || !isExposed() || region.isEmpty())
        return;
    ResizeBackingStore();
    const QRegion shown = region.intersected(QRect(QPoint(0, 0), size()));
    if (shown.isEmpty())
        return;
    m_backingStore->beginPaint(shown);
    QPaintDevice* device = m_backingStore->paintDevice();
    QImage* buffer = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    for (const QRect& r : shown) {
        if (buffer && CanCopyLines(surface, *buffer, r)) {
            // QPainter hands a window-sized copy to Qt's worker threads, whose
            // hand-overs cost more than the copy itself; a Source copy of
            // premultiplied pixels into an RGB32 or premultiplied image stores
            // them unchanged, so the lines are copied as they are.
            const qsizetype from = surface.bytesPerLine(), to = buffer->bytesPerLine();
            const uchar* s = surface.constBits() + r.top() * from + qsizetype(r.left()) * 4;
            uchar* d = buffer->bits() + r.top() * to + qsizetype(r.left()) * 4;
            for (int y = 0; y < r.height(); ++y, s += from, d += to)
                std::memcpy(d, s, size_t(r.width()) * 4);
        } else if (device) {
            QPainter p(device);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(r.topLeft(), surface, r);
        }
    }
    m_backingStore->endPaint();
    m_backingStore->flush(shown);
}

// The flag is cleared before dispatching, so an Invalidate made during painting posts a new
// request. An empty region sends no WM_PAINT.
void NativeWindow::PaintNow()
{
    {
        std::lock_guard<std::mutex> lock(m_regionMutex);
        m_paintPosted = false;
        if (m_updateRegion.isEmpty())
            return;
    }
    Dispatch(WM_PAINT, 0, 0);
}

bool NativeWindow::StartTimer(unsigned id, unsigned milliseconds)
{
    // Starting an id that is already running replaces its Qt timer.
    StopTimer(id);
    const int qtId = startTimer(int(std::max(1u, milliseconds)));
    // startTimer returns 0 when no timer could be started.
    if (qtId == 0)
        return false;
    // Two maps are kept: m_timers for StopTimer and m_timerIds to turn a Qt timer event back into
    // the owner's id.
    m_timers[id] = qtId;
    m_timerIds[qtId] = id;
    return true;
}

bool NativeWindow::StopTimer(unsigned id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    killTimer(it->second);
    m_timerIds.erase(it->second);
    m_timers.erase(it);
    return true;
}

void NativeWindow::TrackMouse(int hoverMilliseconds)
{
    m_tracking = true;
    m_hoverMs = hoverMilliseconds;
    // The hover timer is restarted on every mouse move and fires once. Leave ends tracking and
    // sends WM_MOUSELEAVE once.
    if (hoverMilliseconds > 0)
        m_hoverTimer.start(hoverMilliseconds, this);
}

void NativeWindow::SetCapture(bool capture)
{
    m_capture = capture;
    // Grabbing keeps mouse events coming while the pointer is outside the window.
    setMouseGrabEnabled(capture);
}

void NativeWindow::BeginCaptionDrag()
{
    // The window manager moves the window when it can; otherwise (no window
    // manager, as under a bare X server) the window follows the mouse itself.
    if (startSystemMove())
        return;
    // HandleMouse then moves the frame by the cursor's distance from m_dragStartGlobal until the
    // button is released.
    m_dragging = true;
    m_dragStartGlobal = QCursor::pos();
    m_dragStartPos = framePosition();
}

void NativeWindow::SetPerPixelAlpha(bool enabled)
{
    if (enabled == m_perPixelAlpha)
        return;
    m_perPixelAlpha = enabled;
    QSurfaceFormat f = format();
    // An alpha buffer of 8 bits is needed for per-pixel alpha; 0 means an opaque surface.
    f.setAlphaBufferSize(enabled ? 8 : 0);
    if (handle()) {
        // The surface format only applies to a new platform window.
        const bool shown = isVisible();
        destroy();
        DetachSurface();
        // The backing store belongs to the old platform window and is rebuilt on first use.
        m_backingStore.reset();
        setFormat(f);
        create();
        if (shown)
            show();
    } else {
        setFormat(f);
    }
    InvalidateAll();
}

void NativeWindow::SetColorKey(bool enabled, COLORREF key)
{
    m_colorKeyEnabled = enabled;
    m_colorKey = key;
    // Disabling removes the key region and mask at once. Enabling only marks the setting; the mask
    // is built at the next Present.
    if (!enabled) {
        m_colorKeyRegion = QRegion();
        UpdateMask(nullptr);
    }
    InvalidateAll();
}

void NativeWindow::SetRoundRegion(bool enabled)
{
    m_roundRegion = enabled;
    UpdateMask(nullptr);
}

void NativeWindow::UpdateMask(const QImage* surface)
{
    if (surface && m_colorKeyEnabled) {
        // Pixels of the key colour are cut out of the window's shape.
        const QRgb key = qRgb(GetRValue(m_colorKey), GetGValue(m_colorKey), GetBValue(m_colorKey));
        QRegion region;
        for (int y = 0; y < surface->height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(surface->constScanLine(y));
            int start = -1;
            // x runs up to width, one pixel past the end, so a run that reaches the right edge is
            // still closed. In a 5-pixel row with the key only at x=2, the runs are [0,2) and
            // [3,5).
            for (int x = 0; x <= surface->width(); ++x) {
                // Only the low 24 bits are compared, so alpha is ignored.
                const bool keep = x < surface->width() && (row[x] & 0xFFFFFF) != (key & 0xFFFFFF);
                if (keep && start < 0)
                    start = x;
                if (!keep && start >= 0) {
                    region += QRect(start, y, x - start, 1);
                    start = -1;
                }
            }
        }
        m_colorKeyRegion = region;
    }
    QRegion mask;
    if (m_roundRegion && width() > 4 && height() > 4) {
        QPainterPath path;
        path.addRoundedRect(QRectF(2, 2, width() - 2, height() - 2), 10, 10);
        mask = QRegion(path.toFillPolygon().toPolygon());
    }
    if (m_colorKeyEnabled && surface)
        mask = mask.isEmpty() ? m_colorKeyRegion : mask.intersected(m_colorKeyRegion);
    // Platforms without window shapes (offscreen) would only warn.
    static const bool shapes = QGuiApplication::platformName() != u"offscreen"_qs;
    if (shapes)
        setMask(mask);
}

bool NativeWindow::IsMinimized() const { return windowStates() & Qt::WindowMinimized; }

void NativeWindow::DispatchInput(unsigned msg, unsigned wParam, long lParam)
{
    if (!m_owner)
        return;
    MSG m;
    m.hwnd = this;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    {
        UiLock ui;
        // The filter may rewrite m, and the rewritten message is what gets dispatched. The UI lock
        // is released between the filter and Dispatch.
        if (MessageLoop::FilterMessage(&m))
            return;
    }
    Dispatch(m.message, m.wParam, m.lParam);
}

void NativeWindow::HandleMouse(QEvent* e)
{
    auto* me = static_cast<QMouseEvent*>(e);
    // Modifiers are recorded before the enabled check, so disabled windows still update them.
    g_modifiers = int(me->modifiers());
    const QPoint pos = me->position().toPoint();
    const unsigned flags = MouseFlags(me->buttons(), me->modifiers());
    // While a manual drag is active it takes every mouse event, even when input is disabled.
    if (m_dragging) {
        if (e->type() == QEvent::MouseMove) {
            setFramePosition(m_dragStartPos + (me->globalPosition().toPoint() - m_dragStartGlobal));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
        return;
    }
    if (!m_inputEnabled)
        return;
    switch (e->type()) {
    case QEvent::MouseMove:
        if (m_tracking && m_hoverMs > 0)
            m_hoverTimer.start(m_hoverMs, this);
        DispatchInput(WM_MOUSEMOVE, flags, PackPoint(pos));
        break;
    case QEvent::MouseButtonPress: {
        const int button = int(me->button());
        const auto* hints = QGuiApplication::styleHints();
        const unsigned long long now = me->timestamp();
        const QPoint d = pos - m_lastPressPos;
        const int dist = hints ? hints->startDragDistance() : 4;
        // Example with the fallback 400 ms and 4 pixels: two left presses 300 ms and 2 pixels
        // apart produce WM_LBUTTONDBLCLK. The middle button never produces a double click.
        const bool dbl = button == m_lastPressButton && now - m_lastPressTime <=
                         (unsigned long long)(hints ? hints->mouseDoubleClickInterval() : 400) &&
                         std::abs(d.x()) <= dist && std::abs(d.y()) <= dist;
        if (dbl) {
            m_lastPressButton = 0;  // a third press is a plain press again
        } else {
            m_lastPressButton = button;
            m_lastPressTime = now;
            m_lastPressPos = pos;
        }
        unsigned msg = 0;
        if (me->button() == Qt::LeftButton)
            msg = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        else if (me->button() == Qt::RightButton)
            msg = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        else if (me->button() == Qt::MiddleButton)
            msg = WM_MBUTTONDOWN;
        if (msg)
            DispatchInput(msg, flags, PackPoint(pos));
        break;
    }
    case QEvent::MouseButtonRelease: {
        unsigned msg = 0;
        if (me->button() == Qt::LeftButton)
            msg = WM_LBUTTONUP;
        else if (me->button() == Qt::RightButton)
            msg = WM_RBUTTONUP;
        else if (me->button() == Qt::MiddleButton)
            msg = WM_MBUTTONUP;
        if (msg)
            DispatchInput(msg, flags, PackPoint(pos));
        break;
    }
    default:  // Qt's own double-click event: detected above instead
        break;
    }
}

void NativeWindow::HandleKey(QEvent* e)
{
    auto* ke = static_cast<QKeyEvent*>(e);
    g_modifiers = int(ke->modifiers());
    if (!m_inputEnabled)
        return;
    const unsigned vk = QtKeyToVirtualKey(ke->key());
    const bool alt = ke->modifiers() & Qt::AltModifier;
    // The low word holds a repeat count of 1. Bits 16 to 23 hold the low byte of the scan code.
    // Bit 30 is set for auto-repeat, meaning the key was already down.
    const long lParam = long(ke->isAutoRepeat() ? (1u | (1u << 30)) : 1u) | (long(ke->nativeScanCode() & 0xFF) << 16);
    if (e->type() == QEvent::KeyPress) {
        if (vk)
            DispatchInput(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
        if (!alt) {
            // No WM_CHAR is sent while Alt is held. Control characters below 0x20 are dropped
            // except carriage return, tab, backspace and escape.
            for (QChar c : ke->text())
                if (c.unicode() >= 0x20 || c == u'\r' || c == u'\t' || c == u'\b' || c == u'\x1b')
                    DispatchInput(WM_CHAR, c.unicode(), lParam);
        }
    } else if (vk) {
        // Key-up messages set bits 30 and 31 of lParam.
        DispatchInput(alt ? WM_SYSKEYUP : WM_KEYUP, vk, lParam | long(3u << 30));
    }
}

namespace {

// The control holding the keyboard focus of the window's manager, if any.
MControl* FocusControl(MWindow* owner)
{
    // Only MDialog owners have a paint manager. Other owners report no focus control, so the input
    // method stays disabled for them.
    auto* dialog = dynamic_cast<MDialog*>(owner);
    return dialog ? dialog->GetPaintManager().GetFocusControl() : nullptr;
}

}  // namespace

void NativeWindow::HandleInputMethod(QEvent* e)
{
    auto* ie = static_cast<QInputMethodEvent*>(e);
    if (!m_inputEnabled)
        return;
    UiLock ui;
    // The event is accepted only when the focus control reports that it handled the text.
    if (MControl* focus = FocusControl(m_owner))
        if (focus->OnInputMethod(ie->commitString(), ie->preeditString()))
            e->accept();
}

void NativeWindow::HandleInputMethodQuery(QEvent* e)
{
    auto* qe = static_cast<QInputMethodQueryEvent*>(e);
    CRect caret;
    int enabled = 0;
    {
        // The UI lock is held only while the control is read; the query is answered after the lock
        // is released.
        UiLock ui;
        MControl* focus = m_inputEnabled ? FocusControl(m_owner) : nullptr;
        enabled = focus ? focus->GetInputMethodCursor(caret) : 0;
    }
    if (qe->queries() & Qt::ImEnabled)
        qe->setValue(Qt::ImEnabled, enabled != 0);
    if (enabled && (qe->queries() & Qt::ImCursorRectangle))
        qe->setValue(Qt::ImCursorRectangle, QRectF(caret.ToQRect()));
    if (enabled && (qe->queries() & Qt::ImHints))
        qe->setValue(Qt::ImHints, int(Qt::ImhNone));
    qe->accept();
}

void NativeWindow::HandleDrop(QEvent* e)
{
    auto* de = static_cast<QDropEvent*>(e);
    const QMimeData* mime = de->mimeData();
    const bool usable = mime && (mime->hasImage() || mime->hasUrls());
    // Drag enter and drag move are accepted only for images or URLs, so other drops are refused.
    if (e->type() != QEvent::Drop) {
        if (usable)
            de->acceptProposedAction();
        return;
    }
    if (!usable)
        return;
    de->acceptProposedAction();
    const QPoint pos = de->position().toPoint();
    // A WM_LBUTTONUP at the drop point is sent before the image.
    Dispatch(WM_LBUTTONUP, 0, PackPoint(pos));
    QImage image;
    if (mime->hasImage()) {
        image = qvariant_cast<QImage>(mime->imageData());
    } else {
        const QList<QUrl> urls = mime->urls();
        // Only the first URL is used, and only when it is a local file.
        if (!urls.isEmpty() && urls.first().isLocalFile())
            image.load(urls.first().toLocalFile());
    }
    if (image.isNull())
        return;
    // The handler may return a picture of its own, which is released here.
    const long returned = Dispatch(STM_SETIMAGE, 0, reinterpret_cast<long>(&image));
    if (returned && returned != reinterpret_cast<long>(&image))
        delete reinterpret_cast<QImage*>(returned);
}

bool NativeWindow::event(QEvent* e)
{
    RaceAcquire(e);
    const QEvent::Type type = e->type();
    if (type == kPostedMessage) {
        auto* pm = static_cast<PostedMessageEvent*>(e);
        // A posted WM_PAINT goes through PaintNow, which drops it when nothing is invalid.
        if (pm->m_msg == WM_PAINT)
            PaintNow();
        else
            Dispatch(pm->m_msg, pm->m_wParam, pm->m_lParam);
        return true;
    }
    if (type == kPaintRequest) {
        PaintNow();
        return true;
    }
    switch (type) {
    case QEvent::Expose:
        // m_exposed is atomic so that other threads can read it.
        m_exposed.store(isExposed());
        if (isExposed()) {
            // On exposure the whole window is repainted at once, before m_onExposed runs.
            InvalidateAll();
            PaintNow();
            if (m_onExposed)
                m_onExposed();
        }
        return true;
    case QEvent::Hide:
        m_exposed.store(false);
        return QWindow::event(e);
    case QEvent::UpdateRequest:
        PaintNow();
        return true;
    case QEvent::Resize:
        if (m_backingStore)
            ResizeBackingStore();
        // This rebuilds only the rounded shape. The colour-key part is applied again at the next
        // Present.
        UpdateMask(nullptr);
        InvalidateAll();
        Dispatch(WM_SIZE, IsMinimized() ? SIZE_MINIMIZED : (windowStates() & Qt::WindowMaximized) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELONG(width(), height()));
        return true;
    case QEvent::Move:
        Dispatch(WM_MOVE, 0, MAKELONG(x(), y()));
        Dispatch(WM_WINDOWPOSCHANGED, 0, 0);
        return true;
    case QEvent::WindowStateChange:
        Dispatch(WM_SIZE, IsMinimized() ? SIZE_MINIMIZED : (windowStates() & Qt::WindowMaximized) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELONG(width(), height()));
        return true;
    case QEvent::Close: {
        // Ignoring the event keeps Qt from closing the window. The posted WM_CLOSE lets the owner
        // decide later through the queue.
        e->ignore();
        // Alt+F4 from the window manager: oxa windows are not closed by it.
        if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
            return true;
        PostTo(this, WM_CLOSE, 0, 0);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        HandleMouse(e);
        return true;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        g_modifiers = int(we->modifiers());
        if (!m_inputEnabled)
            return true;
        const int delta = we->angleDelta().y();
        // Only vertical scrolling is forwarded; a purely horizontal event has a zero y delta and
        // is dropped.
        if (delta == 0)
            return true;
        const unsigned flags = MouseFlags(we->buttons(), we->modifiers());
        // The low word of wParam holds the flags and the high word holds the delta, so one notch
        // of 120 gives 0x0078 and -120 gives 0xFF88. The point here is in global screen
        // coordinates, unlike the mouse messages, which use window coordinates.
        DispatchInput(WM_MOUSEWHEEL, (flags & 0xFFFF) | (unsigned(delta & 0xFFFF) << 16),
                      PackPoint(we->globalPosition().toPoint()));
        return true;
    }
    case QEvent::Leave:
        m_hoverTimer.stop();
        if (m_tracking) {
            m_tracking = false;
            Dispatch(WM_MOUSELEAVE, 0, 0);
        }
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(e);
        return true;
    case QEvent::InputMethod:
        HandleInputMethod(e);
        return true;
    case QEvent::InputMethodQuery:
        HandleInputMethodQuery(e);
        return true;
    case QEvent::WindowActivate:
        Dispatch(WM_NCACTIVATE, 1, 0);
        Dispatch(WM_ACTIVATE, WA_ACTIVE, 0);
        return true;
    case QEvent::WindowDeactivate:
        Dispatch(WM_NCACTIVATE, 0, 0);
        Dispatch(WM_ACTIVATE, WA_INACTIVE, 0);
        return true;
    case QEvent::FocusIn:
        Dispatch(WM_SETFOCUS, 0, 0);
        return true;
    case QEvent::FocusOut:
        Dispatch(WM_KILLFOCUS, 0, 0);
        return true;
    case QEvent::Timer: {
        auto* te = static_cast<QTimerEvent*>(e);
        if (te->timerId() == m_hoverTimer.timerId()) {
            m_hoverTimer.stop();
            if (m_tracking) {
                // The hover position is read from the cursor at the moment the timer fires.
                const QPoint p = mapFromGlobal(QCursor::pos());
                Dispatch(WM_MOUSEHOVER, 0, PackPoint(p));
            }
            return true;
        }
        auto it = m_timerIds.find(te->timerId());
        // Qt timers this map does not know are consumed without any message being sent.
        if (it != m_timerIds.end())
            Dispatch(WM_TIMER, it->second, 0);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        HandleDrop(e);
        return true;
    default:
        return QWindow::event(e);
    }
}

}  // namespace OXA
