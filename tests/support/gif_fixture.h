#pragma once
// Small GIF files built by the tests with giflib: a logical screen, a
// global colour map and frames with their own rectangle, optional local
// map, graphic-control block (disposal, delay, transparent index) and
// interlacing. Pixels are given top row first; interlaced frames are
// written in the four-pass order the format prescribes.
#include <QByteArray>
#include <QColor>
#include <gif_lib.h>
#include <vector>

namespace gifx {

struct Frame {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<GifPixelType> pixels;  // width * height colour indexes
    std::vector<QRgb> localMap;        // empty: the global map
    bool control = true;               // write a graphic-control block
    int disposal = DISPOSAL_UNSPECIFIED;
    int delay = 0;                     // hundredths of a second
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
};

struct Spec {
    int width = 1, height = 1;
    std::vector<QRgb> globalMap;  // empty: none
    std::vector<Frame> frames;
};

inline int AppendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

inline ColorMapObject* MakeMap(const std::vector<QRgb>& colours)
{
    if (colours.empty())
        return nullptr;
    const int bits = std::max(1, GifBitSize(int(colours.size())));
    std::vector<GifColorType> c(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i)
        c[i] = GifColorType{GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                            GifByteType(qBlue(colours[i]))};
    return GifMakeMapObject(int(c.size()), c.data());
}

inline QByteArray Build(const Spec& spec)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, &AppendBytes, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(spec.globalMap);
    EGifPutScreenDesc(gif, spec.width, spec.height, 8, 0, global);
    GifFreeMapObject(global);
    for (const Frame& f : spec.frames) {
        if (f.control) {
            GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        ColorMapObject* local = MakeMap(f.localMap);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local);
        GifFreeMapObject(local);
        std::vector<int> rows;
        if (f.interlace) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.height; y += step[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.push_back(y);
        }
        for (int y : rows)
            EGifPutLine(gif, const_cast<GifPixelType*>(f.pixels.data()) + size_t(y) * size_t(f.width), f.width);
    }
    EGifCloseFile(gif, &error);
    return bytes;
}

// A frame of one colour index.
inline Frame Solid(int left, int top, int width, int height, GifPixelType index)
{
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels.assign(size_t(width) * size_t(height), index);
    return f;
}

}  // namespace gifx
