#pragma once
// The screen library's part of a factory reset: the model's folder under
// "led/" goes with everything in it, then every animation row. Nothing is
// deleted when the layout name forms no folder (an empty name would make it
// the whole "led/" folder of every model).
#include "features/screen/screen_paths.h"

class DataStore;

// False (and nothing deleted) when the layout name is not a plain name.
bool ResetScreenLibrary(DataStore& store, const ScreenPaths& paths);
