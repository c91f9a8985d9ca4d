/*
 * Packs an animation's stored frames into the byte image an upload sends, sized by the screen's
 * dimensions and head length.
 */
#include "features/screen/screen_upload_image.h"

#include <algorithm>

#include "link/screen_command.h"
#include "store/data_store.h"

namespace {

// Larger images are no real screen's: 320 x 172 with 30 frames is 3.3 MB.
constexpr size_t kMaxImageSize = size_t(32) << 20;

}  // namespace

ScreenUploadImage BuildScreenUploadImage(DataStore& store, const ScreenPaths& paths, const ScreenInfo& screen,
                                         int ledId, ScreenCodec& codec)
{
    ScreenUploadImage out;
    std::vector<ScreenFrameRecord> records;
    out.storedFrames = store.ListScreenFrames(ledId, records);
    // Returns empty bytes but keeps storedFrames set, so the caller still learns how many frames
    // exist.
    if (records.empty() || screen.width <= 0 || screen.height <= 0 || screen.maxFrames <= 0) return out;
    ScreenLayerRecord layer;
    store.GetScreenLayer(ledId, layer);
    // One head byte holds the count, hence 255; e.g. 40 stored rows on a 30-frame screen give 30.
    const int frames = std::min({screen.maxFrames, int(records.size()), 255});
    // The head must hold the count and every delay byte.
    if (screen.headLength < frames + 1) return out;
    const size_t frameSize = size_t(screen.width) * size_t(screen.height) * 2;
    // Two bytes per pixel: 320 x 172 gives 110080 bytes a frame; a 64-byte head with 30 frames
    // gives 3302464 bytes.
    const size_t size = size_t(screen.headLength) + frameSize * size_t(frames);
    if (frameSize > kMaxImageSize || size > kMaxImageSize) return out;
    out.bytes.assign(size, 0xFF);
    out.bytes[0] = uint8_t(frames);
    for (int i = 0; i < frames; ++i) {
        const ScreenFrameRecord& r = records[size_t(i)];
        out.bytes[size_t(1 + i)] = ScreenDelayByte(r.delay_time);
        // A damaged folder or file name gives no path, so that frame keeps the 0xFF fill.
        if (const std::optional<CString> file = paths.FramePath(layer.file_dir, r.file_name))
            codec.Rgb565(*file, out.bytes.data() + screen.headLength + size_t(i) * frameSize, screen.width,
                         screen.height);
    }
    out.frames = frames;
    return out;
}
