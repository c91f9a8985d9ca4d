#pragma once
// A screen frame file: the picture drawn over black, every pixel opaque,
// written as PNG by Qt's writer through a QSaveFile, so that a crash or a
// full disk never leaves half a frame under the frame's name. The pixel data
// is stored, not deflated, so that frames read back quickly.
#include <QImage>
#include <QString>

#include "oxa/core/oxa_export.h"

namespace OXA {

// The picture as it is shown over black: opaque, in Format_RGB32.
OXA_API QImage OverBlack(const QImage& picture);

// True only when the whole file was written and put in place.
OXA_API bool SavePngFrame(const QImage& picture, const QString& path);

}  // namespace OXA
