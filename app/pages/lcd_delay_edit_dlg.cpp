/*
 * A dialog that asks for a frame delay, either for this frame or for all frames. InitUI builds the
 * title, the close button, two radios in one group, each paired with a numeric field, and the
 * apply button. ChooseAll enables only the field of the chosen radio and records the choice. On
 * apply, OnMessage reads the radio again, copies the chosen field's text into m_text and closes
 * with OK, so Text() and AllFrames() are meaningful only after OK.
 */
#include "app/pages/lcd_delay_edit_dlg.h"

#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "oxa/controls/button.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/radio_button.h"
#include "oxa/controls/text.h"

using namespace OXA;

namespace {

namespace Id {
constexpr unsigned kTitle = 31, kClose = 32, kThis = 33, kAll = 34, kThisField = 36, kAllField = 38, kApply = 39;
}  // namespace Id

constexpr ARGB kTextColour = 0xFFE6E6E6u;

}  // namespace

int LCDDelayEditDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    // Made topmost so the dialog stays above the main window while it is open.
    ModifyExStyle(0, WS_EX_TOPMOST);
    return 1;
}

void LCDDelayEditDlg::InitUI(CRect client)
{
    const int w = client.Width(), h = client.Height();
    LoadBKImage(u"bk_prompt.png"_qs);
    SetBackMode(1, 30);
    // The title is a 200-pixel strip centred on the client; with w = 300 it runs from x 50 to 250.
    auto* title = static_cast<MText*>(CreateControl(u"MText"_qs, Id::kTitle, CRect(w / 2 - 100, 10, w / 2 + 100, 40),
                                                    GetText(837)));
    if (title) {
        title->SetAlignment(1, 1);
        title->EnableVCenter(1);
        title->SetTextColor(0xFFFFFFFFu);
        SetFontSize(title, 16);
    }
    auto* close = static_cast<MButton*>(CreateControl(u"CImageButton"_qs, Id::kClose, CRect(w - 40, 15, w - 21, 34), CString()));
    if (close) {
        close->SetImage(u"sysbtn_close.png"_qs, 4);
        close->SetTooltip(GetText(2));
    }
    // Both radios get the same group name, so they act as one choice.
    auto radio = [this](unsigned id, CRect rect, int text) {
        auto* r = static_cast<CRadioButton*>(CreateControl(u"CRadioButton"_qs, id, rect, GetText(text)));
        if (r) {
            r->SetGroupName(u"DELAYTIME_TYPE"_qs);
            r->SetImage(u"btn_radiobox.png"_qs, 8);
            r->SetTextColor(kTextColour);
            r->SetAlignment(0, 1);
        }
        return r;
    };
    auto field = [this](unsigned id, CRect rect, const CString& text) {
        auto* e = static_cast<MEdit*>(CreateControl(u"MEdit"_qs, id, rect, text));
        if (e) {
            e->SetImage(u"img_edit.png"_qs, 1);
            // Three digits at most and digits only, so a field holds 0..999 or nothing; the text
            // is handed out unparsed.
            e->SetLimitText(3);
            e->SetNumberOnly(1);
            e->SetTextColor(0xFFF0F0F0u);
            e->SetAlignment(1, 1);
        }
        return e;
    };
    m_this = radio(Id::kThis, CRect(20, 60, 150, 90), 825);
    // This frame's field starts at the delay given to the constructor (50 by default); the
    // all-frames field always starts at 50.
    m_thisField = field(Id::kThisField, CRect(150, 60, 280, 90), QString::number(m_delay));
    m_all = radio(Id::kAll, CRect(20, 96, 150, 126), 826);
    m_allField = field(Id::kAllField, CRect(150, 96, 280, 126), u"50"_qs);
    auto* apply =
        static_cast<MButton*>(CreateControl(u"MButton"_qs, Id::kApply, CRect(w / 2 - 60, h - 50, w / 2 + 60, h - 20),
                                            GetText(22)));
    if (apply) {
        apply->SetImage(u"btn_apply.png"_qs, 4);
        apply->SetTextColor(0xFFFFFFFFu);
    }
    // The dialog opens on this frame: its radio is checked and ChooseAll(false) leaves only field
    // 36 editable.
    if (m_this) m_this->SetCheck(1);
    ChooseAll(false);
}

void LCDDelayEditDlg::ChooseAll(bool all)
{
    if (m_thisField) m_thisField->SetEnabled(!all);
    if (m_allField) m_allField->SetEnabled(all);
    m_allFrames = all;
}

long LCDDelayEditDlg::OnMessage(unsigned id, unsigned code, unsigned, long)
{
    // Only notification code 2 is acted on, and every message returns 0.
    if (code != 2) return 0;
    switch (id) {
    case Id::kThis: ChooseAll(false); break;
    case Id::kAll: ChooseAll(true); break;
    case Id::kClose: DoCancel(); break;
    case Id::kApply:
        // Taken from the all radio's check at apply time rather than from the last click; a
        // missing radio means this frame.
        m_allFrames = m_all && m_all->GetCheck();
        // For example, with the all radio checked and 120 typed in field 38, Text() gives "120"
        // and AllFrames() gives true; a missing field gives empty text.
        m_text = m_allFrames ? (m_allField ? m_allField->GetEditText() : CString())
                             : (m_thisField ? m_thisField->GetEditText() : CString());
        DoOK();
        break;
    default: break;
    }
    return 0;
}
