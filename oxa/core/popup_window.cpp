/*
 * Implements the popup. When it loses activation while visible, it posts itself WM_CLOSE. On
 * creation it adds the tool-window extended style, and on dialog init it turns off window
 * dragging. Notifications reach the logical parent through its own OnMessage when it is a control
 * or dialog.
 */
#include "oxa/core/popup_window.h"

#include "oxa/core/native_window.h"

namespace OXA {

MPopupWnd::MPopupWnd() { m_colorKey = 0xF1F1F1; }

MPopupWnd::~MPopupWnd() { DestroyWindow(); }

long MPopupWnd::SendMessageToParent(unsigned code, unsigned wParam, long lParam)
{
    if (!m_logicalParent)
        return 0;
    if (auto* control = dynamic_cast<MControl*>(m_logicalParent))
        return control->OnMessage(0, code, wParam, lParam);
    if (auto* dialog = dynamic_cast<MDialog*>(m_logicalParent))
        return dialog->OnMessage(0, code, wParam, lParam);
    return m_logicalParent->OnBaseMessage(0, code, wParam, lParam);
}

// Posting defers the close until the current message has been handled.
void MPopupWnd::CloseWindow() { PostMessageW(WM_CLOSE, 0, 0); }

long MPopupWnd::OnWindowMessage(unsigned msg, unsigned wParam, long lParam)
{
    if (msg == WM_ACTIVATE && wParam == WA_INACTIVE && m_hWnd && m_hWnd->isVisible())
        CloseWindow();
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

int MPopupWnd::OnInitDialog()
{
    MDialog::OnInitDialog();
    m_manager.EnableWndDrag(0);
    return 1;
}

int MPopupWnd::OnCreate(CREATESTRUCT* cs)
{
    MDialog::OnCreate(cs);
    ModifyExStyle(0, WS_EX_TOOLWINDOW);
    return 1;
}

}  // namespace OXA
