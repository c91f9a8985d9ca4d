/*
 * Converts pictures to the keyboard screen's RGB565 bytes. PackRgb565 first checks the target
 * size. A picture already that size is packed straight from premultiplied or opaque 32-bit pixels;
 * any other picture is first drawn, fitted and smoothly scaled, onto an opaque black canvas. Both
 * paths end in PackPixels. PackRgb565File reads the file with ReadScreenPicture and passes the
 * result on.
 */
#include "oxa/screen/rgb565.h"

#include <QPainter>

#include "oxa/screen/picture_limits.h"
#include "oxa/screen/picture_reader.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {
namespace {

// One pass over premultiplied (or opaque) 32-bit pixels: over black, a
// premultiplied pixel's colour values are what is shown.
void PackPixels(const QImage& pixels, unsigned char* out)
{
    const int w = pixels.width(), h = pixels.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        unsigned char* dst = out + size_t(y) * size_t(w) * 2;
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            const uint16_t v = Rgb565(qRed(p), qGreen(p), qBlue(p));
            // Low byte first: orange (255, 128, 0) packs to 0xFC00, stored as 0x00 then 0xFC.
            dst[2 * x] = uint8_t(v & 0xFF);
            dst[2 * x + 1] = uint8_t(v >> 8);
        }
    }
}

}  // namespace

bool PackRgb565(const QImage& picture, unsigned char* out, int width, int height)
{
    if (picture.isNull() || !out || !PictureSizeAllowed(width, height))
        return false;
    if (picture.size() == QSize(width, height)) {
        switch (picture.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied:
            PackPixels(picture, out);
            break;
        default:
            // Other formats, plain ARGB32 among them, are premultiplied first, so the packed
            // values are the colours shown over black.
            PackPixels(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), out);
            break;
        }
        return true;
    }
    // The box starts opaque black, so the margins left by the fit and any transparent pixels pack
    // as black.
    QImage box(width, height, QImage::Format_RGB32);
    if (box.isNull())
        return false;
    box.fill(0xFF000000u);
    {
        // The painter lives only in this block, so painting has ended before PackPixels reads the
        // box.
        QPainter p(&box);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const CRect fit = FitRect(picture.width(), picture.height(), CRect(0, 0, width, height), kScreenListAspect);
        p.drawImage(QRect(fit.left, fit.top, fit.Width(), fit.Height()), picture);
    }
    PackPixels(box, out);
    return true;
}

bool PackRgb565File(const QString& path, unsigned char* out, int width, int height)
{
    if (!out || width < 1 || height < 1)
        return false;
    return PackRgb565(ReadScreenPicture(path), out, width, height);
}

}  // namespace OXA
