// The frame editor's drawing: the picture or the preview frame fitted on
// black, the strokes and texts, the selection frame and the grid.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "oxa/screen/image_view.h"
#include "oxa/screen/screen_fit.h"
#include "oxa/screen/smooth_curve.h"

namespace OXA {

QFont ImageView::TextFont(int size)
{
    QFont font = GetGDIFont();
    font.setPixelSize(std::max(1, size));
    return font;
}

void ImageView::MeasureTextLocked(DrawItem& item)
{
    const QFontMetrics metrics(TextFont(item.size));
    const int w = metrics.horizontalAdvance(item.text);
    const int h = metrics.height();
    // The box around the text as it is drawn (centred on the anchor line),
    // 3 pixels larger on every side.
    item.rect = CRect(item.position.x() - 3, item.position.y() - h / 2 - 3, item.position.x() + w + 3,
                      item.position.y() - h / 2 + h + 3);
}

void ImageView::DrawItemsLocked(QPainter& p, QPoint offset)
{
    p.save();
    p.translate(offset);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (size_t i = 0; i < m_items.size(); ++i) {
        DrawItem& item = m_items[i];
        const QColor colour = QColor::fromRgba(item.colour);
        if (item.kind == 1) {
            if (item.text.isEmpty())
                continue;
            const QFont font = TextFont(item.size);
            MeasureTextLocked(item);
            p.setFont(font);
            p.setPen(colour);
            const int h = QFontMetrics(font).height();
            p.drawText(QRect(item.position.x(), item.position.y() - h / 2, item.rect.Width(), h),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
            if (int(i) == m_selected) {
                p.setPen(QPen(QColor::fromRgba(kSelectionColor), 3));
                p.setBrush(Qt::NoBrush);
                p.drawRect(item.rect.ToQRect());
            }
        } else if (item.points.size() >= 2) {
            p.setPen(QPen(colour, item.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(CardinalCurve(item.points));
        }
    }
    p.restore();
}

const QImage& ImageView::ShownPicture(CSize view, CRect& placed)
{
    placed = FitRect(m_picture.width(), m_picture.height(), CRect(0, 0, view.cx, view.cy), ViewAspect());
    if (m_shownFor != view || m_shown.isNull()) {
        m_shownFor = view;
        m_shown = placed.Size() == CSize(m_picture.width(), m_picture.height()) || placed.IsRectEmpty()
                      ? m_picture
                      : m_picture.scaled(placed.Width(), placed.Height(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    }
    return m_shown;
}

void ImageView::DrawGrid(QPainter& p, CRect view)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgba(kGridColor), 1, Qt::DashDotLine));
    for (int x = 0; x < view.Width(); x += 10)
        p.drawLine(view.left + x, view.top, view.left + x, view.bottom - 1);
    for (int y = 0; y < view.Height(); y += 10)
        p.drawLine(view.left, view.top + y, view.right - 1, view.top + y);
    p.restore();
}

void ImageView::DrawControl(HDC& hdc, CRect paint)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    p.fillRect(m_rect.ToQRect(), Qt::black);
    const CSize view = m_rect.Size();
    bool previewing = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        const int count = std::min(m_previewCount, int(m_preview.size()));
        if (m_previewOn && count > 0) {
            previewing = true;
            PreviewItem& item = m_preview[size_t(std::clamp(m_previewIndex, 0, count - 1))];
            // Fitted once per view size.
            if (item.fitted.IsNull() || item.fitted.placed != FitRect(item.picture.width(), item.picture.height(),
                                                                      CRect(0, 0, view.cx, view.cy), ViewAspect()))
                item.fitted = MakeThumbnail(item.picture, view, ViewAspect());
            if (!item.fitted.IsNull())
                p.drawImage(QPoint(m_rect.left + item.fitted.placed.left, m_rect.top + item.fitted.placed.top),
                            item.fitted.image);
        } else if (m_previewOn) {
            previewing = true;
        }
    }
    if (!previewing) {
        if (!m_picture.isNull()) {
            CRect placed;
            const QImage& shown = ShownPicture(view, placed);
            p.drawImage(QPoint(m_rect.left + placed.left, m_rect.top + placed.top), shown);
        }
        std::lock_guard<std::recursive_mutex> lock(m_drawLock);
        DrawItemsLocked(p, QPoint(m_rect.left, m_rect.top));
    }
    if (m_grid)
        DrawGrid(p, m_rect);
    p.restore();
}

}  // namespace OXA
