#pragma once
// The screen logic's picture work done by the UI library's screen codec:
// GIF frames to PNG files, frames to a GIF file, pictures to RGB565.
#include "features/screen/screen_codec.h"

class OxaScreenCodec final : public ScreenCodec {
public:
    ScreenGifFrames LoadGif(const CString& file, const CString& folder) override;
    bool SaveGif(const std::vector<ScreenExportFrame>& frames, const CString& path, int width, int height) override;
    bool Rgb565(const CString& file, uint8_t* out, int width, int height) override;
};
