/*
 * Turns a GIF or picture into screen frames. The screen library first writes each frame as a
 * numbered PNG in a temporary folder, and each PNG is then packed to RGB565 at the screen's size,
 * capped at the screen's frame limit. The folder is deleted when the function returns.
 */
#include "cli/screen_file.h"

#include <QTemporaryDir>

#include "oxa/screen/frame_folder.h"
#include "oxa/screen/rgb565.h"

namespace {

constexpr int kSinglePictureDelay = 100;
constexpr int kMissingDelay = 10;

}  // namespace

bool ReadScreenFile(const CString& path, const ScreenInfo& screen, std::optional<int> delay,
                    std::vector<ScreenFrame>& frames)
{
    frames.clear();
    if (screen.width <= 0 || screen.height <= 0) return false;
    QTemporaryDir folder;
    if (!folder.isValid()) return false;
    const OXA::FrameFolderResult r = OXA::WriteFrameFiles(path, folder.path() + u'/');
    const int count = std::min(r.frames, std::max(screen.maxFrames, 1));
    for (int i = 0; i < count; ++i) {
        ScreenFrame f;
        f.pixels.assign(size_t(screen.width) * size_t(screen.height) * 2, 0xFF);
        OXA::PackRgb565File(folder.path() + u'/' + QString::number(i) + u".png"_qs, f.pixels.data(), screen.width,
                            screen.height);
        // An explicit delay wins, then the file's own delay for that frame. A single-frame file
        // without one gets 100 ms, and frames beyond the file's delay list get 10 ms.
        f.delayMs = delay ? *delay
                    : size_t(i) < r.delays.size() ? int(r.delays[size_t(i)])
                    : r.frames == 1 ? kSinglePictureDelay
                                    : kMissingDelay;
        frames.push_back(std::move(f));
    }
    return !frames.empty();
}
