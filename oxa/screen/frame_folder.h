#pragma once
// Turns an animation or picture file into numbered PNG frame files: a GIF
// (told by its content) gives one file per frame, composed as a viewer
// shows it, and the frames' delays; any other picture Qt reads gives one
// file and no delays. Frame i is written as folder + "i.png".
#include <QString>
#include <cstdint>
#include <vector>

#include "oxa/core/oxa_export.h"

class QIODevice;

namespace OXA {

struct FrameFolderResult {
    int frames = 0;                // 0 on failure
    std::vector<uint32_t> delays;  // milliseconds, only for more than one frame
};

// folder ends with a separator. Each frame's delay is its own graphic-
// control delay (0 and a missing delay give 10 ms). A damaged file keeps the
// frames decoded before the damage. When a frame file cannot be written the
// frames already written are removed and the result is 0: no record can then
// name a missing file.
OXA_API FrameFolderResult WriteFrameFiles(QIODevice& source, const QString& folder);
OXA_API FrameFolderResult WriteFrameFiles(const QString& file, const QString& folder);

}  // namespace OXA
