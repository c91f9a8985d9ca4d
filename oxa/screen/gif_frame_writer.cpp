/*
 * Encodes collected frames into an animated GIF in memory and writes it to the target through
 * QSaveFile. Start resets the writer, and AddFrame fits each picture into a transparent canvas and
 * stores it with its delay in hundredths. Encode writes the screen descriptor, a loop block and
 * one frame per stored canvas through giflib into a QByteArray. Each frame is quantised on its own
 * by libimagequant to a local colour map, with one entry kept for uncovered pixels.
 */
#include "oxa/screen/gif_frame_writer.h"

#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <gif_lib.h>
#include <libimagequant.h>
#include <memory>

#include "oxa/screen/picture_limits.h"
#include "oxa/screen/picture_reader.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {
namespace {

// giflib output callback: it appends to the QByteArray given to EGifOpen and reports every byte as
// written.
int WriteToArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifEncoderCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
struct LiqAttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct LiqImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct LiqResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};
struct ColorMapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

// One frame reduced to palette indexes.
struct IndexedFrame {
    std::vector<GifColorType> colours;  // at most 256
    std::vector<GifPixelType> indexes;  // width * height
    int transparent = NO_TRANSPARENT_COLOR;
};

// Chooses the frame's colours with libimagequant (dithered). Pixels with
// no coverage become the transparent entry; every other pixel is opaque.
bool IndexFrame(const QImage& frame, IndexedFrame& out)
{
    const int w = frame.width(), h = frame.height();
    // RGBA8888 gives the byte order liq_image_create_rgba reads; rgba must outlive image, which
    // reads its bits, so it is declared first and destroyed last.
    QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
    bool anyTransparent = false;
    for (int y = 0; y < h; ++y) {
        uchar* p = rgba.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            // Uncovered pixels all become (0,0,0,0) so they quantise to one colour; any other
            // alpha is forced to 255, so partly covered pixels turn opaque.
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
                anyTransparent = true;
            } else {
                p[3] = 255;
            }
        }
    }
    std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
    // Speed 6 of 10: about twice as fast as the default, with the colours
    // of flat areas still kept exactly.
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK || liq_set_speed(attr.get(), 6) != LIQ_OK)
        return false;
    std::unique_ptr<liq_image, LiqImageDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.constBits(), w, h, 0));
    if (!image)
        return false;
    // One entry is kept for the transparent area.
    if (anyTransparent && liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0}) != LIQ_OK)
        return false;
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        return false;
    std::unique_ptr<liq_result, LiqResultDeleter> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    out.indexes.resize(size_t(w) * size_t(h));
    if (liq_write_remapped_image(result.get(), image.get(), out.indexes.data(), out.indexes.size()) != LIQ_OK)
        return false;
    const liq_palette* palette = liq_get_palette(result.get());
    // A palette of 0 entries or more than 256 entries cannot be written as one GIF colour map.
    if (!palette || palette->count == 0 || palette->count > 256)
        return false;
    out.colours.clear();
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.colours.push_back(GifColorType{c.r, c.g, c.b});
        if (c.a < 128 && out.transparent == NO_TRANSPARENT_COLOR)
            out.transparent = int(i);
    }
    // Whatever the remapping did, a pixel is transparent exactly when it
    // had no coverage.
    for (int y = 0; y < h; ++y) {
        const uchar* src = rgba.constScanLine(y);
        GifPixelType* idx = out.indexes.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Uncovered source pixels are forced to the transparent index, or keep the remapped
            // index when no palette entry is transparent.
            if (src[4 * x + 3] == 0) {
                if (out.transparent != NO_TRANSPARENT_COLOR)
                    idx[x] = GifPixelType(out.transparent);
            } else if (palette->entries[idx[x]].a < 128) {
                // Rare: dithering sent an opaque pixel to a transparent entry.
                int best = -1;
                long bestDistance = 0;
                for (unsigned i = 0; i < palette->count; ++i) {
                    const liq_color& c = palette->entries[i];
                    if (c.a < 128)
                        continue;
                    // Squared RGB distance to each opaque entry: for source (10,20,30) and entry
                    // (12,18,30) it is 4+4+0 = 8; the smallest wins, the first on ties.
                    const long d = long(c.r - src[4 * x]) * (c.r - src[4 * x]) +
                                   long(c.g - src[4 * x + 1]) * (c.g - src[4 * x + 1]) +
                                   long(c.b - src[4 * x + 2]) * (c.b - src[4 * x + 2]);
                    if (best < 0 || d < bestDistance) {
                        best = int(i);
                        bestDistance = d;
                    }
                }
                if (best >= 0)
                    idx[x] = GifPixelType(best);
            }
        }
    }
    return true;
}

// Writes the NETSCAPE2.0 application extension: the sub-block is 1 followed by the loop count low
// byte first, so 300 is written as 1, 44, 1, and 0 means loop forever.
bool PutLoopBlock(GifFileType* gif, int loopCount)
{
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, GifByteType(loopCount & 0xFF), GifByteType((loopCount >> 8) & 0xFF)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(kName), kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const QImage& frame, int delay)
{
    IndexedFrame indexed;
    if (!IndexFrame(frame, indexed))
        return false;
    GraphicsControlBlock gcb;
    // Restore-to-background clears each frame's full-canvas rectangle before the next one, so
    // earlier frames never show through.
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.UserInputFlag = false;
    // GIF delays are 16-bit hundredths, so the value is clamped to 0..65535.
    gcb.DelayTime = std::clamp(delay, 0, 0xFFFF);
    gcb.TransparentColor = indexed.transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
        return false;
    // GIF colour maps hold a power of two entries: 200 colours need 8 bits and give 256 entries,
    // the last 56 padded black; at least 1 bit keeps two entries or more.
    const int bits = std::max(1, GifBitSize(int(indexed.colours.size())));
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    std::copy(indexed.colours.begin(), indexed.colours.end(), colours.begin());
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(GifMakeMapObject(int(colours.size()), colours.data()));
    if (!map)
        return false;
    const int w = frame.width(), h = frame.height();
    // Every frame covers the whole canvas from (0,0), is not interlaced and carries its own local
    // map, since the screen descriptor has no global one.
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, map.get()) != GIF_OK)
        return false;
    for (int y = 0; y < h; ++y)
        if (EGifPutLine(gif, indexed.indexes.data() + size_t(y) * size_t(w), w) != GIF_OK)
            return false;
    return true;
}

}  // namespace

void GifFrameWriter::Start(const QString& target, int width, int height)
{
    // A width below 1 falls back to 320; the height is taken as given and checked in AddFrame and
    // Encode.
    canvasWidth = width < 1 ? 320 : width;
    canvasHeight = height;
    path = target;
    started = true;
    hasFirstFrame = false;
    firstFrame = QImage();
    furtherFrames.clear();
    delays.clear();
}

bool GifFrameWriter::AddFrame(const QString& file, int delayMs)
{
    return AddFrame(ReadScreenPicture(file), delayMs);
}

bool GifFrameWriter::AddFrame(const QImage& picture, int delayMs)
{
    if (!started || !PictureSizeAllowed(canvasWidth, canvasHeight))
        return false;
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return false;
    canvas.fill(0);
    // A null picture, for example from an unreadable file, still adds the blank transparent canvas
    // as a frame.
    if (!picture.isNull()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const CRect fit = FitRect(picture.width(), picture.height(), CRect(0, 0, canvasWidth, canvasHeight),
                                  double(canvasWidth) / double(canvasHeight));
        p.drawImage(QRect(fit.left, fit.top, fit.Width(), fit.Height()), picture);
    }
    // Milliseconds to hundredths, truncated: 250 ms keeps 25, 5 ms keeps 0.
    delays.push_back(delayMs / 10);
    if (!hasFirstFrame) {
        firstFrame = std::move(canvas);
        hasFirstFrame = true;
    } else {
        furtherFrames.push_back(std::move(canvas));
    }
    return true;
}

QByteArray GifFrameWriter::Encode() const
{
    if (!hasFirstFrame || canvasHeight < 1 || canvasWidth < 1)
        return QByteArray();
    QByteArray bytes;
    int error = 0;
    GifFileType* raw = EGifOpen(&bytes, &WriteToArray, &error);
    if (!raw)
        return QByteArray();
    EGifSetGifVersion(raw, true);
    bool ok = EGifPutScreenDesc(raw, canvasWidth, canvasHeight, 8, 0, nullptr) == GIF_OK &&
              PutLoopBlock(raw, loopCount);
    // i runs from 0 to furtherFrames.size() inclusive: index 0 is firstFrame and index i the
    // (i-1)th further frame, so three further frames give four frames written. A frame without a
    // stored delay uses defaultDelay.
    for (size_t i = 0; ok && i <= furtherFrames.size(); ++i) {
        const QImage& frame = i == 0 ? firstFrame : furtherFrames[i - 1];
        ok = PutFrame(raw, frame, i < delays.size() ? delays[i] : defaultDelay);
    }
    // Closing writes the trailer.
    if (EGifCloseFile(raw, &error) != GIF_OK)
        ok = false;
    // Any failed step, closing included, discards the partly encoded bytes.
    return ok ? bytes : QByteArray();
}

bool GifFrameWriter::Finish()
{
    bool written = false;
    if (started && hasFirstFrame) {
        const QByteArray bytes = Encode();
        if (!bytes.isEmpty()) {
            QSaveFile file(path);
            // QSaveFile writes to a temporary file, and commit replaces the target only when every
            // byte was written, so a failure leaves the old file.
            written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        }
    }
    // State is reset whether or not the file was written, so Start is needed again before AddFrame
    // accepts frames.
    started = false;
    hasFirstFrame = false;
    firstFrame = QImage();
    furtherFrames.clear();
    return written;
}

}  // namespace OXA
