#pragma once
// Reads one picture of any format the screen conversions accept, told by
// the content and never by the name: a GIF gives its first frame as a
// viewer composes it (transparent where the frame leaves the canvas
// transparent), any other format Qt reads (PNG, JPEG, BMP) its picture.
// The declared size is checked against the limits before pixels are
// allocated; anything refused or unreadable gives a null image.
#include <QImage>
#include <QString>

#include "oxa/core/oxa_export.h"

class QIODevice;

namespace OXA {

OXA_API QImage ReadScreenPicture(QIODevice& device);
OXA_API QImage ReadScreenPicture(const QString& path);

}  // namespace OXA
