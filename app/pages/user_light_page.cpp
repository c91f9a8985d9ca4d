/*
 * Runs the user light page, where named colour sets are listed and keys on the keyboard picture
 * are coloured. Create makes the set list with five buttons, the picture, a colour wheel, three
 * channel sliders with number fields, nine swatches, a hidden brightness slider and three
 * quick-select boxes, and Layout puts them on three plates. OnMessage posts each notification
 * through m_post, and Handle turns it into a UserLightLogic call. The logic then reads and writes
 * the controls through the UserLightView methods and queues worker tasks through the task-sink
 * methods at the end. Channel index 0..2 means the same channel for the sliders, the fields and
 * kChannels.
 */
#include "app/pages/user_light_page.h"

#include "app/pages/page_controls.h"
#include "app/pages/keyboard_picture_fill.h"

#include <mutex>

#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/page_table.h"
#include "features/lighting/user_light_swatches.h"
#include "oxa/controls/check_button.h"
#include "oxa/controls/circle_palette.h"
#include "oxa/controls/color_button.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/slider.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/core/area.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// Buttons take 155..159. The channel labels, sliders and fields take three ids each from their
// first id (168, 171, 174), and the nine swatches take 177..185.
constexpr unsigned kListArea = 154, kAdd = 155, kDelete = 156, kRename = 157, kImport = 158, kExport = 159;
constexpr unsigned kSets = 162, kColourArea = 163, kPicture = 164, kWheel = 167, kRedLabel = 168;
constexpr unsigned kRedSlider = 171, kRedField = 174, kFirstSwatch = 177, kLastSwatch = 185;
// The three quick-select boxes are consecutive, made as kAllKeys + i.
constexpr unsigned kBrightnessLabel = 186, kBrightness = 187, kAllKeys = 188, kNumberRow = 189, kWasd = 190;
constexpr unsigned kColourLabel = 211, kSelectArea = 212;
}  // namespace Id

constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr ARGB kFieldText = 0xFFF0F0F0u;
constexpr COLORREF kFieldBackground = 0x0037291A;
// Slider height: placeSlider centres each slider on a line, 10 above and 10 below it.
constexpr int kSliderThumb = 20;
// Indexed by the id's offset from the first slider or field id, so offset 0 is red.
constexpr ColourChannel kChannels[3] = {ColourChannel::kRed, ColourChannel::kGreen, ColourChannel::kBlue};
// Buttons 155..159: picture and tooltip text.
constexpr const char16_t* kButtonImages[5] = {u"imgbtn_add.png", u"imgbtn_del.png", u"imgbtn_edit.png",
                                              u"imgbtn_import.png", u"imgbtn_export.png"};
// Tooltip text numbers, in the same order as the images.
constexpr int kButtonTips[5] = {28, 30, 29, 26, 27};

}  // namespace

// The logic gets the store, this page as both view and task sink, and GetText for text numbers.
UserLightPage::UserLightPage(Tasks tasks, Post postToUi) : m_tasks(std::move(tasks)), m_post(std::move(postToUi))
{
    m_logic = std::make_unique<UserLightLogic>(DataStore::Instance(), *this, *this,
                                               [](int number) { return GetText(number); });
}

UserLightPage::~UserLightPage() = default;

int UserLightPage::PageId() const { return Pages::kUserLight; }

void UserLightPage::Create(MDialog&, MTabLayout& page)
{
    m_page = &page;
    for (unsigned id : {Id::kListArea, Id::kColourArea, Id::kSelectArea}) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
    }
    // Button i gets id kAdd + i and image i, so kButtonImages and kButtonTips must stay in id
    // order.
    for (unsigned i = 0; i < 5; ++i) {
        m_buttons[i] = Make<CImageButton>(page, u"CImageButton", Id::kAdd + i);
        if (m_buttons[i]) m_buttons[i]->SetImage(QString::fromUtf16(kButtonImages[i]), 4);
    }
    m_sets = Make<MListBox>(page, u"MListBox", Id::kSets);
    if (m_sets) {
        m_sets->SetImage(u"icon/icon_circle.png"_qs, 2);
        m_sets->SetEditImage(u"img_edit.png"_qs, 4);
        // With editing shown in the list, Handle reads the current row's text when code 29 arrives
        // from kSets.
        m_sets->EnableShowEdit(1);
        m_sets->SetTextColor(kLabelColour);
        SetFontSize(m_sets, 14);
    }

    m_picture = Make<KeyboardCtrl>(page, u"KeyboardCtrl", Id::kPicture);
    if (m_picture) {
        m_picture->SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
        m_picture->EnableFrameSelect(1);
        m_picture->EnableKBTips(true);
    }

    m_colourLabel = Label(page, Id::kColourLabel, CString());
    m_wheel = Make<CirclePalette>(page, u"CirclePalette", Id::kWheel);
    if (m_wheel) m_wheel->SetImage(u"img_circlepalette.png"_qs, 1);
    static const char16_t* channelNames[3] = {u"R:", u"G:", u"B:"};
    // Sliders run 0..255 and each field takes at most three digits, so each channel holds one
    // byte's range.
    for (unsigned i = 0; i < 3; ++i) {
        m_channelLabels[i] = Label(page, Id::kRedLabel + i, QString::fromUtf16(channelNames[i]));
        m_channels[i] = Make<MSlider>(page, u"MSlider", Id::kRedSlider + i);
        if (m_channels[i]) {
            m_channels[i]->SetMinProgress(0);
            m_channels[i]->SetMaxProgress(255);
            m_channels[i]->SetShowText(0);
        }
        m_fields[i] = Make<MEdit>(page, u"MEdit", Id::kRedField + i);
        if (m_fields[i]) {
            m_fields[i]->SetImage(u"img_edit.png"_qs, 1);
            m_fields[i]->SetLimitText(3);
            m_fields[i]->SetNumberOnly(1);
            m_fields[i]->EnableSelectOnEdit(1);
            m_fields[i]->SetTextColor(kFieldText);
            m_fields[i]->SetEditBKColor(kFieldBackground);
            m_fields[i]->SetAlignment(1, 1);
        }
    }
    // Each swatch takes its colour from kUserLightSwatchColours by position. All nine share the
    // same group name.
    for (unsigned id = Id::kFirstSwatch; id <= Id::kLastSwatch; ++id) {
        auto* swatch = Make<CColorButton>(page, u"CColorButton", id);
        m_swatches[id - Id::kFirstSwatch] = swatch;
        if (!swatch) continue;
        swatch->SetGroupName(u"IDC_LIGHT_STC_DEFAULTCOLOR"_qs);
        swatch->SetColor(kUserLightSwatchColours[id - Id::kFirstSwatch]);
        swatch->SetVisibleBorder(true);
    }
    // The brightness slider would change nothing: the set always goes out
    // at the layout's default brightness. It is kept, hidden.
    m_brightnessLabel = Label(page, Id::kBrightnessLabel, CString());
    m_brightness = Make<MSlider>(page, u"MSlider", Id::kBrightness, CString(), 0);
    if (m_brightnessLabel) m_brightnessLabel->SetVisible(0);
    if (m_brightness) {
        m_brightness->SetMinProgress(0);
        // Set to the top of its 0..15 range.
        m_brightness->SetMaxProgress(15);
        m_brightness->SetProgress(15);
        m_brightness->SetShowText(0);
    }
    for (unsigned i = 0; i < 3; ++i) {
        m_boxes[i] = Make<CCheckButton>(page, u"CCheckButton", Id::kAllKeys + i);
        if (!m_boxes[i]) continue;
        m_boxes[i]->SetImage(u"btn_checkbox.png"_qs, 8);
        m_boxes[i]->SetTextColor(kLabelColour);
        m_boxes[i]->SetAlignment(0, 1);
        SetFontSize(m_boxes[i], 14);
    }
    // InitColourFields runs last, once the sliders and fields exist.
    SetTexts();
    m_logic->InitColourFields();
}

void UserLightPage::SetTexts()
{
    for (int i = 0; i < 5; ++i)
        if (m_buttons[i]) m_buttons[i]->SetTooltip(GetText(kButtonTips[i]));
    if (m_colourLabel) m_colourLabel->SetTitle(GetText(81));
    if (m_brightnessLabel) m_brightnessLabel->SetTitle(GetText(82));
    if (m_boxes[0]) m_boxes[0]->SetTitle(GetText(70));
    if (m_boxes[1]) m_boxes[1]->SetTitle(GetText(71));
    // The third box's title is the fixed text WASD rather than a numbered text.
    if (m_boxes[2]) m_boxes[2]->SetTitle(u"WASD"_qs);
}

// Three plates like the light page's: the set list with its buttons on the
// left, the keyboard picture across the top, the colour group and the
// quick-select boxes below it.
void UserLightPage::Layout(CRect c)
{
    // A 10 pixel margin. The set list's plate is 240 wide, and the picture starts 10 to its right.
    const int left = c.left + 10, top = c.top + 10, right = c.right - 10, bottom = c.bottom - 10;
    const int listRight = left + 240;
    auto area = [&](unsigned id, int l, int t, int r, int b) { PlaceArea(m_page, id, l, t, r, b); };
    area(Id::kListArea, left, top, listRight, bottom);
    for (int i = 0; i < 5; ++i) {
        // Buttons are 28 wide, spaced every 44: with left 10, x = 24, 68, 112, 156, 200.
        const int x = left + 14 + i * 44;
        Place(m_buttons[i], x, top + 12, x + 28, top + 40);
    }
    Place(m_sets, left + 10, top + 52, listRight - 10, bottom - 10);

    const int pictureLeft = listRight + 10;
    Place(m_picture, pictureLeft, top, right, top + 310);
    // The picture is 310 tall, so the lower plates start 15 below it.
    const int lower = top + 325;
    // Leaves 200 on the right for the quick-select plate, which starts 15 after the colour plate.
    const int colourRight = right - 200;
    area(Id::kColourArea, pictureLeft, lower, colourRight, bottom);
    const int cx = pictureLeft + 20;
    Place(m_colourLabel, cx, lower + 12, cx + 200, lower + 38);
    Place(m_wheel, cx, lower + 46, cx + 130, lower + 176);
    if (m_wheel) m_wheel->SetSelectColor(m_wheel->GetSelectColor());
    const int rx = cx + 150;
    auto placeSlider = [](MControl* slider, int l, int centreY, int r) {
        Place(slider, l, centreY - kSliderThumb / 2, r, centreY + kSliderThumb / 2);
    };
    for (int i = 0; i < 3; ++i) {
        // Rows are 42 apart. Each slider is centred on y + 14, and each field spans y - 1 to y +
        // 29.
        const int y = lower + 56 + i * 42;
        Place(m_channelLabels[i], rx, y, rx + 24, y + 28);
        placeSlider(m_channels[i], rx + 28, y + 14, colourRight - 96);
        Place(m_fields[i], colourRight - 84, y - 1, colourRight - 24, y + 29);
    }
    // Nine swatches 34 wide, spaced every 44. With cx 280 the last one spans 632..666.
    for (int i = 0; i < 9; ++i) {
        const int x = cx + i * 44;
        Place(m_swatches[i], x, lower + 196, x + 34, lower + 226);
    }

    area(Id::kSelectArea, colourRight + 15, lower, right, bottom);
    const int bx = colourRight + 35;
    for (int i = 0; i < 3; ++i) Place(m_boxes[i], bx, lower + 24 + i * 44, right - 15, lower + 54 + i * 44);
    Place(m_brightnessLabel, bx, lower + 160, right - 15, lower + 186);
    placeSlider(m_brightness, bx, lower + 200, right - 20);
}

// As on the light page: a notification arrives under the control's panel
// lock, so the logic runs once it has returned.
bool UserLightPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long)
{
    // Ids outside 154..212 return false.
    if (id < Id::kListArea || id > Id::kSelectArea) return false;
    // Ids 191..210 return false as well, leaving the controls up to kWasd plus the colour label
    // and the select plate.
    if (id > Id::kWasd && id != Id::kColourLabel && id != Id::kSelectArea) return false;
    // Every accepted notification is posted whatever its code. Handle picks out the codes it acts
    // on.
    m_post([this, id, code, wParam] { Handle(id, code, wParam); });
    return true;
}

void UserLightPage::Handle(unsigned id, unsigned code, unsigned)
{
    switch (id) {
    case Id::kSets:
        // Code 2 calls OnSetSelected. Code 29 passes the current row's text, or an empty string
        // when GetCurSel is below 0.
        if (code == 2) m_logic->OnSetSelected();
        if (code == 29 && m_sets) {
            const int row = m_sets->GetCurSel();
            m_logic->OnNameEdited(row < 0 ? CString() : m_sets->GetItemText(row));
        }
        break;
    case Id::kAdd:
        if (code == 2) m_logic->OnAddClicked();
        break;
    case Id::kDelete:
        if (code == 2) m_logic->OnDeleteClicked();
        break;
    case Id::kRename:
        if (code == 2) m_logic->OnRenameClicked();
        break;
    case Id::kWheel:
        // Codes 27 and 2 both reach OnWheelColour, which is told whether the code was 2.
        if (code == 27 || code == 2) m_logic->OnWheelColour(code == 2);
        break;
    case Id::kAllKeys:
        if (code == 2) m_logic->OnQuickSelectClicked(QuickSelect::kAllKeys);
        break;
    case Id::kNumberRow:
        if (code == 2) m_logic->OnQuickSelectClicked(QuickSelect::kNumberRow);
        break;
    case Id::kWasd:
        if (code == 2) m_logic->OnQuickSelectClicked(QuickSelect::kWasd);
        break;
    default:
        // Slider and field ids map to a channel by their offset. Id 172 is kRedSlider + 1, so it
        // is kChannels[1]; swatch id 180 reads m_swatches[3]. A null swatch is skipped.
        if (id >= Id::kRedSlider && id < Id::kRedSlider + 3 && code == 2)
            m_logic->OnChannelSliderChanged(kChannels[id - Id::kRedSlider]);
        else if (id >= Id::kRedField && id < Id::kRedField + 3 && code == 29)
            m_logic->OnChannelEditEnded(kChannels[id - Id::kRedField]);
        else if (id >= Id::kFirstSwatch && id <= Id::kLastSwatch && code == 2)
            if (CColorButton* swatch = m_swatches[id - Id::kFirstSwatch]) m_logic->OnSwatchClicked(swatch->GetColor());
        // Import (158) and export (159) come with the set files.
        break;
    }
}

// Runs the same logic call as choosing a set in the list, each time the page is shown.
void UserLightPage::OnShown() { m_logic->OnSetSelected(); }

void UserLightPage::OnLayoutLoaded(const LayoutFile& layout)
{
    // The picture is filled from this layout before the logic loads the sets onto its keys.
    FillPicture(layout);
    m_logic->LoadUserLightPage();
}

void UserLightPage::FillPicture(const LayoutFile& layout) { FillKeyboardPicture(m_picture, layout); }

void UserLightPage::ApplyLanguage()
{
    SetTexts();
    // The texts change at once. The reload is posted to the UI thread, like the notifications.
    m_post([this] { m_logic->LoadUserLightPage(); });
}

void UserLightPage::Reload()
{
    m_post([this] {
        // When the logic reports that it already shows the current store, nothing is reloaded.
        if (!m_logic->ShowsCurrentStore()) m_logic->LoadUserLightPage();
    });
}

// --- UserLightView ------------------------------------------------------------

void UserLightPage::ClearSets()
{
    if (m_sets) m_sets->DeleteAllItems();
}

void UserLightPage::AddSet(const CString& text, int id)
{
    // The set's id becomes the row's item data, which SetIdAt reads back.
    if (m_sets) m_sets->AddString(text, long(id), 0);
}

// Without a list the count is 0; SetIdAt gives 0 and SelectedIndex gives -1.
int UserLightPage::SetCount() const { return m_sets ? m_sets->GetItemCount() : 0; }

int UserLightPage::SetIdAt(int index) const { return m_sets ? int(m_sets->GetItemData(index)) : 0; }

void UserLightPage::SetTextAt(int index, const CString& text)
{
    if (m_sets) m_sets->ModifyItemString(index, text);
}

void UserLightPage::RemoveSetAt(int index)
{
    if (m_sets) m_sets->DeleteItem(index);
}

void UserLightPage::SelectSetAt(int index)
{
    if (m_sets) m_sets->SetCurSel(index);
}

int UserLightPage::SelectedIndex() const { return m_sets ? m_sets->GetCurSel() : -1; }

void UserLightPage::EditSelectedName()
{
    if (m_sets) m_sets->ShowEdit();
}

void UserLightPage::EnableEditing(bool enabled)
{
    // Covers the picture and all colour and quick-select controls, including the hidden brightness
    // slider. The set list and its five buttons are left as they are.
    const int e = enabled ? 1 : 0;
    auto enable = [e](MControl* c) {
        if (c) c->SetEnabled(e);
    };
    enable(m_picture);
    enable(m_wheel);
    for (int i = 0; i < 3; ++i) {
        enable(m_channels[i]);
        enable(m_fields[i]);
        enable(m_boxes[i]);
    }
    for (CColorButton* s : m_swatches) enable(s);
    enable(m_brightness);
}

// Maps the three enum values to m_boxes 0..2. Any other value gives null, which both callers
// check.
CCheckButton* UserLightPage::Box(QuickSelect box) const
{
    switch (box) {
    case QuickSelect::kAllKeys: return m_boxes[0];
    case QuickSelect::kNumberRow: return m_boxes[1];
    case QuickSelect::kWasd: return m_boxes[2];
    }
    return nullptr;
}

void UserLightPage::SetQuickSelect(QuickSelect box, bool checked)
{
    if (CCheckButton* b = Box(box)) {
        // A disabled box refuses SetCheck: unchecking goes through while
        // it is briefly enabled.
        const int enabled = b->IsEnabled();
        if (!enabled) b->SetEnabled(1);
        b->SetCheck(checked ? 1 : 0);
        if (!enabled) b->SetEnabled(0);
    }
}

bool UserLightPage::IsQuickSelected(QuickSelect box) const
{
    const CCheckButton* b = Box(box);
    // A missing box reads as unchecked.
    return b && b->GetCheck();
}

void UserLightPage::SetAllKeysBlack()
{
    if (m_picture) m_picture->SetLightModeColor(0, 0);
}

void UserLightPage::SetKeyColour(int code, uint32_t colour)
{
    if (m_picture) m_picture->SetKeyColor(code, colour);
}

void UserLightPage::ColourCheckedKeys(uint32_t colour)
{
    if (m_picture) m_picture->SetAllSelectColor(colour);
}

void UserLightPage::CheckAllKeys(bool checked)
{
    if (m_picture) m_picture->ResetAllItemCheck(checked ? 1 : 0);
}

void UserLightPage::CheckKey(int code, bool checked)
{
    if (m_picture) m_picture->SetKeyCheck(code, checked ? 1 : 0);
}

std::vector<PictureKey> UserLightPage::PictureKeys() const
{
    std::vector<PictureKey> out;
    if (!m_picture) return out;
    // Each key's value and colour are copied while the picture's KeysLock is held. The lock is
    // released when the function returns.
    std::lock_guard lock(m_picture->KeysLock());
    for (const KEY_INFO* k : m_picture->GetKeyItems()) out.push_back({k->keyValue, uint32_t(k->color)});
    return out;
}

void UserLightPage::RepaintPicture()
{
    if (m_picture) m_picture->UpdateControl(1, 0);
}

// Without a wheel the logic gets the fixed value 0x0000FF.
uint32_t UserLightPage::WheelColour() const { return m_wheel ? m_wheel->GetSelectColor() : 0x0000FFu; }

void UserLightPage::SetChannelSlider(ColourChannel channel, int value)
{
    // The channel indexes the arrays directly, so its value must be 0..2.
    if (MSlider* s = m_channels[int(channel)]) s->SetProgress(value);
}

int UserLightPage::ChannelSlider(ColourChannel channel) const
{
    const MSlider* s = m_channels[int(channel)];
    return s ? s->GetProgress() : 0;
}

void UserLightPage::SetChannelText(ColourChannel channel, const CString& text)
{
    if (MEdit* f = m_fields[int(channel)]) f->SetEditText(text);
}

CString UserLightPage::ChannelText(ColourChannel channel) const
{
    const MEdit* f = m_fields[int(channel)];
    return f ? f->GetEditText() : CString();
}

// --- UserLightTaskSink -----------------------------------------------------------

void UserLightPage::QueueTask(int task)
{
    // A missing queue hook drops the task.
    if (m_tasks.queue) m_tasks.queue(task);
}

void UserLightPage::QueueTaskAndWait(int task)
{
    // Without a queueAndWait hook the task is still queued, but nothing waits for it.
    if (m_tasks.queueAndWait)
        m_tasks.queueAndWait(task);
    else
        QueueTask(task);
}

// False when no waiting hook is set.
bool UserLightPage::TaskWaiting(int task) const { return m_tasks.waiting && m_tasks.waiting(task); }
