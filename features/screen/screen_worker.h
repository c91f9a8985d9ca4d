#pragma once
// The worker's screen sends: task 16 uploads the shown animation into the
// slot taken with the task, task 19 (and the clock after a page reload)
// tells the keyboard the time and the slot to show.
#include "features/screen/screen_page_logic.h"
#include "link/device_commands.h"

class DataStore;

// Builds the image from the store and sends it; the page hears whether it
// arrived (anything but "done" is not sent: failed, refused, no form for
// the connection).
CommandOutcome SendScreenAnimation(const CommandContext& c, DataStore& store, ScreenPageLogic& logic,
                                   ScreenCodec& codec, const ProgressCallback& progress);
// slot: 0 when no animation is selected.
CommandOutcome SendScreenClock(const CommandContext& c, int slot);
