/*
 * Keeps the keyboard records behind the home page's row of tiles, under a recursive lock, because
 * a worker thread changes their state, online flag and pictures while the window paints and
 * handles the mouse. Each paint and each hit test lays out the present records again (state above
 * 0) in a strip from the left, so a record's tile follows from the records before it that are
 * present. m_hover and m_select are indices into the same vector and are checked against its size
 * before use. Pictures are decoded outside the lock, and the lock is released before repaints and
 * notifications are sent.
 */
#include "oxa/keyboard/device_list.h"

#include <QPainter>
#include <algorithm>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/core/text_fit.h"
#include "oxa/keyboard/repaint_request.h"

namespace OXA {

CDeviceList::CDeviceList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {}

CDeviceList::~CDeviceList() = default;

int CDeviceList::AddDevice(const CString& name, int deviceType, const CString& normalPicture,
                           const CString& selectedPicture)
{
    Record record;
    record.name = name;
    record.deviceType = deviceType;
    // Decoded before the lock is taken: the painting thread never waits on a file.
    record.normal = MRender::LoadImage(Manager::NormalizePath(normalPicture));
    record.selected = MRender::LoadImage(Manager::NormalizePath(selectedPicture));
    int index = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        // New records start with state 0, so they take no tile until SetDeviceState or
        // SetAllDeviceState gives them a state above 0.
        m_records.push_back(std::move(record));
        index = int(m_records.size()) - 1;
    }
    RequestRepaint(this, 1);
    return index;
}

void CDeviceList::ClearList()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        m_records.clear();
        m_hover = -1;
        // The selection goes back to record 0 rather than none, so the first keyboard added later
        // counts as selected.
        m_select = 0;
    }
    RequestRepaint(this, 1);
}

void CDeviceList::SetDeviceState(int deviceType, int state)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        // With duplicate device types only the first record is changed.
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [deviceType](const Record& r) { return r.deviceType == deviceType; });
        if (it == m_records.end())
            return;
        it->state = state;
    }
    RequestRepaint(this, 1);
}

void CDeviceList::SetAllDeviceState(int state)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        for (Record& r : m_records)
            r.state = state;
    }
    RequestRepaint(this, 1);
}

void CDeviceList::SetDeviceOnline(int deviceType, bool online)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [deviceType](const Record& r) { return r.deviceType == deviceType; });
        // An unchanged flag returns before the repaint request, so repeated reports from the
        // worker cost nothing.
        if (it == m_records.end() || it->online == online)
            return;
        it->online = online;
    }
    RequestRepaint(this, 1);
}

bool CDeviceList::IsDeviceOnline(int deviceType)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [deviceType](const Record& r) { return r.deviceType == deviceType; });
    return it != m_records.end() && it->online;
}

int CDeviceList::GetDeviceState(int deviceType)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    for (const Record& r : m_records)
        if (r.deviceType == deviceType)
            return r.state;
    // An unknown device type and an absent record with state 0 give the same result.
    return 0;
}

void CDeviceList::SetSelectDevice(int deviceType)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        int firstPresent = -1;
        int match = -1;
        // Records with state 0 or below are passed over, and the loop stops at the first present
        // match: with states [0, 2, 1] and the wanted type on record 2, firstPresent is 1 and
        // match is 2.
        for (int i = 0; i < int(m_records.size()) && match < 0; ++i) {
            if (m_records[i].state <= 0)
                continue;
            if (firstPresent < 0)
                firstPresent = i;
            if (m_records[i].deviceType == deviceType)
                match = i;
        }
        // When no record is present this stores -1, so no tile is drawn as selected.
        m_select = match >= 0 ? match : firstPresent;
    }
    RequestRepaint(this, 1);
}

int CDeviceList::GetSelectDevice()
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    if (m_records.empty())
        return 0;
    // An out-of-range selection, including -1 from SetSelectDevice, is written back as 0 before it
    // is used.
    if (m_select < 0 || m_select >= int(m_records.size()))
        m_select = 0;
    return m_records[m_select].deviceType;
}

int CDeviceList::GetItemCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    return int(m_records.size());
}

int CDeviceList::GetHoverIndex()
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    return m_hover;
}

int CDeviceList::GetSelectIndex()
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    return m_select;
}

CRect CDeviceList::GetItemRect(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordLock);
    // The layout is redone first, so the rect returned reflects the states as they are now and not
    // as of the last paint.
    LayoutLocked();
    if (index < 0 || index >= int(m_records.size()))
        return CRect();
    return m_records[index].rect;
}

int CDeviceList::LayoutLocked()
{
    // The bottom m_fontSize pixels are left out of the tile height; a 160 pixel control with a 12
    // pixel font gives 148 pixel tiles.
    const int height = std::max(0, m_rect.Height() - m_fontSize);
    int shown = 0;
    for (Record& r : m_records) {
        if (r.state > 0) {
            // Tiles step by 140 pixels, so the third present record starts at 2 * 140 = 280
            // whatever absent records lie between.
            const int left = shown * (kTileWidth + kTileGap);
            r.rect = CRect(left, 0, left + kTileWidth, height);
            ++shown;
        } else {
            r.rect = CRect();
        }
    }
    return shown;
}

int CDeviceList::HitLocked(CPoint pt) const
{
    for (int i = 0; i < int(m_records.size()); ++i)
        if (m_records[i].state > 0 && m_records[i].rect.PtInRect(pt))
            return i;
    return -1;
}

void CDeviceList::DrawControl(HDC& hdc, CRect)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || !hdc.surface)
        return;
    // Rendered afresh on every paint: the worker may have changed the
    // records since the last one.
    UpdateMemDC(hdc, w, h);
    // The background is copied in first because the tiles are drawn with transparency over it.
    CopyBackgroundToFrame(hdc, 0);
    {
        QPainter p(&m_memImage);
        p.setClipRect(0, 0, w, h);  // tiles beyond the right edge are cut off
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        // The records are laid out again under the same lock as drawing, so a record the worker
        // has just made present gets a tile in this paint.
        LayoutLocked();
        for (int i = 0; i < int(m_records.size()); ++i)
            if (m_records[i].state > 0)
                DrawTile(p, m_records[i], i == m_select, i == m_hover);
    }
    DrawFrameFromCache(hdc, 0);
}

void CDeviceList::DrawTile(QPainter& p, Record& record, bool selected, bool hovered)
{
    const CRect tile = record.rect;
    if (tile.IsRectEmpty())
        return;
    // The lit picture only for a keyboard that answers.
    const bool lit = record.online && (selected || hovered);
    const QImage& picture = lit ? record.selected : record.normal;
    // Both pictures are fitted by the selected picture's size, so a tile does
    // not jump when it is highlighted; the name keeps the bottom of the tile.
    const QSize reference = record.selected.isNull() ? picture.size() : record.selected.size();
    const CRect area(tile.left + 4, tile.top + 4, tile.right - 4, tile.bottom - kNameHeight);
    if (!picture.isNull() && reference.width() > 0 && reference.height() > 0 && !area.IsRectEmpty()) {
        // The scale never rises above 1, so a small picture keeps its own size: a 224 pixel wide
        // reference in a 112 pixel wide area gives 0.5.
        const double scale = std::min({1.0, double(area.Width()) / reference.width(),
                                       double(area.Height()) / reference.height()});
        // A very wide or tall picture still gets at least one pixel in each direction.
        const int dw = std::max(1, int(reference.width() * scale));
        const int dh = std::max(1, int(reference.height() * scale));
        const QRect dst(area.left + (area.Width() - dw) / 2, area.top + (area.Height() - dh) / 2, dw, dh);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(dst, picture);
    }
    if ((selected || hovered) && tile.Width() > 4 && tile.Height() > 4) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor frame = QColor::fromRgba(Manager::GetSelectColor());
        // A hover-only frame is the selection colour at alpha 0x60 and one pixel wide; the
        // selected frame is opaque and two pixels wide.
        if (!selected)
            frame.setAlpha(0x60);
        p.setPen(QPen(frame, selected ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(tile.left + 1, tile.top + 1, tile.Width() - 2, tile.Height() - 2), 6, 6);
    }
    const QRectF name(tile.left + 4, tile.bottom - kNameHeight, tile.Width() - 8, kNameHeight - 2);
    const QFont font = GetGDIFont();
    // The name is fitted again only when its box size or the font changes, because fitting is
    // repeated on every paint otherwise.
    if (record.fittedBox != name.size() || record.fittedFont != font) {
        record.fitted = FitText(font, name.size(), record.name, kNameFloor);
        record.fittedBox = name.size();
        record.fittedFont = font;
    }
    // The name turns grey for a keyboard that does not answer, whether it is selected or not.
    p.setPen(QColor::fromRgba(record.online ? m_textColor : 0xFF808080u));
    DrawFittedText(p, name, record.fitted, Qt::AlignHCenter | Qt::AlignVCenter);
}

long CDeviceList::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // Messages with id 1 or 2 and code 8 trigger a repaint before the panel handles them as usual.
    if ((id == 1 || id == 2) && code == 8)
        UpdateControl(1, 0);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

// Only the rectangle is stored; the base panel's own SetControlRect is not called.
void CDeviceList::SetControlRect(CRect rect) { m_rect = rect; }

int CDeviceList::OnControlMouseMove(unsigned, CPoint pt)
{
    if (!m_enabled)
        return 0;
    const bool inside = m_rect.PtInRect(pt);
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        LayoutLocked();
        // Tile rects are in control coordinates, so the pointer is moved into them before the hit
        // test.
        const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
        int hover = -1;
        if (inside) {
            // The current hover is kept while the pointer stays on its tile, so only a move onto
            // another tile runs the full hit test.
            const bool stays = m_hover >= 0 && m_hover < int(m_records.size()) &&
                               m_records[m_hover].state > 0 && m_records[m_hover].rect.PtInRect(local);
            hover = stays ? m_hover : HitLocked(local);
        }
        // A repaint is requested only when the hovered index changed, not on every move.
        changed = hover != m_hover;
        m_hover = hover;
    }
    if (changed)
        UpdateControl(1, 0);
    return inside ? 1 : 0;
}

int CDeviceList::OnControlLButtonDown(unsigned, CPoint) { return m_enabled ? 1 : 0; }

int CDeviceList::OnControlLButtonUp(unsigned, CPoint)
{
    if (!m_enabled)
        return 0;
    bool present = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        // A release with no tile under the pointer is still taken (returns 1) but changes nothing.
        if (m_hover < 0 || m_hover >= int(m_records.size()))
            return 1;
        m_select = m_hover;
        // The selection moves even to an absent record, but code 2 is only sent when that record
        // is present.
        present = m_records[m_select].state > 0;
    }
    // The tile that was selected before shows its normal picture again.
    UpdateControl(1, 0);
    if (present)
        SendMessageW(2, 0, 0);
    return 1;
}

int CDeviceList::OnControlScroll(int, unsigned, CPoint)
{
    int shown = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordLock);
        for (const Record& r : m_records)
            shown += r.state > 0 ? 1 : 0;
    }
    // Three present tiles span 3 * 140 - 20 = 400 pixels; no trailing gap is counted.
    const int extent = shown > 0 ? shown * (kTileWidth + kTileGap) - kTileGap : 0;
    // Taken (so the page behind does not scroll) only when the row overflows;
    // the tiles stay where they are.
    return extent > m_rect.Width() ? 1 : 0;
}

}  // namespace OXA
