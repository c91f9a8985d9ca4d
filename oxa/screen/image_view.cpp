/*
 * Implements the frame editor's editing calls and its preview playback. Editing calls change the
 * drawing list under m_drawLock and ask for a repaint. Several of them then rewrite the working
 * copy through SaveCurrentImage, which composes the picture and the items at the picture's own
 * size into a PNG, and SaveImageData later copies that working copy over the source. Preview calls
 * fill a list of decoded frames under m_itemLock, and OnControlTimer steps through it by each
 * frame's delay, reading time from the replaceable m_clock.
 */
#include "oxa/screen/image_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

#include "oxa/keyboard/repaint_request.h"
#include "oxa/screen/picture_reader.h"
#include "oxa/screen/png_frame.h"
#include "oxa/screen/screen_data_folder.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {
namespace {

// The COLORREF's red, green and blue become an ARGB with full alpha.
ARGB Opaque(COLORREF c) { return MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// Copies a whole file through a QSaveFile: the target is either the old
// file or the complete new one.
bool CopyWhole(const QString& from, const QString& to)
{
    QFile in(from);
    // Empty paths are refused; the whole source is read into memory before the target is replaced.
    if (from.isEmpty() || to.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace

ImageView::ImageView(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
    m_fontSize = 20;
    m_textSize = m_fontSize;
    m_clock = [] { return std::chrono::steady_clock::now(); };
}

ImageView::~ImageView() = default;

double ImageView::ViewAspect() const
{
    // A zero-height view gives aspect 1.0 rather than dividing by zero.
    return m_rect.Height() > 0 ? double(m_rect.Width()) / double(m_rect.Height()) : 1.0;
}

CRect ImageView::GetPictureRect() const
{
    return FitRect(m_picture.width(), m_picture.height(), CRect(0, 0, m_rect.Width(), m_rect.Height()),
                   ViewAspect());
}

// --- editing -------------------------------------------------------------------

CString ImageView::SetImage(const CString& path)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        m_items.clear();
        m_selected = -1;
    }
    m_changed = false;
    m_workingCopy = WorkingCopyPath(path);
    // The working copy's folder is made first; the copy is taken only when the source exists, and
    // the path is returned either way.
    QDir().mkpath(QFileInfo(m_workingCopy).absolutePath());
    if (!path.isEmpty() && QFile::exists(path))
        CopyWhole(path, m_workingCopy);
    m_source = path;
    m_picture = ReadScreenPicture(path);
    // Dropping the fitted picture makes it be rebuilt for the new source.
    m_shown = QImage();
    UpdateControl(1, 0);
    return m_workingCopy;
}

bool ImageView::SaveImageData() { return CopyWhole(m_workingCopy, m_source); }

bool ImageView::SaveCurrentImage()
{
    if (m_picture.isNull() || m_workingCopy.isEmpty())
        return false;
    QImage frame(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(0xFF000000u);
    {
        QPainter p(&frame);
        p.drawImage(QPoint(0, 0), m_picture);
        // Drawn in view coordinates with the picture's shown corner at (0, 0):
        // positions are not scaled.
        const CRect placed = GetPictureRect();
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        // Items are stored in view coordinates and drawn shifted by the shown picture's corner,
        // not scaled: with the picture placed at (40,10), an item at (50,20) lands at (10,10).
        DrawItemsLocked(p, QPoint(-placed.left, -placed.top));
    }
    QFile::remove(m_workingCopy);
    if (!SavePngFrame(frame, m_workingCopy))
        return false;
    // Code 32 is sent only after the PNG was written.
    SendMessageW(32, 0, 0);
    return true;
}

bool ImageView::SaveCurrentImage(const CString& path)
{
    const QImage picture = ReadScreenPicture(path);
    if (picture.isNull())
        return false;
    const int vw = m_rect.Width(), vh = m_rect.Height();
    // Only a picture smaller in both directions is kept: in an 800x600 view a 640x480 picture is
    // left alone, while a 1024x480 one is refitted.
    if (picture.width() < vw && picture.height() < vh)
        return true;  // small enough: left as it is
    const CRect fit = FitRect(picture.width(), picture.height(), CRect(0, 0, vw, vh), ViewAspect());
    if (fit.IsRectEmpty())
        return false;
    QImage fitted(fit.Width(), fit.Height(), QImage::Format_ARGB32_Premultiplied);
    fitted.fill(0xFF000000u);
    {
        QPainter p(&fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, fit.Width(), fit.Height()), picture);
    }
    return SavePngFrame(fitted, path);
}

void ImageView::SetColorValue(COLORREF colour)
{
    m_colour = colour;
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        // The new colour also recolours the selected item when the index is valid, and is used for
        // later texts.
        if (m_selected >= 0 && m_selected < int(m_items.size()))
            m_items[size_t(m_selected)].colour = Opaque(colour);
    }
    UpdateControl(1, 0);
    SaveCurrentImage();
}

void ImageView::AddText(const CString& text)
{
    DrawItem item;
    item.kind = 1;
    item.colour = Opaque(m_colour);
    item.size = m_textSize;
    item.text = text;
    // New text starts at the view's centre and is measured under the lock before it is stored, so
    // its box is ready when drawn.
    item.position = QPoint(m_rect.Width() / 2, m_rect.Height() / 2);
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        MeasureTextLocked(item);
        m_items.push_back(std::move(item));
    }
    UpdateControl(1, 0);
    SaveCurrentImage();
}

void ImageView::SetDrawMode(int mode)
{
    m_mode = mode;
    if (mode != kModeSelect) {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        m_selected = -1;
    }
    UpdateControl(1, 0);
}

void ImageView::SetFontSize(int size)
{
    m_textSize = size;
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        // Only a selected text item is resized and measured again; strokes keep their width.
        if (m_selected >= 0 && m_selected < int(m_items.size()) && m_items[size_t(m_selected)].kind == 1) {
            m_items[size_t(m_selected)].size = size;
            MeasureTextLocked(m_items[size_t(m_selected)]);
        }
    }
    UpdateControl(1, 0);
}

void ImageView::SetShowGridLine(bool on)
{
    m_grid = on;
    UpdateControl(1, 0);
}

void ImageView::ClearCurEdit()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        m_items.clear();
        m_selected = -1;
    }
    UpdateControl(1, 0);
    SaveCurrentImage();
}

void ImageView::RecoverCurEdit()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        // Removes the most recently added item, so repeated calls undo in reverse order; an empty
        // list is left as it is.
        if (!m_items.empty())
            m_items.pop_back();
        m_selected = -1;
    }
    UpdateControl(1, 0);
    SaveCurrentImage();
}

std::vector<ImageView::DrawItem> ImageView::GetDrawItems()
{
    std::lock_guard<std::recursive_mutex> lock(m_drawLock);
    return m_items;
}

int ImageView::GetSelectedItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_drawLock);
    return m_selected;
}

// --- preview ----------------------------------------------------------------------

void ImageView::AddString(const CString& file, int delay, int frameId)
{
    PreviewItem item;
    item.file = file;
    // The file is decoded before the lock is taken, so the lock is held only for the push.
    item.picture = ReadScreenPicture(file);
    item.delay = delay;
    item.frameId = frameId;
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    m_preview.push_back(std::move(item));
}

void ImageView::DeleteAllItems()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        m_preview.clear();
        m_previewCount = 0;
        m_previewIndex = 0;
    }
    RequestRepaint(this, 1);
}

CString ImageView::GetItemImageFile(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_preview.size()) ? m_preview[size_t(index)].file : CString();
}

int ImageView::GetItemCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return int(m_preview.size());
}

void ImageView::SetImagePreviewMode(bool on)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        m_previewOn = on;
        // The playback length is fixed here: frames added later are not shown until the mode is
        // set again.
        m_previewCount = int(m_preview.size());
        m_previewIndex = 0;
        m_previewStart = m_clock();
    }
    if (on)
        AddMTimer();
    SetRunTimer(on ? 1 : 0);
    UpdateControl(1, 0);
}

bool ImageView::IsPreviewMode()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_previewOn;
}

int ImageView::GetPreviewIndex()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_previewIndex;
}

int ImageView::OnControlTimer()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // Taking the smaller of the snapshot and the list keeps the index within the list even if
        // it shrank.
        const int count = std::min(m_previewCount, int(m_preview.size()));
        if (!m_previewOn || count <= 0 || !m_visible)
            return 0;
        if (m_previewIndex >= count)
            m_previewIndex = 0;
        const auto now = m_clock();
        const auto delay = std::chrono::milliseconds(m_preview[size_t(m_previewIndex)].delay);
        // A frame advances only once its delay has passed, one step per tick: with delay 200 and
        // start 0, a tick at 150 does nothing, and one at 210 moves to the next frame and restarts
        // timing at 210.
        if (now - m_previewStart <= delay)
            return 0;
        m_previewIndex = (m_previewIndex + 1) % count;
        m_previewStart = now;
    }
    RequestRepaint(this, 1);
    return 1;
}

}  // namespace OXA
