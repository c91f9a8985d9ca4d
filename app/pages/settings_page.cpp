/*
 * Builds and runs the settings page. Create makes the plates, the keyboard picture, three
 * drop-down lists, the check boxes and the buttons, and Layout places them. OnMessage reads each
 * notification's value on the spot and posts it to the UI thread, where Handle turns it into a
 * SettingsLogic call, or into a FactoryReset run for the reset button. The logic answers through
 * the SettingsPageView methods at the end, which select list entries, tick boxes and show
 * messages. A language change rebuilds the lists and selects the kept sleep and response values
 * again before the logic loads the store.
 */
#include "app/pages/settings_page.h"

#include "app/pages/page_controls.h"
#include "app/pages/keyboard_picture_fill.h"
#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/page_table.h"
#include "app/window/ui_message_box.h"
#include "oxa/controls/button.h"
#include "oxa/controls/check_button.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/controls/upgrade_button.h"
#include "oxa/core/area.h"
#include "oxa/core/dialog.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// OnMessage handles only ids from kLanguageLabel (289) to kPicture (305), so the plates' ids
// 306..308 return false.
constexpr unsigned kLanguageLabel = 289, kLanguage = 290, kResponseLabel = 291, kResponse = 292, kHint = 293;
constexpr unsigned kSleepLabel = 294, kSleep = 295, kAutostart = 296, kResetKeys = 297, kFactoryReset = 298;
// kAltTab, kAltF4 and kWin are consecutive (302..304). Create makes lock i as kAltTab + i, and
// OnMessage and Handle get the lock index as id - kAltTab.
constexpr unsigned kSoftwareUpdate = 299, kFirmwareUpdate = 300, kAltTab = 302, kAltF4 = 303, kWin = 304;
constexpr unsigned kPicture = 305;
// The plates behind the picture, the keyboard's settings and the program's.
constexpr unsigned kPictureArea = 306, kDeviceArea = 307, kProgramArea = 308;
}  // namespace Id

constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr ARGB kHintColour = 0xFFC8C8C8u;
constexpr int kSleepTexts[4] = {142, 143, 144, 145};
// Text number added after each response value, making entries such as "3 " followed by this text.
constexpr int kResponseUnitText = 149;
// Indexed like m_locks: lock 0, the box with id kAltTab, takes the first number.
constexpr int kLockTexts[SettingsLogic::kLockCount] = {162, 161, 160};
// The offered languages' entries, in this order.
struct LanguageEntry {
    int number;
    const char16_t* text;
};
// An entry is added only if IsLanguageOffered accepts its number. The number becomes the entry's
// item data, which OnMessage passes on to OnLanguage.
constexpr LanguageEntry kLanguages[3] = {{2052, u"Chinese(简体中文)"}, {1033, u"English"}, {1028, u"繁体中文"}};

// Makes a drop-down with the page's shared look. A failed Make returns null, and every user of the
// three lists checks for null.
MComboBox* Choice(MTabLayout& page, unsigned id)
{
    auto* box = Make<MComboBox>(page, u"MComboBox", id);
    if (box) {
        box->SetBackImage(u"img_combobox.png"_qs);
        box->SetTextColor(kLabelColour);
        SetFontSize(box, 13);
    }
    return box;
}

// Selects by item data, not by position. Example: response data 1..5 with value 3 gives index 2.
// With no value, or when no entry matches, index stays -1 and the list shows no selection.
void SelectValue(MComboBox* box, std::optional<int> value)
{
    if (!box) return;
    int index = -1;
    // The index < 0 test ends the loop at the first match, so a duplicate data value selects its
    // first entry.
    for (int i = 0; value && i < box->GetItemCount() && index < 0; ++i)
        if (box->GetItemData(i) == long(*value)) index = i;
    box->SetCurSel(index);
    box->UpdateControl(1, 0);
}

}  // namespace

// Both SettingsLogic and FactoryReset get the shared store, this page twice (as view and as task
// sink), the application settings, and GetText for text numbers.
SettingsPage::SettingsPage(Hooks hooks, ApplicationSettings& app, FactoryResetHost& resetHost)
    : m_hooks(std::move(hooks)), m_app(app)
{
    auto text = [](int number) { return GetText(number); };
    m_logic = std::make_unique<SettingsLogic>(DataStore::Instance(), *this, *this, app, text);
    // The connect-mode source is passed only when the owner supplied one.
    if (m_hooks.connectMode) m_logic->SetConnectModeSource(m_hooks.connectMode);
    m_reset = std::make_unique<FactoryReset>(DataStore::Instance(), *this, *this, app, resetHost, text);
}

SettingsPage::~SettingsPage() = default;

int SettingsPage::PageId() const { return Pages::kSettings; }

void SettingsPage::Create(MDialog& window, MTabLayout& page)
{
    m_window = &window;
    m_page = &page;
    for (unsigned id : {Id::kPictureArea, Id::kDeviceArea, Id::kProgramArea}) {
        // If the cast fails, that plate is left without its transparency setting.
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
    }
    m_picture = Make<KeyboardCtrl>(page, u"KeyboardCtrl", Id::kPicture);
    if (m_picture) m_picture->SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);

    m_labels[0] = Label(page, Id::kLanguageLabel);
    m_language = Choice(page, Id::kLanguage);
    m_labels[1] = Label(page, Id::kSleepLabel);
    m_sleep = Choice(page, Id::kSleep);
    m_labels[2] = Label(page, Id::kResponseLabel);
    m_response = Choice(page, Id::kResponse);
    m_hint = Make<MText>(page, u"MText", Id::kHint);
    if (m_hint) {
        m_hint->SetTextColor(kHintColour);
        m_hint->SetAlignment(0, 0);
        m_hint->EnableMultiLine(1);
        SetFontSize(m_hint, 12);
        m_hint->SetRresponse(0);
    }
    auto check = [&page](unsigned id) {
        auto* box = Make<CCheckButton>(page, u"CCheckButton", id);
        if (box) {
            box->SetImage(u"btn_checkbox.png"_qs, 8);
            box->SetTextColor(kLabelColour);
            box->SetAlignment(0, 1);
            SetFontSize(box, 14);
        }
        return box;
    };
    m_autostart = check(Id::kAutostart);
    for (int i = 0; i < SettingsLogic::kLockCount; ++i) m_locks[i] = check(Id::kAltTab + unsigned(i));

    auto button = [&page](const char16_t* cls, unsigned id) {
        auto* b = Make<MButton>(page, cls, id);
        if (b) {
            b->SetImage(u"btn_apply.png"_qs, 4);
            SetFontSize(b, 14);
        }
        return b;
    };
    m_resetKeys = button(u"MButton", Id::kResetKeys);
    m_factoryReset = button(u"MButton", Id::kFactoryReset);
    // The button is made under the UpgradeButton class name and then cast. A failed cast leaves
    // the member null, and SetTexts and Handle check for that.
    m_softwareUpdate = dynamic_cast<UpgradeButton*>(button(u"UpgradeButton", Id::kSoftwareUpdate));
    m_firmwareUpdate = dynamic_cast<UpgradeButton*>(button(u"UpgradeButton", Id::kFirmwareUpdate));
    // Kept hidden until ShowFirmwareButton finds that the layout offers firmware while the connect
    // mode is 0.
    if (m_firmwareUpdate) m_firmwareUpdate->SetVisible(0);

    // The lists must be filled before SelectValue runs, because it searches the entries' item
    // data.
    FillLists();
    SetTexts();
    // Until the store is read: the first sleep time, response time 3.
    SelectValue(m_sleep, 0);
    // Response data run 1..5, so 3 lands on index 2.
    SelectValue(m_response, 3);
    // The logic sets the language list and the autostart box. The store's sleep and response
    // values wait for Load in OnLayoutLoaded.
    m_logic->ShowLanguage();
    m_logic->ShowAutostart();
}

// Each list is emptied first, so this can run again after a language change without doubling
// entries.
void SettingsPage::FillLists()
{
    if (m_language) {
        m_language->DelAllItems();
        for (const LanguageEntry& entry : kLanguages)
            if (IsLanguageOffered(entry.number))
                m_language->AddItem(QString::fromUtf16(entry.text), long(entry.number));
    }
    if (m_sleep) {
        m_sleep->DelAllItems();
        // The item data is the position 0..3, so a stored sleep value selects the entry at that
        // position.
        for (int i = 0; i < 4; ++i) m_sleep->AddItem(GetText(kSleepTexts[i]), long(i));
    }
    if (m_response) {
        m_response->DelAllItems();
        // Each entry is the number, a space and the unit text. Its item data is the number itself,
        // 1..5.
        for (int v = 1; v <= 5; ++v) m_response->AddItem(CString::number(v) + u' ' + GetText(kResponseUnitText), long(v));
    }
}

void SettingsPage::SetTexts()
{
    // In the same order as m_labels: language, sleep time, key response.
    static const int labelTexts[3] = {150, 141, 140};
    for (int i = 0; i < 3; ++i)
        if (m_labels[i]) m_labels[i]->SetTitle(GetText(labelTexts[i]));
    if (m_autostart) m_autostart->SetTitle(GetText(151));
    for (int i = 0; i < SettingsLogic::kLockCount; ++i)
        if (m_locks[i]) m_locks[i]->SetTitle(GetText(kLockTexts[i]));
    if (m_resetKeys) m_resetKeys->SetTitle(GetText(152));
    if (m_factoryReset) m_factoryReset->SetTitle(GetText(153));
    if (m_softwareUpdate) m_softwareUpdate->SetTitle(GetText(156));
    if (m_firmwareUpdate) m_firmwareUpdate->SetTitle(GetText(157));
}

// The keyboard's picture across the top; below it the keyboard's own
// settings on the left plate, the program's on the right one.
void SettingsPage::Layout(CRect c)
{
    // A 10 pixel margin inside the container. The picture is 310 tall, and the plates start 10
    // below it.
    const int left = c.left + 10, top = c.top + 10, right = c.right - 10, bottom = c.bottom - 10;
    auto area = [&](unsigned id, int l, int t, int r, int b) { PlaceArea(m_page, id, l, t, r, b); };
    const int pictureBottom = top + 310;
    area(Id::kPictureArea, left, top, right, pictureBottom);
    Place(m_picture, left, top, right, pictureBottom);

    const int plateTop = pictureBottom + 10;
    // Splits the width at 11/20. With left 10 and right 1010: middle = 10 + 1000*11/20 = 560, so
    // the device plate ends at 555 and the program plate starts at 565.
    const int middle = left + (right - left) * 11 / 20;
    area(Id::kDeviceArea, left, plateTop, middle - 5, bottom);
    area(Id::kProgramArea, middle + 5, plateTop, right, bottom);

    // Keyboard: two lists side by side, the response hint across the plate
    // under them, the three locks in a row at the bottom.
    int x = left + 24, y = plateTop + 18;
    Place(m_labels[1], x, y, x + 200, y + 26);
    Place(m_sleep, x, y + 30, x + 200, y + 62);
    const int x2 = x + 230;
    Place(m_labels[2], x2, y, x2 + 200, y + 26);
    Place(m_response, x2, y + 30, x2 + 200, y + 62);
    const int lockTop = bottom - 44;
    Place(m_hint, x, y + 76, middle - 24, lockTop - 10);
    // Three equal cells across the device plate, each box 8 narrower than its cell. With x 34 and
    // middle 560: (560-5-34-10)/3 = 170.
    const int lockWidth = (middle - 5 - x - 10) / SettingsLogic::kLockCount;
    for (int i = 0; i < SettingsLogic::kLockCount; ++i)
        Place(m_locks[i], x + i * lockWidth, lockTop, x + (i + 1) * lockWidth - 8, lockTop + 26);

    // Program: language and autostart, then the four buttons in two rows.
    x = middle + 29;
    Place(m_labels[0], x, y, x + 200, y + 26);
    Place(m_language, x, y + 30, x + 200, y + 62);
    Place(m_autostart, x + 230, y + 33, right - 20, y + 59);
    // Two equal columns with a 16 gap between x and right - 24. For example, x 589 and right 1000
    // give (1000-24-589-16)/2 = 185.
    const int buttonWidth = (right - 24 - x - 16) / 2;
    const int row1 = y + 100, row2 = y + 150;
    Place(m_resetKeys, x, row1, x + buttonWidth, row1 + 36);
    Place(m_factoryReset, x + buttonWidth + 16, row1, x + 2 * buttonWidth + 16, row1 + 36);
    Place(m_softwareUpdate, x, row2, x + buttonWidth, row2 + 36);
    Place(m_firmwareUpdate, x + buttonWidth + 16, row2, x + 2 * buttonWidth + 16, row2 + 36);
}

// Notifications arrive while a panel holds its lock: the logic runs once
// the notification has returned.
bool SettingsPage::OnMessage(unsigned id, unsigned code, unsigned, long lParam)
{
    // Ids outside 289..305 belong elsewhere and return false. Inside the range every code returns
    // true, but only codes 2 and 7 go on to Handle.
    if (id < Id::kLanguageLabel || id > Id::kPicture) return false;
    if (code != 2 && code != 7) return true;
    // The value Handle will get: a box's check state, lParam for code 7, or a list's item data.
    int check = 0;
    if (id == Id::kAutostart && m_autostart) check = m_autostart->GetCheck();
    if (id >= Id::kAltTab && id <= Id::kWin && m_locks[id - Id::kAltTab]) check = m_locks[id - Id::kAltTab]->GetCheck();
    // For code 7, lParam replaces the box state. For the list ids, the lines below replace it
    // again.
    if (code == 7) check = int(lParam);
    // The list's value as chosen now, not when the work runs.
    if (id == Id::kLanguage && m_language) check = int(m_language->GetCurData());
    if (id == Id::kSleep && m_sleep) check = int(m_sleep->GetCurData());
    if (id == Id::kResponse && m_response) check = int(m_response->GetCurData());
    // Only id, code and the value read above are captured, so the posted work does not read the
    // controls again. The page must outlive the posted call.
    m_hooks.postToUi([this, id, code, check] { Handle(id, code, check); });
    return true;
}

// The sleep and response values are stored before the logic call, so ApplyLanguage can select them
// again after rebuilding the lists.
void SettingsPage::Handle(unsigned id, unsigned, int value)
{
    switch (id) {
    case Id::kLanguage: m_logic->OnLanguage(value); break;
    case Id::kSleep:
        m_sleepValue = value;
        m_logic->OnSleepTime(value);
        break;
    case Id::kResponse:
        m_responseValue = value;
        m_logic->OnKeyResponse(value);
        break;
    case Id::kAutostart: m_logic->OnAutostart(value != 0); break;
    case Id::kAltTab:
    case Id::kAltF4:
    case Id::kWin: m_logic->OnLock(int(id - Id::kAltTab), value != 0); break;
    case Id::kResetKeys: m_logic->OnResetKeys(); break;
    // The factory reset goes to FactoryReset, not to SettingsLogic.
    case Id::kFactoryReset: m_reset->Run(); break;
    case Id::kSoftwareUpdate:
        // A missing button counts as status 0, which passes false.
        m_logic->OnSoftwareUpdate(m_softwareUpdate && m_softwareUpdate->GetUpgradeStatus() != 0);
        break;
    case Id::kFirmwareUpdate:
        // Does nothing unless the owner supplied the hook.
        if (m_hooks.startFirmwareUpdater) m_hooks.startFirmwareUpdater();
        break;
    default: break;
    }
}

// The picture and the firmware flag are set from this layout before Load runs the logic against
// the store.
void SettingsPage::OnLayoutLoaded(const LayoutFile& layout)
{
    FillKeyboardPicture(m_picture, layout);
    m_firmwareOffered = layout.firmware.Offered();
    ShowFirmwareButton();
    m_logic->Load();
}

void SettingsPage::OnConnectMode(int connectMode)
{
    // Values outside 0..2, including -1, are ignored, so the previous mode and the button's
    // visibility stay as they were.
    if (connectMode < 0 || connectMode > 2) return;
    m_connectMode = connectMode;
    ShowFirmwareButton();
}

void SettingsPage::ShowFirmwareButton()
{
    // Visible only when the loaded layout offers firmware and the connect mode is 0.
    if (m_firmwareUpdate) m_firmwareUpdate->SetVisible(m_firmwareOffered && m_connectMode == 0 ? 1 : 0);
}

// Rebuilding the lists drops their selection, so the kept values are selected again. The hint is
// emptied before Load runs with the new texts.
void SettingsPage::ApplyLanguage()
{
    FillLists();
    SetTexts();
    SelectValue(m_sleep, m_sleepValue);
    SelectValue(m_response, m_responseValue);
    m_logic->ShowLanguage();
    if (m_hint) m_hint->SetTitle(CString());
    m_logic->Load();
}

void SettingsPage::Reload()
{
    // Called from the worker, so Load is posted to the UI thread instead of running here.
    m_hooks.postToUi([this] { m_logic->Load(); });
}

// --- SettingsPageView -------------------------------------------------------------

void SettingsPage::SelectSleepTime(std::optional<int> value)
{
    // Kept before selecting, so ApplyLanguage can restore it. An empty optional clears the
    // selection.
    m_sleepValue = value;
    SelectValue(m_sleep, value);
}

void SettingsPage::SelectKeyResponse(std::optional<int> value)
{
    m_responseValue = value;
    SelectValue(m_response, value);
}

// Not kept, unlike the sleep and response values. ApplyLanguage asks the logic to show the
// language again after FillLists.
void SettingsPage::SelectLanguage(int language) { SelectValue(m_language, language); }

void SettingsPage::SetResponseHint(const CString& text)
{
    if (m_hint) m_hint->SetTitle(text);
}

void SettingsPage::CheckLock(int lock, bool checked)
{
    // Lock indices outside 0..kLockCount-1 are ignored.
    if (lock >= 0 && lock < SettingsLogic::kLockCount && m_locks[lock]) m_locks[lock]->SetCheck(checked ? 1 : 0);
}

void SettingsPage::CheckAutostart(bool checked)
{
    if (m_autostart) m_autostart->SetCheck(checked ? 1 : 0);
}

bool SettingsPage::Confirm(int text, int caption)
{
    // A yes/no box; only a result of 1 counts as yes.
    return ShowMessageBox(m_window, GetText(caption), GetText(text), CUIMessageBox::kStyleYesNo) == 1;
}

void SettingsPage::ShowMessage(const CString& text, int caption)
{
    // caption is a text number, while text is already a finished string.
    ShowMessageBox(m_window, GetText(caption), text, CUIMessageBox::kStyleOk);
}

void SettingsPage::WaitForTask(int task)
{
    // Without the hook, nothing waits.
    if (m_hooks.waitForTask) m_hooks.waitForTask(task);
}

void SettingsPage::QueueTask(int task)
{
    // Without the hook, the task is dropped.
    if (m_hooks.queueTask) m_hooks.queueTask(task);
}
