/*
 * Connects one window's controls and areas to its NativeWindow and MWindow: it owns them and
 * tracks focus, hover, tooltip and caret owners, and turns repaint requests into invalid
 * rectangles on the window. Per-control timers are mapped onto window timer ids, while a separate
 * MTimer tick drives the controls listed for animation. The tick stops itself when nothing is
 * animating or the window is off screen, and the window's exposed handler or AddMTimer restarts
 * it. Init binds the window and must come first. DestroyData runs once and tears everything down
 * in order. The control and area lists are guarded by separate recursive mutexes, always taken
 * controls first, then areas.
 */
#include "oxa/core/paint_manager.h"

#include <utility>

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QThread>
#include <algorithm>

#include "oxa/core/control_factory.h"
#include "oxa/core/library_resources.h"
#include "oxa/core/manager.h"
#include "oxa/core/native_window.h"
#include "oxa/core/render.h"
#include "oxa/core/tooltip_window.h"
#include "oxa/core/ui_lock.h"
#include "oxa/core/window.h"

namespace OXA {
namespace {
// One handler for every PaintManager in the process. The last argument selects the action: -1
// drops this manager's balloon, 1 sets its message, 2 shows it and 0 hides it.
PaintManager::AirBladderHandler g_airBladder = nullptr;
}

PaintManager::PaintManager()
{
    // These callbacks run only after Init; until then m_window is null and the strip's timer
    // requests are ignored.
    m_strip.startTimer = [this](unsigned id, unsigned ms) {
        if (m_window)
            m_window->SetTimer(id, ms);
    };
    m_strip.stopTimer = [this](unsigned id) {
        if (m_window)
            m_window->KillTimer(id);
    };
    // The strip's repaint requests go through the same path as the controls', so a layered window
    // still repaints whole.
    m_strip.invalidate = [this](CRect rect) { InvalidateRect(rect, 0); };
}

PaintManager::~PaintManager()
{
    // Guarded by m_destroyed, so an earlier explicit DestroyData makes this call a no-op.
    DestroyData();
    MTimer::KillTimer();
}

bool PaintManager::OnDrop(const QImage&) { return false; }

void PaintManager::Init(HWND hwnd, MWindow* window)
{
    m_hWnd = hwnd;
    m_window = window;
    // The tick sleeps while the window is off screen, so each time it comes back on screen the
    // tick must be restarted.
    if (m_hWnd)
        m_hWnd->SetExposedHandler([this] { WakeTick(); });
    // Re-arms DestroyData, so a manager can be initialised again after being torn down.
    m_destroyed = 0;
    m_overlap = 1;
    m_scrollVId = IDR_SCROLL_V;
    m_scrollHId = IDR_SCROLL_H;
    m_fonts.AddFolderFonts(Manager::GetFontFolder());
    AddGDITempFont(IDR_FONT);
}

void PaintManager::DestroyData()
{
    if (m_destroyed)
        return;
    m_destroyed = 1;
    // Held for the whole teardown so that no tick of this window runs halfway through it.
    UiLock ui;
    // Cleared first, so an exposure during teardown cannot call WakeTick on a manager whose lists
    // are being emptied.
    if (m_hWnd)
        m_hWnd->SetExposedHandler({});
    // The balloon lives as long as its manager.
    if (g_airBladder)
        g_airBladder(this, CString(), CPoint(), 0, 0, -1);
    // With no id this stops whichever tick is running and zeroes its period, so a later WakeTick
    // cannot start it again.
    KillMTimer();
    // Control timers are stopped before the controls are deleted, so no timer message finds a
    // deleted owner.
    ClearTimers();
    if (m_window) {
        m_window->KillTimer(TIMER_MESSAGE_HOLD);
        m_window->KillTimer(TIMER_MESSAGE_FADE);
        m_window->KillTimer(TIMER_PROGRESS);
        m_window->KillTimer(TIMER_CARET);
    }
    ClearAllControls();
    {
        std::lock_guard<std::recursive_mutex> lock(m_tickLock);
        // The tick list holds pointers only, and they may now refer to deleted controls.
        m_tickControls.clear();
    }
    delete m_tooltipWnd;
    m_tooltipWnd = nullptr;
    m_bkImage = QImage();
    m_bkOpaque = false;
    ClearImgResInfo();
    ClearTempFont();
    // These refer to controls that no longer exist; resetting them keeps later lookups from
    // dereferencing them.
    m_hover = m_focus = m_tooltipOwner = m_caretOwner = nullptr;
}

// --- background and window -------------------------------------------------

void PaintManager::SetBackColor(COLORREF back, COLORREF frame)
{
    m_backColor = back;
    m_frameColor = frame;
    Invalidate();
}

void PaintManager::SetBackMode(int mode, int border)
{
    m_backMode = mode;
    m_backBorder = border;
    Invalidate();
}

int PaintManager::LoadBKImage(const CString& relativePath)
{
    // The path is the skin folder plus the normalised relative path. The opacity flag is
    // recomputed for each image, including a null one.
    m_bkImage = MRender::LoadImage(Manager::GetSkinFolder() + Manager::NormalizePath(relativePath));
    m_bkOpaque = MRender::IsOpaque(m_bkImage);
    Invalidate();
    // 1 when the image loaded, 0 when it did not; either way the window repaints with the new
    // state.
    return m_bkImage.isNull() ? 0 : 1;
}

int PaintManager::LoadBKImage(unsigned resourceId, const CString& type)
{
    m_bkImage = MRender::LoadImageFromIDResource(resourceId, type, 1);
    m_bkOpaque = MRender::IsOpaque(m_bkImage);
    Invalidate();
    return m_bkImage.isNull() ? 0 : 1;
}

void PaintManager::SetLayeredWindow(int layered)
{
    // Any non-zero value is stored as 1. Per-pixel alpha on the native window follows the flag in
    // both directions.
    m_layered = layered ? 1 : 0;
    if (m_hWnd) {
        m_hWnd->SetPerPixelAlpha(m_layered);
        // Only turning layering on touches the extended style, adding WS_EX_LAYERED to it.
        if (m_layered)
            m_hWnd->SetStyles(m_hWnd->Style(), m_hWnd->ExStyle() | WS_EX_LAYERED);
    }
    Invalidate();
}

CRect PaintManager::GetClientRect() const
{
    // Before Init, or without a window, this is an empty rect rather than a failure.
    return m_window ? m_window->GetClientRect() : CRect();
}

CRect PaintManager::GetWindowRect() const
{
    return m_window ? m_window->GetWindowRect() : CRect();
}

CSize PaintManager::GetClientSize() const { return GetClientRect().Size(); }

void PaintManager::Invalidate()
{
    if (m_hWnd)
        m_hWnd->InvalidateAll();
}

void PaintManager::InvalidateRect(CRect rect, int)
{
    if (!m_hWnd)
        return;
    // A layered window always repaints whole, so the given rect matters only for an ordinary
    // window. The second parameter is ignored.
    if (m_layered)
        m_hWnd->InvalidateAll();
    else
        m_hWnd->Invalidate(rect.ToQRect());
}

void PaintManager::SetCapture()
{
    if (m_hWnd)
        m_hWnd->SetCapture(true);
    m_captured = 1;
}

void PaintManager::ReleaseCapture()
{
    if (m_hWnd)
        m_hWnd->SetCapture(false);
    m_captured = 0;
}

long PaintManager::SendMessageW(unsigned msg, unsigned wParam, long lParam)
{
    return m_window ? m_window->SendMessageW(msg, wParam, lParam) : 0;
}

long PaintManager::PostMessageW(unsigned msg, unsigned wParam, long lParam)
{
    return m_window ? m_window->PostMessageW(msg, wParam, lParam) : 0;
}

void PaintManager::SetCursor(int shape)
{
    // The value is taken as a Qt::CursorShape; a negative value leaves the current cursor as it
    // is.
    if (m_hWnd && shape >= 0)
        m_hWnd->setCursor(QCursor(Qt::CursorShape(shape)));
}

// --- control timers ----------------------------------------------------------

unsigned PaintManager::NextControlTimerId()
{
    // Ids are drawn from a counter modulo 240; ids the manager reserves and
    // ids the window already runs are skipped so the spaces never collide.
    for (int tries = 0; tries < 240; ++tries) {
        // The counter only grows, so the search continues from the last id handed out. Example: a
        // counter at 479 becomes 480, giving id 480 % 240 = 0.
        ++m_timerCounter;
        const unsigned id = m_timerCounter % 240;
        if (id == TIMER_MESSAGE_HOLD || id == TIMER_MESSAGE_FADE || id == TIMER_PROGRESS)
            continue;
        if (m_hWnd && m_hWnd->HasTimer(id))
            continue;
        const bool taken = std::any_of(m_controlTimers.begin(), m_controlTimers.end(),
                                       [id](const ControlTimer& t) { return t.id == id; });
        if (!taken)
            return id;
    }
    // Every one of the 240 residues was reserved or taken: no id is free.
    return 0xFFFFFFFFu;
}

int PaintManager::SetTimer(MControl* control, unsigned key, unsigned elapse)
{
    if (!control || !m_window || !m_hWnd)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_timersLock);
    for (ControlTimer& t : m_controlTimers) {
        // An existing entry is matched by control, key and the current native window.
        if (t.control != control || t.key != key || t.hwnd != m_hWnd)
            continue;
        // Starting a timer that is already running is refused rather than restarted.
        if (!t.stopped)
            return 0;
        // A stopped entry restarts under its old id. A failed restart is reported as failure
        // except when that id is 0.
        if (!m_window->SetTimer(t.id, elapse) && t.id != 0)
            return 0;
        t.stopped = 0;
        return 1;
    }
    const unsigned id = NextControlTimerId();
    // A new id starts on the native window directly and is recorded only if it started, so a
    // failed start leaves no entry behind.
    if (id == 0xFFFFFFFFu || !m_hWnd->StartTimer(id, elapse))
        return 0;
    ControlTimer t;
    t.hwnd = m_hWnd;
    t.key = key;
    t.id = id;
    t.control = control;
    m_controlTimers.push_back(t);
    return 1;
}

int PaintManager::KillTimer(MControl* control, unsigned key)
{
    std::lock_guard<std::recursive_mutex> lock(m_timersLock);
    for (ControlTimer& t : m_controlTimers) {
        // Matches on control and key alone. The entry stays, marked stopped, so a later SetTimer
        // reuses its id.
        if (t.control == control && t.key == key) {
            if (m_window)
                m_window->KillTimer(t.id);
            t.stopped = 1;
            return 1;
        }
    }
    return 0;
}

int PaintManager::KillTimer(MControl* control)
{
    std::lock_guard<std::recursive_mutex> lock(m_timersLock);
    int removed = 0;
    // Removes every entry of the control and returns how many were removed. Stopped entries are
    // not killed a second time.
    for (auto it = m_controlTimers.begin(); it != m_controlTimers.end();) {
        if (it->control == control) {
            if (m_window && !it->stopped)
                m_window->KillTimer(it->id);
            it = m_controlTimers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void PaintManager::ClearTimers()
{
    std::lock_guard<std::recursive_mutex> lock(m_timersLock);
    for (const ControlTimer& t : m_controlTimers)
        if (m_window && !t.stopped)
            m_window->KillTimer(t.id);
    m_controlTimers.clear();
}

void PaintManager::OnTimer(unsigned id)
{
    // The message strip gets the first chance at each timer id and consumes its own.
    if (m_strip.OnTimer(id))
        return;
    if (id == TIMER_CARET) {
        // Each caret tick flips the phase, and DrawCaret paints only in phase 1, which makes the
        // caret blink.
        m_caretPhase = !m_caretPhase;
        if (m_caretShown)
            InvalidateRect(m_caretRect, 0);
        return;
    }
    MControl* owner = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_timersLock);
        for (const ControlTimer& t : m_controlTimers)
            if (t.id == id && !t.stopped) {
                owner = t.control;
                break;
            }
    }
    // The control is called after the timers lock is released, so the handler runs without holding
    // it.
    if (owner)
        owner->OnTimer();
}

// --- tick --------------------------------------------------------------------

unsigned PaintManager::SetMTimer(unsigned milliseconds)
{
    // UiLock first, then the state lock, the same order KillMTimer uses.
    UiLock ui;  // no tick of this window runs meanwhile
    std::lock_guard<std::mutex> state(m_tickStateLock);
    // A running tick is replaced, so at most one tick id is live at a time.
    if (m_tickId)
        MTimer::KillTimer(m_tickId);
    m_tickPeriod = milliseconds;
    m_tickAsleep = false;
    m_tickId = MTimer::SetTimer(milliseconds, CString(), 0);
    return m_tickId;
}

void PaintManager::KillMTimer(unsigned id)
{
    UiLock ui;
    std::lock_guard<std::mutex> state(m_tickStateLock);
    // An id of 0 matches any tick; a non-zero id that is not the current tick is ignored.
    if (id != 0 && id != m_tickId)
        return;
    // A zero period stops WakeTick from restarting the tick later.
    m_tickPeriod = 0;
    m_tickAsleep = false;
    if (!m_tickId)
        return;
    MTimer::KillTimer(m_tickId);
    m_tickId = 0;
}

bool PaintManager::IsTickAsleep() const
{
    std::lock_guard<std::mutex> state(m_tickStateLock);
    return m_tickAsleep;
}

void PaintManager::WakeTick()
{
    // Without the UI lock: callers may hold control locks that the tick
    // thread takes after the UI lock.
    std::lock_guard<std::mutex> state(m_tickStateLock);
    // No period means no tick was set, or it was killed; a destroyed manager never restarts its
    // tick.
    if (!m_tickPeriod || m_destroyed)
        return;
    if (!m_tickAsleep) {
        m_wakePending = true;  // a tick deciding to sleep right now does not
        return;
    }
    m_tickAsleep = false;
    // The restarted tick gets a new id. OnMTimer ignores any other id, so messages from the old
    // timer do nothing.
    m_tickId = MTimer::SetTimer(m_tickPeriod, CString(), 0);
}

void PaintManager::SleepTickIfIdle()
{
    std::lock_guard<std::mutex> state(m_tickStateLock);
    // A pending wake cancels exactly one sleep. Example: a tick finds nothing animating, AddMTimer
    // then sets the flag, and this call clears the flag and keeps the tick running, so the next
    // tick sees the new control.
    if (std::exchange(m_wakePending, false) || !m_tickId)
        return;
    MTimer::KillTimer(m_tickId);
    m_tickId = 0;
    m_tickAsleep = true;
}

void PaintManager::AddMTimer(MControl* control)
{
    if (!control)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_tickLock);
        // A control is listed once, however often it asks to be ticked.
        if (std::find(m_tickControls.begin(), m_tickControls.end(), control) == m_tickControls.end())
            m_tickControls.push_back(control);
    }
    // Called after the list lock is released.
    WakeTick();
}

void PaintManager::DeleteFSTimer(MControl* control)
{
    std::lock_guard<std::recursive_mutex> lock(m_tickLock);
    // Removes every occurrence. It does not wake or stop the tick; the next tick decides whether
    // to sleep.
    m_tickControls.erase(std::remove(m_tickControls.begin(), m_tickControls.end(), control), m_tickControls.end());
}

void PaintManager::OnMTimer(unsigned id)
{
    // Ignores messages from an earlier tick id and ticks arriving after teardown.
    if (id != m_tickId || m_destroyed)
        return;
    // The controls lock comes before the tick lock, matching the order used elsewhere.
    std::lock_guard<std::recursive_mutex> controls(m_controlsLock);
    std::lock_guard<std::recursive_mutex> lock(m_tickLock);
    const bool onScreen = m_hWnd && m_hWnd->IsExposedNow();
    bool animating = false;
    const size_t count = m_tickControls.size();
    // The count is fixed before the loop and the size is re-checked on each pass. A control's
    // OnTimer may remove entries, which shrinks the list, and entries added meanwhile wait for the
    // next tick.
    for (size_t i = 0; onScreen && i < count && i < m_tickControls.size(); ++i) {
        MControl* c = m_tickControls[i];
        // Only a control that is running, visible and under a visible parent counts as animating.
        if (c->IsRunTimer() && c->IsVisible() && c->IsParentVisible()) {
            animating = true;
            c->OnTimer();
        }
    }
    // Nothing to animate: sleep. A control started or shown meanwhile has
    // either left a pending wake (no sleep) or restarts the tick afterwards.
    if (!animating)
        SleepTickIfIdle();
}

// --- focus and tooltip ------------------------------------------------------

void PaintManager::SetFocusControl(MControl* control)
{
    // Setting the same control again is a no-op and sends no focus calls.
    if (control == m_focus)
        return;
    MControl* old = m_focus;
    m_focus = control;
    // The old control loses focus before the new one gains it.
    if (old)
        old->SetControlFocus(0);
    if (control)
        control->SetControlFocus(1);
    UpdateInputMethod();
}

void PaintManager::StoreFocusControl(MControl* control)
{
    if (control == m_focus)
        return;
    // Records the focus without telling either control, unlike SetFocusControl.
    m_focus = control;
    UpdateInputMethod();
}

void PaintManager::UpdateInputMethod()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Input-method state is touched only from the application's own thread; without a
    // QGuiApplication nothing happens.
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

MControl* PaintManager::GetNextFocusableControl()
{
    std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
    const size_t n = m_controls.size();
    if (n == 0)
        return nullptr;
    size_t start = 0;
    auto it = std::find(m_controls.begin(), m_controls.end(), m_focus);
    if (it != m_controls.end())
        start = size_t(it - m_controls.begin()) + 1;
    for (size_t k = 0; k < n; ++k) {
        MControl* c = m_controls[(start + k) % n];
        if (c->IsVisible() && c->IsEnabled() && c->IsTabStop())
            return c;
    }
    return nullptr;
}

MControl* PaintManager::GetPrevFocusableControl()
{
    std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
    const size_t n = m_controls.size();
    if (n == 0)
        return nullptr;
    size_t start = n - 1;
    auto it = std::find(m_controls.begin(), m_controls.end(), m_focus);
    if (it != m_controls.end())
        start = (size_t(it - m_controls.begin()) + n - 1) % n;
    for (size_t k = 0; k < n; ++k) {
        MControl* c = m_controls[(start + n - k) % n];
        if (c->IsVisible() && c->IsEnabled() && c->IsTabStop())
            return c;
    }
    return nullptr;
}

void PaintManager::SetTooltip(const CString& text, CRect rect)
{
    m_tooltipText = text;
    m_tooltipRect = rect;
    // Empty text marks the tooltip inactive and hides it.
    m_tooltipActive = text.isEmpty() ? 0 : 1;
    // The tooltip window is created lazily, on the first non-empty text, and only once a native
    // window exists.
    if (!m_tooltipWnd && m_hWnd && !text.isEmpty())
        m_tooltipWnd = new TooltipWindow(m_hWnd);
    if (m_tooltipWnd) {
        if (text.isEmpty())
            m_tooltipWnd->Deactivate();
        else
            m_tooltipWnd->Activate(text);
    }
}

void PaintManager::ClearTooltip()
{
    m_tooltipActive = 0;
    m_tooltipText.clear();
    m_tooltipOwnerId = 0;
    m_tooltipOwner = nullptr;
    if (m_tooltipWnd)
        m_tooltipWnd->Deactivate();
}

void PaintManager::SetTooltipOwner(MControl* control)
{
    m_tooltipOwner = control;
    // The id is stored beside the pointer and reset together with it.
    m_tooltipOwnerId = control ? control->GetControlID() : 0;
}

// --- message strip and balloon ----------------------------------------------

void PaintManager::SetMessage(const CString& text, CRect rect, int level) { m_strip.SetMessage(text, rect, level); }

void PaintManager::SetProgress(int percent, const CString& text, CRect rect)
{
    // The strip also gets the current client rect.
    m_strip.SetProgress(percent, text, rect, GetClientRect());
}

void PaintManager::SetAirBladderHandler(AirBladderHandler handler) { g_airBladder = handler; }

void PaintManager::SetAirBladderMsg(const CString& text, CPoint pt, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode)
{
    if (g_airBladder)
        g_airBladder(this, text, pt, type, mode, 1);
}

void PaintManager::ShowAirBladder(int show, int)
{
    // The second parameter is ignored; show selects mode 2 (show) or 0 (hide).
    if (g_airBladder)
        g_airBladder(this, CString(), CPoint(), 0, 0, show ? 2 : 0);
}

// --- controls ----------------------------------------------------------------

MControl* PaintManager::CreateControl(unsigned kind, MObject* parent, const CString& className, unsigned id,
                                      CRect rect, const CString& title, int visible, int enabled)
{
    // A null result from the factory is returned as is, and the manager is not told about it.
    MControl* control = CreateDialogControl(className, parent, id, rect, title, visible, enabled);
    if (!control)
        return nullptr;
    // The control is bound to this manager before it joins a list.
    control->SetManager(this);
    // Kind 0 makes an area; any other kind makes an ordinary control.
    if (kind == 0)
        AddArea(control);
    else
        AddControl(control);
    return control;
}

void PaintManager::AddControl(MControl* control)
{
    if (!control)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
    m_controls.push_back(control);
}

void PaintManager::AddArea(MControl* area)
{
    if (!area)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_areasLock);
    m_areas.push_back(area);
}

MControl* PaintManager::GetControl(unsigned id)
{
    // Controls are searched first, each before its descendants, then areas; the first match wins.
    for (MControl* c : m_controls) {
        if (c->GetControlID() == id)
            return c;
        if (MControl* found = c->GetControl(id))
            return found;
    }
    for (MControl* a : m_areas) {
        if (a->GetControlID() == id)
            return a;
        if (MControl* found = a->GetControl(id))
            return found;
    }
    return nullptr;
}

int PaintManager::RemoveControl(MControl* control)
{
    if (!control)
        return 0;
    // Focus is dropped before deletion, so the control is told while it still exists.
    if (m_focus == control) {
        control->SetControlFocus(0);
        m_focus = nullptr;
    }
    bool found = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
        auto it = std::find(m_controls.begin(), m_controls.end(), control);
        if (it != m_controls.end()) {
            m_controls.erase(it);
            found = true;
        }
    }
    // Only searched when the control is not in the control list.
    if (!found) {
        std::lock_guard<std::recursive_mutex> lock(m_areasLock);
        auto it = std::find(m_areas.begin(), m_areas.end(), control);
        if (it != m_areas.end()) {
            m_areas.erase(it);
            found = true;
        }
    }
    // Only a control found in one of the lists is deleted. The return value is 0 either way.
    if (found)
        delete control;
    return 0;
}

void PaintManager::ClearAllControls()
{
    ClearAreaControls();
    ClearControls();
}

void PaintManager::ClearAreaControls()
{
    std::vector<MControl*> areas;
    {
        std::lock_guard<std::recursive_mutex> lock(m_areasLock);
        // The list is emptied under the lock and deleted outside it, so anything the deletions
        // reach finds no stale entries.
        areas.swap(m_areas);
    }
    for (MControl* a : areas)
        delete a;
}

void PaintManager::ClearControls()
{
    std::vector<MControl*> controls;
    {
        std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
        controls.swap(m_controls);
    }
    // Reset without SetControlFocus calls, because the controls are about to be deleted.
    m_hover = nullptr;
    m_focus = nullptr;
    for (MControl* c : controls)
        delete c;
}

// Drops every reference the manager holds to the control, including its tick entry and timers, but
// does not delete it.
void PaintManager::ForgetControl(MControl* control)
{
    if (m_hover == control)
        m_hover = nullptr;
    if (m_focus == control)
        StoreFocusControl(nullptr);
    if (m_tooltipOwner == control) {
        m_tooltipOwner = nullptr;
        m_tooltipOwnerId = 0;
    }
    if (m_caretOwner == control)
        m_caretOwner = nullptr;
    DeleteFSTimer(control);
    KillTimer(control);
    {
        std::lock_guard<std::recursive_mutex> lock(m_controlsLock);
        m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    }
    std::lock_guard<std::recursive_mutex> lock(m_areasLock);
    m_areas.erase(std::remove(m_areas.begin(), m_areas.end(), control), m_areas.end());
}

void PaintManager::SetScrollResID(unsigned vertical, unsigned horizontal)
{
    m_scrollVId = vertical;
    m_scrollHId = horizontal;
}

// --- caret ---------------------------------------------------------------------

void PaintManager::CreateCaret(MControl* owner, int width, int height)
{
    m_caretOwner = owner;
    // The top-left corner is kept and only the size changes; SetCaretPos moves it.
    m_caretRect = CRect(m_caretRect.left, m_caretRect.top, m_caretRect.left + width, m_caretRect.top + height);
}

void PaintManager::ShowCaret(int show)
{
    m_caretShown = show ? 1 : 0;
    // Phase 1 makes the caret visible at once instead of waiting for the next blink.
    m_caretPhase = 1;
    if (m_window) {
        if (show)
            m_window->SetTimer(TIMER_CARET, 500);
        else
            m_window->KillTimer(TIMER_CARET);
    }
    InvalidateRect(m_caretRect, 0);
}

void PaintManager::SetCaretPos(CPoint pt)
{
    // Both the old and new caret rects are invalidated, so no trace is left at the old place.
    InvalidateRect(m_caretRect, 0);
    m_caretRect = CRect(pt.x, pt.y, pt.x + m_caretRect.Width(), pt.y + m_caretRect.Height());
    m_caretPhase = 1;
    InvalidateRect(m_caretRect, 0);
}

void PaintManager::DrawCaret(HDC& hdc)
{
    if (!m_caretShown || !m_caretPhase || !hdc.painter || m_caretRect.IsRectEmpty())
        return;
    // The caret is a solid fill of its rect, drawn with the painter in hdc.
    hdc.painter->fillRect(m_caretRect.ToQRect(), QColor(0xE6, 0xE6, 0xE6));
}

// --- resources -----------------------------------------------------------------

ImgResInfo* PaintManager::AddImgResInfo(const CString& path, int frames) { return m_images.Add(path, frames); }

ImgResInfo* PaintManager::AddImgResInfo(unsigned id, const CString& type, int frames, int module)
{
    return m_images.Add(id, type, frames, module);
}

void PaintManager::ClearImgResInfo() { m_images.Clear(); }

const FontFamily* PaintManager::AddTempFont(const CString& face, const CString& file)
{
    return m_fonts.AddTempFont(face, file);
}

const FontFamily* PaintManager::AddTempFont(const CString& face, unsigned resourceId)
{
    return m_fonts.AddTempFont(face, resourceId);
}

const FontFamily* PaintManager::FindTempFont(const CString& face) { return m_fonts.FindTempFont(face); }
int PaintManager::AddGDITempFont(unsigned resourceId) { return m_fonts.AddGDITempFont(resourceId); }
void PaintManager::ClearTempFont() { m_fonts.Clear(); }

// --- repaint requests ----------------------------------------------------------

long PaintManager::OnControlUpdate(CRect rect, int redraw, MControl* control)
{
    // With redraw, the control is asked to render again against the background colour.
    if (redraw && control)
        control->SetUpdate(0, m_backColor);
    if (m_overlap && control) {
        // Later areas and controls meeting the rect copied the old pixels
        // under them: they render again and are repainted too.
        // Lock order everywhere: controls, then areas.
        std::lock_guard<std::recursive_mutex> controls(m_controlsLock);
        std::lock_guard<std::recursive_mutex> areas(m_areasLock);
        bool after = false;
        // Controls before the updated one are skipped. Each later one reports what it covers via
        // MarkStaleUnder, and the rect grows as it goes. Example: the rect is (0,0,10,10), and a
        // later control returns (5,5,20,20), so the rect becomes (0,0,20,20). Any control after
        // that is tested against the larger rect.
        auto widen = [&](MControl* c) {
            if (c == control) {
                after = true;
                return;
            }
            if (after)
                rect = rect.United(c->MarkStaleUnder(rect, m_backColor));
        };
        // Areas come before controls, so a control in the area list counts everything in the
        // control list as later.
        for (MControl* a : m_areas)
            widen(a);
        for (MControl* c : m_controls)
            widen(c);
    }
    InvalidateRect(rect, 0);
    return 0;
}

}  // namespace OXA
