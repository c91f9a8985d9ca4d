#pragma once
// Reads the frames of a GIF with giflib, composed as a GIF viewer shows
// them: a logical-screen canvas that starts transparent; each frame's
// rectangle clipped to the canvas and drawn with its local or the global
// colour map, deinterlaced, its transparent index left out; after the frame
// its disposal: 0 and 1 keep the canvas, 2 clears the frame's rectangle to
// transparent, 3 restores the canvas as it was before the frame.
//
// The reader streams: each composed canvas is handed to the sink as soon as
// its frame is decoded, so a damaged file still yields every frame decoded
// completely before the damage, and memory stays at two canvases whatever
// the frame count.
#include <QImage>
#include <functional>

#include "oxa/core/oxa_export.h"

class QIODevice;

namespace OXA {

// index counts from 0; delayMs is the frame's own graphic-control delay in
// milliseconds (hundredths x 10), -1 when the frame has none. The canvas is
// Format_ARGB32 and valid only during the call. Returning false stops the
// reading.
using GifFrameSink = std::function<bool(const QImage& canvas, int index, int delayMs)>;

struct GifReadResult {
    int frames = 0;          // frames handed to the sink
    bool refused = false;    // not a GIF, a canvas over the size limits, or no image
    bool damaged = false;    // reading stopped at damaged or missing data
    bool stopped = false;    // the sink returned false
};

// True when the device's next bytes are a GIF signature (it is not moved).
OXA_API bool LooksLikeGif(QIODevice& device);

// Reads from the device's current position. At most kMaxAnimationFrames
// frames are read.
OXA_API GifReadResult ReadGifFrames(QIODevice& device, const GifFrameSink& sink);

}  // namespace OXA
