/*
 * A self-drawn text field with two states, display and editing. ShowEdit saves the starting text,
 * places the caret and anchor and takes the focus. Key, character, clipboard and input-method
 * handlers then change m_text through the TextEditing helpers, and every change goes through
 * Changed, which repaints and sends 26. Enter, Escape, Tab, focus loss or a press on the icon ends
 * editing through HideEdit. Caret and anchor are UTF-16 indices into m_text; the password mask has
 * the same length, so they index the shown text one-to-one. Drawing measures prefixes of the shown
 * text to place the selection and the caret.
 */
#include "oxa/controls/edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "oxa/controls/text_editing.h"
#include "oxa/core/image_cache.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/core/window_messages.h"

namespace OXA {

using namespace TextEditing;

MEdit::MEdit(MObject* parent, unsigned id, CRect rect, const CString& title, int visible, int enabled)
    : MControlFont(parent, id, rect, CString(), visible, enabled, 1), m_tip(title)
{
    m_textColor = 0xFE050505u;
}

void MEdit::SetTipInfo(const CString& tip)
{
    m_tip = tip;
    UpdateControl(1, 0);
}

void MEdit::SetEditText(const CString& text)
{
    // The text is cut to the limit and trimmed so it does not end inside a character. The caret
    // goes to the end with no selection, and no 26 is sent.
    m_text = text.left(std::max(0, m_limit));
    EndOnWholeCharacter(m_text);
    m_caret = m_anchor = int(m_text.size());
    UpdateControl(1, 0);
}

// A negative limit is stored as 0, which makes every later insert empty.
void MEdit::SetLimitText(int limit) { m_limit = std::max(0, limit); }

void MEdit::EnablePassWord(int enable)
{
    m_password = enable;
    UpdateControl(1, 0);
}

void MEdit::SetTextRect(CRect rect)
{
    m_textRect = rect;
    UpdateControl(1, 0);
}

int MEdit::SetIconImage(const CString& path, int frames)
{
    // The cache is asked for at least one frame. m_icon.Take rejects a missing entry, and the
    // field is then left unchanged and 0 returned.
    ImgResInfo* info = m_manager ? m_manager->AddImgResInfo(path, std::max(1, frames)) : nullptr;
    if (!m_icon.Take(info, frames))
        return 0;
    UpdateControl(1, 0);
    return 1;
}

CRect MEdit::IconRect() const
{
    if (!m_icon)
        return CRect();
    // The icon is centred vertically, 4 px in from the right edge.
    const int top = m_rect.top + (m_rect.Height() - m_icon.height) / 2;
    return CRect(m_rect.right - m_icon.width - 4, top, m_rect.right - 4, top + m_icon.height);
}

CRect MEdit::TextRect() const
{
    if (!m_textRect.IsRectEmpty())
        return CRect(m_rect.left + m_textRect.left, m_rect.top + m_textRect.top, m_rect.left + m_textRect.right,
                     m_rect.top + m_textRect.bottom);
    // Without a custom rect the text area has 6 px side insets and, when there is an icon, ends 4
    // px before it.
    CRect r(m_rect.left + 6, m_rect.top, m_rect.right - 6, m_rect.bottom);
    if (m_icon)
        r.right = IconRect().left - 4;
    return r;
}

// The mask has one mask character per code unit, so a surrogate pair shows as two characters and
// caret positions still match m_text.
CString MEdit::Shown() const { return m_password ? CString(m_text.size(), m_passwordChar) : m_text; }

void MEdit::ShowEdit()
{
    // Returning while already editing keeps m_original from being overwritten in the middle of an
    // edit.
    if (m_readOnly || !m_enabled || m_editing)
        return;
    m_editing = 1;
    m_original = m_text;
    m_caret = int(m_text.size());
    // With select-on-edit, anchor 0 and caret at the end select the whole text.
    m_anchor = m_selectOnEdit ? 0 : m_caret;
    SetFocusedFlag(1);
    if (m_manager && m_manager->GetFocusControl() != this)
        m_manager->StoreFocusControl(this);
    UpdateControl(1, 0);
    PaintManager::UpdateInputMethod();  // the field takes text now
    SendMessageW(30, 0, 0);
}

void MEdit::HideEdit()
{
    if (!m_editing)
        return;
    m_editing = 0;
    m_preedit.clear();
    // Editing ends with the selection collapsed to the caret and any composition dropped.
    m_anchor = m_caret;
    UpdateControl(1, 0);
    PaintManager::UpdateInputMethod();
    SendMessageW(29, 0, 0);
}

int MEdit::SetControlFocus(int focus)
{
    SetFocusedFlag(focus ? 1 : 0);
    // Gaining the focus does not start editing; only a press, ShowEdit or Tab does.
    if (!focus)
        HideEdit();  // losing the focus ends editing
    return MControlFont::SetControlFocus(focus);
}

void MEdit::SetSel(int anchor, int caret)
{
    const int n = int(m_text.size());
    m_anchor = std::clamp(anchor, 0, n);
    m_caret = std::clamp(caret, 0, n);
    UpdateControl(1, 0);
}

CString MEdit::GetSelText() const { return Selected(m_text, m_anchor, m_caret); }

void MEdit::DeleteSelection() { RemoveSelected(m_text, m_anchor, m_caret); }

void MEdit::Changed()
{
    UpdateControl(1, 0);
    SendMessageW(26, 0, 0);
}

int MEdit::InsertText(const CString& text)
{
    if (m_readOnly || !m_enabled)
        return 0;
    CString clean;
    for (QChar c : text) {
        // Digits-only drops every other character. Control characters below 0x20 are dropped,
        // except a newline in multi-line mode: digits-only turns "1a\t2" into "12".
        if (m_numberOnly && !(c >= u'0' && c <= u'9'))
            continue;
        if (c.unicode() < 0x20 && !(m_multiLine && c == u'\n'))
            continue;
        clean.append(c);
    }
    // A negative result means nothing was replaced; then no 26 is sent and 0 is returned.
    const int added = ReplaceSelected(m_text, m_anchor, m_caret, clean, m_limit);
    if (added < 0)
        return 0;
    Changed();
    return added;
}

int MEdit::OnInputMethod(const CString& commit, const CString& preedit)
{
    if (!m_editing)
        return 0;
    // The preedit is stored before the commit, so the repaint after the insert already shows the
    // new composition.
    m_preedit = preedit;
    if (!commit.isEmpty())
        InsertText(commit);
    else
        UpdateControl(1, 0);
    return 1;
}

int MEdit::CaretX()
{
    const QFontMetrics fm(GetGDIFont());
    // The caret's x includes the preedit width, so the caret sits after the composing text.
    return TextRect().left + fm.horizontalAdvance(Shown().left(m_caret) + m_preedit);
}

int MEdit::GetInputMethodCursor(CRect& rect)
{
    if (!m_editing || m_readOnly || !m_enabled)
        return 0;
    const CRect text = TextRect();
    const int x = CaretX();
    // The 5 px insets match the caret drawn in DrawControl.
    rect = CRect(x, text.top + 5, x + 1, text.bottom - 5);
    return 1;
}

void MEdit::Copy() const
{
    // Nothing is copied in password mode or when the selection is empty.
    if (HasSelection() && !m_password)
        QGuiApplication::clipboard()->setText(GetSelText());
}

long MEdit::OnWindowMessage(unsigned msg, unsigned wParam, long)
{
    if (msg != WM_CHAR || !m_editing)
        return 0;
    // With character messages disabled, WM_CHAR is still consumed while editing, so typed
    // characters are dropped.
    if (!m_charMessages)
        return 1;  // swallowed
    const QChar c(char16_t(wParam & 0xFFFF));
    // Only the low 16 bits are used; control characters are ignored here, and keys such as
    // Backspace are handled in OnControlKeyDown.
    if (c.unicode() >= 0x20)
        InsertText(CString(c));
    return 1;
}

int MEdit::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!m_enabled)
        return 0;
    // A press on the icon ends editing instead of starting it, and is checked before the text
    // area.
    if (m_icon && IconRect().PtInRect(pt)) {
        m_pressed = 2;
        HideEdit();
        SendMessageW(9, 0, 0);
        return 1;
    }
    if (!TextRect().PtInRect(pt))
        return 0;
    m_pressed = 1;
    ShowEdit();
    SendMessageW(1, 0, 0);
    return 1;
}

int MEdit::OnControlLButtonUp(unsigned, CPoint pt)
{
    // m_pressed is cleared before anything else, so every release ends the press. 31 or 2 is sent
    // only when the release lands in the same area as the press.
    const int pressed = m_pressed;
    m_pressed = 0;
    if (!m_enabled)
        return 0;
    if (pressed == 2 && IconRect().PtInRect(pt)) {
        SendMessageW(31, 0, 0);
        return 1;
    }
    if (pressed == 1 && TextRect().PtInRect(pt)) {
        SendMessageW(2, 0, 0);
        return 1;
    }
    return 0;
}

int MEdit::OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers)
{
    if (!m_enabled || !m_focused)
        return 0;
    if (!m_editing) {
        // When the field is not editing, Space sends the press and release codes (1 then 2)
        // without starting editing.
        if (vk != VK_SPACE)
            return 0;
        SendMessageW(1, 0, 0);
        SendMessageW(2, 0, 0);
        return 1;
    }
    const int n = int(m_text.size());
    // Only Shift alone extends the selection; moveTo then leaves the anchor where it is.
    const bool extend = ShiftOnly(modifiers);
    auto moveTo = [&](int pos) {
        m_caret = std::clamp(pos, 0, n);
        if (!extend)
            m_anchor = m_caret;
        UpdateControl(1, 0);
    };
    if (CtrlHeld(modifiers)) {
        switch (vk) {
        case 'A':
            SetSel(0, n);
            return 1;
        case 'C':
            Copy();
            return 1;
        case 'X':
            if (!m_readOnly && HasSelection()) {
                Copy();
                DeleteSelection();
                Changed();
            }
            return 1;
        case 'V':
            // Pasted text passes through InsertText's filtering and limit, just like typed text.
            InsertText(QGuiApplication::clipboard()->text());
            return 1;
        default:
            return 0;
        }
    }
    switch (vk) {
    case kVkLeft:
        // Without Shift, an existing selection collapses to its left end; otherwise the caret
        // moves one UTF-16 position.
        moveTo(HasSelection() && !extend ? std::min(m_anchor, m_caret) : m_caret - 1);
        return 1;
    case kVkRight:
        moveTo(HasSelection() && !extend ? std::max(m_anchor, m_caret) : m_caret + 1);
        return 1;
    case kVkHome:
        moveTo(0);
        return 1;
    case kVkEnd:
        moveTo(n);
        return 1;
    case VK_BACK:
    case kVkDelete:
        if (HasSelection()) {
            DeleteSelection();
        } else if (vk == VK_BACK && m_caret > 0) {
            // A low surrogate before the caret means a two-unit character, such as an emoji, so
            // both units are removed.
            const int len = m_caret >= 2 && m_text[m_caret - 1].isLowSurrogate() ? 2 : 1;
            m_text.remove(m_caret - len, len);
            m_caret = m_anchor = m_caret - len;
        } else if (vk == kVkDelete && m_caret < n) {
            // At a high surrogate followed by another unit, both units are removed together.
            const int len = m_text[m_caret].isHighSurrogate() && m_caret + 1 < n ? 2 : 1;
            m_text.remove(m_caret, len);
        } else {
            // Nothing to remove at either end: the key is consumed, but no 26 is sent.
            return 1;
        }
        Changed();
        return 1;
    case VK_RETURN:
        HideEdit();
        return 1;
    case VK_ESCAPE:
        // The text is restored only when it differs, so 26 is sent only for a real change.
        if (m_text != m_original) {
            m_text = m_original;
            m_caret = m_anchor = int(m_text.size());
            Changed();
        }
        HideEdit();
        return 1;
    case VK_TAB: {
        // The neighbour is found before HideEdit; Shift+Tab searches backward.
        MEdit* next = NeighbourEdit(!ShiftOnly(modifiers));
        HideEdit();
        if (next && next != this) {
            // This field gives up the focus flag before the next one starts editing and takes it.
            SetFocusedFlag(0);
            next->ShowEdit();
        }
        return 1;
    }
    default:
        return 0;
    }
}

MEdit* MEdit::NeighbourEdit(bool forward) const
{
    // The parent's children; a top-level control's siblings are the
    // window's controls.
    std::vector<MEdit*> edits;
    auto collect = [&](std::recursive_mutex& lock, const std::vector<MControl*>& siblings) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (MControl* sibling : siblings) {
            auto* edit = dynamic_cast<MEdit*>(sibling);
            // This field is always collected so its position can be found even when it is hidden
            // or disabled. Other fields count only when visible, enabled and not read-only.
            if (edit && (edit == this || (edit->IsVisible() && edit->IsEnabled() && !edit->m_readOnly)))
                edits.push_back(edit);
        }
    };
    // A parent control's children are scanned under that control's lock; a top-level field scans
    // the manager's controls under its lock.
    if (auto* parent = dynamic_cast<MControl*>(m_parent))
        collect(parent->ChildrenLock(), parent->GetControls());
    else if (m_manager)
        collect(m_manager->ControlsLock(), m_manager->GetControls());
    const auto it = std::find(edits.begin(), edits.end(), this);
    if (it == edits.end() || edits.size() < 2)
        return nullptr;
    const size_t n = edits.size(), at = size_t(it - edits.begin());
    // The search wraps: with 3 fields and at=2, forward gives 0; with at=0, backward gives
    // (0+3-1)%3 = 2.
    return edits[forward ? (at + 1) % n : (at + n - 1) % n];
}

void MEdit::DrawControl(HDC& hdc, CRect)
{
    m_update = 1;
    if (!hdc.painter)
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    if (m_editing)
        MRender::FillSolidRect(p, m_rect, m_editBack);
    if (m_icon) {
        const CRect r = IconRect();
        p.drawImage(r.ToQRect(), *m_icon.image, QRect(0, 0, m_icon.width, m_icon.height));
    }
    const CRect text = TextRect();
    const QFont font = GetGDIFont();
    const ARGB colour = m_enabled ? m_textColor : 0xFF808080u;
    // The grey tip appears only when the field is empty, has no composition and is not editing.
    if (m_text.isEmpty() && m_preedit.isEmpty() && !m_editing) {
        MRender::DrawText(p, text, m_tip, 0xFF808080u, font, 0, 4);
    } else {
        const CString shown = Shown();
        const QFontMetrics fm(font);
        const int baseX = text.left;
        if (m_editing && HasSelection()) {
            const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
            // The highlight spans the measured widths of the shown prefixes, up to the two
            // selection ends.
            const int x0 = baseX + fm.horizontalAdvance(shown.left(a));
            const int x1 = baseX + fm.horizontalAdvance(shown.left(b));
            MRender::DrawColor(p, CRect(x0, text.top + 4, x1, text.bottom - 4), 0x803399FFu);
        }
        // The composition is spliced in at the caret, so text after the caret is pushed right.
        const CString withPreedit = m_editing ? shown.left(m_caret) + m_preedit + shown.mid(m_caret) : shown;
        MRender::DrawText(p, text, withPreedit, colour, font, 0, 4);
        if (m_editing) {
            const int x = CaretX();
            // The caret uses the text colour forced to full opacity.
            MRender::DrawColor(p, CRect(x, text.top + 5, x + 1, text.bottom - 5), m_textColor | 0xFF000000u);
        }
    }
    p.restore();
}

}  // namespace OXA
