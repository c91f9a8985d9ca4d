/*
 * Builds the gallery window and turns its controls' notifications into text lines. InitUI paints
 * the background, adds a tinted plate behind each of the four columns (none in screen mode), and
 * creates the title and status texts. It registers them with a GalleryBoard, whose section
 * builders fill the columns. Once StartReporting has run, OnMessage writes each notification to
 * the output stream and the status line. A few notifications open popup menus or toggle a balloon.
 * The menus post kMenuMessage back, and OnWindowMessage applies a pending frame delay, which
 * m_delayFrame carries over from OpenDelayMenu.
 */
#include "oxa/gallery/gallery_dialog.h"

#include "oxa/controls/combo_box.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/menu_wnd.h"
#include "oxa/controls/text.h"
#include "oxa/core/area.h"
#include "oxa/core/manager.h"
#include "oxa/gallery/gallery_board.h"
#include "oxa/gallery/gallery_ids.h"
#include "oxa/gallery/gallery_sections.h"
#include "oxa/screen/image_view_list.h"

namespace gallery {

using namespace OXA;

namespace {

// Four columns 290 wide with left edges 320 apart, leaving 30-pixel gaps; the last one ends at 982
// + 290 = 1272, inside the 1280-wide window.
constexpr int kColumnWidth = 290;
constexpr int kColumnLeft[4] = {22, 342, 662, 982};
constexpr int kColumnTop = 50;
// The plates end here, and the status line sits 12 pixels below them, from 684 to 708.
constexpr int kPlateBottom = 672;

}  // namespace

GalleryDialog::GalleryDialog(std::FILE* out, bool screen) : m_out(out), m_screen(screen) {}

GalleryDialog::~GalleryDialog()
{
    // Closed first: its timers stop and a running tick ends before any
    // member of the gallery is destroyed.
    DestroyWindow();
}

void GalleryDialog::InitUI(CRect client)
{
    m_manager.SetBackColor(RGB(0x1B, 0x1C, 0x1F), RGB(0x57, 0x57, 0x57));
    m_manager.SetMTimer(16);
    // One plate per column, under everything else.
    for (int i = 0; i < (m_screen ? 0 : 4); ++i) {
        // Each plate reaches 10 pixels past its column on both sides and 6 above it; column 0
        // gives 12,44 to 322,672. In screen mode the loop runs zero times.
        const CRect plate(kColumnLeft[i] - 10, kColumnTop - 6, kColumnLeft[i] + kColumnWidth + 10, kPlateBottom);
        if (auto* area = dynamic_cast<CArea*>(CreateArea(u"CArea"_qs, 90 + i, plate, CString())))
            area->SetTransparent(30, 30, RGB(0x2A, 0x2C, 0x31));
    }
    // The board exists before any control is made, since every control is adopted through it. The
    // title is adopted with no name, and the status line as "status".
    m_board = std::make_unique<GalleryBoard>(*this);
    auto* title = new MText(this, kTitleId, CRect(22, 8, 640, 38), u"oxa controls gallery"_qs);
    m_board->Adopt(title, CString(), nullptr);
    title->SetFont(CString(), 20, FontStyleRegular);
    title->SetTextColor(0xFFE6E6E6u);
    title->SetRresponse(0);

    if (m_screen) {
        // The screen section spans all four columns: 982 + 290 - 22 = 1250 pixels wide.
        BuildScreenSection(*m_board, kColumnLeft[0], kColumnTop, kColumnLeft[3] + kColumnWidth - kColumnLeft[0]);
    } else {
        BuildButtonSection(*m_board, kColumnLeft[0], kColumnTop, kColumnWidth);
        BuildValueSection(*m_board, kColumnLeft[1], kColumnTop, kColumnWidth);
        BuildInputSection(*m_board, kColumnLeft[2], kColumnTop, kColumnWidth);
        BuildExtraSection(*m_board, kColumnLeft[3], kColumnTop, kColumnWidth);
    }

    m_status = new MText(this, kStatusId, CRect(22, kPlateBottom + 12, client.right - 22, kPlateBottom + 36),
                         u"Events appear here and on standard output."_qs);
    m_board->Adopt(m_status, CString(), "status");
    m_status->SetFont(CString(), 13, FontStyleRegular);
    m_status->SetTextColor(0xFF9A9A9Au);
    m_status->SetRresponse(0);
}

void GalleryDialog::Describe() const
{
    // The board is null until InitUI has run, and then nothing is printed.
    if (m_board)
        m_board->Describe(m_out);
}

bool GalleryDialog::PrintText(unsigned id)
{
    // A missing control gives null, which fails every dynamic_cast and ends in the false return.
    MControl* control = GetControl(id);
    CString text;
    if (auto* edit = dynamic_cast<MEdit*>(control))
        text = edit->GetEditText();
    else if (auto* list = dynamic_cast<MListBox*>(control))
        text = list->GetItemText(list->GetCurSel());
    else if (auto* combo = dynamic_cast<MComboBox*>(control))
        text = combo->GetItemText(combo->GetCurSel());
    else
        return false;
    // One line whatever the text holds.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    // The text goes out as UTF-8, after the id, on a single line.
    std::fprintf(m_out, "text id=%u %s\n", id, text.toUtf8().constData());
    std::fflush(m_out);
    return true;
}

// Each line is flushed so that a reader of the stream sees it at once; the status line shows the
// same text.
void GalleryDialog::Report(const char* line)
{
    std::fprintf(m_out, "%s\n", line);
    std::fflush(m_out);
    if (m_status)
        m_status->SetTitle(QString::fromLatin1(line));
}

long GalleryDialog::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // Until StartReporting, notifications are dropped entirely, so no menu or balloon reacts to
    // them either.
    if (!m_reporting)
        return 0;
    // snprintf cuts off any line longer than 95 characters instead of overrunning the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "notify id=%u code=%u w=%u l=%ld", id, code, wParam, lParam);
    Report(line);
    if (id == kListId && code == 5) {
        // Right-click on the list: the menu opens at the row (or the list).
        CRect at;
        if (auto* list = dynamic_cast<MListBox*>(GetControl(kListId))) {
            // Row rectangles are in content coordinates, so the scroll offset is subtracted; with
            // a row top of 400 and an offset of 120 the menu aims at 280. If no row rectangle
            // exists, the unshifted list rectangle is used.
            at = list->GetItemRect(int(wParam));
            if (at.IsRectEmpty())
                at = list->GetRect();
            else
                at.OffsetRect(0, -list->GetVOffset());
        }
        OpenMenu(CPoint(at.left + 40, at.top + at.Height() / 2));
    } else if (id == kMenuButtonId && code == 2) {
        // The menu opens at the bottom-left corner of the button.
        if (MControl* button = GetControl(kMenuButtonId))
            OpenMenu(CPoint(button->GetRect().left, button->GetRect().bottom));
    } else if (id == kBalloonButtonId && code == 2) {
        ToggleBalloon();
    } else if (m_screen && id == kScreenStripId && code == 9) {
        OpenDelayMenu(wParam);
    }
    return 0;
}

long GalleryDialog::OnWindowMessage(unsigned msg, unsigned wParam, long lParam)
{
    if (msg == kMenuMessage) {
        // A frame index is pending only after OpenDelayMenu; since each delay item's id is its
        // milliseconds, lParam is applied directly. Resetting it to -1 leaves later menu messages
        // without effect on the strip.
        if (m_delayFrame >= 0) {
            if (auto* strip = dynamic_cast<ImageViewList*>(GetControl(kScreenStripId)))
                strip->SetItemDelayTime(m_delayFrame, int(lParam));
            m_delayFrame = -1;
        }
        char line[96];
        std::snprintf(line, sizeof line, "post msg=%u w=%u l=%ld", msg, wParam, lParam);
        Report(line);
        return 0;
    }
    // Every other window message goes to the base dialog.
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void GalleryDialog::OpenMenu(CPoint clientPoint)
{
    // MenuWnd::Create is given screen coordinates, so the client point is converted first.
    const CPoint screen = ClientToScreen(clientPoint);
    auto* menu = new MenuWnd(this);  // deletes itself once closed
    // If Create fails, the menu is freed here and nothing is printed.
    if (!menu->Create(GetSafeHwnd(), screen, kMenuMessage)) {
        delete menu;
        return;
    }
    menu->AddMenu(u"Rename"_qs, kMenuRename);
    menu->AddSeparator(kMenuSeparator);
    menu->AddMenu(u"Delete"_qs, kMenuDelete);
    menu->AddMenu(u"Show grid"_qs, kMenuGrid, CString(), 0);
    const CRect rect = menu->GetWindowRect();
    // Prints where the menu opened and its size, with the ids of its three items; the separator is
    // left out.
    std::fprintf(m_out, "menu x=%d y=%d w=%d h=%d items=%u,%u,%u\n", rect.left, rect.top, menu->GetMenuWidth(),
                 menu->GetMenuHeight(), kMenuRename, kMenuDelete, kMenuGrid);
    std::fflush(m_out);
}

void GalleryDialog::OpenDelayMenu(unsigned frame)
{
    auto* strip = dynamic_cast<ImageViewList*>(GetControl(kScreenStripId));
    if (!strip)
        return;
    // The anchor is 40 pixels left of the tile's right edge and 19 above its bottom.
    const CRect tile = strip->GetTileRect(int(frame));
    const CPoint screen = ClientToScreen(CPoint(tile.right - 40, tile.bottom - 19));
    auto* menu = new MenuWnd(this);  // deletes itself once closed
    if (!menu->Create(GetSafeHwnd(), screen, kMenuMessage)) {
        delete menu;
        return;
    }
    for (unsigned delay : kMenuDelays)
        menu->AddMenu(QStringLiteral("%1 ms").arg(delay), delay);
    // Set only after Create succeeds, so a menu that failed to open leaves no frame pending.
    m_delayFrame = int(frame);
    const CRect rect = menu->GetWindowRect();
    std::fprintf(m_out, "menu x=%d y=%d w=%d h=%d items=%u,%u,%u,%u\n", rect.left, rect.top, menu->GetMenuWidth(),
                 menu->GetMenuHeight(), kMenuDelays[0], kMenuDelays[1], kMenuDelays[2], kMenuDelays[3]);
    std::fflush(m_out);
}

void GalleryDialog::ToggleBalloon()
{
    // When the flag turns off, the balloon is cleared through ShowAirBladder(0, 0).
    m_balloonShown = !m_balloonShown;
    if (!m_balloonShown) {
        m_manager.ShowAirBladder(0, 0);
        return;
    }
    MControl* button = GetControl(kBalloonButtonId);
    if (!button)
        return;
    // The balloon is anchored at the button's right edge, halfway down, in screen coordinates.
    const CRect r = button->GetRect();
    // Type 4 stays until hidden; mode 1 puts it to the right of the point.
    m_manager.SetAirBladderMsg(u"A balloon that stays\nuntil the button is clicked again"_qs,
                               ClientToScreen(CPoint(r.right, r.top + r.Height() / 2)), 4, 1);
}

void GalleryDialog::PostNcDestroy()
{
    // Destroying the gallery window ends the message loop that main is waiting on.
    Manager::PostQuitMessage(0);
}

}  // namespace gallery
