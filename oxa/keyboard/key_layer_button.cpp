/*
 * Runs the layer button through eight state frames: 0 to 3 are normal, hover, pressed and disabled
 * while unchecked, and 4 to 7 are the same while checked. Every state change goes through
 * SetState, which repaints only when the frame differs. The drawing picks each frame's text colour
 * with FrameColour. A mouse release checks the button, unchecks the rest of the group and sends
 * code 2 only when it lands inside after a press on this button.
 */
#include "oxa/keyboard/key_layer_button.h"

#include <QPainter>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"

namespace OXA {

namespace {
constexpr unsigned kVkSpace = 0x20;
}

KeyLayerButton::KeyLayerButton(MObject* parent, unsigned id, CRect rect, const CString& title, int visible,
                               int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1)
{
    m_frameCount = kFrames;
    SetTabStop(1);
}

KeyLayerButton::~KeyLayerButton() = default;

const char16_t* KeyLayerButton::GetClassNameW() const { return u"KeyLayerButton"; }

ARGB KeyLayerButton::FrameColour(int frame)
{
    switch (frame) {
    case 0: return 0xFFFFFFFFu;
    case 4:
    case 5: return Manager::GetSelectColor();
    default: return 0xC8FFFFFFu;
    }
}

void KeyLayerButton::DrawControl(HDC& hdc, CRect)
{
    // The lambda draws one frame: the title clipped to dst, in that frame's colour; an empty title
    // leaves the frame blank.
    DrawCachedFrame(hdc, kFrames, m_state, [this](QPainter& p, int frame, CRect dst) {
        if (m_title.isEmpty())
            return;
        p.setClipRect(dst.ToQRect());
        MRender::DrawText(p, dst, m_title, FrameColour(frame), GetGDIFont(), 1, 4);
    });
}

void KeyLayerButton::SetState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    UpdateControl(0, 0);
}

int KeyLayerButton::SetCheck(int check)
{
    // A disabled button keeps its check and reports it unchanged.
    if (!m_enabled)
        return m_check;
    const int value = check ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    // The frame follows the value even when unchanged, but only a change touches the group or
    // repaints.
    m_state = value ? 4 : 0;
    if (changed) {
        ResetGroupCheck();
        UpdateControl(0, 0);
    }
    return m_check;
}

void KeyLayerButton::SetControlCheck(int check)
{
    m_check = check ? 1 : 0;
    m_state = m_check ? 4 : 0;
    UpdateControl(0, 0);
}

int KeyLayerButton::ResetGroupCheck()
{
    if (!GetParantObject())
        return 0;
    UncheckGroup(this, m_group);
    return 1;
}

void KeyLayerButton::ClearGroupCheck()
{
    m_check = 0;
    m_state = 0;
    UpdateControl(0, 0);
}

int KeyLayerButton::SetImage(unsigned resourceId, const CString& type, int frames)
{
    return MControlFont::SetImage(resourceId, type, frames);
}

int KeyLayerButton::SetImage(const CString& path, int frames) { return MControlFont::SetImage(path, frames); }

int KeyLayerButton::SetControlFocus(int focus)
{
    const int result = MControlFont::SetControlFocus(focus);
    if (m_visible && m_enabled) {
        // The focus flag changes only while visible and enabled, and it is what lets Space check
        // the button.
        m_focusFlag = focus != 0;
        UpdateControl(1, 0);
    }
    return result;
}

void KeyLayerButton::SetControlEnabled(int enabled)
{
    enabled = enabled ? 1 : 0;
    if (enabled == m_enabled)
        return;
    MControlFont::SetControlEnabled(enabled);
    // For example, disabling a checked button shows frame 7, and enabling it again shows frame 4.
    if (enabled)
        SetState(m_check ? 4 : 0);
    else
        SetState(m_check ? 7 : 3);
}

int KeyLayerButton::OnControlMouseMove(unsigned, CPoint pt)
{
    // While a press is held or the button is disabled, hovering leaves the frame alone, so the
    // pressed frame stays until release.
    if (!m_enabled || m_pressed)
        return m_rect.PtInRect(pt) ? 1 : 0;
    const bool inside = m_rect.PtInRect(pt);
    SetState(inside ? (m_check ? 5 : 1) : (m_check ? 4 : 0));
    return inside ? 1 : 0;
}

int KeyLayerButton::OnControlLButtonDown(unsigned, CPoint)
{
    if (!m_enabled)
        return 0;
    m_pressed = true;
    // Pressing an already checked button also gives it the focus flag, so Space then reports.
    if (m_check) {
        m_focusFlag = true;
        SetState(6);
    } else {
        SetState(2);
    }
    return 1;
}

int KeyLayerButton::OnControlLButtonUp(unsigned, CPoint pt)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (!m_enabled)
        return 0;
    const bool inside = m_rect.PtInRect(pt);
    if (inside && wasPressed) {
        m_check = 1;
        ResetGroupCheck();
        SendMessageW(2, 0, 0);
        SetState(5);
    } else if (inside) {
        SetState(m_check ? 5 : 1);
    } else {
        SetState(m_check ? 4 : 0);
    }
    return 1;
}

int KeyLayerButton::OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers)
{
    // Only a bare Space counts; any modifier or a missing focus flag passes the key on.
    if (vk != kVkSpace || !m_focusFlag || modifiers != 0)
        return 0;
    if (m_enabled && !m_check) {
        m_check = 1;
        ResetGroupCheck();
        SetState(4);
    }
    // Code 7 goes out even when the button was already checked or is disabled, with the current
    // check as lParam.
    SendMessageW(7, 0, m_check);
    return 1;
}

}  // namespace OXA
