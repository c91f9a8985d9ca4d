#include "oxa/screen/png_frame.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace OXA {

QImage OverBlack(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // Premultiplied pixels over black are their own colour values.
    QImage opaque = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    return opaque;
}

bool SavePngFrame(const QImage& picture, const QString& path)
{
    const QImage frame = OverBlack(picture);
    if (frame.isNull() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    // Stored without deflate (Qt's quality 100 is zlib level 0): the upload
    // reads every frame back, and inflating a compressed 320 x 172 frame
    // takes about three times as long as the whole RGB565 conversion may.
    // A frame file is then about 1.7 times the size of a compressed one.
    writer.setQuality(100);
    if (!writer.write(frame)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace OXA
