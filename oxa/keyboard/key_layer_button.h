#pragma once
// A text-only radio button for choosing between the normal and the Fn
// layer: its title in white, faded while hovered, pressed or disabled, and
// in the select colour while checked. Checking it (a click, or Space with
// the focus) unchecks the buttons of its group (same parent, same group
// name) and reports code 2 (click) or code 7 with the check (Space).
// An image strip may be set but is not drawn.
#include "oxa/controls/button_group.h"
#include "oxa/core/control_font.h"

namespace OXA {

class OXA_API KeyLayerButton : public MControlFont, public GroupMember {
public:
    static constexpr int kFrames = 8;

    KeyLayerButton(MObject* parent, unsigned id, CRect rect, const CString& title = CString(), int visible = 1,
                   int enabled = 1);
    ~KeyLayerButton() override;

    const char16_t* GetClassNameW() const override;
    void DrawControl(HDC& hdc, CRect paint) override;
    int SetControlFocus(int focus) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
    int SetImage(unsigned resourceId, const CString& type, int frames) override;
    int SetImage(const CString& path, int frames) override;
    int KeptFrameShown() const override { return m_state; }

    // Refused while disabled; unchecks the group when the value changes.
    int SetCheck(int check);
    // Sets the check whether enabled or not, leaving the group alone.
    void SetControlCheck(int check);
    int GetCheck() const { return m_check; }
    // Unchecks the rest of the group; 0 without a parent.
    int ResetGroupCheck();
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const override { return m_group; }
    void ClearGroupCheck() override;

    int GetState() const { return m_state; }
    bool HasFocusFlag() const { return m_focusFlag; }
    // The text colour of a state frame.
    static ARGB FrameColour(int frame);

private:
    void SetState(int state);

    int m_check = 0;
    int m_state = 0;
    bool m_pressed = false;
    bool m_focusFlag = false;
    CString m_group = u"KeyLayerButton"_qs;
};

}  // namespace OXA
