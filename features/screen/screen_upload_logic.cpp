// The screen page's sending: the checks before an upload, the slot handed
// to tasks 16 and 19, and the message when the animation did not arrive.
#include "features/screen/screen_page_logic.h"
#include "store/data_store.h"

void ScreenPageLogic::StartScreenUpload()
{
    int slot = 0;
    {
        std::lock_guard guard(m_lock);
        PromptSaveScreenEdits();
        const int id = m_state.CurrentId();
        if (id <= 0) return;
        const int count = m_store.CountScreenFrames(id);
        if (count <= 0) return m_view.Tell(Text(847), Text(848));
        if (count > m_screen.maxFrames) TooManyFramesMessage(count, 848);
        slot = SelectedSlot();
    }
    m_uploadResult.store(UploadResult::kPending);
    m_uploadSlot.store(slot);
    m_tasks.QueueTask(kTaskUploadScreen);
    m_view.RunUploadWait();
    if (m_uploadResult.load() != UploadResult::kDone) m_view.Tell(Text(kTextNotSent), Text(848));
}

void ScreenPageLogic::ShowSlot()
{
    m_clockSlot.store(SelectedSlot());
    m_tasks.QueueTask(kTaskSelectScreenSlot);
}

int ScreenPageLogic::SelectedSlot() const
{
    return m_view.SelectedAnimation() + 1;
}
