/*
 * Builds and runs the screen page. Create makes the controls and records each by id in m_controls,
 * Layout positions them, and SetTexts fills their texts. Control notifications are posted to the
 * UI queue and reach Handle, which passes most actions to ScreenPageLogic. The page in turn serves
 * as the view the logic drives: the animation list, the frame strip, the editor, the colour fields
 * and the dialogs. The worker side calls Reload and SetUploadProgress, and both post their work to
 * the UI thread. OnLayoutLoaded decides whether the page is enabled and gives the logic its paths.
 */
#include "app/pages/screen_page.h"

#include <QCursor>
#include <QFileInfo>

#include "app/pages/page_controls.h"
#include "app/pages/lcd_delay_edit_dlg.h"
#include "app/pages/led_wait_dlg2.h"
#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/keyboard_dlg.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "app/window/ui_message_box.h"
#include "features/screen/screen_field_values.h"
#include "oxa/controls/button.h"
#include "oxa/controls/check_button.h"
#include "oxa/controls/color_button.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/controls/text_button.h"
#include "oxa/core/area.h"
#include "oxa/screen/image_view.h"
#include "oxa/screen/image_view_list.h"
#include "oxa/screen/lcd_palette2.h"
#include "oxa/screen/lcd_palette3.h"
#include "oxa/screen/lcd_view_list.h"
#include "platform/file_chooser.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// OnMessage claims every id from kFirstArea to kSend. Handle treats kFirstSwatch to kLastSwatch as
// one range of six swatches.
constexpr unsigned kFirstArea = 306, kLastArea = 314;
constexpr unsigned kLibraryTitle = 315, kLibraryHelp = 316, kList = 317, kNew = 318, kImport = 319, kDelete = 320;
constexpr unsigned kEditorTitle = 323, kEditorHelp = 324, kGrid = 325, kEditor = 326, kEditMode = 327,
                   kPreview = 329, kStrip = 330;
constexpr unsigned kTextLabel = 331, kTextField = 333, kFontLabel = 335, kFontField = 336;
constexpr unsigned kAddText = 337, kAddPictures = 338, kCopy = 339, kPen = 340, kErase = 341, kDeleteFrame = 342,
                   kUndo = 343;
constexpr unsigned kColourTitle = 344, kPalette3 = 345, kPalette2 = 346, kRedLabel = 347, kRedField = 350;
constexpr unsigned kFirstSwatch = 353, kLastSwatch = 358;
constexpr unsigned kShowSlot = 359, kSave = 360, kExport = 361, kSend = 362;
}  // namespace Id

// Editor context menu items.
namespace Menu {
// Matched in OnMenuMessage; ShowEditorMenu pairs each id with its text number.
constexpr unsigned kSmall = 105, kMedium = 106, kLarge = 107, kClear = 110, kUndo = 112, kRevert = 113, kSave = 114;
}  // namespace Menu

constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr ARGB kActiveMode = 0xFFEE6E01u;
constexpr ARGB kInactiveMode = 0xFFFFFFFFu;

// One editor tool: its control id, picture file and tooltip text number. kTools drives creation,
// tooltips and the left-to-right order in Layout.
struct ToolButton {
    unsigned id;
    const char16_t* picture;
    int tooltip;
};
// Layout reserves exactly 7 * 36 pixels for this row, so the row's width follows the count of
// entries here.
constexpr ToolButton kTools[] = {
    {Id::kAddText, u"imgbtn_lcd_addtext.png", 813}, {Id::kAddPictures, u"imgbtn_lcd_add.png", 814},
    {Id::kCopy, u"imgbtn_lcd_copy.png", 815},       {Id::kPen, u"imgbtn_lcd_edit.png", 816},
    {Id::kUndo, u"imgbtn_lcd_revoke.png", 885},     {Id::kErase, u"imgbtn_lcd_erase.png", 817},
    {Id::kDeleteFrame, u"imgbtn_lcd_del.png", 818},
};

}  // namespace

// A non-empty folder gets a trailing slash so paths can be built by appending: "data" becomes
// "data/", while an empty folder stays empty. The logic is built after that, taking this page, the
// codec and GetText as its text lookup.
ScreenPage::ScreenPage(Tasks tasks, Post postToUi, CString dataFolder, CString programFolder)
    : m_tasks(std::move(tasks)), m_post(std::move(postToUi)), m_dataFolder(std::move(dataFolder)),
      m_programFolder(std::move(programFolder))
{
    if (!m_dataFolder.isEmpty() && !m_dataFolder.endsWith(u'/')) m_dataFolder += u'/';
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(u'/')) m_programFolder += u'/';
    m_logic = std::make_unique<ScreenPageLogic>(DataStore::Instance(), *this, m_codec, *this,
                                                [](int number) { return GetText(number); });
}

ScreenPage::~ScreenPage() = default;

int ScreenPage::PageId() const { return Pages::kScreen; }

// Returns nullptr for any id whose control was never created, which is why every caller tests the
// result.
MControl* ScreenPage::Control(unsigned id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void ScreenPage::Create(MDialog& window, MTabLayout& page)
{
    // The window is kept for dialogs and menus, the tab page for placing areas.
    m_window = &window;
    m_page = &page;
    // A control is recorded only when CreateControl returned one.
    auto make = [&](const char16_t* cls, unsigned id, const CString& title = CString()) {
        MControl* c = page.CreateControl(QString::fromUtf16(cls), id, CRect(), title, 1, 1);
        if (c) m_controls[id] = c;
        return c;
    };
    // Only the three plate areas that Layout places are created, each with the same transparent
    // backdrop.
    for (unsigned id = Id::kFirstArea; id <= Id::kFirstArea + 2; ++id) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
        if (area) m_controls[id] = area;
    }
    // Labels default to size 14; the plate titles below pass 16.
    auto label = [&](unsigned id, int size = 14) {
        auto* t = dynamic_cast<MText*>(make(u"MText", id));
        if (t) {
            t->SetTextColor(kLabelColour);
            t->SetAlignment(0, 1);
            t->EnableVCenter(1);
            SetFontSize(t, size);
            t->SetRresponse(0);
        }
        return t;
    };
    label(Id::kLibraryTitle, 16);
    label(Id::kEditorTitle, 16);
    label(Id::kColourTitle, 16);
    label(Id::kTextLabel);
    label(Id::kFontLabel);
    for (unsigned id : {Id::kLibraryHelp, Id::kEditorHelp})
        if (auto* help = dynamic_cast<MButton*>(make(u"CHelpButton", id))) help->SetImage(u"img_help.png"_qs, 1);

    m_list = dynamic_cast<LCDViewList*>(make(u"LCDViewList", Id::kList));
    if (m_list) {
        m_list->SetItemImage(u"lcdlist_item_hover.png"_qs, u"lcdlist_item_normal.png"_qs);
        m_list->SetImage(u"icon/icon_lcd_add.png"_qs, 1);
    }
    for (unsigned id : {Id::kNew, Id::kImport, Id::kDelete, Id::kEditMode, Id::kPreview})
        if (auto* b = dynamic_cast<CTextButton*>(make(u"CTextButton", id))) SetFontSize(b, 14);
    // Edit mode is shown as active from the start.
    MarkModeButtons(false);

    if (auto* grid = dynamic_cast<CCheckButton*>(make(u"CCheckButton", Id::kGrid))) {
        grid->SetImage(u"btn_checkbox.png"_qs, 8);
        grid->SetTextColor(kLabelColour);
        grid->SetAlignment(0, 1);
    }
    m_editor = dynamic_cast<ImageView*>(make(u"ImageView", Id::kEditor));
    m_strip = dynamic_cast<ImageViewList*>(make(u"ImageViewList", Id::kStrip));

    // The limit is in characters. Fields are centred; the text field overrides that just after.
    auto field = [&](unsigned id, const CString& text, int limit) {
        auto* e = dynamic_cast<MEdit*>(make(u"MEdit", id, text));
        if (e) {
            e->SetImage(u"img_edit.png"_qs, 1);
            e->SetLimitText(limit);
            e->SetTextColor(0xFFF0F0F0u);
            e->SetAlignment(1, 1);
        }
        return e;
    };
    m_textField = field(Id::kTextField, CString(), 60);
    if (m_textField) m_textField->SetAlignment(0, 1);
    // The font size starts at 16 and takes at most two digits.
    m_fontField = field(Id::kFontField, u"16"_qs, 2);
    if (m_fontField) m_fontField->SetNumberOnly(1);
    for (const ToolButton& t : kTools)
        if (auto* b = dynamic_cast<MButton*>(make(u"CImageButton", t.id))) b->SetImage(QString::fromUtf16(t.picture), 4);

    m_palette3 = dynamic_cast<LCDPalette3*>(make(u"LCDPalette3", Id::kPalette3));
    if (m_palette3) m_palette3->SetImage(u"icon/icon_palette_bar2.png"_qs, 1);
    m_palette2 = dynamic_cast<LCDPalette2*>(make(u"LCDPalette2", Id::kPalette2));
    if (m_palette2) m_palette2->SetImage(u"icon/icon_palette_bar1.png"_qs, 1);
    // Column i uses label kRedLabel + i and field kRedField + i. Each field starts at 255, takes
    // at most three digits and is numeric only.
    static const char16_t* names[3] = {u"R", u"G", u"B"};
    for (int i = 0; i < 3; ++i) {
        if (auto* t = label(Id::kRedLabel + unsigned(i))) t->SetTitle(QString::fromUtf16(names[i]));
        m_fields[i] = field(Id::kRedField + unsigned(i), u"255"_qs, 3);
        if (m_fields[i]) m_fields[i]->SetNumberOnly(1);
    }
    for (unsigned id = Id::kFirstSwatch; id <= Id::kLastSwatch; ++id) {
        auto* swatch = dynamic_cast<CColorButton*>(make(u"CColorButton", id));
        // The slot is filled even when creation failed, so index id - kFirstSwatch always matches
        // its control id.
        m_swatches[id - Id::kFirstSwatch] = swatch;
        if (!swatch) continue;
        swatch->SetGroupName(u"IDC_LCD_DEFAULTCOLOR"_qs);
        swatch->SetVisibleBorder(true);
    }
    for (unsigned id : {Id::kShowSlot, Id::kSave, Id::kExport, Id::kSend})
        if (auto* b = dynamic_cast<MButton*>(make(u"MButton", id))) {
            b->SetImage(u"btn_apply.png"_qs, 4);
            b->SetTextColor(0xFFFFFFFFu);
            SetFontSize(b, 14);
        }
    // Texts need the controls, so they come last. ApplyLanguage repeats this step alone.
    SetTexts();
}

void ScreenPage::SetTexts()
{
    auto title = [this](unsigned id, const CString& text) {
        // Only controls that carry a title are touched; any other id is skipped.
        if (auto* c = dynamic_cast<MControlFont*>(Control(id))) c->SetTitle(text);
    };
    title(Id::kLibraryTitle, GetText(801));
    if (auto* c = Control(Id::kLibraryHelp)) c->SetTooltip(GetText(802));
    // The library help button gets the same text as both tooltip and title.
    if (auto* b = dynamic_cast<MButton*>(Control(Id::kLibraryHelp))) b->SetTitle(GetText(802));
    if (m_list) m_list->SetTitle(GetText(863));
    title(Id::kNew, GetText(803));
    title(Id::kImport, GetText(804));
    title(Id::kDelete, GetText(805));
    title(Id::kEditorTitle, GetText(806));
    if (auto* b = dynamic_cast<MButton*>(Control(Id::kEditorHelp)))
        b->SetTitle(GetText(850) + u'\n' + GetText(851) + u'\n' + GetText(852));
    title(Id::kGrid, GetText(862));
    title(Id::kEditMode, GetText(808));
    title(Id::kPreview, GetText(809));
    title(Id::kTextLabel, GetText(810));
    if (m_textField) m_textField->SetTooltip(GetText(811));
    title(Id::kFontLabel, GetText(860));
    for (const ToolButton& t : kTools)
        if (auto* c = Control(t.id)) c->SetTooltip(GetText(t.tooltip));
    title(Id::kColourTitle, GetText(812));
    title(Id::kShowSlot, GetText(827));
    title(Id::kSave, GetText(819));
    title(Id::kExport, GetText(820));
    title(Id::kSend, GetText(821));
}

void ScreenPage::ApplyLanguage() { SetTexts(); }

// The three plates: library, editor with its strip and tools, colours and
// the send buttons. Coordinates as the window's (the container starts at
// x = 60 below the title), the middle plate ending where the right one begins.
void ScreenPage::Layout(CRect c)
{
    // Shifts to window coordinates. With c = (60, 50, 1260, 750) this gives x = 0, y = 0, a = 1260
    // and b = 750.
    const int x = c.left - 60, y = c.top - 50;
    const int a = c.right - x, b = c.bottom - y;
    auto at = [&](unsigned id, int l, int t, int r, int bo) { Place(Control(id), x + l, y + t, x + r, y + bo); };
    auto area = [&](unsigned id, int l, int t, int r, int bo) { PlaceArea(m_page, id, x + l, y + t, x + r, y + bo); };
    const int top = 55, bottom = b - 2;
    // With a = 1260 this is min(1005, 989) = 989, ten pixels short of the right plate at a - 261 =
    // 999. Wider windows stop the plate at 1005.
    const int mr = std::min(1005, a - 271);  // the middle plate's right edge
    area(Id::kFirstArea, 60, top, 300, bottom);
    area(Id::kFirstArea + 1, 310, top, mr, bottom);
    area(Id::kFirstArea + 2, a - 261, top, a - 6, bottom);
    at(Id::kLibraryTitle, 70, 60, 240, 90);
    at(Id::kLibraryHelp, 269, 65, 290, 86);
    at(Id::kList, 75, 101, 285, b - 50);
    at(Id::kNew, 70, b - 35, 140, b - 5);
    at(Id::kImport, 140, b - 35, 210, b - 5);
    at(Id::kDelete, 210, b - 35, 280, b - 5);
    at(Id::kEditorTitle, 320, 60, 460, 90);
    at(Id::kEditorHelp, mr - 26, 65, mr - 5, 86);
    at(Id::kGrid, 460, 60, 540, 90);
    at(Id::kEditor, 310, 90, mr - 1, b - 197);
    at(Id::kEditMode, 550, 60, 650, 90);
    at(Id::kPreview, 651, 60, 751, 90);
    at(Id::kStrip, 315, b - 190, mr - 10, b - 55);
    // Seven 32-pixel buttons on a 36-pixel pitch fill up to 8 pixels inside the plate's edge. With
    // mr = 989, toolsLeft = 729, and the last button spans 945 to 977.
    const int toolsLeft = mr - 8 - 7 * 36;
    at(Id::kTextLabel, 320, b - 35, 370, b - 10);
    // The text field stretches between its label and the font label, which sit just left of the
    // tools.
    at(Id::kTextField, 372, b - 35, toolsLeft - 130, b - 10);
    at(Id::kFontLabel, toolsLeft - 124, b - 35, toolsLeft - 50, b - 10);
    at(Id::kFontField, toolsLeft - 48, b - 35, toolsLeft - 10, b - 10);
    int bx = toolsLeft;
    for (const ToolButton& t : kTools) {
        at(t.id, bx, b - 38, bx + 32, b - 6);
        bx += 36;
    }
    at(Id::kColourTitle, a - 251, 60, a - 81, 90);
    at(Id::kPalette3, a - 236, 100, a - 41, 280);
    at(Id::kPalette2, a - 256, 296, a - 31, 331);
    for (int i = 0; i < 3; ++i) {
        // Columns are 78 pixels apart from a - 251; each label is 16 wide and each field 52 wide.
        const int cx = a - 251 + i * 78;
        at(Id::kRedLabel + unsigned(i), cx, 348, cx + 16, 373);
        at(Id::kRedField + unsigned(i), cx + 18, 348, cx + 70, 373);
    }
    for (int i = 0; i < 6; ++i) {
        const int sx = a - 246 + i * 36;
        at(Id::kFirstSwatch + unsigned(i), sx, 390, sx + 28, 418);
    }
    // The four buttons kShowSlot to kSend stand 30 high on a 35-pixel pitch. The last one ends at
    // b - 5.
    for (int i = 0; i < 4; ++i)
        at(Id::kShowSlot + unsigned(i), a - 246, b - 140 + i * 35, a - 31, b - 110 + i * 35);
}

void ScreenPage::OnLayoutLoaded(const LayoutFile& layout)
{
    // The page is enabled only for a screen layout whose cable page flags include the screen page.
    // Reload reads this flag through atomic load and store.
    const bool screen = layout.hasScreen && (layout.pageFlagsCable & kPageScreen) != 0;
    m_enabled.store(screen);
    const CString name = m_tasks.layoutName ? m_tasks.layoutName() : CString();
    // The context is set even when the page is disabled; only the page load itself depends on the
    // flag.
    m_logic->SetContext(ScreenPaths(m_dataFolder, m_programFolder, name), layout.screen);
    if (screen) m_logic->LoadScreenPage();
}

void ScreenPage::Reload()
{
    // When disabled, nothing is posted. Otherwise the reload runs later on the UI thread.
    if (!m_enabled.load()) return;
    m_post([this] { m_logic->ReloadScreenPage(); });
}

void ScreenPage::SetUploadProgress(int percent)
{
    m_post([this, percent] {
        // The dialog pointer is checked when the post runs. Progress arriving after RunUploadWait
        // has cleared it is dropped.
        if (m_uploadDlg) m_uploadDlg->SetUploadProgress(percent);
    });
}

// A notification arrives while the control's panel holds its lock; the
// logic runs once it has returned.
bool ScreenPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long)
{
    // Ids outside the page's range are left to others. Inside it, true is returned even for codes
    // that Handle ignores, and wParam is unused.
    if (id < Id::kFirstArea || id > Id::kSend) return false;
    m_post([this, id, code] { Handle(id, code); });
    return true;
}

void ScreenPage::Handle(unsigned id, unsigned code)
{
    ScreenPageLogic& l = *m_logic;
    if (id >= Id::kFirstSwatch && id <= Id::kLastSwatch) {
        // Swatches are tested before the switch. The logic gets the control id, not an index,
        // together with the swatch's current colour.
        if (code == 2 && m_swatches[id - Id::kFirstSwatch])
            l.OnSwatchClicked(int(id), m_swatches[id - Id::kFirstSwatch]->GetColor());
        return;
    }
    switch (id) {
    case Id::kList:
        if (code == 2) l.OnLayerSelected();
        break;
    case Id::kNew:
        if (code == 2) l.NewScreenLayer();
        break;
    case Id::kImport:
        if (code == 2) l.ImportGifLayer();
        break;
    case Id::kDelete:
        if (code == 2) l.DeleteScreenAnimation();
        break;
    case Id::kGrid:
        // Grid lines follow the check button's state directly, without the logic.
        if (code == 2 && m_editor)
            if (auto* grid = dynamic_cast<CCheckButton*>(Control(Id::kGrid))) m_editor->SetShowGridLine(grid->GetCheck());
        break;
    case Id::kEditor:
        // These two codes are distinct: one goes to the logic, the other opens the context menu.
        if (code == 32) l.OnEditorSaved();
        if (code == 5) ShowEditorMenu();
        break;
    case Id::kEditMode:
        if (code == 2) {
            l.SetPreviewMode(false);
            MarkModeButtons(false);
        }
        break;
    case Id::kPreview:
        if (code == 2) {
            l.SetPreviewMode(true);
            MarkModeButtons(true);
        }
        break;
    case Id::kStrip:
        // The strip's selection is read when the posted handler runs, not when the notification
        // arrived.
        if (code == 2 && m_strip) l.SelectScreenFrame(m_strip->GetCurSel());
        if (code == 9 && m_strip) l.OnDelayBadge(m_strip->GetCurSel());
        break;
    case Id::kFontField:
        if (code == 26 && m_fontField && m_editor) {
            // FontSizeField yields the value to use and whether the text must be rewritten. An
            // empty field is refilled too, and the editor always gets the value.
            const FieldValue v = FontSizeField(m_fontField->GetEditText());
            if (v.rewrite || m_fontField->GetEditText().isEmpty()) m_fontField->SetEditText(QString::number(v.value));
            m_editor->SetFontSize(v.value);
        }
        break;
    case Id::kAddText:
        if (code == 2 && m_editor) {
            const CString text = m_textField ? m_textField->GetEditText() : CString();
            // Empty text only shows a message. Otherwise the editor goes to select mode, gets the
            // text, and the layer is marked unsaved.
            if (text.isEmpty()) {
                Tell(GetText(838), GetText(839));
            } else {
                m_editor->SetDrawMode(ImageView::kModeSelect);
                m_editor->AddText(text);
                l.MarkUnsaved();
            }
        }
        break;
    case Id::kAddPictures:
        if (code == 2) l.OnAddPicturesClicked();
        break;
    case Id::kCopy:
        if (code == 2) l.CopyScreenFrame();
        break;
    case Id::kPen:
        if (code == 2 && m_editor) m_editor->SetDrawMode(ImageView::kModePen);
        break;
    case Id::kErase:
        if (code == 2 && m_editor) m_editor->SetDrawMode(ImageView::kModeEraser);
        break;
    case Id::kDeleteFrame:
        if (code == 2) l.DeleteScreenFrame();
        break;
    case Id::kUndo:
        if (code == 2 && m_editor) m_editor->RecoverCurEdit();
        break;
    case Id::kPalette3:
        // Any notification code counts here. The colour splits as R in the low byte, then G, then
        // B: 0x0080FF fills 255, 128, 0, and the logic gets the same colour.
        if (m_palette3) {
            const uint32_t c = m_palette3->GetSelectColor();
            SetColourFields(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
            l.SetScreenColour(c);
        }
        break;
    case Id::kPalette2:
        // This colour goes to the logic only; the fields are not updated here.
        if (m_palette2) l.OnColourPicked(m_palette2->GetSelectColor());
        break;
    case Id::kRedField:
    case Id::kRedField + 1:
    case Id::kRedField + 2:
        // All three fields share one case, and the changed id is passed on.
        if (code == 26) ColourFromFields(id);
        break;
    case Id::kShowSlot:
        if (code == 2) l.ShowSlot();
        break;
    case Id::kSave:
        if (code == 2) l.SaveScreenLayer();
        break;
    case Id::kExport:
        if (code == 2) l.ExportScreenLayer();
        break;
    case Id::kSend:
        if (code == 2) l.StartScreenUpload();
        break;
    default: break;
    }
}

// Packs the fields as R | G << 8 | B << 16, the layout the palette case unpacks: 255, 128, 0 gives
// 0x0080FF. Gives up if any field is missing. Only the changed field is rewritten when its text
// needed correcting, while the corrected values of the others are still used.
void ScreenPage::ColourFromFields(unsigned changedField)
{
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!m_fields[i]) return;
        const FieldValue v = ColourComponentField(m_fields[i]->GetEditText());
        if (v.rewrite && Id::kRedField + unsigned(i) == changedField) m_fields[i]->SetEditText(QString::number(v.value));
        rgb[i] = v.value;
    }
    const uint32_t colour = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
    if (m_palette3) m_palette3->SetSelectColor(colour);
    m_logic->SetScreenColour(colour);
}

void ScreenPage::MarkModeButtons(bool preview)
{
    auto mark = [this](unsigned id, bool active) {
        // The active colour is used only for the normal state; the other states are shared by both
        // buttons.
        if (auto* b = dynamic_cast<CTextButton*>(Control(id)))
            b->SetTextButtonColor(active ? kActiveMode : kInactiveMode, kActiveMode, kActiveMode, 0xFF808080u);
    };
    mark(Id::kEditMode, !preview);
    mark(Id::kPreview, preview);
    // The editor is refreshed after the buttons change.
    if (m_editor) m_editor->UpdateControl(1, 0);
}

void ScreenPage::ShowEditorMenu()
{
    if (!m_window) return;
    auto* menu = new MenuWnd(m_window);  // deletes itself once closed
    const QPoint at = QCursor::pos();
    // On failure the menu is freed here, since it never opened.
    if (!menu->Create(m_window->GetSafeHwnd(), CPoint(at.x(), at.y()), MainMessage::kScreenMenu, CString(), 150, 1,
                      enumBackMode(1))) {
        delete menu;
        return;
    }
    const std::pair<unsigned, int> items[] = {{Menu::kSmall, 880}, {Menu::kMedium, 881}, {Menu::kLarge, 882},
                                              {Menu::kClear, 884}, {Menu::kUndo, 885},   {Menu::kRevert, 886},
                                              {Menu::kSave, 887}};
    for (const auto& [itemId, text] : items) menu->AddMenu(GetText(text), itemId);
}

bool ScreenPage::OnMenuMessage(unsigned message, unsigned itemId)
{
    // Other menus' messages are declined. Once the message matches, it counts as handled even
    // without an editor.
    if (message != MainMessage::kScreenMenu) return false;
    if (!m_editor) return true;
    auto size = [this](int pen, int text) {
        m_editor->SetPenSize(pen);
        m_editor->SetFontSize(text);
    };
    switch (itemId) {
    // Presets for pen size and font size: 2/16, 5/30 and 8/50.
    case Menu::kSmall: size(2, 16); break;
    case Menu::kMedium: size(5, 30); break;
    case Menu::kLarge: size(8, 50); break;
    case Menu::kClear: m_editor->ClearCurEdit(); break;
    case Menu::kUndo: m_editor->RecoverCurEdit(); break;
    case Menu::kRevert:
        // Revert acts only when a frame is selected. It clears the current edit, points the item
        // back at its stored file and shows that file in the editor.
        if (m_strip && m_strip->GetCurSel() >= 0) {
            const int index = m_strip->GetCurSel();
            m_editor->ClearCurEdit();
            const CString stored = m_strip->GetItemImageFile(index);
            m_strip->UpdateItemImageFile(index, stored);
            m_editor->SetImage(stored);
        }
        break;
    case Menu::kSave: m_logic->SaveScreenLayer(); break;
    default: break;
    }
    return true;
}

void ScreenPage::Enable(std::initializer_list<unsigned> ids, bool enabled)
{
    // Ids with no control are skipped.
    for (unsigned id : ids)
        if (MControl* c = Control(id)) c->SetEnabled(enabled ? 1 : 0);
}

// --- ScreenPageView ------------------------------------------------------------------

void ScreenPage::ClearAnimations()
{
    // Each view method below is a no-op without its control and answers 0 or -1 when asked.
    if (m_list) m_list->DeleteAllItems();
}

void ScreenPage::AddAnimation(const CString& text, const CString& picture, int frames, int id)
{
    if (m_list) m_list->AddString(text, picture, frames, id);
}

void ScreenPage::DeleteAnimation(int index)
{
    if (m_list) m_list->DeleteItem(index);
}

int ScreenPage::AnimationCount() const { return m_list ? m_list->GetItemCount() : 0; }
int ScreenPage::SelectedAnimation() const { return m_list ? m_list->GetCurSel() : -1; }

void ScreenPage::SelectAnimation(int index)
{
    if (m_list) m_list->SetCurSel(index);
}

int ScreenPage::AnimationId(int index) const { return m_list ? m_list->GetItemLEDId(index) : 0; }
int ScreenPage::AnimationFrames(int index) const { return m_list ? m_list->GetItemFrameSize(index) : 0; }

void ScreenPage::SetAnimationFrames(int index, const CString& picture, int frames)
{
    if (!m_list) return;
    // The list is refreshed so the new frame data shows.
    m_list->SetFrameData(index, picture, frames);
    m_list->UpdateControl(1, 0);
}

void ScreenPage::ClearFrames()
{
    if (m_strip) m_strip->DeleteAllItems();
}

void ScreenPage::AddFrame(const CString& file, int delay, int frameId, const CString& name)
{
    if (m_strip) m_strip->AddString(file, delay, frameId, name);
}

void ScreenPage::InsertFrame(int after, const CString& file, int delay, int frameId, const CString& name)
{
    // The frame lands at after + 1: after = 2 gives index 3, and after = -1 puts it first.
    if (m_strip) m_strip->AddString(after + 1, file, delay, frameId, name);
}

void ScreenPage::DeleteFrame(int index)
{
    if (m_strip) m_strip->DeleteItem(index);
}

std::vector<ScreenStripItem> ScreenPage::Frames() const
{
    std::vector<ScreenStripItem> out;
    if (!m_strip) return out;
    // Null items are skipped; each entry carries both the stored file and the edit copy.
    for (const ImageViewList::ItemPtr& item : m_strip->GetImageViewItems())
        if (item) out.push_back({item->imageFile, item->editImageFile, item->delay, item->frameId, item->frameName});
    return out;
}

int ScreenPage::SelectedFrame() const { return m_strip ? m_strip->GetCurSel() : -1; }

void ScreenPage::SelectFrame(int index)
{
    if (m_strip) m_strip->SetCurSel(index);
}

void ScreenPage::PointFrameAt(int index, const CString& file)
{
    if (m_strip) m_strip->UpdateItemImageFile(index, file);
}

void ScreenPage::SetFrameDelay(int index, int delay)
{
    if (m_strip) m_strip->SetItemDelayTime(index, delay);
}

void ScreenPage::SetAllFrameDelays(int delay)
{
    if (m_strip) m_strip->SetDelayTime(delay);
}

void ScreenPage::ShowInEditor(const CString& file)
{
    if (m_editor) m_editor->SetImage(file);
}

CString ScreenPage::EditorWorkingCopy() const { return m_editor ? m_editor->GetEditImageFile() : CString(); }
// Both return false when there is no editor.
bool ScreenPage::SaveEditor() { return m_editor && m_editor->SaveImageData(); }
bool ScreenPage::FitPicture(const CString& path) { return m_editor && m_editor->SaveCurrentImage(path); }

void ScreenPage::SetEditorColour(uint32_t colour)
{
    if (m_editor) m_editor->SetColorValue(colour);
}

void ScreenPage::SetPreview(bool on, const std::vector<ScreenStripItem>& frames)
{
    if (!m_editor) return;
    // The editor's items are rebuilt from the frames' edit copies each time, also when preview is
    // turned off.
    m_editor->DeleteAllItems();
    for (const ScreenStripItem& f : frames) m_editor->AddString(f.editFile, f.delay, f.frameId);
    m_editor->SetImagePreviewMode(on);
}

void ScreenPage::EnableEditing(bool e)
{
    // The ids 353 to 358 are the six swatches. Several ids are shared with EnableLibrary, so
    // whichever call comes last decides those.
    Enable({Id::kDelete, Id::kEditor, Id::kTextField, Id::kFontField, Id::kAddText, Id::kAddPictures, Id::kCopy,
            Id::kPen, Id::kErase, Id::kDeleteFrame, Id::kUndo, Id::kPalette3, Id::kPalette2, Id::kRedField,
            Id::kRedField + 1, Id::kRedField + 2, 353, 354, 355, 356, 357, 358, Id::kSave},
           e);
}

void ScreenPage::EnableLibrary(bool e)
{
    Enable({Id::kList, Id::kNew, Id::kImport, Id::kDelete, Id::kEditor, Id::kStrip, Id::kAddPictures, Id::kCopy,
            Id::kPen, Id::kErase, Id::kDeleteFrame, Id::kSave, Id::kExport, Id::kSend},
           e);
}

void ScreenPage::SetSwatchColour(int swatch, uint32_t colour)
{
    // The swatch is given as its control id. An id out of range, or a swatch never created, is
    // ignored.
    if (swatch >= int(Id::kFirstSwatch) && swatch <= int(Id::kLastSwatch) && m_swatches[swatch - int(Id::kFirstSwatch)])
        m_swatches[swatch - int(Id::kFirstSwatch)]->SetColor(colour);
}

void ScreenPage::SetColourFields(int r, int g, int b)
{
    const int v[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (m_fields[i]) m_fields[i]->SetEditText(QString::number(v[i]));
}

void ScreenPage::SetPaletteColour(uint32_t colour)
{
    if (m_palette3) m_palette3->SetSelectColor(colour);
}

bool ScreenPage::Ask(const CString& text, const CString& title)
{
    // True only when the box returns 1.
    return ShowMessageBox(m_window, title, text, CUIMessageBox::kStyleYesNo) == 1;
}

void ScreenPage::Tell(const CString& text, const CString& title)
{
    ShowMessageBox(m_window, title, text, CUIMessageBox::kStyleOk);
}

std::optional<CString> ScreenPage::ChooseGifToOpen()
{
    return CurrentFileChooser().ChooseOpenFile(GetText(804), u"LED File (*.gif)"_qs);
}

std::optional<CString> ScreenPage::ChooseGifToSave()
{
    return CurrentFileChooser().ChooseSaveFileWithSuffix(GetText(820), u"LED (*.gif)"_qs, u"gif"_qs);
}

std::vector<CString> ScreenPage::ChoosePictures()
{
    return CurrentFileChooser().ChooseOpenFiles(GetText(814), u"Picture (*.jpg *.png)"_qs);
}

std::optional<ScreenPageView::DelayAnswer> ScreenPage::AskDelay(int delay)
{
    // Empty when there is no window, when the dialog cannot be created, or when the modal does not
    // return 1.
    if (!m_window) return std::nullopt;
    LCDDelayEditDlg dialog(delay);
    if (!dialog.Create(m_window->GetSafeHwnd(), u"LCDDelayEditDlg"_qs, KeyboardDlg::kStyle, WS_EX_TOOLWINDOW,
                       CRect(0, 0, LCDDelayEditDlg::kWidth, LCDDelayEditDlg::kHeight)))
        return std::nullopt;
    dialog.CenterWindow(m_window);
    if (dialog.ShowModal(SW_SHOW) != 1) return std::nullopt;
    // The text is returned as typed, with the all-frames choice; the caller interprets it.
    return DelayAnswer{dialog.Text(), dialog.AllFrames()};
}

void ScreenPage::RunScreenWait()
{
    // No dialog is shown here: the wait runs the screen library task through waitFor, if set.
    if (m_tasks.waitFor) m_tasks.waitFor(ShellTask::kScreenLibrary);
}

void ScreenPage::RunUploadWait()
{
    // Nothing happens without a window or a runWait handler.
    if (!m_window || !m_tasks.runWait) return;
    LEDWaitDlg2 dialog;
    if (!dialog.Create(m_window->GetSafeHwnd(), u"LEDWaitDlg"_qs, KeyboardDlg::kStyle, WS_EX_TOOLWINDOW,
                       CRect(0, 0, LEDWaitDlg2::kWidth, LEDWaitDlg2::kHeight)))
        return;
    // The pointer names this stack dialog only while runWait runs. It is cleared before the dialog
    // goes out of scope, so later progress posts find nothing.
    m_uploadDlg = &dialog;
    m_tasks.runWait(WaitDialog::kUpload, dialog);
    m_uploadDlg = nullptr;
}
