/*
 * Turns the insert position, the selection and the list size into the indices the editor uses for
 * an event pair and a pause.
 */
#include "features/macros/event_placement.h"

int PairInsertIndex(InsertPosition position, int selected, int count)
{
    // No selection, or one out of range, appends: selected -1 with count 3 gives 3.
    if (count <= 0 || selected < 0 || selected >= count) return count;
    if (position == InsertPosition::kAfter) return selected == count - 1 ? count : selected + 1;
    return selected;
}

std::optional<int> PauseTargetIndex(InsertPosition position, int selected, int count)
{
    if (count <= 0) return std::nullopt;
    if (selected < 0 || selected >= count) return count - 1;
    if (position == InsertPosition::kAfter) return selected;
    // Before the first event there is no earlier pause to set.
    if (selected == 0) return std::nullopt;
    return selected - 1;
}
