#include "app/pages/page_tasks.h"

#include "app/device_link_side.h"
#include "app/pages/key_page.h"
#include "app/pages/light_page.h"
#include "app/pages/screen_page.h"
#include "features/screen/screen_worker.h"
#include "features/screen/upload_progress.h"
#include "features/keys/key_map_worker.h"
#include "app/pages/user_light_page.h"
#include "features/lighting/light_mode_worker.h"
#include "features/lighting/user_light_worker.h"
#include "store/data_store.h"

void PageTasks::ReloadPages()
{
    m_light.Reload();
    if (m_keys) m_keys->Reload();
    if (m_userLight) m_userLight->Reload();
    // The keyboard's screen shows the time, and the slot of the selected animation.
    if (m_screen && m_screen->Enabled()) {
        const int slot = m_screen->Logic().SelectedSlot();
        m_device.RunCommand([slot](const CommandContext& c) { SendScreenClock(c, slot); });
    }
}

void PageTasks::SaveScreenAnimation()
{
    if (m_screen) m_screen->Logic().ExportGifTask();
}

void PageTasks::MaintainScreenLibrary()
{
    if (m_screen) m_screen->Logic().ImportGifTask();
}

void PageTasks::UploadScreenAnimation()
{
    if (!m_screen) return;
    UploadProgress progress([this](int percent) { m_screen->SetUploadProgress(percent); });
    bool ran = false;
    m_device.RunCommand([this, &progress, &ran](const CommandContext& c) {
        ran = true;
        SendScreenAnimation(c, DataStore::Instance(), m_screen->Logic(), m_screen->Codec(),
                            [&progress](int percent) { progress(percent); });
    });
    if (!ran) m_screen->Logic().SetUploadResult(ScreenPageLogic::UploadResult::kNotSent);
}

void PageTasks::WriteScreenClock()
{
    if (!m_screen) return;
    int slot = m_screen->Logic().TakeClockSlot();
    if (slot < 0) slot = m_screen->Logic().SelectedSlot();
    m_device.RunCommand([slot](const CommandContext& c) { SendScreenClock(c, slot); });
}

bool PageTasks::WriteKeyMap()
{
    if (!m_keys) return true;
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        outcome = SendKeyMaps(c, DataStore::Instance(), m_keys->Logic().KeyProfile());
    });
    return outcome != CommandOutcome::kFailed;
}

bool PageTasks::WriteOneKey()
{
    if (!m_keys) return true;
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        outcome = SendQueuedKeys(c, DataStore::Instance(), m_keys->Logic());
    });
    return outcome != CommandOutcome::kFailed;
}

void PageTasks::ResetKeyMap()
{
    m_device.RunCommand([](const CommandContext& c) { SendKeyReset(c); });
}

bool PageTasks::WriteLightMode()
{
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        outcome = SendLightMode(c, DataStore::Instance(), m_light.Logic().State());
    });
    return outcome != CommandOutcome::kFailed;
}

bool PageTasks::WriteSideLightMode()
{
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand(
        [this, &outcome](const CommandContext& c) { outcome = SendSideLightMode(c, m_light.Logic().State()); });
    return outcome != CommandOutcome::kFailed;
}

void PageTasks::ReadKeyColours()
{
    m_device.RunCommand([this](const CommandContext& c) { MirrorKeyColors(c, m_light); });
}

bool PageTasks::WriteUserLight()
{
    if (!m_userLight) return true;
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        outcome = SendUserLight(c, DataStore::Instance(), m_userLight->Logic().State());
    });
    return outcome != CommandOutcome::kFailed;
}
