#pragma once
// Where the insert button places a hand-made event pair, and which event's
// pause the pause choice sets.
#include <optional>

enum class InsertPosition { kBefore = 0, kAfter = 1 };

// The index the pair's first event goes to (the second follows it);
// `count` means appended. selected: -1 for none.
int PairInsertIndex(InsertPosition position, int selected, int count);
// The event whose pause the pause choice sets: after → the selected event
// (the last when none); before → the one before the selection (none for the
// first; the last when nothing is selected). None on an empty list.
std::optional<int> PauseTargetIndex(InsertPosition position, int selected, int count);
