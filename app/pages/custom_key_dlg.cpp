/*
 * Lets the user bind one key of one profile and layer to a key, a combination, a list value or a
 * text. InitUI builds every control once. ShowType then shows only the controls the chosen type
 * uses, and clears both the fields and the logic's captured keys. Clicking a key field starts a
 * KeyCaptureHook, whose key-downs pass through OnCapturedKey into CustomKeyLogic; the logic builds
 * the field's text. ApplyBinding gathers every control into a CustomKeyInput for the logic to
 * store, and only a stored result closes the dialog with OK. m_captureField is nonzero only while
 * a hook is live.
 */
#include "app/pages/custom_key_dlg.h"

#include <QEvent>
#include <QFileInfo>
#include <QInputMethodQueryEvent>
#include <QWindow>

#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/ui_message_box.h"
#include "device/key_codes.h"
#include "features/keys/key_binding_types.h"
#include "features/keys/macro_display_name.h"
#include "oxa/controls/button.h"
#include "oxa/controls/check_button.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/picture.h"
#include "oxa/controls/text.h"
#include "oxa/core/native_window.h"
#include "platform/file_chooser.h"
#include "platform/gui/key_capture_hook.h"
#include "store/data_store.h"

using namespace OXA;

namespace {

namespace Id {
// Ids 50, 51 and 52 are consecutive, so kCombination1 + i reaches each combination field; the four
// modifier checks take 39 to 42 from kShift.
constexpr unsigned kTitle = 31, kClose = 32, kKeyName = 34, kTypeLabel = 35, kTypes = 36, kValues = 37;
constexpr unsigned kText = 38, kShift = 39, kPlayModes = 44, kCount = 45, kCountLabel = 46;
constexpr unsigned kCombination1 = 50, kCombination3 = 52, kOpenFile = 53, kApply = 54;
}  // namespace Id

constexpr ARGB kLabelColour = 0xFFE6E6E6u;
// The frames of the text, count and combination fields are therefore 138, 145 and 150 to 152;
// these stay clear of every id below 55.
constexpr unsigned kFrameOffset = 100;  // the frame picture of edit n is control n + 100
// The name given to a macro that has none, through MacroDisplayName.
constexpr int kDefaultMacroNameText = 331;

// Types in list order with their texts.
constexpr int kTypeEntries[][2] = {{205, KeyBindingType::kKey},     {213, KeyBindingType::kCombination},
                                   {206, KeyBindingType::kMacro},   {207, KeyBindingType::kMouse},
                                   {208, KeyBindingType::kMedia},   {209, KeyBindingType::kShortcut},
                                   {210, KeyBindingType::kProgram}, {211, KeyBindingType::kWebAddress},
                                   {212, KeyBindingType::kText}};
// These lists carry positions, not text numbers, as their values: FillValues gives entry i the
// value i + 1, so the third mouse entry stores 3.
constexpr int kMouseTexts[] = {220, 222, 223, 224, 225, 226, 227, 228};
constexpr int kMediaTexts[] = {230, 231, 232, 233, 234, 235, 236};
constexpr int kShortcutTexts[] = {251, 252, 253, 254, 255, 31, 32, 36};
// Each entry pairs a text with its data value; only data 1 makes ShowCount show the repeat count.
constexpr int kPlayModeEntries[][2] = {{242, 0}, {243, 1}, {244, 2}, {246, 3}, {247, 4}};

// The dialog takes no input-method text: its fields hold keys, names and
// addresses.
class NoInputMethod : public QObject {
protected:
    // Answers an ImEnabled query with false and consumes it, and swallows every InputMethod event.
    // A query without the ImEnabled bit, and every other event, passes on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                query->accept();
                return true;
            }
        }
        return event->type() == QEvent::InputMethod;
    }
};

// Maps a control id to the logic's capture field; any id outside 50 to 52, including the text
// field 38 and 0, maps to kKey.
CaptureField FieldOf(unsigned id)
{
    switch (id) {
    case Id::kCombination1: return CaptureField::kCombination1;
    case Id::kCombination1 + 1: return CaptureField::kCombination2;
    case Id::kCombination3: return CaptureField::kCombination3;
    default: return CaptureField::kKey;
    }
}

}  // namespace

// m_keyCode is also kept here because InitUI names the key in the heading.
CustomKeyDlg::CustomKeyDlg(int keyCode, int profile, int layer)
    : m_logic(DataStore::Instance(), keyCode, profile, layer), m_keyCode(keyCode)
{
}

// The capture ends and the window closes before any member goes, so the
// tick never reaches a half-destroyed dialog.
CustomKeyDlg::~CustomKeyDlg()
{
    StopCapture();
    DestroyWindow();
}

// GetControl is not const, hence the cast; dynamic_cast gives null for a missing id or a non-edit
// control, so every caller checks the result.
MEdit* CustomKeyDlg::Edit(unsigned id) const { return dynamic_cast<MEdit*>(const_cast<CustomKeyDlg*>(this)->GetControl(id)); }

int CustomKeyDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    // The filter is installed only when a native window exists; m_noInputMethod owns it for the
    // dialog's life.
    if (QWindow* window = GetSafeHwnd()) {
        m_noInputMethod = std::make_unique<NoInputMethod>();
        window->installEventFilter(m_noInputMethod.get());
    }
    // Matches the type list, whose first entry, selected in InitUI, is kKey.
    ShowType(KeyBindingType::kKey);
    return 1;
}

// Several controls share one row: the value list, the text field and the three combination fields
// all sit at 172 to 206, and the modifiers share 224 with the play modes. Only ShowType's
// visibility keeps them apart.
void CustomKeyDlg::InitUI(CRect client)
{
    const int w = client.Width();
    LoadBKImage(u"bk_prompt.png"_qs);
    SetBackMode(1, 30);

    auto text = [this](unsigned id, CRect rect, const CString& title, int size, ARGB colour) {
        auto* t = static_cast<MText*>(CreateControl(u"MText"_qs, id, rect, title));
        SetFontSize(t, size);
        t->SetTextColor(colour);
        t->EnableVCenter(1);
        t->SetRresponse(0);
        return t;
    };
    text(Id::kTitle, CRect(24, 12, w - 60, 44), GetText(203), 16, 0xFFFFFFFFu);
    auto* close = static_cast<CImageButton*>(
        CreateControl(u"CImageButton"_qs, Id::kClose, CRect(w - 40, 14, w - 20, 34), CString()));
    close->SetImage(u"sysbtn_close.png"_qs, 4);

    // The key being assigned, as the keyboard picture names it.
    const CString keyName = UsageName(m_keyCode).isEmpty() ? CString::number(m_keyCode, 16) : UsageName(m_keyCode);
    auto* name = text(Id::kKeyName, CRect(60, 68, w - 60, 104), keyName, 22, 0xFFEE6E01u);
    name->SetAlignment(1, 1);

    const int labelLeft = 60, fieldLeft = 220, fieldRight = 520;
    text(Id::kTypeLabel, CRect(labelLeft, 120, fieldLeft - 10, 154), GetText(204), 14, kLabelColour);
    m_types = static_cast<MComboBox*>(CreateControl(u"MComboBox"_qs, Id::kTypes, CRect(fieldLeft, 120, fieldRight, 154), CString()));
    m_types->SetBackImage(u"img_combobox.png"_qs);
    m_types->SetTextColor(kLabelColour);
    // The item data is the KeyBindingType value, so ChosenType reads the type rather than the list
    // position.
    for (const auto& entry : kTypeEntries) m_types->AddItem(GetText(entry[0]), entry[1]);
    m_types->SetCurSel(0);

    m_values = static_cast<MComboBox*>(CreateControl(u"MComboBox"_qs, Id::kValues, CRect(fieldLeft, 172, fieldRight, 206), CString()));
    m_values->SetBackImage(u"img_combobox.png"_qs);
    m_values->SetTextColor(kLabelColour);

    auto edit = [this](unsigned id, CRect rect, const CString& image) {
        // The field's frame: a picture under it, shown and hidden with it.
        auto* frame = static_cast<MPicture*>(CreateControl(u"MPicture"_qs, id + kFrameOffset, rect, CString()));
        frame->SetImage(image, 4);  // normal, hover, focus, disabled: the first is shown
        frame->SetShowMode(SHOW_MODE_FRAME, 6);
        frame->SetRresponse(0);
        auto* e = static_cast<MEdit*>(CreateControl(u"MEdit"_qs, id, rect, CString()));
        e->SetTextRect(CRect(10, 0, rect.Width() - 10, rect.Height()));
        e->SetTextColor(0xFFF0F0F0u);
        e->SetAlignment(1, 1);
        return e;
    };
    edit(Id::kText, CRect(fieldLeft, 172, fieldRight, 206), u"img_edit.png"_qs)->SetLimitText(260);
    for (unsigned i = 0; i < 3; ++i) {
        const int left = fieldLeft + int(i) * 104;
        // Three fields 92 wide at 104-pixel steps start at 220, 324 and 428; the last ends at
        // fieldRight, 520.
        edit(Id::kCombination1 + i, CRect(left, 172, left + 92, 206), u"img_key_edit.png"_qs);
    }
    auto* openFile = static_cast<CImageButton*>(
        CreateControl(u"CImageButton"_qs, Id::kOpenFile, CRect(fieldRight + 10, 174, fieldRight + 40, 204), CString()));
    openFile->SetImage(u"btn_openfile.png"_qs, 6);

    static const char16_t* names[4] = {u"Shift", u"Ctrl", u"Win", u"Alt"};
    for (int i = 0; i < 4; ++i) {
        const int left = fieldLeft + i * 78;
        // The order Shift, Ctrl, Win, Alt must match the bits in ApplyBinding, which read
        // m_modifiers by the same index.
        m_modifiers[i] = static_cast<CCheckButton*>(CreateControl(
            u"CCheckButton"_qs, Id::kShift + unsigned(i), CRect(left, 224, left + 74, 252), QString::fromUtf16(names[i])));
        m_modifiers[i]->SetImage(u"btn_checkbox.png"_qs, 8);
        m_modifiers[i]->SetTextColor(kLabelColour);
        m_modifiers[i]->SetAlignment(0, 1);
    }

    m_playModes = static_cast<MComboBox*>(
        CreateControl(u"MComboBox"_qs, Id::kPlayModes, CRect(fieldLeft, 224, fieldRight, 258), CString()));
    m_playModes->SetBackImage(u"img_combobox.png"_qs);
    m_playModes->SetTextColor(kLabelColour);
    for (const auto& entry : kPlayModeEntries) m_playModes->AddItem(GetText(entry[0]), entry[1]);
    m_playModes->SetCurSel(0);
    text(Id::kCountLabel, CRect(labelLeft, 274, fieldLeft - 10, 308), GetText(245), 14, kLabelColour);
    auto* count = edit(Id::kCount, CRect(fieldLeft, 274, fieldLeft + 90, 308), u"img_edit.png"_qs);
    // The count takes only digits, at most three of them, and starts at 1.
    count->SetNumberOnly(1);
    count->SetLimitText(3);
    count->SetEditText(u"1"_qs);

    auto* apply = static_cast<MButton*>(
        CreateControl(u"MButton"_qs, Id::kApply, CRect(w / 2 - 60, 322, w / 2 + 60, 356), GetText(20)));
    apply->SetImage(u"btn_apply.png"_qs, 4);
    apply->SetTextColor(0xFFFFFFFFu);
    SetFontSize(apply, 14);
}

// Falls back to kKey when it is called before InitUI has made the list.
int CustomKeyDlg::ChosenType() const { return m_types ? int(m_types->GetCurData()) : KeyBindingType::kKey; }

void CustomKeyDlg::ChooseType(int type)
{
    // A type with no entry in the list changes nothing; otherwise the controls are rearranged here
    // directly.
    if (!m_types || m_types->SelectData(type) < 0) return;
    ShowType(type);
}

void CustomKeyDlg::ShowType(int type)
{
    // Capture stops first, so that a live hook cannot write into a field that is about to be
    // hidden and cleared.
    StopCapture();
    auto show = [this](unsigned id, bool shown) {
        if (MControl* c = GetControl(id)) c->SetVisible(shown ? 1 : 0);
        if (MControl* frame = GetControl(id + kFrameOffset)) frame->SetVisible(shown ? 1 : 0);
    };
    // For example, kProgram shows the text field and the open-file button, kMacro shows the value
    // list and the play modes, and kKey shows the read-only text field and the modifiers.
    const bool listed = type == KeyBindingType::kMacro || type == KeyBindingType::kMouse ||
                        type == KeyBindingType::kMedia || type == KeyBindingType::kShortcut;
    const bool textual = type == KeyBindingType::kProgram || type == KeyBindingType::kWebAddress ||
                         type == KeyBindingType::kText;
    show(Id::kValues, listed);
    show(Id::kText, type == KeyBindingType::kKey || textual);
    for (unsigned i = 0; i < 4; ++i) show(Id::kShift + i, type == KeyBindingType::kKey);
    for (unsigned i = 0; i < 3; ++i) show(Id::kCombination1 + i, type == KeyBindingType::kCombination);
    show(Id::kOpenFile, type == KeyBindingType::kProgram);
    show(Id::kPlayModes, type == KeyBindingType::kMacro);
    // The count depends on both type and play mode, so it is worked out again here.
    ShowCount();
    if (MEdit* e = Edit(Id::kText)) {
        e->SetEditText(CString());
        // The key field shows captured keys: it takes no typing.
        e->SetReadOnly(type == KeyBindingType::kKey ? 1 : 0);
    }
    // The logic's captured keys are reset together with the edits, so old keys cannot reach the
    // next Apply. The combination fields stay read-only because only capture fills them.
    m_logic.ResetField(CaptureField::kKey);
    m_programPath.clear();
    for (unsigned i = 0; i < 3; ++i) {
        m_logic.ResetField(FieldOf(Id::kCombination1 + i));
        if (MEdit* e = Edit(Id::kCombination1 + i)) {
            e->SetEditText(CString());
            e->SetReadOnly(1);
        }
    }
    // The value list is refilled before the single repaint.
    FillValues(type);
    InvalidateRect(nullptr, 0);
}

void CustomKeyDlg::ShowCount()
{
    // The repeat count belongs to play mode 1.
    const bool counted = ChosenType() == KeyBindingType::kMacro && m_playModes && m_playModes->GetCurData() == 1;
    // The count, its label and its frame, 145, are shown or hidden together.
    for (unsigned id : {Id::kCount, Id::kCountLabel, Id::kCount + kFrameOffset})
        if (MControl* c = GetControl(id)) c->SetVisible(counted ? 1 : 0);
    InvalidateRect(nullptr, 0);
}

void CustomKeyDlg::FillValues(int type)
{
    if (!m_values) return;
    // Types with no list leave it empty, and then no row is selected.
    m_values->DelAllItems();
    auto fill = [this](const int* texts, int n) {
        for (int i = 0; i < n; ++i) m_values->AddItem(GetText(texts[i]), i + 1);
    };
    switch (type) {
    case KeyBindingType::kMacro: {
        std::vector<MacroRecord> macros;
        DataStore::Instance().ListMacros(macros);
        const CString defaultName = GetText(kDefaultMacroNameText);
        // Macro rows carry macro_id as their data, so Apply receives the id rather than a
        // position.
        for (const MacroRecord& m : macros) m_values->AddItem(MacroDisplayName(m.name, defaultName), m.macro_id);
        break;
    }
    // The counts 8, 7 and 8 are the sizes of the arrays they read.
    case KeyBindingType::kMouse: fill(kMouseTexts, 8); break;
    case KeyBindingType::kMedia: fill(kMediaTexts, 7); break;
    case KeyBindingType::kShortcut: fill(kShortcutTexts, 8); break;
    default: break;
    }
    if (m_values->GetItemCount() > 0) m_values->SetCurSel(0);
}

void CustomKeyDlg::StartCapture(unsigned fieldId)
{
    // Any earlier capture ends, and the field is cleared both in the logic and on screen, before
    // the new hook starts.
    StopCapture();
    m_logic.ResetField(FieldOf(fieldId));
    if (MEdit* e = Edit(fieldId)) e->SetEditText(CString());
    // m_captureField is set before the hook exists, so the first delivered key finds its field.
    m_captureField = fieldId;
    m_hook = std::make_unique<KeyCaptureHook>(GetSafeHwnd());
    m_hook->Subscribe(GetSafeHwnd(), kKeyCapturedMessage,
                      [this](unsigned, const LowLevelKeyEvent& event) { return OnCapturedKey(event); });
}

void CustomKeyDlg::StopCapture()
{
    // Destroying the hook drops its subscription, and the zero field makes any late event return
    // 0.
    m_hook.reset();
    m_captureField = 0;
}

long CustomKeyDlg::OnCapturedKey(const LowLevelKeyEvent& event)
{
    // Returns 0, letting the event pass, when nothing captures or for kinds other than key down
    // and key up. Key-ups are swallowed but not recorded.
    if (!m_captureField) return 0;
    if (event.kind == kKeyUpMessage || event.kind == kSysKeyUpMessage) return 1;
    if (event.kind != kKeyDownMessage && event.kind != kSysKeyDownMessage) return 0;
    const CaptureField field = FieldOf(m_captureField);
    // The edit is rewritten only when the logic reports that the key changed the field.
    if (m_logic.OnKeyDown(field, event.key.virtualKey))
        if (MEdit* e = Edit(m_captureField)) e->SetEditText(m_logic.FieldText(field));
    return 1;
}

void CustomKeyDlg::ChooseProgram()
{
    const std::optional<CString> path = CurrentFileChooser().ChooseOpenFile(GetText(210), u"Application (*)"_qs);
    // A cancelled choice, or a file that no longer exists, keeps the previous path.
    if (!path || !QFileInfo(*path).exists()) return;
    m_programPath = *path;
    // Shows only the part after the last '/', so "/usr/bin/app" shows "app"; a path without '/'
    // gives index -1 and shows whole. The full path stays in m_programPath for ApplyBinding.
    if (MEdit* e = Edit(Id::kText)) e->SetEditText(path->mid(path->lastIndexOf(u'/') + 1));
}

void CustomKeyDlg::ApplyBinding()
{
    CustomKeyInput in;
    in.type = ChosenType();
    static const int bits[4] = {KeyModifier::kShift, KeyModifier::kCtrl, KeyModifier::kWin, KeyModifier::kAlt};
    // Every control is read whatever the type, even hidden ones; CustomKeyLogic::Apply picks what
    // the type needs.
    for (int i = 0; i < 4; ++i)
        if (m_modifiers[i] && m_modifiers[i]->GetCheck()) in.modifiers |= bits[i];
    // Without a selected row, the list fields keep CustomKeyInput's defaults.
    if (m_values && m_values->GetCurSel() >= 0) {
        in.listValue = int(m_values->GetCurData());
        in.listText = m_values->GetItemText(m_values->GetCurSel());
    }
    if (m_playModes) in.playMode = int(m_playModes->GetCurData());
    if (MEdit* count = Edit(Id::kCount)) in.countText = count->GetEditText();
    if (MEdit* e = Edit(Id::kText)) in.text = e->GetEditText();
    in.programPath = m_programPath;
    switch (m_logic.Apply(in)) {
    // DoOK is what makes RunCustomKeyDlg return true; every other result leaves the dialog open.
    case ApplyResult::kStored: DoOK(); break;
    case ApplyResult::kEmptyMacro: ShowMessageBox(this, GetText(864), GetText(865), CUIMessageBox::kStyleOk); break;
    default: break;  // the dialog stays open
    }
}

long CustomKeyDlg::OnMessage(unsigned id, unsigned code, unsigned, long)
{
    switch (id) {
    case Id::kClose:
        // Code 2 is the one acted on for the buttons and lists below.
        if (code == 2) DoCancel();
        break;
    case Id::kTypes:
        if (code == 2) ShowType(ChosenType());
        break;
    case Id::kPlayModes:
        if (code == 2) ShowCount();
        break;
    case Id::kOpenFile:
        if (code == 2) ChooseProgram();
        break;
    case Id::kApply:
        if (code == 2) ApplyBinding();
        break;
    case Id::kText:
    case Id::kCombination1:
    case Id::kCombination1 + 1:
    case Id::kCombination3: {
        // The text field captures only for the kKey type; for the text types it takes ordinary
        // typing.
        const bool captures = id != Id::kText || ChosenType() == KeyBindingType::kKey;
        if (!captures) break;
        // Code 30, or code 1 on a field that is not already capturing, starts capture there; code
        // 29 stops it only on the field that is capturing.
        if (code == 30 || (code == 1 && m_captureField != id)) StartCapture(id);
        else if (code == 29 && m_captureField == id) StopCapture();
        break;
    }
    default: break;
    }
    return 0;
}

int CustomKeyDlg::OnKeyDown(unsigned vk, unsigned, unsigned)
{
    // While a field captures, Escape does not cancel; the method returns 0 and the dialog stays
    // open.
    if (vk != VK_ESCAPE || m_captureField) return 0;
    DoCancel();
    return 1;
}

bool RunCustomKeyDlg(MDialog* owner, int keyCode, int profile, int layer)
{
    // The dialog lives on the stack, so its destructor stops capture and destroys the window once
    // ShowModal returns. A failed Create returns false without showing anything.
    CustomKeyDlg dialog(keyCode, profile, layer);
    if (!dialog.Create(owner ? owner->GetSafeHwnd() : nullptr, u"CustomKeyDlg"_qs, 0x96000000UL, 0,
                       CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight)))
        return false;
    dialog.CenterWindow(owner);
    return dialog.ShowModal(SW_SHOW) == IDOK;
}
