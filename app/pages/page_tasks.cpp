/*
 * Carries out the worker's feature operations by handing each one to the page that holds its
 * values and running the keyboard exchange through m_device.RunCommand. Each write starts its
 * outcome at kSkipped, and only the lambda overwrites it. Because the outcome is read right after
 * RunCommand returns, a lambda that never ran leaves kSkipped. A write returns false only for
 * kFailed, so skipped and refused sends both count as done. Optional pages may be null: their
 * operations then do nothing, and their writes return true. m_sentLists is shared by the key map
 * and macro sends, and ReloadPages clears it.
 */
#include "app/pages/page_tasks.h"

#include "app/device_link_side.h"
#include "app/pages/key_page.h"
#include "app/pages/light_page.h"
#include "app/pages/music_page.h"
#include "app/pages/macro_page.h"
#include "app/pages/screen_page.h"
#include "features/screen/screen_worker.h"
#include "features/screen/upload_progress.h"
#include "features/keys/key_map_worker.h"
#include "app/pages/settings_page.h"
#include "app/pages/user_light_page.h"
#include "features/settings/device_settings_store.h"
#include "features/lighting/light_mode_worker.h"
#include "features/lighting/user_light_worker.h"
#include "store/data_store.h"

// Reloads every page in turn. The light page is a reference, so it is always reloaded; the other
// pages are reloaded only when they are set.
void PageTasks::ReloadPages()
{
    m_light.Reload();
    if (m_keys) m_keys->Reload();
    if (m_userLight) m_userLight->Reload();
    if (m_music) m_music->Reload();
    if (m_macros) m_macros->Reload();
    // Another keyboard, or the same after a while: what it holds is unknown.
    m_sentLists.Forget();
    if (m_settings) m_settings->Reload();
    // The keyboard's screen shows the time, and the slot of the selected animation.
    if (m_screen && m_screen->Enabled()) {
        // The slot is read here and captured by value, so the command sends the selection as it
        // was at reload time.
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
    // Progress reaches the screen page, which posts it to the UI thread.
    UploadProgress progress([this](int percent) { m_screen->SetUploadProgress(percent); });
    // Only the lambda sets this, so it stays false when RunCommand never invoked the send.
    bool ran = false;
    m_device.RunCommand([this, &progress, &ran](const CommandContext& c) {
        ran = true;
        SendScreenAnimation(c, DataStore::Instance(), m_screen->Logic(), m_screen->Codec(),
                            [&progress](int percent) { progress(percent); });
    });
    // The logic then gets an explicit "not sent" result for an upload that never reached the
    // keyboard.
    if (!ran) m_screen->Logic().SetUploadResult(ScreenPageLogic::UploadResult::kNotSent);
}

void PageTasks::WriteScreenClock()
{
    if (!m_screen) return;
    // A pending slot taken from the logic wins. A negative value means none is pending, so the
    // selected slot is used instead: -1 taken with slot 3 selected sends 3.
    int slot = m_screen->Logic().TakeClockSlot();
    if (slot < 0) slot = m_screen->Logic().SelectedSlot();
    m_device.RunCommand([slot](const CommandContext& c) { SendScreenClock(c, slot); });
}

// Key maps and macro area are kept built from one macro list: each send
// also sends the other block when it was built from another list.
bool PageTasks::WriteKeyMap()
{
    if (!m_keys) return true;
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        DataStore& store = DataStore::Instance();
        std::vector<int> ids;
        // The ids filled by this full send go to AfterKeyMapSend, which is told true here and
        // false in WriteOneKey.
        outcome = SendKeyMaps(c, store, m_keys->Logic().KeyProfile(), &ids);
        outcome = AfterKeyMapSend(c, store, m_sentLists, outcome, true, ids);
    });
    return outcome != CommandOutcome::kFailed;
}

bool PageTasks::WriteOneKey()
{
    if (!m_keys) return true;
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        DataStore& store = DataStore::Instance();
        std::vector<int> ids;
        // Only the queued keys are sent; their ids go on like a full map's.
        outcome = SendQueuedKeys(c, store, m_keys->Logic(), &ids);
        outcome = AfterKeyMapSend(c, store, m_sentLists, outcome, false, ids);
    });
    return outcome != CommandOutcome::kFailed;
}

bool PageTasks::WriteMacros()
{
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand([this, &outcome](const CommandContext& c) {
        DataStore& store = DataStore::Instance();
        // Without a key page this stays empty, so SendMacroSet has no way to resend the key maps.
        KeyMapSend both;
        if (m_keys)
            both = [&](std::vector<int>& ids) { return SendKeyMaps(c, store, m_keys->Logic().KeyProfile(), &ids); };
        outcome = SendMacroSet(c, store, m_sentLists, both);
    });
    // The outcome is logged to stderr on every call, whatever it was.
    std::fprintf(stderr, "varnet: macros sent: %s\n", OutcomeName(outcome));
    // A refusal is reported to the macro page only when there is one, and it still counts as
    // success in the return value.
    if (outcome == CommandOutcome::kRefused && m_macros) m_macros->ReportRefused();
    return outcome != CommandOutcome::kFailed;
}

void PageTasks::ResetKeyMap()
{
    // No outcome is kept, so the caller cannot learn whether the reset ran.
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
    // The colours read from the keyboard are written into the light page itself.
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

void PageTasks::StartAudioCapture()
{
    // Only starts the page's analysis; it sends nothing to the device.
    if (m_music) m_music->StartAnalysis();
}

void PageTasks::MusicFrame()
{
    if (!m_music) return;
    // Each frame is streamed by the music page within one command.
    m_device.RunCommand([this](const CommandContext& c) { m_music->Stream(c); });
}

bool PageTasks::WriteSettings()
{
    CommandOutcome outcome = CommandOutcome::kSkipped;
    m_device.RunCommand(
        [&outcome](const CommandContext& c) { outcome = SendDeviceSettings(c, DataStore::Instance()); });
    return outcome != CommandOutcome::kFailed;
}

// After the factory reset made the database afresh: the screen library
// emptied, every page loaded from the fresh store, then the defaults sent.
void PageTasks::RestoreDefaults()
{
    DataStore& store = DataStore::Instance();
    const LayoutFile layout = m_device.CurrentLayout();
    // The screen library is emptied only for layouts with a screen, and this happens before the
    // pages' own reset steps.
    if (layout.hasScreen) ClearScreenLibrary(store, m_dataFolder, m_device.CurrentModel());
    // Steps run in the order they were added.
    for (const auto& step : m_resetSteps) step();
    ReloadPages();
    // The sends read what the reloads chose (the active effect, the key
    // profile): they wait for the UI thread to have applied them.
    if (m_uiBarrier) m_uiBarrier();
    RestoreDefaultsSources sources;
    // With no key page, profile 0 is sent. The light state is taken by pointer from the light
    // page. With no user light page, userLight keeps its default.
    sources.keyProfile = m_keys ? m_keys->Logic().KeyProfile() : 0;
    sources.light = &m_light.Logic().State();
    if (m_userLight) sources.userLight = &m_userLight->Logic().State();
    sources.fillSteps = m_fillSteps;
    m_device.RunCommand([&](const CommandContext& c) {
        ::RestoreDefaults(c, GatherRestoreDefaults(store, c.layout, c.connectMode, sources));
    });
}
