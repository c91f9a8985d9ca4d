/*
 * Runs the screen page's sends on the worker: the animation upload reports its outcome back to the
 * page, and the clock send passes the time with a zero-based slot.
 */
#include "features/screen/screen_worker.h"

#include <QDateTime>

#include "features/screen/screen_upload_image.h"
#include "store/data_store.h"

CommandOutcome SendScreenAnimation(const CommandContext& c, DataStore& store, ScreenPageLogic& logic,
                                   ScreenCodec& codec, const ProgressCallback& progress)
{
    int slot = logic.TakeUploadSlot();
    // A negative taken slot falls back to the one selected now.
    if (slot < 0) slot = logic.SelectedSlot();
    CommandOutcome outcome = CommandOutcome::kSkipped;
    // Nothing is built for a connection that has no form of the command.
    if (c.connectMode == 0 || c.connectMode == 2) {
        const ScreenUploadImage image =
            BuildScreenUploadImage(store, logic.Paths(), c.layout.screen, logic.State().CurrentId(), codec);
        outcome = UploadScreenImage(c, image.bytes, slot, progress);
    }
    logic.SetUploadResult(outcome == CommandOutcome::kDone ? ScreenPageLogic::UploadResult::kDone
                                                          : ScreenPageLogic::UploadResult::kNotSent);
    return outcome;
}

CommandOutcome SendScreenClock(const CommandContext& c, int slot)
{
    // Page slots count from 1 and 0 means none, so slot 0 passes -1.
    return WriteScreenClock(c, ScreenClockAt(QDateTime::currentDateTime(), slot - 1));
}
