#pragma once
// The program's per-user data folder as the program's shell computes it
// ($XDG_DATA_HOME, else ~/.local/share, + "/<device name> Files/"), and the
// frame editor's working copies inside it.
#include "oxa/core/cstring.h"
#include "oxa/core/oxa_export.h"

namespace OXA {

// From Manager::GetDeviceName(), with a trailing "/".
OXA_API CString ScreenDataFolder();
// "<data folder>edit/edit_<file name of source>" ("\" and "/" both end a
// folder name in source).
OXA_API CString WorkingCopyPath(const CString& source);

}  // namespace OXA
