#pragma once
// Performs a transaction through HidDeviceManager, step by step. The first
// step that fails (after the primitive's own retries) ends it: the data of a
// refused announce is never sent. When a configuration block was begun, the
// step that ends it is still sent, so the keyboard is not left inside it.
#include <functional>

#include "link/hid_device_manager.h"
#include "link/link_transaction.h"

using ProgressCallback = std::function<void(int percent)>;

struct RunResult {
    int steps = 0;   // steps performed
    int failed = 0;  // steps that failed
    bool stopped = false;
    bool Ok() const { return failed == 0; }
};

RunResult RunTransaction(HidDeviceManager& manager, const Transaction& t, const ProgressCallback& progress = {});
