/*
 * Builds a ScreenThumbnail holding the source size, the rectangle FitRect gives in a box at the
 * origin, and the premultiplied picture, smoothly scaled to that rectangle unless it already fits
 * at full size.
 */
#include "oxa/screen/screen_thumbnail.h"

#include "oxa/screen/picture_reader.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {

ScreenThumbnail MakeThumbnail(const QImage& picture, CSize box, double r)
{
    ScreenThumbnail t;
    if (picture.isNull())
        return t;
    t.width = picture.width();
    t.height = picture.height();
    t.placed = FitRect(t.width, t.height, CRect(0, 0, box.cx, box.cy), r);
    if (t.placed.IsRectEmpty())
        return t;
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // IgnoreAspectRatio is used because FitRect has already kept the aspect in whole pixels.
    t.image = t.placed.Size() == CSize(t.width, t.height)
                  ? premultiplied
                  : premultiplied.scaled(t.placed.Width(), t.placed.Height(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    return t;
}

ScreenThumbnail MakeThumbnail(const QString& file, CSize box, double r)
{
    return MakeThumbnail(ReadScreenPicture(file), box, r);
}

}  // namespace OXA
