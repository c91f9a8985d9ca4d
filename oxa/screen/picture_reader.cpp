#include "oxa/screen/picture_reader.h"

#include <QFile>
#include <QImageReader>

#include "oxa/screen/gif_frame_reader.h"
#include "oxa/screen/picture_limits.h"

namespace OXA {

QImage ReadScreenPicture(QIODevice& device)
{
    if (LooksLikeGif(device)) {
        QImage first;
        ReadGifFrames(device, [&first](const QImage& canvas, int, int) {
            first = canvas.copy();
            return false;  // the first frame is all that is wanted
        });
        return first;
    }
    // The common formats are named from their signature, which spares the
    // reader asking every format plugin; anything else is left to Qt.
    const QByteArray head = device.peek(4);
    QByteArray format;
    if (head.startsWith("\x89PNG"))
        format = "png";
    else if (head.startsWith("\xFF\xD8\xFF"))
        format = "jpeg";
    else if (head.startsWith("BM"))
        format = "bmp";
    QImageReader reader(&device, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    // The header's size, read before any pixel memory is taken.
    const QSize declared = reader.size();
    if (!declared.isValid() || !PictureSizeAllowed(declared.width(), declared.height()))
        return QImage();
    QImage picture;
    if (!reader.read(&picture))
        return QImage();
    // A reader may report one size and decode another: check what came out.
    if (!PictureSizeAllowed(picture.width(), picture.height()))
        return QImage();
    return picture;
}

QImage ReadScreenPicture(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QImage();
    return ReadScreenPicture(file);
}

}  // namespace OXA
