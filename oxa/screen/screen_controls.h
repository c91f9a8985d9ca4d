#pragma once
// Installs the constructors of the screen picture controls into the
// factories.
#include "oxa/core/oxa_export.h"

namespace OXA {

OXA_API void RegisterScreenControls();

}  // namespace OXA
