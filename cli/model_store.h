#pragma once
// Opening one keyboard model's store for a varnetctl command that lists
// from it: a model without a store file says so (exit 0), a store that
// cannot be opened is an error (exit 1).
#include <optional>

#include "platform/cstring.h"

class DataStore;

// The opened store, or the exit code to end the command with.
std::optional<int> OpenModelStore(const CString& dataFolder, const CString& model, const char* command);
