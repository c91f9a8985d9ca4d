/*
 * Turns a picture source into numbered PNG files named folder plus index plus ".png"; the folder
 * string is joined as is, so it carries its own trailing separator. A GIF is written one file per
 * frame, each as the reader hands over its composed canvas, with each frame's delay kept. Any
 * other picture is read once and saved as file 0. The result counts the frames written and holds
 * delays only for a GIF of more than one frame.
 */
#include "oxa/screen/frame_folder.h"

#include <QFile>

#include "oxa/screen/gif_frame_reader.h"
#include "oxa/screen/picture_reader.h"
#include "oxa/screen/png_frame.h"

namespace OXA {
namespace {

// A GIF frame with zero or negative delay gets this many milliseconds.
constexpr uint32_t kShortestDelayMs = 10;

QString FramePath(const QString& folder, int index) { return folder + QString::number(index) + u".png"_qs; }

}  // namespace

FrameFolderResult WriteFrameFiles(QIODevice& source, const QString& folder)
{
    FrameFolderResult result;
    if (LooksLikeGif(source)) {
        std::vector<uint32_t> delays;
        bool writeFailed = false;
        const GifReadResult read = ReadGifFrames(source, [&](const QImage& canvas, int index, int delayMs) {
            if (!SavePngFrame(canvas, FramePath(folder, index))) {
                writeFailed = true;
                return false;
            }
            delays.push_back(delayMs > 0 ? uint32_t(delayMs) : kShortestDelayMs);
            return true;
        });
        // One failed save removes the files of every frame the reader counted and returns an empty
        // result.
        if (writeFailed) {
            for (int i = 0; i < read.frames; ++i)
                QFile::remove(FramePath(folder, i));
            return result;
        }
        result.frames = read.frames;
        // A single frame keeps no delays.
        if (result.frames > 1)
            result.delays = std::move(delays);
        return result;
    }
    const QImage picture = ReadScreenPicture(source);
    if (picture.isNull() || !SavePngFrame(picture, FramePath(folder, 0)))
        return result;
    result.frames = 1;
    return result;
}

FrameFolderResult WriteFrameFiles(const QString& file, const QString& folder)
{
    QFile input(file);
    // An empty name or a file that will not open gives an empty result.
    if (file.isEmpty() || !input.open(QIODevice::ReadOnly))
        return FrameFolderResult();
    return WriteFrameFiles(input, folder);
}

}  // namespace OXA
