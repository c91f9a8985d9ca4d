#pragma once
// The macros as the keyboard receives them: every stored macro in list
// order (the order a key's macro position counts in) with its events in
// their order.
#include <vector>

#include "link/macro_command.h"

class DataStore;

// Reads the store under its lock, so macros and events agree.
std::vector<Macro> BuildMacroArea(DataStore& store);
// The macro ids of an area, in its order.
std::vector<int> MacroAreaIds(const std::vector<Macro>& area);
