#pragma once
// The picture work the screen logic needs from the screen image library:
// GIF files to numbered PNG frames, frames to a GIF file, pictures to the
// keyboard's RGB565 pixels. The program hands in the UI library's codec;
// tests hand in a small fake.
#include <cstdint>
#include <vector>

#include "platform/cstring.h"

struct ScreenGifFrames {
    int frames = 0;              // written as folder + "<i>.png"; 0 when unreadable
    std::vector<int> delays;     // milliseconds; may be shorter than frames
};

struct ScreenExportFrame {
    CString file;
    int delay = 0;
};

class ScreenCodec {
public:
    virtual ~ScreenCodec() = default;
    // folder ends with "/".
    virtual ScreenGifFrames LoadGif(const CString& file, const CString& folder) = 0;
    // False unless the whole file was written.
    virtual bool SaveGif(const std::vector<ScreenExportFrame>& frames, const CString& path, int width,
                         int height) = 0;
    // width x height RGB565 pixels into out; false (out untouched) when the
    // file cannot be read.
    virtual bool Rgb565(const CString& file, uint8_t* out, int width, int height) = 0;
};
