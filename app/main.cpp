// Program entry of Varnet: reads the software name, keeps to one instance,
// settles the language and the data folder, then runs the main window with
// the worker until one of its exit paths ends it (or SIGINT, SIGTERM, or
// --exit-after milliseconds). Without a display it renders the home page
// and the connected view to PNG files, says where they are and ends.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <malloc.h>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "app/device_link_side.h"
#include "app/desktop_key_actions.h"
#include "app/pages/desktop_application_settings.h"
#include "app/pages/device_reset_host.h"
#include "app/pages/key_page.h"
#include "app/pages/settings_page.h"
#include "app/pages/light_page.h"
#include "app/pages/macro_page.h"
#include "app/pages/music_page.h"
#include "app/pages/user_light_page.h"
#include "app/pages/page_tasks.h"
#include "app/pages/screen_page.h"
#include "app/shell/display_choice.h"
#include "app/shell/locale_language.h"
#include "app/shell/shell_options.h"
#include "app/shell/shell_startup.h"
#include "app/shell/shell_worker.h"
#include "app/shell/task_queue.h"
#include "app/window/keyboard_dlg.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "app/window/virtual_keyboard_dlg.h"
#include "features/macros/macro_area.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"
#include "oxa/core/manager.h"
#include "platform/end_signals.h"
#include "platform/program_folder.h"
#include "platform/pulse_loopback_capture.h"
#include "platform/single_instance.h"
#include "platform/user_folders.h"
#include "platform/x11_screen_grab.h"
#include "store/data_store.h"

namespace {

constexpr int kPictureBlockBytes = 128 * 1024;

// Where the headless run puts its pictures: a folder in the private
// runtime folder, else one made afresh (0700) in the temporary folder; never
// a shared name another user could have prepared with links in it.
CString HeadlessScreenshotFolder(const CString& softwareName)
{
    const CString name = FileNameFromSoftwareName(softwareName) + u"-screenshots"_qs;
    const CString runtime = PrivateRuntimeFolder();
    if (!runtime.isEmpty()) return runtime + u'/' + name;
    QByteArray pattern = QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + u'/' + name + u"-XXXXXX"_qs);
    return mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : CString();
}

void Say(const CString& line)
{
    std::fprintf(stderr, "varnet: %s\n", qPrintable(line));
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    // Pictures (skin, caches, animation frames) are large blocks: with a
    // fixed threshold they are always mapped on their own and go back to the
    // system when freed, instead of raising glibc's threshold and leaving
    // holes in the heap that count as resident memory.
    mallopt(M_MMAP_THRESHOLD, kPictureBlockBytes);

    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const ShellOptions options = ParseShellOptions(arguments);
    if (options.help) {
        std::fputs(qPrintable(ShellUsage(u"varnet"_qs)), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Varnet 0.1.0\n");
        return 0;
    }
    if (!options.unknown.isEmpty()) {
        Say(u"unknown option "_qs + options.unknown.join(u", "_qs) + u" (--help lists the options)"_qs);
        return 2;
    }
    for (const CString& problem : options.problems) Say(problem);

    // 1. The software name names everything that follows.
    const StartupInfo startup = ReadStartupCatalogue(ProgramFolder());
    if (!startup.catalogueRead) Say(u"no device catalogue in "_qs + startup.programFolder);

    // A display that is named but does not answer ends the start here,
    // before the single-instance claim: no invisible instance is left for
    // later starts to hand over to.
    const DisplayChoice display = ChooseDisplay(options);
    if (!display.unreachable.isEmpty()) {
        Say(display.unreachable);
        return 1;
    }
    const bool noDisplay = display.headless;
    // Set for QApplication only, so that programs started later do not
    // inherit it.
    if (!display.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", display.platform);
    QApplication app(argc, argv);
    if (!display.platform.isEmpty()) qunsetenv("QT_QPA_PLATFORM");
    app.setApplicationName(FileNameFromSoftwareName(startup.softwareName));
    app.setQuitOnLastWindowClosed(false);

    // 2. One instance: a second start hands over and ends, without a word.
    SingleInstance instance(SingleInstance::ServerPathFor(startup.softwareName));
    const SingleInstance::Result claim = instance.Claim();
    if (claim == SingleInstance::Result::kOtherRunning) return 0;
    if (claim == SingleInstance::Result::kUnavailable)
        Say(u"cannot keep to one instance ("_qs + instance.Error() + u")"_qs);

    // 3. Language before any window; then the data folder.
    SettleLanguage(startup, UserInterfaceLanguage());
    OXA::Manager::SetDeviceName(startup.softwareName);
    OXA::Manager::SetProgramFolder(startup.programFolder + u'/');
    CString problem;
    CString dataFolder = DataFolder(startup.softwareName);
    if (!PrepareDataFolder(dataFolder, &problem)) {
        Say(problem);
        dataFolder.clear();
    }

    // 4. Show mode: options.showMode (0 when the command line holds "hide").
    // 5. The main window runs with the worker until it is destroyed.
    TaskQueue queue;
    CString deviceError;
    const std::unique_ptr<DeviceLinkSide> device =
        DeviceLinkSide::Create(options, startup.programFolder, dataFolder, queue, deviceError);
    if (!device) {
        Say(deviceError);
        return 2;
    }
    KeyboardDlg* shown = nullptr;  // set once the window exists
    auto lightPage = std::make_unique<LightPage>([&queue](int task) { queue.Push(task); },
                                                 [&shown](std::function<void()> work) {
                                                     if (shown) shown->PostToUi(std::move(work));
                                                 });
    DesktopKeyActions keyActions;
    auto keyPage = std::make_unique<KeyPage>(
        [&queue](int task) { queue.Push(task); },
        [&shown](std::function<void()> work) {
            if (shown) shown->PostToUi(std::move(work));
        },
        [&shown](int task) {
            if (shown) shown->WaitForTask(task);
        },
        keyActions);
    auto userLightPage = std::make_unique<UserLightPage>(
        UserLightPage::Tasks{[&queue](int task) { queue.Push(task); },
                             [&shown, &queue](int task) {
                                 if (shown)
                                     shown->QueueTaskAndWait(task);
                                 else
                                     queue.Push(task);
                             },
                             [&queue](int task) { return queue.Contains(task); }},
        [&shown](std::function<void()> work) {
            if (shown) shown->PostToUi(std::move(work));
        });
    // The music lighting's sound analysis and screen sampler live as long as
    // the window: the analysis starts with the first task, the sampler now
    // (both idle until the music page is shown).
    music::Visualizer visualizer(std::make_unique<PulseLoopbackCapture>());
    music::ScreenLight screenLight(std::make_unique<X11ScreenGrab>());
    screenLight.Start();
    auto musicPage = std::make_unique<MusicPage>(
        [&shown](std::function<void()> work) {
            if (shown) shown->PostToUi(std::move(work));
        },
        &visualizer, &screenLight);
    KeyPage* keys = keyPage.get();
    auto macroPage = std::make_unique<MacroPage>(
        MacroPage::Tasks{[&shown, &queue](int task) {
                             if (shown)
                                 shown->QueueTaskAndWait(task);
                             else
                                 queue.Push(task);
                         },
                         [&shown, keys] {
                             // The deleted macro's bindings went with it.
                             if (shown) shown->PostToUi([keys] { keys->Logic().LoadKeyPage(); });
                         }},
        [&shown](std::function<void()> work) {
            if (shown) shown->PostToUi(std::move(work));
        });
    DesktopApplicationSettings applicationSettings(startup.softwareName, QCoreApplication::applicationFilePath(),
                                                   [&shown] {
                                                       if (shown) shown->SendMessageW(MainMessage::kApplyLanguage, 0, 0);
                                                   });
    DeviceResetHost resetHost(*device);
    SettingsPage::Hooks settingsHooks;
    settingsHooks.queueTask = [&queue](int task) { queue.Push(task); };
    settingsHooks.waitForTask = [&shown](int task) {
        if (shown) shown->WaitForTask(task);
    };
    settingsHooks.postToUi = [&shown](std::function<void()> work) {
        if (shown) shown->PostToUi(std::move(work));
    };
    settingsHooks.connectMode = [&device] { return device->ConnectMode(); };
    settingsHooks.startFirmwareUpdater = [&shown] {
        if (shown) shown->StartFirmwareUpdater();
    };
    auto settingsPage = std::make_unique<SettingsPage>(settingsHooks, applicationSettings, resetHost);
    settingsPage->Logic().SetKeyPage({[page = keyPage.get()] { return page->Logic().KeyProfile(); },
                                      [page = keyPage.get()] { page->Logic().LoadKeyPage(); }});
    settingsPage->Reset().AddControlReset([page = lightPage.get()] { page->ResetControls(); });
    auto screenPage = std::make_unique<ScreenPage>(
        ScreenPage::Tasks{[&queue](int task) { queue.Push(task); }, [&queue] { return queue.Empty(); },
                          [&shown](int task) {
                              if (shown) shown->WaitForTask(task);
                          },
                          [&shown](WaitDialog which, OXA::MDialog& dialog) {
                              if (shown) shown->RunWaitDialog(which, dialog);
                          },
                          [&device] {
                              const DeviceEntry* k = device->GetCatalogue().FindKeyboard(device->CurrentDeviceType());
                              return k ? k->deviceInfo : CString();
                          }},
        [&shown](std::function<void()> work) {
            if (shown) shown->PostToUi(std::move(work));
        },
        dataFolder, startup.programFolder);
    PageTasks features(*device, *lightPage);
    features.SetScreenPage(screenPage.get());
    features.SetKeyPage(keyPage.get());
    features.SetUserLightPage(userLightPage.get());
    features.SetMacroPage(macroPage.get());
    features.SetMusicPage(musicPage.get());
    features.SetSettingsPage(settingsPage.get());
    // After a factory reset the keyboard also gets the fresh store's macros.
    features.AddRestoreFillStep([](DataStore& store, RestoreDefaultsValues& values) {
        values.macros = BuildMacroArea(store);
    });
    features.SetDataFolder(dataFolder);
    // Task 14 sends what the pages' reloads chose: it waits (a bounded
    // time) until the UI thread has applied them.
    features.SetUiBarrier([&shown] {
        if (!shown) return false;
        auto reached = std::make_shared<std::promise<void>>();
        std::future<void> done = reached->get_future();
        shown->PostToUi([reached] { reached->set_value(); });
        return done.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    });
    KeyboardDlg window(queue, *device, features, startup.softwareName, startup.programFolder);
    shown = &window;
    window.AddPage(std::move(keyPage));
    window.AddPage(std::move(lightPage));
    window.AddPage(std::move(userLightPage));
    window.AddPage(std::move(macroPage));
    window.AddPage(std::move(musicPage));
    window.AddPage(std::move(settingsPage));
    window.AddPage(std::move(screenPage));
    instance.SetActivationHandler([&window] {
        Say(u"a second start asked this instance to show its window"_qs);
        window.ShowAndRaise();
    });

    // Pictures instead of a window: --screenshot FILE, --screenshots DIR, or
    // no display at all.
    CString shotFolder = options.screenshotFolder;
    if (shotFolder.isEmpty() && options.screenshot.isEmpty() && noDisplay)
        shotFolder = HeadlessScreenshotFolder(startup.softwareName);
    if (!shotFolder.isEmpty() || !options.screenshot.isEmpty()) {
        // After the first view, from the event loop itself (so that what the
        // worker hands over meanwhile is applied): the pictures, then the end.
        auto taken = std::make_shared<bool>(false);
        window.SetViewHook([&window, &options, &app, shotFolder, taken](bool connected) {
            if (*taken) return;  // only the first view
            *taken = true;
            QTimer::singleShot(0, &app, [&window, &options, &app, shotFolder, connected] {
                if (!options.screenshot.isEmpty()) {
                    if (!window.SaveScreenshot(options.screenshot)) Say(u"cannot write "_qs + options.screenshot);
                    window.PostMessageW(OXA::WM_CLOSE);
                    return;
                }
                // Ours alone: no other user reads the pictures or plants links.
                if (QDir().mkpath(shotFolder))
                    QFile::setPermissions(shotFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
                const CString connectedShot = shotFolder + u"/connected.png"_qs;
                if (connected && window.SaveScreenshot(connectedShot)) Say(u"connected view: "_qs + connectedShot);
                // The light page once its effects are loaded and its picture
                // mirrors the keyboard.
                if (connected) window.SelectTab(Pages::PositionOf(Pages::kLight));
                QTimer::singleShot(connected ? 1500 : 0, &app, [&window, &app, shotFolder, connected] {
                    const CString lightShot = shotFolder + u"/light.png"_qs;
                    if (connected && window.SaveScreenshot(lightShot)) Say(u"light page: "_qs + lightShot);
                    // The user light page once its set is shown.
                    if (connected) window.SelectTab(Pages::PositionOf(Pages::kUserLight));
                    QTimer::singleShot(connected ? 1000 : 0, &app, [&window, shotFolder, connected] {
                        const CString userLightShot = shotFolder + u"/userlight.png"_qs;
                        if (connected && window.SaveScreenshot(userLightShot))
                            Say(u"user light page: "_qs + userLightShot);
                        window.SelectTab(Pages::PositionOf(Pages::kHome));
                        const CString homeShot = shotFolder + u"/home.png"_qs;
                        if (window.SaveScreenshot(homeShot)) Say(u"home page: "_qs + homeShot);
                        window.PostMessageW(OXA::WM_CLOSE);
                    });
                });
            });
        });
    }

    const EndSignals endSignals([&window] { window.PostMessageW(OXA::WM_CLOSE); });
    if (options.exitAfterMs >= 0)
        QTimer::singleShot(options.exitAfterMs, &app, [&window] { window.PostMessageW(OXA::WM_CLOSE); });

    // The virtual keyboard window, once the main window's loop runs.
    if (options.virtualKeyboard)
        QTimer::singleShot(0, &app, [&device, &window] {
            if (!VirtualKeyboardDlg::Open(*device, &window)) Say(u"the virtual keyboard window cannot be opened"_qs);
        });

    Say(u"running the main window (show mode %1)"_qs.arg(options.showMode));
    const int code = window.Run(options.showMode);
    VirtualKeyboardDlg::CloseOpen();  // it watches the device side, which ends with main
    if (window.WorkerStopped()) {
        // Closing the store checkpoints its log into the database file and
        // removes the "-wal" and "-shm" files beside it.
        if (!DataStore::Instance().Close()) Say(u"the store could not be closed cleanly"_qs);
    } else {
        // A device exchange still runs after the 1000 ms shutdown allows:
        // end the process rather than destroy what the worker is using.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
