#pragma once
// The image an upload sends, built in one buffer straight from the stored
// frames: head byte 0 = frame count, bytes 1.. = delay bytes, then each
// frame's RGB565 pixels. One read of the frame rows gives both the count
// and the content, so the two cannot disagree. A frame file that cannot be
// read stays white (0xFF).
#include <cstdint>
#include <vector>

#include "device/layout_file.h"
#include "features/screen/screen_codec.h"
#include "features/screen/screen_paths.h"

class DataStore;

struct ScreenUploadImage {
    std::vector<uint8_t> bytes;  // empty: nothing to send
    int frames = 0;              // frames in the image
    int storedFrames = 0;        // frames the animation has
};

ScreenUploadImage BuildScreenUploadImage(DataStore& store, const ScreenPaths& paths, const ScreenInfo& screen,
                                         int ledId, ScreenCodec& codec);
