#pragma once
// The key page's sends on the worker thread: both layers (task 6), the keys
// handed over with send-one-key tasks (task 7), and the receiver's key reset
// (task 13). Bindings and macro positions are read from the store when the
// send runs, so a macro deleted meanwhile moves the later ones' positions.
#include "link/device_commands.h"

class DataStore;
class KeyPageLogic;

// Task 6: the key profile's normal layer, then its Fn layer when the layout
// has one. `sentIds`: where to put the macro list the maps were built from.
CommandOutcome SendKeyMaps(const CommandContext& c, DataStore& store, int profile,
                           std::vector<int>* sentIds = nullptr);
// Task 7: every key queued so far, each with the layer it was queued for
// (cable: that key's whole layer, once per layer; receiver: the key's own
// entry), built from the macro list put in `sentIds`. Keys queued for another profile than the key profile are left to
// the send-all-layers task that the profile change queued. The keys sent
// are taken off the queue; after a failure they stay for the next send.
CommandOutcome SendQueuedKeys(const CommandContext& c, DataStore& store, KeyPageLogic& page,
                              std::vector<int>* sentIds = nullptr);
// Task 13: the receiver's key-map reset.
CommandOutcome SendKeyReset(const CommandContext& c);
