#pragma once
// The key assignment dialog (720 x 380, centred on the main window): a key
// with modifiers captured from the keyboard, a combination of up to three
// captured keys, a macro, a mouse, media or system function, or a program,
// web address or text the computer handles, for one key of one profile and
// layer. Apply stores the binding and closes; a binding that cannot be
// built keeps the dialog open.
#include <memory>

#include "features/keys/custom_key_logic.h"
#include "oxa/core/dialog.h"

class KeyCaptureHook;
class QObject;
struct LowLevelKeyEvent;

namespace OXA {
class CCheckButton;
class MComboBox;
class MEdit;
class MText;
class MControl;
}  // namespace OXA

class CustomKeyDlg : public OXA::MDialog {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 380;
    static constexpr unsigned kKeyCapturedMessage = 1654;

    CustomKeyDlg(int keyCode, int profile, int layer);
    ~CustomKeyDlg() override;

    const char16_t* GetWindowClassName() const override { return u"CustomKeyDlg"; }
    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int OnKeyDown(unsigned vk, unsigned repeat, unsigned flags) override;

    // The key capture's message: 1 swallows the event.
    long OnCapturedKey(const LowLevelKeyEvent& event);
    CustomKeyLogic& Logic() { return m_logic; }
    // The type chosen in the type list.
    int ChosenType() const;
    void ChooseType(int type);

private:
    void ShowType(int type);
    void FillValues(int type);
    void ShowCount();
    void StartCapture(unsigned fieldId);
    void StopCapture();
    void ChooseProgram();
    void ApplyBinding();
    OXA::MEdit* Edit(unsigned id) const;

    CustomKeyLogic m_logic;
    int m_keyCode;
    std::unique_ptr<KeyCaptureHook> m_hook;
    std::unique_ptr<QObject> m_noInputMethod;
    unsigned m_captureField = 0;  // 38 or 50..52 while capturing
    CString m_programPath;
    OXA::MComboBox* m_types = nullptr;
    OXA::MComboBox* m_values = nullptr;
    OXA::MComboBox* m_playModes = nullptr;
    OXA::CCheckButton* m_modifiers[4] = {};  // Shift, Ctrl, Win, Alt
};

// Runs the dialog modally over the owner; true when it stored a binding.
bool RunCustomKeyDlg(OXA::MDialog* owner, int keyCode, int profile, int layer);
