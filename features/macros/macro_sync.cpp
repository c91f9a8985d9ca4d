#include "features/macros/macro_sync.h"

#include "features/macros/macro_area.h"
#include "features/keys/key_binding_encode.h"
#include "store/data_store.h"

namespace {

// Records what a send left on the keyboard: its list when done, unknown
// when it failed part-way; a refused or skipped send changed nothing.
void Record(CommandOutcome outcome, const std::vector<int>& ids,
            const std::function<void(std::optional<std::vector<int>>)>& set)
{
    if (outcome == CommandOutcome::kDone) set(ids);
    else if (outcome == CommandOutcome::kFailed) set(std::nullopt);
}

CommandOutcome SendArea(const CommandContext& c, DataStore& store, MacroSentLists& sent)
{
    const std::vector<Macro> area = BuildMacroArea(store);
    const CommandOutcome outcome = WriteMacros(c, area);
    Record(outcome, MacroAreaIds(area), [&](auto ids) { sent.SetMacroArea(std::move(ids)); });
    return outcome;
}

CommandOutcome SendKeys(MacroSentLists& sent, const KeyMapSend& sendKeyMaps)
{
    std::vector<int> ids;
    const CommandOutcome outcome = sendKeyMaps(ids);
    Record(outcome, ids, [&](auto list) { sent.SetKeyMaps(std::move(list)); });
    return outcome;
}

}  // namespace

void MacroSentLists::Forget()
{
    std::lock_guard lock(m_lock);
    m_keyMaps.reset();
    m_macroArea.reset();
}

std::optional<std::vector<int>> MacroSentLists::KeyMaps() const
{
    std::lock_guard lock(m_lock);
    return m_keyMaps;
}

std::optional<std::vector<int>> MacroSentLists::MacroArea() const
{
    std::lock_guard lock(m_lock);
    return m_macroArea;
}

void MacroSentLists::SetKeyMaps(std::optional<std::vector<int>> ids)
{
    std::lock_guard lock(m_lock);
    m_keyMaps = std::move(ids);
}

void MacroSentLists::SetMacroArea(std::optional<std::vector<int>> ids)
{
    std::lock_guard lock(m_lock);
    m_macroArea = std::move(ids);
}

CommandOutcome SendMacroSet(const CommandContext& c, DataStore& store, MacroSentLists& sent,
                            const KeyMapSend& sendKeyMaps)
{
    const CommandOutcome area = SendArea(c, store, sent);
    if (area != CommandOutcome::kDone || !sendKeyMaps) return area;
    if (sent.KeyMaps() == sent.MacroArea()) return area;
    // The area's return value tells the page about a refusal; a failed key
    // map send is a failure of the task.
    const CommandOutcome keys = SendKeys(sent, sendKeyMaps);
    return keys == CommandOutcome::kFailed ? keys : area;
}

CommandOutcome AfterKeyMapSend(const CommandContext& c, DataStore& store, MacroSentLists& sent,
                               CommandOutcome outcome, bool whole, const std::vector<int>& keyIds)
{
    if (outcome == CommandOutcome::kFailed) {
        sent.SetKeyMaps(std::nullopt);
        return outcome;
    }
    if (outcome != CommandOutcome::kDone) return outcome;
    // Some keys only: the other keys keep the list they were sent with (a
    // delete queues the macro send, which sends them all again).
    if (whole) sent.SetKeyMaps(keyIds);
    if (sent.MacroArea() != keyIds) {
        const CommandOutcome area = SendArea(c, store, sent);
        if (area == CommandOutcome::kFailed) return area;
    }
    return outcome;
}
