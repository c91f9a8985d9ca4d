#pragma once
// A picture decoded once and scaled once to where it goes in a fixed box, so
// that painting a list copies pixels and never decodes or scales.
#include <QImage>
#include <QString>

#include "oxa/core/geometry.h"

namespace OXA {

struct ScreenThumbnail {
    QImage image;        // the fitted picture, at its drawn size
    int width = 0;       // the source picture's size
    int height = 0;
    CRect placed;        // where it goes, relative to the box's top-left
    bool IsNull() const { return image.isNull(); }
};

// The picture fitted into a box of the size given with threshold r (smooth
// scaling; never enlarged).
ScreenThumbnail MakeThumbnail(const QImage& picture, CSize box, double r);
ScreenThumbnail MakeThumbnail(const QString& file, CSize box, double r);

}  // namespace OXA
