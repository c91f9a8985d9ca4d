/*
 * An animated picture control. SetImage loads the image through the base class, then reads every
 * frame of the same file, scales the frames once to the control size and records, for each frame,
 * the rectangle in which it differs from the previous one. Fully opaque animations keep only the
 * first frame plus per-frame patches that differ from it; others keep every frame. The timer
 * advances m_frame on every fifth tick and repaints only the changed rectangle. m_framesLock
 * guards the frame data shared by SetImage, resizing, the timer and painting.
 */
#include "oxa/controls/gif_picture.h"

#include <QImageReader>
#include <QPainter>

#include "oxa/core/manager.h"

namespace OXA {
namespace {

bool Opaque(const QImage& image)
{
    // Without an alpha channel the image counts as opaque; otherwise a single pixel with alpha
    // below 255 makes it non-opaque.
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// Bounding rectangle of the pixels in which two frames of one size differ.
CRect Difference(const QImage& a, const QImage& b)
{
    // The bounds start inverted, so frames that are identical give an empty rectangle.
    int left = a.width(), top = a.height(), right = 0, bottom = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x0 = 0;
        while (x0 < a.width() && ra[x0] == rb[x0])
            ++x0;
        if (x0 == a.width())
            continue;
        int x1 = a.width() - 1;
        // No bound check is needed: x0 already found a differing pixel, so this scan stops at x0
        // at the latest.
        while (ra[x1] == rb[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1 + 1);
        top = std::min(top, y);
        // Rows are scanned top-down, so the last differing row sets the bottom; a change at x 3..7
        // on rows 2..4 gives (3,2,8,5).
        bottom = y + 1;
    }
    return right > left ? CRect(left, top, right, bottom) : CRect();
}

}  // namespace

CGifPicture::CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, CString(), visible, enabled, 1)
{
    m_frameCount = 1;
}

int CGifPicture::SetImage(const CString& path, int frames)
{
    // Without a manager, or when the base class cannot load the image, nothing changes.
    if (!m_manager || !MControlFont::SetImage(path, std::max(1, frames)))
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_framesLock);
        // The full skin path lets QImageReader open the same file the base class loaded.
        m_path = Manager::GetSkinFolder() + Manager::NormalizePath(path);
        PrepareFrames();
    }
    m_frame = 0;
    m_ticks = 0;
    UpdateControl(1, 0);
    return 1;
}

void CGifPicture::PrepareFrames()
{
    m_frames.clear();
    m_patches.clear();
    m_patchRects.clear();
    m_changes.clear();
    m_count = 0;
    // The cache holds the first frame; the animation frames are read here.
    std::vector<QImage> sources;
    QImageReader reader(m_path);
    // Reading stops at 10000 frames or at the first frame that fails.
    for (int i = 0; i < 10000 && reader.canRead(); ++i) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        sources.push_back(std::move(frame));
    }
    // When the reader yields nothing, the cached first image is the only frame.
    if (sources.empty() && m_image)
        sources.push_back(*m_image);
    // m_count is set before the size check, so a zero-sized control still reports its frame count
    // but keeps no frames to draw.
    m_count = int(sources.size());
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || sources.empty())
        return;
    m_opaque = true;
    for (const QImage& source : sources)
        m_opaque = m_opaque && Opaque(source);
    // The window's own format: drawing then copies without converting; an
    // opaque frame as RGB32 is copied without blending.
    const QImage::Format format = m_opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    std::vector<QImage> frames;
    for (QImage& source : sources) {
        // Frames already at the control size are only converted. Others are scaled smoothly to
        // fill it, ignoring the aspect ratio.
        QImage frame = source.size() == QSize(w, h)
                           ? source.convertToFormat(format)
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(format);
        // Each source is released as soon as its converted frame exists.
        source = QImage();
        frames.push_back(std::move(frame));
    }
    const size_t n = frames.size();
    for (size_t i = 0; i < n; ++i)
        m_changes.push_back(n > 1 ? Difference(frames[(i + n - 1) % n], frames[i]) : CRect());
    if (!m_opaque) {
        m_frames = std::move(frames);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        // Patches differ from frame 0 because DrawControl always draws frame 0 under the patch;
        // frame 0 itself has no patch.
        const CRect part = i == 0 ? CRect() : Difference(frames[0], frames[i]);
        m_patchRects.push_back(part);
        m_patches.push_back(part.IsRectEmpty() ? QImage() : frames[i].copy(part.ToQRect()));
    }
    m_frames.push_back(std::move(frames[0]));
}

void CGifPicture::SetControlRect(CRect rect)
{
    // Only a size change rebuilds the frames; moving the control keeps them.
    const bool resized = rect.Width() != m_rect.Width() || rect.Height() != m_rect.Height();
    MControlFont::SetControlRect(rect);
    if (resized) {
        std::lock_guard<std::mutex> lock(m_framesLock);
        if (!m_path.isEmpty())
            PrepareFrames();
    }
}

int CGifPicture::GetFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_framesLock);
    return m_count;
}

CRect CGifPicture::GetFrameChange(int index) const
{
    std::lock_guard<std::mutex> lock(m_framesLock);
    return index >= 0 && index < int(m_changes.size()) ? m_changes[size_t(index)] : CRect();
}

int CGifPicture::SetRunState(int run, int frame)
{
    const int count = GetFrameCount();
    if (count <= 1)
        return 0;
    // The starting frame is clamped into 0..count-1; fewer than two frames cannot animate and
    // return 0.
    m_frame = std::clamp(frame, 0, count - 1);
    m_running = run ? 1 : 0;
    m_ticks = 0;
    if (m_running)
        SetRunTimer(1);
    UpdateControl(1, 0);
    return 1;
}

int CGifPicture::OnControlTimer()
{
    const int count = GetFrameCount();
    if (!m_running || count <= 1)
        return 0;
    // The frame advances once every five timer ticks.
    if (++m_ticks % 5 != 0)
        return 0;
    const int next = (m_frame.load() + 1) % count;
    m_frame = next;
    // Only what differs from the frame shown so far.
    CRect change = GetFrameChange(next);
    if (change.IsRectEmpty())
        return 1;
    // The change rectangle is relative to the control, so it is offset to window coordinates. An
    // empty change repaints nothing but still reports the step.
    change.OffsetRect(m_rect.left, m_rect.top);
    UpdateControl(change, 0, 0);
    return 1;
}

int CGifPicture::OnControlMouseMove(unsigned, CPoint pt)
{
    if (!m_mouseActive || GetFrameCount() <= 1)
        return 0;
    if (m_rect.PtInRect(pt)) {
        // Moving out of the control stops the animation and resets it to frame 0.
        SetRunState(1, 0);  // every move inside restarts from the first frame
        return 1;
    }
    SetRunState(0, 0);
    return 0;
}

int CGifPicture::CoversOpaquely(const CRect& rect) const
{
    // Only a rectangle lying wholly inside a visible control can be covered, and only by opaque
    // frames that were built.
    if (!IsVisible() || rect.IsRectEmpty() || m_rect.Intersected(rect) != rect)
        return 0;
    std::lock_guard<std::mutex> lock(m_framesLock);
    return m_opaque && !m_frames.empty() ? 1 : 0;
}

void CGifPicture::DrawControl(HDC& hdc, CRect paint)
{
    m_update = 1;
    if (!hdc.painter)
        return;
    std::lock_guard<std::mutex> lock(m_framesLock);
    if (m_frames.empty())
        return;
    // The part of the frame inside the paint rectangle, copied 1:1.
    const CRect part = m_rect.Intersected(paint);
    if (part.IsRectEmpty())
        return;
    auto copy = [&](const QImage& image, const CRect& at) {
        // The frame or patch rectangle is moved into window coordinates and cut to the painted
        // part. The source is then moved back: with m_rect.left 100, at.left 10 and piece.left
        // 115, the source x is 5.
        const CRect piece = part.Intersected(CRect(at.left + m_rect.left, at.top + m_rect.top, at.right + m_rect.left,
                                                   at.bottom + m_rect.top));
        if (piece.IsRectEmpty())
            return;
        QRect source = piece.ToQRect();
        source.translate(-m_rect.left - at.left, -m_rect.top - at.top);
        hdc.painter->drawImage(piece.ToQRect().topLeft(), image, source);
    };
    const int frame = m_frame.load();
    if (!m_opaque) {
        // Non-opaque animations draw the whole current frame, its index clamped to the frames
        // kept.
        copy(m_frames[size_t(std::clamp(frame, 0, int(m_frames.size()) - 1))], CRect(0, 0, m_rect.Width(), m_rect.Height()));
        return;
    }
    // Opaque animations draw frame 0, then the current frame's patch over it.
    copy(m_frames[0], CRect(0, 0, m_rect.Width(), m_rect.Height()));
    if (frame > 0 && frame < int(m_patches.size()) && !m_patches[size_t(frame)].isNull())
        copy(m_patches[size_t(frame)], m_patchRects[size_t(frame)]);
}

}  // namespace OXA
