#pragma once
// Keeps the keyboard's key maps and macro area built from the same macro
// list. A key's macro entry is a position in the list: after a delete, the
// key maps and the macro area must both be sent again or a key plays
// another macro. The worker remembers the id list each was last sent with
// (unknown at start and after a keyboard change); each send also sends the
// other block when its list differs from the current one.
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "link/device_commands.h"

class DataStore;

class MacroSentLists {
public:
    void Forget();
    std::optional<std::vector<int>> KeyMaps() const;
    std::optional<std::vector<int>> MacroArea() const;
    void SetKeyMaps(std::optional<std::vector<int>> ids);
    void SetMacroArea(std::optional<std::vector<int>> ids);

private:
    mutable std::mutex m_lock;
    std::optional<std::vector<int>> m_keyMaps;
    std::optional<std::vector<int>> m_macroArea;
};

// Sends both key map layers; fills `sentIds` with the macro list the
// maps were built from.
using KeyMapSend = std::function<CommandOutcome(std::vector<int>& sentIds)>;

// Task 8: the macro area, then the key maps when they were built from
// another list.
CommandOutcome SendMacroSet(const CommandContext& c, DataStore& store, MacroSentLists& sent,
                            const KeyMapSend& sendKeyMaps);
// After a key map send built from `keyIds` with `outcome` (`whole`: both
// layers, else only some keys): records a whole send, and sends the macro
// area when it was built from another list than `keyIds`.
CommandOutcome AfterKeyMapSend(const CommandContext& c, DataStore& store, MacroSentLists& sent,
                               CommandOutcome outcome, bool whole, const std::vector<int>& keyIds);
