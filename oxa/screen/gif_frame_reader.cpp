#include "oxa/screen/gif_frame_reader.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

#include "oxa/screen/picture_limits.h"

namespace OXA {
namespace {

int ReadFromDevice(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    const qint64 got = device->read(reinterpret_cast<char*>(buffer), length);
    return got < 0 ? 0 : int(got);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// What the graphic control extension before an image says about it.
struct FrameControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delayMs = -1;
};

// Reads the extension blocks of one extension record; fills control when it
// is a graphic control extension. False on damaged data.
bool ReadExtension(GifFileType* gif, FrameControl& control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
            control.disposal = gcb.DisposalMode;
            control.transparent = gcb.TransparentColor;
            control.delayMs = gcb.DelayTime * 10;
        }
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

// The rows of an image in the order they are stored: interlaced images in
// four passes (every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1).
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

// Saves (or restores) the pixels of rect between two canvases of one size.
void CopyRect(const QImage& from, QImage& to, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(to.scanLine(y) + rect.left() * 4, from.constScanLine(y) + rect.left() * 4,
                    size_t(rect.width()) * 4);
}

}  // namespace

bool LooksLikeGif(QIODevice& device)
{
    const QByteArray head = device.peek(6);
    return head == "GIF87a" || head == "GIF89a";
}

GifReadResult ReadGifFrames(QIODevice& device, const GifFrameSink& sink)
{
    GifReadResult result;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&device, &ReadFromDevice, &error));
    if (!gif) {
        result.refused = true;
        return result;
    }
    // The logical screen is checked before the canvas is made.
    if (!PictureSizeAllowed(gif->SWidth, gif->SHeight)) {
        result.refused = true;
        return result;
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    if (canvas.isNull()) {
        result.refused = true;
        return result;
    }
    canvas.fill(0);
    QImage previous;  // made when a frame first asks to be undone
    std::vector<GifPixelType> line;
    const QRect screen = canvas.rect();
    FrameControl control;

    while (result.frames < kMaxAnimationFrames) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
            result.damaged = true;
            break;
        }
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif.get(), control)) {
                result.damaged = true;
                break;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            result.damaged = true;
            break;
        }
        if (DGifGetImageDesc(gif.get()) != GIF_OK) {
            result.damaged = true;
            break;
        }
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // A frame beyond the size limits, or without colours, is treated as
        // damage: nothing sensible can be shown from it.
        if (!map || !PictureSizeAllowed(desc.Width, desc.Height)) {
            result.damaged = true;
            break;
        }
        const QRect frameRect(desc.Left, desc.Top, desc.Width, desc.Height);
        const QRect drawn = frameRect.intersected(screen);
        if (control.disposal == DISPOSE_PREVIOUS) {
            if (previous.isNull())
                previous = QImage(canvas.size(), QImage::Format_ARGB32);
            CopyRect(canvas, previous, drawn);
        }
        // The colour map as canvas pixels; indexes beyond it are black.
        QRgb colours[256];
        for (int i = 0; i < 256; ++i) {
            if (i < map->ColorCount) {
                const GifColorType& c = map->Colors[i];
                colours[i] = qRgb(c.Red, c.Green, c.Blue);
            } else {
                colours[i] = qRgb(0, 0, 0);
            }
        }
        line.resize(size_t(desc.Width));
        bool complete = true;
        for (int y : RowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif.get(), line.data(), desc.Width) != GIF_OK) {
                complete = false;
                break;
            }
            const int cy = desc.Top + y;
            if (cy < drawn.top() || cy > drawn.bottom())
                continue;
            auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
            for (int cx = drawn.left(); cx <= drawn.right(); ++cx) {
                const int index = line[size_t(cx - desc.Left)];
                if (index != control.transparent)
                    row[cx] = colours[index];
            }
        }
        if (!complete) {
            result.damaged = true;
            break;
        }
        const int index = result.frames;
        ++result.frames;
        if (!sink(canvas, index, control.delayMs)) {
            result.stopped = true;
            break;
        }
        // The frame's disposal prepares the canvas for the next frame.
        if (control.disposal == DISPOSE_BACKGROUND) {
            for (int y = drawn.top(); y <= drawn.bottom() && !drawn.isEmpty(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(canvas.scanLine(y)) + drawn.left(), drawn.width(), 0u);
        } else if (control.disposal == DISPOSE_PREVIOUS) {
            CopyRect(previous, canvas, drawn);
        }
        control = FrameControl();
    }
    if (result.frames == 0)
        result.refused = true;
    return result;
}

}  // namespace OXA
