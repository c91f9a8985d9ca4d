/*
 * Implements an editable text control that keeps its text in one string. Everything drawn or
 * hit-tested comes from a cached QTextLayout built by Layout(). Edits change the text and then
 * call Invalidate (drop the layout, remeasure the content height and the vertical bar, repaint),
 * ScrollToCaret and OnTextChanged. Caret moves go through MoveCaret, which scrolls, repaints and
 * lets PlaceCaret hand the caret rectangle to the window's manager. Positions are UTF-16 indexes
 * into the text. Input-method preedit text is laid out at the caret but never stored in the text.
 */
#include "oxa/controls/rich_edit.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "oxa/controls/text_editing.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/core/window_messages.h"

namespace OXA {

using namespace TextEditing;

namespace {
// Gap in pixels between the control's edge and the text area on every side; Remeasure adds it
// twice to the content height.
constexpr int kPadding = 4;
// Translucent background of the selected range, drawn behind text kept in the normal colour.
constexpr ARGB kSelection = 0x803399FFu;

// Line feeds become line separators so that the layout breaks there; the
// positions stay the same.
QString ForLayout(const QString& text)
{
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
}
}  // namespace

// The caret and anchor start at the end of the initial text with no selection. Remeasure runs at
// once so the content height and bar match the title before the first paint.
MRichEdit::MRichEdit(MObject* parent, unsigned id, CRect rect, const CString& title, int visible, int enabled)
    : MPanel(parent, id, rect, visible), m_text(title)
{
    m_enabled = enabled ? 1 : 0;
    m_caret = m_anchor = int(m_text.size());
    SetDblClk(1);
    Remeasure();
}

// The window's caret is hidden and released only when it belongs to this control, so another
// control's caret is left alone.
MRichEdit::~MRichEdit()
{
    if (m_manager && m_manager->GetCurrentCaretObject() == this) {
        m_manager->ShowCaret(0);
        m_manager->CreateCaret(nullptr, 0, 0);
    }
}

// The control rectangle inset by kPadding on every side, less the bar's thickness on the right
// while the vertical bar shows; Layout uses its width as the wrap width.
CRect MRichEdit::TextArea() const
{
    CRect r = m_rect;
    r.DeflateRect(kPadding, kPadding);
    if (m_vbar && m_vbar->IsVisible())
        r.right -= m_barThickness;
    return r;
}

// Rebuilds only when marked invalid or when the font changed; otherwise the cached layout is
// returned. Preedit text is inserted at the caret, so layout positions after the caret are shifted
// by its length. Lines are stacked from y 0, and in single-line mode each line is 1e6 wide so
// nothing breaks.
QTextLayout& MRichEdit::Layout()
{
    if (!m_layout)
        m_layout = std::make_unique<QTextLayout>();
    const QFont font = GetGDIFont();
    if (m_layoutValid && m_layout->font() == font)
        return *m_layout;
    m_layoutValid = true;
    QTextLayout& l = *m_layout;
    l.clearLayout();
    l.setText(ForLayout(m_text));
    l.setFont(font);
    QTextOption option;
    option.setWrapMode(m_multiLine ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    l.setTextOption(option);
    l.setPreeditArea(m_preedit.isEmpty() ? -1 : m_caret, m_preedit);
    // At least 1 so a collapsed rectangle still gives a positive wrap width.
    const qreal width = std::max(1, TextArea().Width());
    qreal y = 0;
    l.beginLayout();
    for (QTextLine line = l.createLine(); line.isValid(); line = l.createLine()) {
        line.setLineWidth(m_multiLine ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    l.endLayout();
    return l;
}

// Every text or geometry change goes through here; Remeasure rebuilds the layout right away to
// size the bar, instead of waiting for the next paint.
void MRichEdit::Invalidate()
{
    m_layoutValid = false;
    Remeasure();
    UpdateControl(1, 0);
}

// The content height is the layout's bounding height plus padding on both sides, or 0 in
// single-line mode. It becomes the bar's range, and the bar shows only when it exceeds the
// control's height. Example: a 100-pixel control with three 18-pixel lines gives 54 + 8 = 62 and
// hides the bar; six lines give 116 and show it.
void MRichEdit::Remeasure()
{
    MPanel::SetControlRect(m_rect);
    // The height is measured against the text width without the bar; a bar
    // that appears narrows the text, so measure once more then.
    for (int pass = 0; pass < 2; ++pass) {
        const bool barBefore = m_vbar && m_vbar->IsVisible();
        // Forced invalid on each pass because a bar that just appeared or vanished changes the
        // wrap width.
        m_layoutValid = false;
        const int height = int(std::ceil(Layout().boundingRect().height())) + 2 * kPadding;
        m_contentHeight = m_multiLine ? height : 0;
        if (m_vbar) {
            m_vbar->SetScrollRange(std::max(1, m_contentHeight));
            m_vbar->SetControlVisible(m_contentHeight > m_rect.Height());
        }
        // A second pass runs only if the bar's visibility flipped; a further flip is not followed,
        // so at most two passes run.
        if ((m_vbar && m_vbar->IsVisible()) == barBefore)
            break;
    }
}

void MRichEdit::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    ClearGDIFont();  // the window's fonts are known now
    Invalidate();
}

// PlaceCaret requires the control to be visible, so the caret is shown or hidden again.
void MRichEdit::SetControlVisible(int visible)
{
    MPanel::SetControlVisible(visible);
    PlaceCaret();
}

// PlaceCaret requires the control to be enabled, so the caret is shown or hidden again.
void MRichEdit::SetControlEnabled(int enabled)
{
    MPanel::SetControlEnabled(enabled);
    PlaceCaret();
}

void MRichEdit::SetControlRect(CRect rect)
{
    // The panel's own rectangle handling runs inside Remeasure, through MPanel::SetControlRect.
    m_rect = rect;
    Invalidate();
}

void MRichEdit::SetText(const CString& text)
{
    // In single-line mode line feeds become spaces, as in SetMultiLine. Text longer than the limit
    // is then cut to m_limit code units.
    m_text = m_multiLine ? text : CString(text).replace(u'\n', u' ');
    if (m_text.size() > m_limit) {
        m_text.truncate(m_limit);
        EndOnWholeCharacter(m_text);  // never half a character
    }
    // New text has no selection, and any preedit is dropped because it belonged to the old text.
    m_caret = m_anchor = int(m_text.size());
    m_preedit.clear();
    // New text shows its beginning.
    m_hScroll = 0;
    if (m_vbar)
        m_vbar->SetScrollPos(0);
    Invalidate();
    PlaceCaret();
}

// Read-only hides the caret through PlaceCaret. The input method is updated while focused, since
// OnInputMethod and GetInputMethodCursor refuse read-only controls.
void MRichEdit::SetReadOnly(int readOnly)
{
    m_readOnly = readOnly ? 1 : 0;
    PlaceCaret();
    if (IsFocusControl())
        PaintManager::UpdateInputMethod();
}

// Leaving multi-line mode turns existing line feeds into spaces; the caret keeps its index because
// the length does not change.
void MRichEdit::SetMultiLine(int multiLine)
{
    m_multiLine = multiLine ? 1 : 0;
    if (!m_multiLine)
        m_text.replace(u'\n', u' ');
    Invalidate();
}

// Negative limits become 0. The limit is applied only to later edits; the current text is not cut
// here.
void MRichEdit::SetLimitText(int limit) { m_limit = std::max(0, limit); }

void MRichEdit::SetBackColor(ARGB colour)
{
    m_back = colour;
    UpdateControl(1, 0);
}

// Both ends are clamped into 0..length, and the anchor may lie after the caret. It scrolls and
// repaints but does not move the window caret, so callers that need it follow with PlaceCaret.
void MRichEdit::SetSel(int anchor, int caret)
{
    const int n = int(m_text.size());
    m_anchor = std::clamp(anchor, 0, n);
    m_caret = std::clamp(caret, 0, n);
    ScrollToCaret();
    UpdateControl(1, 0);
}

CString MRichEdit::GetSelText() const { return Selected(m_text, m_anchor, m_caret); }

void MRichEdit::DeleteSelection() { RemoveSelected(m_text, m_anchor, m_caret); }

// Returns 0 without a change when read-only or disabled. Carriage returns and other control
// characters below 0x20 are dropped, tabs become spaces, and line feeds become spaces in
// single-line mode. Example: "a\r\n\tb" gives "a\n b" in multi-line mode and "a  b" in single-line
// mode. A negative result from ReplaceSelected means nothing changed, so nothing is redrawn or
// reported.
int MRichEdit::ReplaceSel(const CString& text)
{
    if (m_readOnly || !m_enabled)
        return 0;
    CString clean;
    for (QChar c : text) {
        if (c == u'\r')
            continue;
        if (c == u'\n' || c == u'\t')
            c = m_multiLine && c == u'\n' ? c : QChar(u' ');
        else if (c.unicode() < 0x20)
            continue;
        clean.append(c);
    }
    const int added = ReplaceSelected(m_text, m_anchor, m_caret, clean, m_limit);
    if (added < 0)
        return 0;
    Invalidate();
    ScrollToCaret();
    OnTextChanged();
    return added;
}

// Counts laid-out lines, wrapped ones included; this may rebuild the layout.
int MRichEdit::GetLineCount() { return Layout().lineCount(); }

// Returns the first line whose end lies after pos, so a position exactly at a wrap point belongs
// to the next line. Positions past the end fall into the last line, and an empty layout gives 0.
int MRichEdit::LineOf(int pos)
{
    QTextLayout& l = Layout();
    for (int i = 0; i < l.lineCount(); ++i) {
        const QTextLine line = l.lineAt(i);
        if (pos < line.textStart() + line.textLength() || i == l.lineCount() - 1)
            return i;
    }
    return 0;
}

QPointF MRichEdit::Origin()
{
    QTextLayout& l = Layout();
    const CRect area = TextArea();
    // A single line sits in the vertical middle.
    if (!m_multiLine && l.lineCount() == 1)
        return QPointF(area.left - m_hScroll, area.top + (area.Height() - l.lineAt(0).height()) / 2.0);
    return QPointF(area.left - m_hScroll, area.top - GetVOffset());
}

// Picks the first line whose bottom lies below the point, or the last line for points further
// down, so points above the text map into the first line. That line gives the nearest cursor
// position at the x offset, clamped into the text.
int MRichEdit::PositionAt(CPoint pt)
{
    QTextLayout& l = Layout();
    const QPointF origin = Origin();
    const qreal x = pt.x - origin.x();
    const qreal y = pt.y - origin.y();
    for (int i = 0; i < l.lineCount(); ++i) {
        const QTextLine line = l.lineAt(i);
        if (y < line.y() + line.height() || i == l.lineCount() - 1)
            return std::clamp(line.xToCursor(x), 0, int(m_text.size()));
    }
    return 0;
}

// With an empty layout the caret is a font-height bar at the text area's top-left. Otherwise the
// line is found from the stored caret, but x is taken after the preedit text so the caret sits at
// the end of the composition.
CRect MRichEdit::CaretRect()
{
    QTextLayout& l = Layout();
    const CRect area = TextArea();
    if (l.lineCount() == 0) {
        const int h = QFontMetrics(GetGDIFont()).height();
        return CRect(area.left, area.top, area.left + 1, area.top + h);
    }
    const int pos = m_caret + int(m_preedit.size());
    const QTextLine line = l.lineAt(LineOf(m_caret));
    const QPointF origin = Origin();
    const int x = int(std::floor(origin.x() + line.cursorToX(pos)));
    const int y = int(std::floor(origin.y() + line.y()));
    return CRect(x, y, x + 1, y + int(std::ceil(line.height())));
}

// In single-line mode m_hScroll shifts just enough to bring the caret inside the area, never below
// 0. Example: area 10..110 and a caret at 130 add 21, moving the caret to 109. In multi-line mode
// the vertical offset is nudged until the caret fits, clamped to 0..(content height − control
// height), and converted to a bar position.
void MRichEdit::ScrollToCaret()
{
    const CRect area = TextArea();
    if (!m_multiLine) {
        const CRect caret = CaretRect();
        if (caret.left > area.right - 1)
            m_hScroll += caret.left - (area.right - 1);
        else if (caret.left < area.left)
            m_hScroll = std::max(0, m_hScroll - (area.left - caret.left));
        return;
    }
    if (!OverflowsV() || !m_vbar)
        return;
    const CRect caret = CaretRect();
    const int overflow = m_contentHeight - m_rect.Height();
    int offset = GetVOffset();
    if (caret.top < area.top)
        offset -= area.top - caret.top;
    else if (caret.bottom > area.bottom)
        offset += caret.bottom - area.bottom;
    else
        return;
    offset = std::clamp(offset, 0, overflow);
    // The bar's position maps to the offset over its range (the content height).
    m_vbar->SetScrollPos(int((long long)offset * m_vbar->GetScrollRange() / overflow));
}

// The window has one caret. It is shown only while this control is focused, editable, enabled and
// visible; otherwise it is hidden, and only if this control owns it. A caret scrolled outside the
// rectangle, or under a hidden parent, is still created and positioned but kept hidden. One pixel
// of slack at the left edge keeps a caret at the very start visible.
void MRichEdit::PlaceCaret()
{
    if (!m_manager)
        return;
    const bool owns = m_manager->GetCurrentCaretObject() == this;
    if (!m_focused || m_readOnly || !m_enabled || !m_visible) {
        if (owns)
            m_manager->ShowCaret(0);
        return;
    }
    const CRect caret = CaretRect();
    m_manager->CreateCaret(this, 1, caret.Height());
    m_manager->SetCaretPos(CPoint(caret.left, caret.top));
    const CRect area = TextArea();
    const bool inside = caret.top >= m_rect.top && caret.bottom <= m_rect.bottom && caret.left >= area.left - 1 &&
                        caret.left <= area.right;
    m_manager->ShowCaret(inside && IsParentVisible() ? 1 : 0);
}

// Without extend the anchor follows the caret, so the selection collapses. Every caret move then
// scrolls, repaints and places the window caret, in that order.
void MRichEdit::MoveCaret(int pos, bool extend)
{
    m_caret = std::clamp(pos, 0, int(m_text.size()));
    if (!extend)
        m_anchor = m_caret;
    ScrollToCaret();
    UpdateControl(1, 0);
    PlaceCaret();
}

// Losing focus drops any preedit and the layout that contained it, and ends a mouse selection.
int MRichEdit::SetControlFocus(int focus)
{
    SetFocusedFlag(focus ? 1 : 0);
    if (!focus) {
        m_preedit.clear();
        m_layoutValid = false;
        m_selecting = false;
    }
    PlaceCaret();
    UpdateControl(1, 0);
    return MPanel::SetControlFocus(focus);
}

long MRichEdit::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // Our own bar moved: the text moves with it.
    if ((id == 1 || id == 2) && code == 8) {
        UpdateControl(1, 0);
        PlaceCaret();
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

// Only character messages are handled. Enter inserts a line feed in multi-line mode, printable
// characters replace the selection, and other control characters are ignored but still reported as
// handled.
long MRichEdit::OnWindowMessage(unsigned msg, unsigned wParam, long)
{
    if (msg != WM_CHAR || !m_focused || !m_enabled)
        return 0;
    // Only the low 16 bits are used, as one UTF-16 unit.
    const QChar c(char16_t(wParam & 0xFFFF));
    if (c == u'\r' && m_multiLine)
        ReplaceSel(u"\n"_qs);
    else if (c.unicode() >= 0x20)
        ReplaceSel(CString(c));
    PlaceCaret();
    return 1;
}

// The preedit is stored before the commit is inserted, so the rebuilt layout shows it at the new
// caret. Invalidate runs even without a commit, so a changed preedit is laid out again.
int MRichEdit::OnInputMethod(const CString& commit, const CString& preedit)
{
    if (!m_focused || m_readOnly || !m_enabled)
        return 0;
    m_preedit = preedit;
    if (!commit.isEmpty())
        ReplaceSel(commit);
    Invalidate();
    ScrollToCaret();
    PlaceCaret();
    return 1;
}

int MRichEdit::GetInputMethodCursor(CRect& rect)
{
    if (!m_focused || m_readOnly || !m_enabled)
        return 0;
    rect = CaretRect();
    return 1;
}

// Returns 0 for points outside the control, so the press passes on. Otherwise it starts a drag
// selection from the clicked position and sends code 1.
int MRichEdit::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!m_enabled)
        return 0;
    // Points arrive in content coordinates; positions are taken in the view.
    const CPoint view(pt.x - GetHOffset(), pt.y - GetVOffset());
    if (!TextArea().PtInRect(view) && !m_rect.PtInRect(view))
        return 0;
    m_pressed = true;
    m_selecting = true;
    MoveCaret(PositionAt(view), false);
    SendMessageW(1, 0, 0);
    return 1;
}

// During a drag selection the caret follows the mouse while the anchor stays at the press. The
// cursor shape is set on entering and once more on leaving, tracked by m_mouseInside.
int MRichEdit::OnControlMouseMove(unsigned, CPoint pt)
{
    const CPoint view(pt.x - GetHOffset(), pt.y - GetVOffset());
    if (m_selecting && m_enabled) {
        const int pos = PositionAt(view);
        if (pos != m_caret)
            MoveCaret(pos, true);
    }
    // A text cursor over the text; the arrow again once the mouse left.
    const bool inside = m_rect.PtInRect(view);
    if (m_manager && (inside || m_mouseInside))
        m_manager->SetCursor(inside ? Qt::IBeamCursor : Qt::ArrowCursor);
    m_mouseInside = inside;
    return inside ? 1 : 0;
}

// Code 2 is sent only for a release that follows a press on this control and lands inside it; the
// drag selection ends either way.
int MRichEdit::OnControlLButtonUp(unsigned, CPoint pt)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    m_selecting = false;
    const CPoint view(pt.x - GetHOffset(), pt.y - GetVOffset());
    if (!pressed || !m_enabled || !m_rect.PtInRect(view))
        return 0;
    SendMessageW(2, 0, 0);
    return 1;
}

// The press runs first so the caret sits at the click, then the range widens both ways over
// letters, digits and underscores. Example: in "foo_bar baz", a click at 5 selects 0..7.
int MRichEdit::OnControlLButtonDblClk(unsigned flags, CPoint pt)
{
    if (!OnControlLButtonDown(flags, pt))
        return 0;
    // Selects the word under the mouse.
    int from = m_caret, to = m_caret;
    const auto word = [this](int i) { return m_text[i].isLetterOrNumber() || m_text[i] == u'_'; };
    while (from > 0 && word(from - 1))
        --from;
    while (to < int(m_text.size()) && word(to))
        ++to;
    // Ends the drag begun by the press, so a following mouse move does not shrink the word
    // selection.
    m_selecting = false;
    SetSel(from, to);
    PlaceCaret();
    return 1;
}

// Ctrl combinations handle select-all, the clipboard and jumps to the text's ends. Other keys step
// by the layout's cursor positions, and Shift extends the selection through MoveCaret.
int MRichEdit::OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers)
{
    if (!m_enabled || !m_focused)
        return 0;
    const int n = int(m_text.size());
    const bool extend = ShiftOnly(modifiers);
    const bool hasSelection = m_anchor != m_caret;
    if (CtrlHeld(modifiers)) {
        switch (vk) {
        case 'A':
            SetSel(0, n);
            PlaceCaret();
            return 1;
        case 'C':
            if (hasSelection)
                QGuiApplication::clipboard()->setText(GetSelText());
            return 1;
        case 'X':
            if (hasSelection && !m_readOnly) {
                QGuiApplication::clipboard()->setText(GetSelText());
                ReplaceSel(CString());
                PlaceCaret();
            }
            return 1;
        case 'V':
            // Paste goes through ReplaceSel, so the read-only state, the limit and the character
            // cleanup all apply.
            ReplaceSel(QGuiApplication::clipboard()->text());
            PlaceCaret();
            return 1;
        case kVkHome:
            MoveCaret(0, extend);
            return 1;
        case kVkEnd:
            MoveCaret(n, extend);
            return 1;
        default:
            return 0;
        }
    }
    QTextLayout& l = Layout();
    const int lineIndex = LineOf(m_caret);
    const QTextLine line = l.lineCount() ? l.lineAt(lineIndex) : QTextLine();
    switch (vk) {
    case kVkLeft:
        // With a selection and no Shift, Left and Right collapse to the selection's start or end
        // instead of moving.
        MoveCaret(hasSelection && !extend ? std::min(m_anchor, m_caret)
                                          : l.previousCursorPosition(m_caret), extend);
        return 1;
    case kVkRight:
        MoveCaret(hasSelection && !extend ? std::max(m_anchor, m_caret) : l.nextCursorPosition(m_caret), extend);
        return 1;
    case kVkUp:
    case kVkDown: {
        // Up and Down keep the caret's x on the neighbouring line; from the first or last line
        // they jump to the text's start or end.
        const int target = lineIndex + (vk == kVkUp ? -1 : 1);
        if (!line.isValid() || target < 0 || target >= l.lineCount()) {
            MoveCaret(vk == kVkUp ? 0 : n, extend);
            return 1;
        }
        MoveCaret(l.lineAt(target).xToCursor(line.cursorToX(m_caret)), extend);
        return 1;
    }
    case kVkHome:
        MoveCaret(line.isValid() ? line.textStart() : 0, extend);
        return 1;
    case kVkEnd: {
        int end = line.isValid() ? std::min(n, line.textStart() + line.textLength()) : n;
        // A broken or wrapped line ends before its line feed or trailing space.
        if (line.isValid() && end > 0 && end > line.textStart() && lineIndex + 1 < l.lineCount() &&
            m_text[end - 1].isSpace())
            --end;
        MoveCaret(end, extend);
        return 1;
    }
    case VK_BACK:
    case kVkDelete:
        if (m_readOnly)
            return 1;
        // Without a selection, the anchor is set one cursor step before or after the caret, and
        // that step is deleted as a selection. At the text's ends nothing happens.
        if (!hasSelection) {
            if (vk == VK_BACK && m_caret > 0)
                m_anchor = l.previousCursorPosition(m_caret);
            else if (vk == kVkDelete && m_caret < n)
                m_anchor = l.nextCursorPosition(m_caret);
            else
                return 1;
        }
        DeleteSelection();
        Invalidate();
        ScrollToCaret();
        OnTextChanged();
        PlaceCaret();
        return 1;
    case VK_RETURN:
        if (!m_multiLine || m_readOnly)
            return 0;
        // The character message inserts the line feed.
        return 1;
    default:
        return 0;
    }
}

int MRichEdit::DrawSubControls(HDC& hdc, CRect paint)
{
    // The text is drawn by DrawControl; only the bars are children here.
    std::lock_guard<std::recursive_mutex> lock(m_childrenLock);
    for (MControl* bar : {static_cast<MControl*>(m_vbar), static_cast<MControl*>(m_hbar)})
        if (bar && bar->IsVisible())
            bar->Draw(hdc, paint);
    return 1;
}

// Fills the background, then clips to the text area widened by one pixel on each side. It draws
// the placeholder when the text and preedit are empty and the control is unfocused, and otherwise
// draws the layout at Origin.
void MRichEdit::DrawControl(HDC& hdc, CRect)
{
    m_update = 1;
    if (!hdc.painter)
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    MRender::DrawColor(p, m_rect, m_back);
    const CRect area = TextArea();
    p.setClipRect(area.ToQRect().adjusted(-1, 0, 1, 0), Qt::IntersectClip);
    // Disabled text is drawn in grey.
    const ARGB colour = m_enabled ? m_textColor : 0xFF808080u;
    if (m_text.isEmpty() && m_preedit.isEmpty() && !m_focused) {
        MRender::DrawText(p, area, PlaceholderText(), 0xFF808080u, GetGDIFont(), 0, m_multiLine ? 0 : 4);
        p.restore();
        return;
    }
    QTextLayout& l = Layout();
    QVector<QTextLayout::FormatRange> selections;
    // The selection shows only while focused. A selection that starts at the caret is moved past
    // the preedit, because layout positions there are shifted by it.
    if (m_anchor != m_caret && m_focused) {
        QTextLayout::FormatRange range;
        range.start = std::min(m_anchor, m_caret);
        if (!m_preedit.isEmpty() && range.start >= m_caret)
            range.start += int(m_preedit.size());
        range.length = std::abs(m_caret - m_anchor);
        range.format.setBackground(QColor::fromRgba(kSelection));
        range.format.setForeground(QColor::fromRgba(colour));
        selections.append(range);
    }
    p.setPen(QColor::fromRgba(colour));
    l.draw(&p, Origin(), selections);
    p.restore();
}

}  // namespace OXA

namespace OXA {

// One wheel row is the font's line spacing, never less than one pixel.
int MRichEdit::WheelRowHeight() { return std::max(1, QFontMetrics(GetGDIFont()).lineSpacing()); }

}  // namespace OXA
