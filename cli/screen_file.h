#pragma once
// A GIF or picture file as screen frames, converted by the screen image
// library: each frame fitted to the screen and packed as RGB565.
#include <optional>
#include <vector>

#include "device/layout_file.h"
#include "link/screen_command.h"
#include "platform/cstring.h"

// delay: every frame's delay; none: the file's own (a single picture 100 ms).
// False when the file gives no frame.
bool ReadScreenFile(const CString& path, const ScreenInfo& screen, std::optional<int> delay,
                    std::vector<ScreenFrame>& frames);
