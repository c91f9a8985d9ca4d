#pragma once
// Where the screen lighting's pictures come from: one grab of the primary
// screen per call, reused buffers. Used by the sampling thread only.
#include <cstdint>

struct ScreenPicture {
    const std::uint8_t* pixels = nullptr;  // 32-bit 0xXXRRGGBB
    int width = 0, height = 0, stride = 0;
};

class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // Grabs the screen; false when there is none (no display, a failed grab).
    // The picture stays valid until the next call.
    virtual bool Grab(ScreenPicture& picture) = 0;
};
