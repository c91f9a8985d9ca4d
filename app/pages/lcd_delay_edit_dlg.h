#pragma once
// The frame delay dialog: the delay of this frame (radio 33, field 36) or
// of every frame (radio 34, field 38), applied with button 39.
#include "oxa/core/dialog.h"

namespace OXA {
class CRadioButton;
class MEdit;
}  // namespace OXA

class LCDDelayEditDlg : public OXA::MDialog {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    explicit LCDDelayEditDlg(int delay = 50) : m_delay(delay) {}
    ~LCDDelayEditDlg() override { DestroyWindow(); }

    const char16_t* GetWindowClassName() const override { return u"LCDDelayEditDlg"; }
    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // After OK: the text of the chosen field and whether it is for all frames.
    CString Text() const { return m_text; }
    bool AllFrames() const { return m_allFrames; }

private:
    void ChooseAll(bool all);

    int m_delay;
    OXA::CRadioButton* m_this = nullptr;
    OXA::CRadioButton* m_all = nullptr;
    OXA::MEdit* m_thisField = nullptr;
    OXA::MEdit* m_allField = nullptr;
    CString m_text;
    bool m_allFrames = false;
};
