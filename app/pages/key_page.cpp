/*
 * Builds the key page's controls: profile list, layer buttons, Fn switches, keyboard picture and
 * function chooser. It also serves as the view for the KeyPageLogic it owns. OnMessage copies what
 * a notification carries and posts the work through m_post, so the logic runs after the
 * notification returns. The logic then calls back into the view methods below to fill the list,
 * mark keys and open dialogs. Each view method checks its control pointer, so a control that Make
 * failed to create is skipped.
 */
#include "app/pages/key_page.h"

#include "app/pages/page_controls.h"
#include "app/pages/keyboard_picture_fill.h"

#include <QCursor>

#include "app/pages/custom_key_dlg.h"
#include "app/shell/language_texts.h"
#include "app/shell/worker_tasks.h"
#include "app/window/control_setup.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "app/window/ui_message_box.h"
#include "device/key_tables.h"
#include "features/keys/key_action_dispatch.h"
#include "features/keys/key_binding_types.h"
#include "oxa/controls/button.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/core/area.h"
#include "oxa/core/dialog.h"
#include "oxa/keyboard/key_func_control.h"
#include "oxa/keyboard/key_layer_button.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// OnMessage accepts only 65 to 67 and 71 to 79, so the plate ids 120 to 122 never reach Handle.
constexpr unsigned kAddProfile = 65, kDeleteProfile = 66, kRenameProfile = 67;
constexpr unsigned kProfiles = 71, kHint = 72, kPicture = 73, kChooser = 75;
constexpr unsigned kNormalLayer = 76, kFnLayer = 77, kFnSwitchOff = 78, kFnSwitchOn = 79;
constexpr unsigned kListArea = 120, kPictureArea = 121, kChooserArea = 122;
}  // namespace Id

constexpr const char16_t* kProfileButtonImages[5] = {u"imgbtn_add.png", u"imgbtn_del.png", u"imgbtn_edit.png",
                                                     u"imgbtn_import.png", u"imgbtn_export.png"};
constexpr int kProfileButtonTips[5] = {28, 30, 29, 26, 27};
constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr ARGB kChooserBackground = 0xFFDCDCDCu;
// The chooser has a fixed size, and Layout centres it on its plate.
constexpr int kChooserWidth = 800, kChooserHeight = 255;
// Chooser items 500..517 and the language texts that name them.
constexpr int kSpecialTexts[18] = {252, 270, 271, 272, 230, 231, 232, 233, 234,
                                   235, 236, 273, 274, 275, 276, 277, 278, 279};

}  // namespace

KeyPage::KeyPage(std::function<void(int)> queueTask, Post postToUi, std::function<void(int)> showWait,
                 KeyActionRunner& actions)
    : m_queueTask(std::move(queueTask)), m_post(std::move(postToUi)), m_showWait(std::move(showWait)),
      m_actions(actions)
{
    // The page is passed twice as the logic's callbacks, together with a lookup that turns a text
    // number into GetText's text.
    m_logic = std::make_unique<KeyPageLogic>(DataStore::Instance(), *this, *this,
                                             [](int number) { return GetText(number); });
}

KeyPage::~KeyPage() = default;

int KeyPage::PageId() const { return Pages::kKeys; }

void KeyPage::Create(MDialog& window, MTabLayout& page)
{
    m_window = &window;
    m_page = &page;
    // The plates are created with empty rectangles; Layout positions them later through PlaceArea.
    for (unsigned id : {Id::kListArea, Id::kPictureArea, Id::kChooserArea}) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
    }

    for (unsigned i = 0; i < 5; ++i) {
        m_profileButtons[i] = Make<CImageButton>(page, u"CImageButton", Id::kAddProfile + i);
        if (m_profileButtons[i]) m_profileButtons[i]->SetImage(QString::fromUtf16(kProfileButtonImages[i]), 4);
    }
    m_profiles = Make<MListBox>(page, u"MListBox", Id::kProfiles);
    if (m_profiles) {
        m_profiles->SetImage(u"icon/icon_circle.png"_qs, 2);
        m_profiles->SetEditImage(u"img_edit.png"_qs, 4);
        m_profiles->EnableShowEdit(1);
        m_profiles->SetTextColor(kLabelColour);
        SetFontSize(m_profiles, 14);
    }

    for (int layer = 0; layer < 2; ++layer) {
        // The index is the offset from the first id, which Handle recovers as id - kNormalLayer or
        // id - kFnSwitchOff.
        m_layerButtons[layer] = Make<MButton>(page, u"MButton", Id::kNormalLayer + unsigned(layer), CString(), 0);
        if (m_layerButtons[layer]) SetFontSize(m_layerButtons[layer], 14);
        m_fnSwitch[layer] = Make<KeyLayerButton>(page, u"KeyLayerButton", Id::kFnSwitchOff + unsigned(layer),
                                                 CString(), 0);
        if (m_fnSwitch[layer]) m_fnSwitch[layer]->SetFont(u"Open Sans Extrabold"_qs, 16, 0);
    }
    // The first Fn switch starts checked, and ShowLayer(0) highlights the normal layer to match.
    if (m_fnSwitch[0]) m_fnSwitch[0]->SetCheck(1);

    m_hint = Make<MText>(page, u"MText", Id::kHint, CString(), 0);
    if (m_hint) {
        m_hint->SetTextColor(0xFFC8C8C8u);
        m_hint->SetAlignment(1, 1);
        m_hint->EnableVCenter(1);
        SetFontSize(m_hint, 13);
        m_hint->SetRresponse(0);
    }

    m_picture = Make<KeyboardCtrl>(page, u"KeyboardCtrl", Id::kPicture);
    if (m_picture) {
        m_picture->SetKeyboardCtrlMode(KeyboardCtrl::kModeAssign);
        m_picture->EnableKBTips(true);
    }

    m_chooser = Make<KeyFuncControl>(page, u"KeyFuncControl", Id::kChooser);
    if (m_chooser) {
        m_chooser->InitItemInfo();
        m_chooser->SetBackgroundColour(kChooserBackground);
        SetFontSize(m_chooser, 10);
    }
    ShowLayer(0);
    SetTexts();
}

void KeyPage::SetTexts()
{
    static const int layerTexts[2] = {290, 291}, layerTips[2] = {295, 296};
    static const int switchTexts[2] = {293, 294}, switchTips[2] = {297, 298};
    for (int i = 0; i < 2; ++i) {
        if (m_layerButtons[i]) {
            m_layerButtons[i]->SetTitle(GetText(layerTexts[i]));
            m_layerButtons[i]->SetTooltip(GetText(layerTips[i]));
        }
        if (m_fnSwitch[i]) {
            m_fnSwitch[i]->SetTitle(GetText(switchTexts[i]));
            m_fnSwitch[i]->SetTooltip(GetText(switchTips[i]));
        }
    }
    if (m_hint) m_hint->SetTitle(GetText(238));
    for (int i = 0; i < 5; ++i)
        if (m_profileButtons[i]) m_profileButtons[i]->SetTooltip(GetText(kProfileButtonTips[i]));
    if (m_chooser) {
        // The descriptions go to items kFirstSpecialItem to kFirstSpecialItem + 17, in
        // kSpecialTexts order; then the chooser repaints.
        for (int i = 0; i < 18; ++i) m_chooser->SetItemDesc(kFirstSpecialItem + i, GetText(kSpecialTexts[i]));
        m_chooser->UpdateControl(1, 0);
    }
}

// The profile list on the left; the layer buttons, the keyboard picture
// and its hint across the top of the right-hand plate; the chooser below,
// centred on its own plate.
void KeyPage::Layout(CRect c)
{
    // With c = (0,0,1280,800): the list spans 10 to 250, x is 260, and chooserTop is 790 - 255 -
    // 30 = 505. The picture spans 189 to 499, and the chooser's left edge is 260 + (1270 - 260 -
    // 800) / 2 = 365.
    const int left = c.left + 10, top = c.top + 10, right = c.right - 10, bottom = c.bottom - 10;
    const int listRight = left + 240;
    auto area = [&](unsigned id, int l, int t, int r, int b) { PlaceArea(m_page, id, l, t, r, b); };
    area(Id::kListArea, left, top, listRight, bottom);
    for (int i = 0; i < 5; ++i) {
        // Buttons 28 wide at 44-pixel steps start at left + 14, 58, 102, 146 and 190.
        const int bx = left + 14 + i * 44;
        Place(m_profileButtons[i], bx, top + 12, bx + 28, top + 40);
    }
    Place(m_profiles, left + 10, top + 52, listRight - 10, bottom - 10);

    const int x = listRight + 10;
    const int chooserTop = bottom - kChooserHeight - 30;
    area(Id::kPictureArea, x, top, right, chooserTop - 6);
    Place(m_layerButtons[0], x + 16, top + 4, x + 136, top + 34);
    Place(m_layerButtons[1], x + 146, top + 4, x + 266, top + 34);
    Place(m_fnSwitch[0], right - 226, top + 4, right - 126, top + 34);
    Place(m_fnSwitch[1], right - 116, top + 4, right - 16, top + 34);
    // The picture as large as on the light page, below the layer buttons.
    Place(m_picture, x, chooserTop - 316, right, chooserTop - 6);
    Place(m_hint, x + 10, chooserTop - 36, right - 10, chooserTop - 10);

    area(Id::kChooserArea, x, chooserTop, right, bottom);
    const int cx = x + (right - x - kChooserWidth) / 2;
    Place(m_chooser, cx, chooserTop + 15, cx + kChooserWidth, chooserTop + 15 + kChooserHeight);
}

// Notifications arrive while a panel holds its lock: the logic runs once
// the notification has returned.
bool KeyPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // For example, id 68 is rejected here and left to other handlers, while 71 is taken.
    if (id < Id::kAddProfile || id > Id::kFnSwitchOn || (id > Id::kRenameProfile && id < Id::kProfiles))
        return false;
    if (id == Id::kPicture && (code == KeyboardCtrl::kNoteRelease || code == KeyboardCtrl::kNoteRightRelease)) {
        // The key as the picture has it now, not when the work runs.
        const int key = int(wParam) >= 0 && m_picture ? m_picture->GetCurrentKeyValue() : 0;
        const bool right = code == KeyboardCtrl::kNoteRightRelease;
        m_post([this, key, right] {
            if (right)
                m_logic->OnKeyRightClicked(key);
            else
                m_logic->OnKeyClicked(key);
        });
        return true;
    }
    if (id == Id::kProfiles && code == 29) {
        // The edited row's text, read before anything can refill the list.
        const int row = int(unsigned(lParam) & 0xFFFF);
        const int profile = m_profiles ? int(m_profiles->GetItemData(row)) : 0;
        const CString text = m_profiles ? m_profiles->GetItemText(row) : CString();
        m_post([this, profile, text] { m_logic->OnProfileRenamed(profile, text); });
        return true;
    }
    // Every other notification reaches Handle later with only its id and code.
    m_post([this, id, code] { Handle(id, code); });
    return true;
}

void KeyPage::Handle(unsigned id, unsigned code)
{
    switch (id) {
    case Id::kProfiles:
        if (code == 2) m_logic->OnProfileSelected();
        break;
    case Id::kPicture:
        // kNoteInside shows the hint and kNoteLeft hides it; other picture codes leave it as it
        // is.
        if (m_hint && (code == KeyboardCtrl::kNoteInside || code == KeyboardCtrl::kNoteLeft))
            m_hint->SetVisible(code == KeyboardCtrl::kNoteInside ? 1 : 0);
        break;
    case Id::kChooser:
        if (code == 1) m_logic->PickKeyFunction();
        break;
    case Id::kAddProfile:
        if (code == 2) m_logic->AddProfile();
        break;
    case Id::kDeleteProfile:
        if (code == 2) m_logic->DeleteSelectedProfile();
        break;
    case Id::kRenameProfile:
        if (code == 2 && m_profiles) m_profiles->ShowEdit();
        break;
    case Id::kFnSwitchOff:
    case Id::kFnSwitchOn:
        // Codes 2 and 7 both count, and id 78 gives switch 0 while 79 gives switch 1.
        if (code == 2 || code == 7) m_logic->OnFnSwitch(int(id - Id::kFnSwitchOff));
        break;
    case Id::kNormalLayer:
    case Id::kFnLayer:
        if (code == 2) m_logic->OnLayerButton(int(id - Id::kNormalLayer));
        break;
    default: break;
    }
}

bool KeyPage::OnMenuMessage(unsigned message, unsigned itemId)
{
    // Only the menu that ShowKeyMenu creates posts this message; the item id is the KeyPageLogic
    // constant given there.
    if (message != MainMessage::kKeyMenuPicture) return false;
    m_logic->OnMenuChoice(int(itemId));
    return true;
}

bool KeyPage::RunKeyAction(int value)
{
    // Always reports the action as handled.
    DispatchKeyAction(DataStore::Instance(), *m_logic, m_actions, value);
    return true;
}

void KeyPage::OnLayoutLoaded(const LayoutFile& layout)
{
    KeyTables tables;
    BuildKeyTables(layout, tables);
    // Only fnLayer == 1 shows the layer buttons and the Fn switches.
    m_hasFnLayer = layout.fnLayer == 1;
    // The logic receives the layout before LoadProfileList, so the profiles load with the layer
    // settings already known.
    m_logic->SetLayout(m_hasFnLayer, tables.fnDisabled);
    for (int i = 0; i < 2; ++i) {
        if (m_layerButtons[i]) m_layerButtons[i]->SetVisible(m_hasFnLayer ? 1 : 0);
        if (m_fnSwitch[i]) m_fnSwitch[i]->SetVisible(m_hasFnLayer ? 1 : 0);
    }
    FillPicture(layout);
    m_logic->LoadProfileList();
}

void KeyPage::FillPicture(const LayoutFile& layout) { FillKeyboardPicture(m_picture, layout); }

void KeyPage::ApplyLanguage()
{
    // Texts change at once, while profile names are rebuilt later by the logic.
    SetTexts();
    // Profile names that follow the language.
    m_post([this] { m_logic->ShowProfileNames(); });
}

void KeyPage::Reload()
{
    m_post([this] { m_logic->LoadProfileList(); });
}

// --- KeyPageView ------------------------------------------------------------------

void KeyPage::ClearProfiles()
{
    if (m_profiles) m_profiles->DeleteAllItems();
}

void KeyPage::AddProfile(const CString& text, int profile)
{
    if (m_profiles) m_profiles->AddString(text, long(profile), 0);
}

void KeyPage::SelectProfile(int profile)
{
    if (!m_profiles) return;
    m_profiles->SetCurSel(m_profiles->FindItemData(long(profile)));
}

std::optional<int> KeyPage::SelectedProfile() const
{
    // Returns nullopt when no row is selected.
    if (!m_profiles || m_profiles->GetCurSel() < 0) return std::nullopt;
    return int(m_profiles->GetCurData());
}

void KeyPage::RemoveProfile(int profile)
{
    if (!m_profiles) return;
    const int index = m_profiles->FindItemData(long(profile));
    // A profile not in the list is ignored.
    if (index >= 0) m_profiles->DeleteItem(index);
}

void KeyPage::SetProfileText(int profile, const CString& text)
{
    if (!m_profiles) return;
    const int index = m_profiles->FindItemData(long(profile));
    if (index >= 0) m_profiles->ModifyItemString(index, text);
}

void KeyPage::CheckChooserItem(int itemData, int value2, int value3)
{
    if (m_chooser) m_chooser->SetItemCheckByItemData(itemData, value2, value3);
}

std::optional<ChooserItem> KeyPage::CurrentChooserItem() const
{
    if (!m_chooser) return std::nullopt;
    ChooserItem item;
    int unused = 0;
    // The first output is discarded; with no current item, the result is nullopt.
    if (!m_chooser->GetCurItemData(unused, item.itemData, item.value2, item.value3, item.text)) return std::nullopt;
    return item;
}

void KeyPage::ClearKeyMarks()
{
    if (!m_picture) return;
    m_picture->ResetAllItemCheck(0);
    m_picture->ResetTipKey();
}

void KeyPage::MarkKey(int keyCode, bool marked)
{
    if (m_picture) m_picture->SetKeyCheck(keyCode, marked ? 1 : 0);
}

void KeyPage::SetKeyTip(int keyCode, const CString& label, const CString& body)
{
    if (m_picture) m_picture->SetTipKey(keyCode, label, body);
}

void KeyPage::ClearKeyTip(int keyCode)
{
    if (m_picture) m_picture->SetTipKey(keyCode, CString(), CString());
}

void KeyPage::SetLockedKeys(const std::vector<int>& locked)
{
    if (!m_picture) return;
    // The picture's key lock is held while the flags change, and each key is locked exactly when
    // its value appears in the list.
    std::lock_guard lock(m_picture->KeysLock());
    for (KEY_INFO* key : m_picture->GetKeyItems())
        key->lockFlag = std::find(locked.begin(), locked.end(), key->keyValue) != locked.end() ? 1 : 0;
}

void KeyPage::EnablePicture(bool enabled)
{
    if (m_picture) m_picture->SetControlEnabled(enabled ? 1 : 0);
}

void KeyPage::RepaintPicture()
{
    if (m_picture) m_picture->UpdateControl(1, 0);
}

void KeyPage::ShowLayer(int layer)
{
    for (int i = 0; i < 2; ++i)
        if (m_layerButtons[i])
            m_layerButtons[i]->SetImage(i == layer ? u"img_btn_layer_p.png"_qs : u"img_btn_layer_n.png"_qs, 4);
}

void KeyPage::CheckFnSwitch(int value)
{
    // Whether shown and enabled or not; each button by itself, so that no
    // group notification runs.
    for (int i = 0; i < 2; ++i)
        if (m_fnSwitch[i]) m_fnSwitch[i]->SetControlCheck(i == (value == 1 ? 1 : 0) ? 1 : 0);
}

void KeyPage::ShowMessage(int text, int caption)
{
    ShowMessageBox(m_window, GetText(caption), GetText(text), CUIMessageBox::kStyleOk);
}

void KeyPage::ShowKeyMenu()
{
    if (!m_window) return;
    auto* menu = new MenuWnd(m_window);  // deletes itself once closed
    const QPoint at = QCursor::pos();
    // A menu that fails to create never opens, so it is deleted here instead.
    if (!menu->Create(m_window->GetSafeHwnd(), CPoint(at.x(), at.y()), MainMessage::kKeyMenuPicture)) {
        delete menu;
        return;
    }
    menu->AddMenu(GetText(201), KeyPageLogic::kMenuRestore);
    menu->AddMenu(GetText(202), KeyPageLogic::kMenuDisable);
    menu->AddMenu(GetText(203), KeyPageLogic::kMenuCustom);
}

bool KeyPage::RunCustomKeyDialog(int keyCode, int profile, int layer)
{
    // True when the dialog stored a binding.
    return RunCustomKeyDlg(m_window, keyCode, profile, layer);
}

void KeyPage::ShowWaitDialog()
{
    // Shows the wait for the task most recently queued.
    if (m_showWait) m_showWait(m_lastTask);
}

void KeyPage::QueueTask(int task)
{
    // The task is remembered before it is queued, so a ShowWaitDialog call made in response uses
    // it.
    m_lastTask = task;
    m_queueTask(task);
}
