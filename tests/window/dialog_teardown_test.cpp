// Every dialog class closes its window in its own destructor, so that the
// window's timers stop and a running tick of the animation thread ends
// before any part of the object is destroyed. The base class reports a
// window it still finds open on standard error.
#include <functional>
#include <memory>

#include "app/pages/custom_key_dlg.h"
#include "app/pages/lcd_delay_edit_dlg.h"
#include "app/pages/led_wait_dlg2.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/ui_message_box.h"
#include "app/window/update_tip_dlg.h"
#include "app/window/wait_dlg.h"
#include "oxa/controls/combo_box_wnd.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/core/popup_window.h"
#include "tests/window/window_test_support.h"

using namespace OXA;

namespace {

struct DialogCase {
    const char* name;
    std::function<MDialog*()> make;
};

TEST(DialogTeardown, EveryDialogClosesItsWindowBeforeItsMembersGo)
{
    const DialogCase cases[] = {
        {"WaitDlg", [] { return new WaitDlg; }},
        {"CUIMessageBox", [] { return new CUIMessageBox(u"title"_qs, u"message"_qs, CUIMessageBox::kStyleYesNo); }},
        {"CloseWindowTipDlg", [] { return new CloseWindowTipDlg(false); }},
        {"UpdateTipDlg", [] { return new UpdateTipDlg; }},
        {"CustomKeyDlg", [] { return new CustomKeyDlg(0x14, 1, 0); }},
        {"MPopupWnd", [] { return new MPopupWnd; }},
        {"MenuWnd", [] { return new MenuWnd(nullptr); }},
        {"CComboBoxWnd", [] { return new CComboBoxWnd; }},
        {"LEDWaitDlg2", [] { return new LEDWaitDlg2; }},
        {"LCDDelayEditDlg", [] { return new LCDDelayEditDlg(120); }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        MDialog* dialog = c.make();
        ASSERT_NE(dialog->Create(nullptr, u"teardown"_qs, WS_POPUP, 0, CRect(0, 0, 240, 160)), nullptr);
        dialog->ShowWindow(SW_SHOW);
        // The window's animation tick is registered while the dialog is deleted.
        ASSERT_NE(dialog->SetMTimer(5), 0u);
        testing::internal::CaptureStderr();
        delete dialog;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("destroyed with its window open"), std::string::npos) << said;
    }
}

}  // namespace
