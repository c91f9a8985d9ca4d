/*
 * A topmost wait dialog with a title, a "Loading: n%" line and a progress bar from 0 to 100.
 * InitUI starts both the line and the bar at 1%, and SetUploadProgress moves them together.
 */
#include "app/pages/led_wait_dlg2.h"

#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "oxa/controls/progress.h"
#include "oxa/controls/text.h"

using namespace OXA;

int LEDWaitDlg2::OnInitDialog()
{
    MDialog::OnInitDialog();
    ModifyExStyle(0, WS_EX_TOPMOST);
    return 1;
}

void LEDWaitDlg2::InitUI(CRect client)
{
    LoadBKImage(u"img_loading_bkg.png"_qs);
    auto* title = static_cast<MText*>(CreateControl(u"MText"_qs, 30, CRect(17, 15, 167, 35), GetText(861)));
    if (title) {
        title->SetTextColor(0xFFEE6E01u);
        SetFontSize(title, 14);
        title->SetRresponse(0);
    }
    m_progressText =
        static_cast<MText*>(CreateControl(u"MText"_qs, 31, CRect(30, 60, 190, 80), u"Loading: 1%"_qs));
    if (m_progressText) {
        m_progressText->SetTextColor(0xFF969696u);
        m_progressText->SetRresponse(0);
    }
    // The bar spans the client width less 30 pixels on each side; its maximum of 100 lets a
    // percent be set directly.
    m_progress = static_cast<MProgress*>(CreateControl(u"MProgress"_qs, 32, CRect(30, 80, client.Width() - 30, 90), CString()));
    if (m_progress) {
        m_progress->SetMaxProgress(100);
        m_progress->SetProgress(1);
    }
}

// The value is shown and set as given, without clamping; for example 42 gives "Loading: 42%" and
// the bar at 42.
void LEDWaitDlg2::SetUploadProgress(int percent)
{
    if (m_progressText) m_progressText->SetTitle(QString::asprintf("Loading: %d%%", percent));
    if (m_progress) m_progress->SetProgress(percent);
}
