/*
 * Runs the key page's sends on the worker thread. Under the store's lock it reads bindings and the
 * macro list, turns them into assignments, and passes them to the device commands after the lock
 * is released. SendQueuedKeys works through a snapshot of the page's pending keys and combines the
 * outcomes so that the worst one is returned. It takes keys off the queue only when no write
 * failed.
 */
#include "features/keys/key_map_worker.h"

#include <set>

#include "features/keys/key_binding_encode.h"
#include "features/keys/key_page_logic.h"
#include "store/data_store.h"

namespace {

std::vector<KeyAssignment> LayerAssignments(DataStore& store, int profile, int layer)
{
    std::vector<KeyBindingRecord> bindings;
    // A profile of 0 or below means no profile, which gives an empty layer.
    if (profile > 0) store.ListLayerBindings(profile, layer, bindings);
    return ToAssignments(bindings);
}

CommandOutcome Worse(CommandOutcome a, CommandOutcome b)
{
    // Ranking: failed over done over refused over anything else. For example, Worse(kSkipped,
    // kDone) gives kDone and Worse(kSkipped, kRefused) gives kRefused.
    if (a == CommandOutcome::kFailed || b == CommandOutcome::kFailed) return CommandOutcome::kFailed;
    if (a == CommandOutcome::kDone || b == CommandOutcome::kDone) return CommandOutcome::kDone;
    return a == CommandOutcome::kRefused ? a : b;
}

}  // namespace

CommandOutcome SendKeyMaps(const CommandContext& c, DataStore& store, int profile, std::vector<int>* sentIds)
{
    std::vector<KeyAssignment> base, fn;
    std::vector<int> macroIds;
    {
        // One consistent view of the store for both layers and the macros.
        std::lock_guard lock(store.Lock());
        base = LayerAssignments(store, profile, 0);
        fn = LayerAssignments(store, profile, 1);
        macroIds = MacroIdsInOrder(store);
    }
    if (sentIds) *sentIds = macroIds;
    // The store lock is already released here, so the device exchange runs without holding the
    // store.
    return WriteKeyMaps(c, base, fn, macroIds);
}

CommandOutcome SendQueuedKeys(const CommandContext& c, DataStore& store, KeyPageLogic& page,
                              std::vector<int>* sentIds)
{
    const std::vector<PendingKeySend> pending = page.PendingKeySends();
    if (pending.empty()) return CommandOutcome::kSkipped;
    const int profile = page.KeyProfile();
    CommandOutcome outcome = CommandOutcome::kSkipped;
    std::set<int> layersSent;
    for (const PendingKeySend& p : pending) {
        // Keys queued for another profile are not sent here, yet KeySendsDone below still removes
        // them, because the whole snapshot's size is passed to it.
        if (p.profile != profile) continue;
        // The cable form sends the whole layer: once per layer is enough.
        if (c.connectMode == 0 && !layersSent.insert(p.layer).second) continue;
        std::vector<KeyAssignment> layer;
        std::vector<int> macroIds;
        {
            std::lock_guard lock(store.Lock());
            layer = LayerAssignments(store, profile, p.layer);
            macroIds = MacroIdsInOrder(store);
        }
        if (sentIds) *sentIds = macroIds;
        outcome = Worse(outcome, WriteKeyChange(c, p.layer, layer, p.keyCode, macroIds));
        if (outcome == CommandOutcome::kFailed) return outcome;  // all stay queued
    }
    // Only the snapshot's count is removed, so keys the UI thread queued while this send ran stay
    // for the next task.
    page.KeySendsDone(pending.size());
    return outcome;
}

CommandOutcome SendKeyReset(const CommandContext& c) { return ResetKeyMap(c); }
