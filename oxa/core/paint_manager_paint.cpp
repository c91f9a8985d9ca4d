// The paint cycle: background, areas, controls, caret and message strip into
// the window's off-screen surface, then the invalid part to the screen.
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "oxa/core/blit_around.h"
#include "oxa/core/font_collection.h"
#include "oxa/core/native_window.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/core/ui_lock.h"

namespace OXA {

void PaintManager::DrawBackground(QPainter& p, CRect client)
{
    if (!m_bkImage.isNull()) {
        if (m_backMode == BACK_MODE_FRAME)
            MRender::DrawImageFrame(p, &m_bkImage, client, 0, 0, m_bkImage.width(), m_bkImage.height(), m_backBorder);
        else
            p.drawImage(QPoint(0, 0), m_bkImage);
        return;
    }
    // A 1-pixel frame in the frame colour around the back colour.
    MRender::DrawColor(p, client, ColorRefToArgb(m_frameColor, 0xFE));
    CRect inner = client;
    inner.DeflateRect(1, 1);
    MRender::DrawColor(p, inner, ColorRefToArgb(m_backColor, 0xFE));
}

void PaintManager::PaintInto(QImage& surface, CRect update, bool whole)
{
    const CRect client(0, 0, surface.width(), surface.height());
    update = update.Intersected(client);
    if (update.IsRectEmpty())
        return;
    QPainter p(&surface);
    p.setClipRect(update.ToQRect());
    if (m_layered) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(update.ToQRect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    HDC hdc;
    hdc.painter = &p;
    hdc.surface = &surface;
    const CRect drawRect = whole ? client : update;
    // Lock order everywhere: controls, then areas.
    std::lock_guard<std::recursive_mutex> controlsLock(m_controlsLock);
    // The topmost control that paints the whole rectangle opaquely (an
    // animated background) hides the window background, the areas and the
    // controls beneath it: they are not drawn.
    size_t first = 0;
    for (size_t i = m_controls.size(); i-- > 0;)
        if (m_controls[i]->CoversOpaquely(update)) {
            first = i;
            break;
        }
    const bool covered = first > 0 || (!m_controls.empty() && m_controls[0]->CoversOpaquely(update));
    // An opaque picture at its own size: drawing it over the update rect is
    // copying those lines (Qt would blend them, on its worker threads for a
    // window-sized picture).
    const bool copyBackground =
        !covered && m_bkOpaque && m_backMode != BACK_MODE_FRAME && m_bkImage.format() == surface.format();
    std::vector<MControl*> held;
    if (copyBackground) {
        // Controls that will copy a kept frame over themselves overwrite
        // every pixel beneath: the background is not copied there. Not under
        // one that something drawn before it (an area, a control beneath)
        // meets: that may keep a copy of what it is drawn over.
        std::vector<CRect> drawnBefore, holes;
        if (!m_layered) {
            {
                std::lock_guard<std::recursive_mutex> areas(m_areasLock);
                for (MControl* area : m_areas)
                    if (area->IsVisible() && area->GetRect().Intersects(update))
                        drawnBefore.push_back(area->GetRect());
            }
            for (size_t i = first; i < m_controls.size(); ++i) {
                MControl* control = m_controls[i];
                const CRect rect = control->GetRect();
                if (!rect.Intersects(update))
                    continue;
                const bool met = std::any_of(drawnBefore.begin(), drawnBefore.end(),
                                             [&rect](const CRect& r) { return r.Intersects(rect); });
                if (!met && control->HoldKeptFrame(surface)) {
                    held.push_back(control);
                    holes.push_back(rect);
                } else if (control->IsVisible()) {
                    drawnBefore.push_back(rect);
                }
            }
        }
        BlitAround(surface, m_bkImage, update, std::move(holes));
    } else if (!covered) {
        DrawBackground(p, client);
    }
    if (!covered) {
        std::lock_guard<std::recursive_mutex> areas(m_areasLock);
        const size_t count = m_areas.size();
        for (size_t i = 0; i < count && i < m_areas.size(); ++i)
            m_areas[i]->Draw(hdc, drawRect);
    }
    {
        const size_t count = m_controls.size();
        for (size_t i = first; i < count && i < m_controls.size(); ++i)
            m_controls[i]->Draw(hdc, drawRect);
    }
    for (MControl* control : held)
        control->ReleaseKeptFrame();
    DrawCaret(hdc);
    if (m_layered) {
        // Pixels drawn without alpha (alpha 0, colour not black) are opaque.
        for (int y = update.top; y < update.bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(surface.scanLine(y));
            for (int x = update.left; x < update.right; ++x)
                if (qAlpha(row[x]) == 0 && (row[x] & 0xFFFFFF) != 0)
                    row[x] |= 0xFF000000u;
        }
    }
    if (m_strip.IsShown())
        m_strip.Draw(p, MakeFont(FindTempFont(m_tooltipFace), 12, 0));
}

// A few small pieces (keys recoloured across the picture) are painted one by
// one; anything else as its bounding box, which costs no more.
std::vector<QRect> PaintManager::PaintPieces(const QRegion& region)
{
    const QRect bounds = region.boundingRect();
    if (region.rectCount() < 2 || region.rectCount() > kMostPaintPieces)
        return {bounds};
    qint64 area = 0;
    for (const QRect& r : region) area += qint64(r.width()) * r.height();
    if (area * 2 > qint64(bounds.width()) * bounds.height())
        return {bounds};
    return {region.begin(), region.end()};
}

void PaintManager::OnPaint()
{
    if (!m_hWnd)
        return;
    QElapsedTimer timer;
    timer.start();
    const QRegion updateRegion = m_hWnd->TakeUpdateRegion();
    if (m_hWnd->IsMinimized() || updateRegion.isEmpty())
        return;
    const CSize size = GetClientSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    std::vector<QRect> pieces = m_layered ? std::vector<QRect>{QRect(0, 0, size.cx, size.cy)}
                                          : PaintPieces(updateRegion);
    QRegion region;
    for (const QRect& r : pieces) region += r;
    bool fresh = false;
    QImage& surface = m_hWnd->BeginSurfacePaint(QSize(size.cx, size.cy), region, !m_layered, fresh);
    if (fresh) {
        pieces = {QRect(0, 0, size.cx, size.cy)};
        region = QRegion(pieces.front());
    }
    for (const QRect& r : pieces) PaintInto(surface, CRect::FromQRect(r), m_layered != 0);
    m_hWnd->EndSurfacePaint(region);
    m_lastPaintUs = timer.nsecsElapsed() / 1000;
}

QImage* PaintManager::GetPaintDC() { return m_hWnd ? &m_hWnd->Surface() : nullptr; }

QImage PaintManager::RenderImage()
{
    UiLock ui;
    const CSize size = GetClientSize();
    QImage image = MRender::CreateARGB32Bitmap(size.cx, size.cy);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    PaintInto(image, CRect(0, 0, size.cx, size.cy), true);
    return image;
}

bool PaintManager::SaveImage(const CString& path) { return MRender::SaveBitmapToFile(RenderImage(), path); }

}  // namespace OXA
