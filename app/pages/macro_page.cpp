/*
 * Builds and runs the macro editor page: a macro list with its six buttons, an event list with
 * move, delete, start, stop and save buttons, and a right-hand panel for adding events by hand and
 * setting playback. Control notifications whose ids fall in the page's range are re-posted through
 * m_post and then sent to MacroPageLogic. The logic calls back into the page's view and task-sink
 * methods, which read and write the controls. Key input comes through at most one of two
 * KeyCaptureHook objects: a no-grab hook while the key field listens, and a held grab while a
 * macro is recorded. Create must run first, because every control pointer stays null until then
 * and each method checks it.
 */
#include "app/pages/macro_page.h"

#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include "app/pages/page_controls.h"
#include "app/shell/language_texts.h"
#include "app/shell/worker_tasks.h"
#include "app/window/control_setup.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "app/window/ui_message_box.h"
#include "oxa/controls/button.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/controls/radio_button.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/core/area.h"
#include "oxa/core/race_annotations.h"
#include "oxa/core/dialog.h"
#include "oxa/core/native_window.h"
#include "oxa/keyboard/record_list.h"
#include "platform/gui/key_capture_hook.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// Several runs of ids are used as ranges: kNew..kRename make the six list buttons, and
// kKeyChoice+i, kDelayReal+i and kUp+i index groups of three in Create, Layout and Handle.
// Reordering any of them moves controls and changes meanings.
constexpr unsigned kListCaption = 250, kMacros = 251, kInsertCaption = 252, kPosition = 253;
constexpr unsigned kKeyChoice = 254, kMouseChoice = 255, kPauseChoice = 256;
constexpr unsigned kKeyField = 257, kPauseField = 258, kMouse = 259, kInsert = 260;
constexpr unsigned kNew = 261, kDelete = 262, kCopy = 263, kImport = 264, kExport = 265, kRename = 266;
constexpr unsigned kPlaybackCaption = 267, kPlayTimes = 268, kPlayTimesCaption = 269;
constexpr unsigned kDelayReal = 270, kDelayNone = 271, kDelayFixed = 272, kFixedDelay = 273, kMsCaption = 274;
constexpr unsigned kStart = 275, kStop = 276, kEventsCaption = 278;
constexpr unsigned kUp = 279, kDown = 280, kDeleteEvent = 281;
constexpr unsigned kNameCaption = 283, kKindCaption = 284, kDelayCaption = 285, kEvents = 286, kSave = 287;
constexpr unsigned kListArea = 130, kEventArea = 131, kEditArea = 132;
// The fields' own plates (an edit draws no frame): key / pause field, play
// times, fixed pause.
constexpr unsigned kFieldPlate = 133, kPlayTimesPlate = 134, kFixedDelayPlate = 135;
// OnMessage takes only ids in this range, so the area and plate ids (130..135) are never
// dispatched.
constexpr unsigned kFirst = 250, kLast = 287;
}  // namespace Id

// The same id is given to the paste menu's item in ShowPasteMenu and checked in OnMenuMessage.
constexpr unsigned kPasteItem = 610;
constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr ARGB kCaptionColour = 0xFFFFFFFFu;
constexpr ARGB kFieldText = 0xFFF0F0F0u;
constexpr COLORREF kFieldBackground = 0x0037291A;

// Controls the editor switch turns on and off (a macro is selected).
constexpr unsigned kEditorIds[] = {Id::kPosition, Id::kKeyChoice, Id::kMouseChoice, Id::kPauseChoice, Id::kKeyField,
                                   Id::kPauseField, Id::kMouse, Id::kInsert, Id::kDelete, Id::kCopy, Id::kExport,
                                   Id::kRename, Id::kPlayTimes, Id::kDelayReal, Id::kDelayNone, Id::kDelayFixed,
                                   Id::kStart, Id::kUp, Id::kDown, Id::kDeleteEvent, Id::kEvents, Id::kSave};
// Every control but the stop button, for the time of a recording.
constexpr unsigned kPageIds[] = {Id::kMacros, Id::kNew, Id::kImport};

// Stops the recording when the main window is hidden (to the tray).
class HideWatch final : public QObject {
public:
    // The callback may be empty; eventFilter checks it before calling it.
    explicit HideWatch(std::function<void()> onHide) : m_onHide(std::move(onHide)) {}

protected:
    // Returns false every time, so the window still receives each event; the filter only watches
    // for Hide.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The window's own events may have been posted by other threads (a
        // repaint request from the tick thread): their hand-over through
        // Qt's queue is made known to the race checker before reading them.
        RaceAcquire(event);
        if (event->type() == QEvent::Hide && m_onHide) m_onHide();
        return false;
    }

private:
    std::function<void()> m_onHide;
};

}  // namespace

// The page serves the logic as both of its interfaces (the view and the task sink sections below),
// and the logic looks up texts by number through GetText.
MacroPage::MacroPage(Tasks tasks, Post postToUi) : m_tasks(std::move(tasks)), m_post(std::move(postToUi))
{
    m_logic = std::make_unique<MacroPageLogic>(DataStore::Instance(), *this, *this,
                                               [](int number) { return GetText(number); });
}

// The filter's callback captures this page, so it is taken off the window while the window still
// has its native handle.
MacroPage::~MacroPage()
{
    if (m_hideWatch && m_window && m_window->GetSafeHwnd()) m_window->GetSafeHwnd()->removeEventFilter(m_hideWatch.get());
}

int MacroPage::PageId() const { return Pages::kMacros; }

// Returns null before Create or for an unknown id, and every caller checks the result.
MControl* MacroPage::Control(unsigned id) const { return m_page ? m_page->GetControl(id) : nullptr; }

void MacroPage::Create(MDialog& window, MTabLayout& page)
{
    m_window = &window;
    m_page = &page;
    // Three dark, translucent background plates are made first, one for each panel that Layout
    // places.
    for (unsigned id : {Id::kListArea, Id::kEventArea, Id::kEditArea}) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
    }
    for (unsigned id : {Id::kFieldPlate, Id::kPlayTimesPlate, Id::kFixedDelayPlate}) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x3A, 0x3F, 0x48));
    }
    // h is the horizontal alignment; the column captions pass 1. The vertical alignment is fixed
    // and centring is on. Size 16 also changes SetFontSize's third argument.
    auto label = [&](unsigned id, int size, ARGB colour, unsigned h = 0) {
        auto* t = Make<MText>(page, u"MText", id);
        if (!t) return;
        t->SetTextColor(colour);
        t->SetAlignment(h, 1);
        t->EnableVCenter(1);
        SetFontSize(t, size, size >= 16 ? 1 : 0);
        t->SetRresponse(0);
    };
    for (unsigned id : {Id::kListCaption, Id::kEventsCaption, Id::kInsertCaption, Id::kPlaybackCaption})
        label(id, 16, kCaptionColour);
    for (unsigned id : {Id::kNameCaption, Id::kKindCaption, Id::kDelayCaption}) label(id, 13, 0xFFA0A0A0u, 1);
    for (unsigned id : {Id::kPlayTimesCaption, Id::kMsCaption}) label(id, 14, kLabelColour);

    m_macros = Make<MListBox>(page, u"MListBox", Id::kMacros);
    if (m_macros) {
        m_macros->SetImage(u"icon/icon_circle.png"_qs, 2);
        m_macros->SetEditImage(u"img_edit.png"_qs, 4);
        m_macros->EnableShowEdit(1);
        m_macros->SetTextColor(kLabelColour);
        SetFontSize(m_macros, 14);
    }
    // The six buttons New, Delete, Copy, Import, Export and Rename are made in id order, which
    // Layout's two-column grid depends on.
    for (unsigned id = Id::kNew; id <= Id::kRename; ++id) {
        auto* b = Make<MButton>(page, u"MButton", id);
        if (!b) continue;
        b->SetImage(u"btn_apply.png"_qs, 4);
        SetFontSize(b, 13);
    }

    m_list = Make<CRecordList>(page, u"CRecordList", Id::kEvents);
    if (m_list) SetFontSize(m_list, 14);
    m_events.Attach(m_list);
    // The image order follows kUp, kDown, kDeleteEvent, the ids kUp+i reaches.
    static const char16_t* moveImages[3] = {u"btn_record_up.png", u"btn_record_down.png", u"btn_record_del.png"};
    for (unsigned i = 0; i < 3; ++i)
        if (auto* b = Make<CImageButton>(page, u"CImageButton", Id::kUp + i))
            b->SetImage(QString::fromUtf16(moveImages[i]), 4);
    // Stop is made hidden (last argument 0) and the other two visible. Layout gives start and stop
    // one rectangle, and ShowRecording shows only one of them.
    for (unsigned id : {Id::kStart, Id::kStop, Id::kSave}) {
        auto* b = Make<MButton>(page, u"MButton", id, CString(), id == Id::kStop ? 0 : 1);
        if (!b) continue;
        b->SetImage(u"btn_apply.png"_qs, 4);
        SetFontSize(b, 14);
    }

    m_position = Make<MComboBox>(page, u"MComboBox", Id::kPosition);
    // The mouse combo starts hidden. SetEventChoice shows exactly one of the key field, mouse
    // combo and pause field, which share one slot.
    m_mouse = Make<MComboBox>(page, u"MComboBox", Id::kMouse, CString(), 0);
    for (MComboBox* c : {m_position, m_mouse})
        if (c) {
            c->SetBackImage(u"img_combobox.png"_qs);
            c->SetTextColor(kLabelColour);
        }
    for (unsigned i = 0; i < 3; ++i) {
        m_choices[i] = Make<CRadioButton>(page, u"CRadioButton", Id::kKeyChoice + i);
        m_delayTypes[i] = Make<CRadioButton>(page, u"CRadioButton", Id::kDelayReal + i);
    }
    // The group names keep the event choices and the delay types as two separate radio groups of
    // three.
    for (CRadioButton* r : m_choices)
        if (r) r->SetGroupName(u"MACRO_EVENT"_qs);
    for (CRadioButton* r : m_delayTypes)
        if (r) r->SetGroupName(u"DELAY_TIME"_qs);
    for (unsigned i = 0; i < 3; ++i)
        for (CRadioButton* r : {m_choices[i], m_delayTypes[i]})
            if (r) {
                r->SetImage(u"btn_radiobox.png"_qs, 8);
                r->SetTextColor(kLabelColour);
                r->SetAlignment(0, 1);
                SetFontSize(r, 14);
            }
    // A positive limit makes a numbers-only field with that many characters at most: 4 for the
    // pause, 2 for play times, 5 for the fixed delay. A limit of 0 leaves the text free. The
    // lambda returns null when the edit could not be made.
    auto field = [&](unsigned id, int limit, int visible) {
        auto* e = Make<MEdit>(page, u"MEdit", id, CString(), visible);
        if (!e) return e;
        e->SetImage(u"img_edit.png"_qs, 1);
        if (limit > 0) {
            e->SetLimitText(limit);
            e->SetNumberOnly(1);
            e->EnableSelectOnEdit(1);
        }
        e->SetTextColor(kFieldText);
        e->SetEditBKColor(kFieldBackground);
        e->SetAlignment(1, 1);
        return e;
    };
    m_keyField = field(Id::kKeyField, 0, 1);
    if (m_keyField) m_keyField->SetReadOnly(1);  // it shows captured keys
    m_pauseField = field(Id::kPauseField, 4, 0);
    m_playTimes = field(Id::kPlayTimes, 2, 1);
    m_fixedDelay = field(Id::kFixedDelay, 5, 1);
    if (auto* insert = Make<MButton>(page, u"MButton", Id::kInsert)) {
        insert->SetImage(u"btn_apply.png"_qs, 4);
        SetFontSize(insert, 14);
    }

    // Defaults are the key choice, the first delay type, a fixed delay of 10 and one play, all set
    // before LoadPage runs.
    SetTexts();
    if (m_choices[0]) m_choices[0]->SetCheck(1);
    if (m_delayTypes[0]) m_delayTypes[0]->SetCheck(1);
    if (m_fixedDelay) m_fixedDelay->SetEditText(u"10"_qs);
    if (m_playTimes) m_playTimes->SetEditText(u"1"_qs);

    // The hide watch is only installed when the window has a native handle. Hiding the window then
    // ends the page's work through OnPageLeft, as OnHidden does.
    if (QWindow* w = window.GetSafeHwnd()) {
        m_hideWatch = std::make_unique<HideWatch>([this] { m_logic->OnPageLeft(); });
        w->installEventFilter(m_hideWatch.get());
    }
    // Loading comes last, since it fills the controls built above.
    m_logic->LoadPage();
}

void MacroPage::SetTexts()
{
    // Pairs of control id and text number. Controls that are not MControlFont are skipped by the
    // dynamic_cast below.
    static const std::pair<unsigned, int> titles[] = {
        {Id::kListCaption, 300},   {Id::kInsertCaption, 301},  {Id::kKeyChoice, 304},   {Id::kMouseChoice, 305},
        {Id::kPauseChoice, 306},   {Id::kInsert, 310},         {Id::kNew, 311},         {Id::kDelete, 312},
        {Id::kCopy, 31},           {Id::kImport, 26},          {Id::kExport, 27},       {Id::kRename, 33},
        {Id::kPlaybackCaption, 342}, {Id::kPlayTimesCaption, 316}, {Id::kDelayReal, 317}, {Id::kDelayNone, 318},
        {Id::kDelayFixed, 319},    {Id::kMsCaption, 320},      {Id::kStart, 321},       {Id::kStop, 322},
        {Id::kEventsCaption, 323}, {Id::kNameCaption, 335},    {Id::kKindCaption, 336}, {Id::kDelayCaption, 337},
        {Id::kSave, 329},
    };
    for (const auto& [id, text] : titles)
        if (auto* c = dynamic_cast<MControlFont*>(Control(id))) c->SetTitle(GetText(text));
    // The three small event buttons get tooltips instead of titles. The delete tip reuses the
    // delete-macro text 312.
    static const std::pair<unsigned, int> tips[] = {{Id::kUp, 326}, {Id::kDown, 327}, {Id::kDeleteEvent, 312}};
    for (const auto& [id, text] : tips)
        if (MControl* c = Control(id)) c->SetTooltip(GetText(text));
    // The combos are rebuilt in the new language while keeping their selection. max turns -1
    // (nothing selected) into 0, so a fresh combo selects its first item.
    if (m_position) {
        const int sel = std::max(0, m_position->GetCurSel());
        m_position->DelAllItems();
        m_position->AddItem(GetText(302), 0);
        m_position->AddItem(GetText(303), 1);
        m_position->SetCurSel(sel);
    }
    if (m_mouse) {
        const int sel = std::max(0, m_mouse->GetCurSel());
        m_mouse->DelAllItems();
        // Item data runs 1..3 (text 307 gets 1), and MouseButton returns it.
        for (int i = 0; i < 3; ++i) m_mouse->AddItem(GetText(307 + i), i + 1);
        m_mouse->SetCurSel(sel);
    }
}

// Three plates: the macro list with its buttons on the left, the event list
// in the middle (420 px of columns and the bar), the hand-made events and
// the playback settings on the right.
void MacroPage::Layout(CRect c)
{
    const int left = c.left + 10, top = c.top + 10, right = c.right - 10, bottom = c.bottom - 10;
    auto area = [&](unsigned id, int l, int t, int r, int b) { PlaceArea(m_page, id, l, t, r, b); };
    auto at = [&](unsigned id, int l, int t, int r, int b) { Place(Control(id), l, t, r, b); };

    // Macro list.
    const int listRight = left + 250;
    area(Id::kListArea, left, top, listRight, bottom);
    at(Id::kListCaption, left + 16, top + 8, listRight - 10, top + 40);
    // There are three rows of buttons 44 px apart, each 36 px high. With bottom 700, buttonsTop is
    // 562, the rows start at 562, 606 and 650, and the last row ends at 686.
    const int buttonsTop = bottom - 3 * 44 - 6;
    at(Id::kMacros, left + 10, top + 46, listRight - 10, buttonsTop - 8);
    for (unsigned i = 0; i < 6; ++i) {
        // For i 0..5, col is i%2 and row is i/2. New and Delete share the first row, Copy and
        // Import the second, Export and Rename the third, at x offsets 14 and 128.
        const int col = int(i % 2), row = int(i / 2);
        const int x = left + 14 + col * 114;
        const int y = buttonsTop + row * 44;
        at(Id::kNew + i, x, y, x + 106, y + 36);
    }

    // Event list.
    const int ex = listRight + 10;
    // 465 px wide: a 20 px margin, the 425 px list and a 20 px margin.
    const int eventRight = ex + 20 + 425 + 20;
    area(Id::kEventArea, ex, top, eventRight, bottom);
    at(Id::kEventsCaption, ex + 16, top + 8, eventRight - 10, top + 40);
    const int lx = ex + 20;
    // The column captions take CRecordList's own column offsets, so the headers line up with the
    // drawn columns.
    at(Id::kNameCaption, lx + CRecordList::kNameLeft, top + 44, lx + CRecordList::kNameRight, top + 70);
    at(Id::kKindCaption, lx + CRecordList::kKindLeft, top + 44, lx + CRecordList::kKindRight, top + 70);
    at(Id::kDelayCaption, lx + CRecordList::kDelayLeft, top + 44, lx + CRecordList::kDelayRight, top + 70);
    const int actionsTop = bottom - 50;
    at(Id::kEvents, lx, top + 74, lx + 425, actionsTop - 10);
    at(Id::kUp, lx, actionsTop + 6, lx + 24, actionsTop + 30);
    at(Id::kDown, lx + 34, actionsTop + 6, lx + 58, actionsTop + 30);
    at(Id::kDeleteEvent, lx + 68, actionsTop + 6, lx + 92, actionsTop + 30);
    // Start and stop share one rectangle; ShowRecording keeps only one visible.
    at(Id::kStart, lx + 425 - 230, actionsTop, lx + 425 - 120, actionsTop + 36);
    at(Id::kStop, lx + 425 - 230, actionsTop, lx + 425 - 120, actionsTop + 36);
    at(Id::kSave, lx + 425 - 110, actionsTop, lx + 425, actionsTop + 36);

    // Hand-made events and playback.
    const int rx = eventRight + 10;
    area(Id::kEditArea, rx, top, right, bottom);
    // The right column is at most 340 px wide, or ends 20 px inside the panel if the panel is
    // narrower.
    const int fx = rx + 20, fr = std::min(right - 20, fx + 340);
    at(Id::kInsertCaption, rx + 16, top + 8, right - 10, top + 40);
    at(Id::kPosition, fx, top + 50, fr, top + 82);
    // Column edges for the three event choices: key from 0 to 90, mouse from 90 to 250, pause from
    // 250 to 340.
    static const int choiceLeft[4] = {0, 90, 250, 340};
    for (unsigned i = 0; i < 3; ++i) at(Id::kKeyChoice + i, fx + choiceLeft[i], top + 96, fx + choiceLeft[i + 1], top + 120);
    // The key field, mouse combo and pause field share one slot, with the field plate placed
    // behind them.
    for (unsigned id : {Id::kKeyField, Id::kMouse, Id::kPauseField}) at(id, fx, top + 132, fr, top + 164);
    area(Id::kFieldPlate, fx, top + 132, fr, top + 164);
    at(Id::kInsert, fr - 110, top + 178, fr, top + 214);

    const int py = top + 250;
    at(Id::kPlaybackCaption, rx + 16, py, right - 10, py + 32);
    at(Id::kPlayTimesCaption, fx, py + 44, fx + 120, py + 72);
    at(Id::kPlayTimes, fx + 130, py + 42, fx + 200, py + 74);
    area(Id::kPlayTimesPlate, fx + 130, py + 42, fx + 200, py + 74);
    for (unsigned i = 0; i < 3; ++i) {
        const int y = py + 90 + int(i) * 36;
        at(Id::kDelayReal + i, fx, y, fx + 200, y + 26);
    }
    // fy is the third delay row (py+162), so the fixed-delay field and its unit caption sit beside
    // the fixed radio button.
    const int fy = py + 90 + 2 * 36;
    at(Id::kFixedDelay, fx + 200, fy - 3, fx + 270, fy + 29);
    area(Id::kFixedDelayPlate, fx + 200, fy - 3, fx + 270, fy + 29);
    at(Id::kMsCaption, fx + 278, fy, fx + 320, fy + 26);
}

// Notifications arrive while a panel holds its lock: the logic runs once
// the notification has returned.
bool MacroPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long)
{
    // Ids outside the page's range return false, leaving the message to other handlers. wParam is
    // copied into the posted call, and lParam is not used.
    if (id < Id::kFirst || id > Id::kLast) return false;
    m_post([this, id, code, wParam] { Handle(id, code, wParam); });
    return true;
}

void MacroPage::Handle(unsigned id, unsigned code, unsigned wParam)
{
    // Any notification from another control ends the key field's capture, so the field stops
    // listening once the user works elsewhere.
    if (id != Id::kKeyField) StopFieldCapture();
    switch (id) {
    case Id::kMacros:
        // Code 2 is a selection and code 5 a right click. For code 29, wParam is the renamed
        // item's index, and its text is read back from the list.
        if (code == 2) m_logic->OnMacroSelected();
        else if (code == 5) m_logic->OnMacroListRightClick();
        else if (code == 29 && m_macros) m_logic->OnRenameEnded(int(wParam), m_macros->GetItemText(int(wParam)));
        break;
    case Id::kKeyChoice:
    case Id::kMouseChoice:
    case Id::kPauseChoice:
        // The offset from kKeyChoice gives the EventChoice value 0..2, the same index
        // SetEventChoice uses into m_choices.
        if (code == 2) m_logic->OnEventChoice(EventChoice(id - Id::kKeyChoice));
        break;
    case Id::kDelayReal:
    case Id::kDelayNone:
    case Id::kDelayFixed:
        // Delay types run 1..3 (real, none, fixed). ApplyEnabled enables the fixed-delay field
        // only for 3.
        if (code == 2) m_logic->OnDelayTypeChoice(int(id - Id::kDelayReal) + 1);
        break;
    case Id::kKeyField:
        if (code == 1 || code == 30) StartFieldCapture();
        break;
    case Id::kEvents:
        if (code == 29) m_logic->OnDelayEdited();
        break;
    default:
        // The plain buttons act only on code 2.
        if (code != 2) break;
        switch (id) {
        case Id::kInsert: m_logic->InsertEventPair(); break;
        case Id::kNew: m_logic->NewMacro(); break;
        case Id::kDelete: m_logic->DeleteMacro(); break;
        case Id::kCopy: m_logic->CopyMacro(); break;
        case Id::kRename: m_logic->StartRename(); break;
        case Id::kUp: m_logic->MoveEventUp(); break;
        case Id::kDown: m_logic->MoveEventDown(); break;
        case Id::kDeleteEvent: m_logic->DeleteEvent(); break;
        case Id::kStart: m_logic->StartMacroRecording(); break;
        case Id::kStop: m_logic->StopMacroRecording(); break;
        case Id::kSave: m_logic->SaveMacroEvents(); break;
        default: break;  // import and export belong to the exchange files
        }
    }
}

bool MacroPage::OnMenuMessage(unsigned message, unsigned itemId)
{
    // Any item of the macro menu is consumed, but only the paste item acts.
    if (message != MainMessage::kMacroMenu) return false;
    if (itemId == kPasteItem) m_logic->PasteMacro();
    return true;
}

void MacroPage::OnHidden()
{
    // Key capture ends before the logic is told the page was left.
    StopFieldCapture();
    m_logic->OnPageLeft();
}

void MacroPage::ApplyLanguage()
{
    SetTexts();
    m_logic->ApplyLanguage();
}

void MacroPage::Reload()
{
    // Loading runs through m_post, like the control notifications.
    m_post([this] { m_logic->LoadPage(); });
}

void MacroPage::ReportRefused()
{
    m_post([this] { m_logic->OnSendRefused(); });
}

// --- key field capture ------------------------------------------------------

void MacroPage::StartFieldCapture()
{
    // The method does nothing while a hook already exists, during a recording, or before Create
    // has stored the window.
    if (m_fieldHook || m_recording || !m_window) return;
    // The focused window's keys only: no grab for a field.
    m_fieldHook = std::make_unique<KeyCaptureHook>(m_window->GetSafeHwnd(), KeyCaptureHook::Grab::kNone);
    m_fieldHook->Subscribe(m_window->GetSafeHwnd(), MainMessage::kKeyCaptured,
                           [this](unsigned, const LowLevelKeyEvent& event) {
                               // Each captured key goes to the logic, and the callback returns 1
                               // for every key.
                               m_logic->OnKeyFieldKey(event);
                               return 1L;
                           });
}

void MacroPage::StopFieldCapture()
{
    if (!m_fieldHook) return;
    m_fieldHook->Stop();
    // Ownership passes to Qt's deferred deletion, so the hook is not destroyed inside its own
    // delivery. The now empty pointer lets a later capture start.
    m_fieldHook.release()->deleteLater();  // may be delivering right now
}

// --- MacroPageView -----------------------------------------------------------

void MacroPage::ClearMacros()
{
    if (m_macros) m_macros->DeleteAllItems();
}

void MacroPage::AddMacro(const CString& text, int macroId)
{
    if (m_macros) m_macros->AddString(text, long(macroId), 0);
}

int MacroPage::MacroCount() const { return m_macros ? m_macros->GetItemCount() : 0; }

std::vector<CString> MacroPage::MacroTexts() const
{
    std::vector<CString> out;
    // MacroCount is 0 without a list, so the loop never reaches m_macros when it is null.
    for (int i = 0; i < MacroCount(); ++i) out.push_back(m_macros->GetItemText(i));
    return out;
}

// The item data holds the macro id stored by AddMacro; without a list the result is 0.
int MacroPage::MacroIdAt(int index) const { return m_macros ? int(m_macros->GetItemData(index)) : 0; }

void MacroPage::SetMacroText(int index, const CString& text)
{
    if (m_macros) m_macros->ModifyItemString(index, text);
}

void MacroPage::RemoveMacro(int index)
{
    if (m_macros) m_macros->DeleteItem(index);
}

// Returns -1 when there is no list, the same value as when nothing is selected.
int MacroPage::SelectedMacroIndex() const { return m_macros ? m_macros->GetCurSel() : -1; }

void MacroPage::SelectMacroIndex(int index)
{
    if (!m_macros) return;
    // Scrolls the list so the selected row can be seen.
    m_macros->SetCurSel(index);
    m_macros->EnsureVisible(index);
}

void MacroPage::StartRename()
{
    if (m_macros) m_macros->ShowEdit();
}

void MacroPage::ApplyEnabled()
{
    // Editor controls are enabled only when a macro is selected and no recording runs. The
    // page-wide controls turn off during a recording. Stop is in neither list, so it keeps its own
    // state.
    for (unsigned id : kEditorIds)
        if (MControl* c = Control(id)) c->SetEnabled(!m_recording && m_editorEnabled ? 1 : 0);
    for (unsigned id : kPageIds)
        if (MControl* c = Control(id)) c->SetEnabled(m_recording ? 0 : 1);
    // The fixed-delay field also needs delay type 3. It is not in kEditorIds, so only this line
    // sets it.
    if (m_fixedDelay) m_fixedDelay->SetEnabled(!m_recording && m_editorEnabled && m_delayType == 3 ? 1 : 0);
}

void MacroPage::EnableEditor(bool enabled)
{
    m_editorEnabled = enabled;
    ApplyEnabled();
}

void MacroPage::SetInsertPosition(int position)
{
    if (m_position) m_position->SetCurSel(position);
}

// A missing combo or no selection both give position 0.
int MacroPage::InsertPosition() const { return m_position ? std::max(0, m_position->GetCurSel()) : 0; }

void MacroPage::SetEventChoice(EventChoice choice)
{
    m_choice = choice;
    // Checks the radio button at index int(choice) and shows only the matching input control.
    if (CRadioButton* r = m_choices[int(choice)]) r->SetCheck(1);
    if (m_keyField) m_keyField->SetVisible(choice == EventChoice::kKey ? 1 : 0);
    if (m_mouse) m_mouse->SetVisible(choice == EventChoice::kMouse ? 1 : 0);
    if (m_pauseField) m_pauseField->SetVisible(choice == EventChoice::kPause ? 1 : 0);
}

EventChoice MacroPage::CurrentEventChoice() const { return m_choice; }

void MacroPage::SetKeyFieldText(const CString& text)
{
    if (m_keyField) m_keyField->SetEditText(text);
}

CString MacroPage::KeyFieldText() const { return m_keyField ? m_keyField->GetEditText() : CString(); }

void MacroPage::SelectMouseButton(int value)
{
    if (m_mouse) m_mouse->SelectData(value);
}

// Returns the selected item's data (1..3 as built in SetTexts), or 0 without the combo.
int MacroPage::MouseButton() const { return m_mouse ? int(m_mouse->GetCurData()) : 0; }

CString MacroPage::MouseButtonText() const { return m_mouse ? m_mouse->GetItemText(m_mouse->GetCurSel()) : CString(); }

void MacroPage::SetPauseFieldText(const CString& text)
{
    if (m_pauseField) m_pauseField->SetEditText(text);
}

CString MacroPage::PauseFieldText() const { return m_pauseField ? m_pauseField->GetEditText() : CString(); }

void MacroPage::SetPlayTimesText(const CString& text)
{
    if (m_playTimes) m_playTimes->SetEditText(text);
}

CString MacroPage::PlayTimesText() const { return m_playTimes ? m_playTimes->GetEditText() : CString(); }

void MacroPage::SetDelayType(int delayType)
{
    // The clamp keeps the array index in 0..2. For example, SetDelayType(7) stores 3 and checks
    // the fixed radio button.
    m_delayType = std::clamp(delayType, 1, 3);
    if (CRadioButton* r = m_delayTypes[m_delayType - 1]) r->SetCheck(1);
}

int MacroPage::DelayType() const { return m_delayType; }

void MacroPage::SetFixedDelayText(const CString& text)
{
    if (m_fixedDelay) m_fixedDelay->SetEditText(text);
}

CString MacroPage::FixedDelayText() const { return m_fixedDelay ? m_fixedDelay->GetEditText() : CString(); }

// The argument is ignored; ApplyEnabled derives the field's state from m_delayType.
void MacroPage::EnableFixedDelay(bool)
{
    ApplyEnabled();  // follows the pause choice
}

void MacroPage::ShowRecording(bool recording)
{
    m_recording = recording;
    // Start hides and stop shows during a recording. Stop is enabled here because neither id list
    // in ApplyEnabled covers it.
    if (MControl* start = Control(Id::kStart)) start->SetVisible(recording ? 0 : 1);
    if (MControl* stop = Control(Id::kStop)) {
        stop->SetVisible(recording ? 1 : 0);
        stop->SetEnabled(1);
    }
    ApplyEnabled();
}

void MacroPage::StartKeyGrab()
{
    // Field capture is stopped first, so the two hooks never run together.
    StopFieldCapture();
    if (m_grab || !m_window) return;
    m_grab = std::make_unique<KeyCaptureHook>(m_window->GetSafeHwnd(), KeyCaptureHook::Grab::kHeld);
    m_grab->Subscribe(m_window->GetSafeHwnd(), MainMessage::kKeyCaptured,
                      [this](unsigned, const LowLevelKeyEvent& event) {
                          // Each key goes to the logic with its time in ms, and the callback
                          // returns 1 only when OnRecordedKey returns true.
                          return m_logic->OnRecordedKey(event, event.timeMs) ? 1L : 0L;
                      });
    // Logs to stderr whether a keyboard grab was obtained.
    std::fprintf(stderr, "varnet: macro recording started (%s)\n", m_grab->Grabbing() ? "keyboard grab" : "no grab");
}

void MacroPage::StopKeyGrab()
{
    if (!m_grab) return;
    m_grab->Stop();
    m_grab.release()->deleteLater();  // the stop may come from inside its delivery
    std::fprintf(stderr, "varnet: macro recording stopped\n");
}

void MacroPage::ShowMessage(int text, int caption)
{
    // Both numbers are text numbers looked up through GetText, shown in a box with a single OK
    // button.
    ShowMessageBox(m_window, GetText(caption), GetText(text), CUIMessageBox::kStyleOk);
}

void MacroPage::ShowPasteMenu()
{
    if (!m_window) return;
    auto* menu = new MenuWnd(m_window);  // deletes itself once closed
    const QPoint at = QCursor::pos();
    // If Create fails, the menu is deleted here. Otherwise it owns itself, and its paste choice
    // comes back through OnMenuMessage.
    if (!menu->Create(m_window->GetSafeHwnd(), CPoint(at.x(), at.y()), MainMessage::kMacroMenu)) {
        delete menu;
        return;
    }
    menu->AddMenu(GetText(32), kPasteItem);
}

// --- MacroTaskSink -----------------------------------------------------------------

void MacroPage::QueueMacroSend()
{
    // Queues the write-macros shell task only when a queueAndWait callback was given.
    if (m_tasks.queueAndWait) m_tasks.queueAndWait(ShellTask::kWriteMacros);
}

void MacroPage::MacroDeleted()
{
    // Passes the deletion on only when a macroDeleted callback was given.
    if (m_tasks.macroDeleted) m_tasks.macroDeleted();
}
