/*
 * Carries the main window's life cycle and message routing: creation sized to the screen, the
 * modal run, the start-up that links the device side, icon, timer and worker, and the teardown.
 * Window messages and control notifications that the frame does not take are offered to the pages
 * in order, and the first page that takes one ends the search. Work from other threads reaches the
 * UI thread through m_ui.Post, so wait dialogs close and the window comes back on that thread.
 * DestroyMainWindow is guarded by m_destroyed, so the close message, the end request, Run and the
 * destructor may all call it and only the first call tears down.
 */
#include "app/window/keyboard_dlg.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "app/device_link_side.h"
#include "app/shell/language_texts.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "app/window/wait_dlg.h"
#include "app/window/window_placement.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/keyboard/device_list.h"
#include "oxa/core/manager.h"

using namespace OXA;

KeyboardDlg::KeyboardDlg(TaskQueue& queue, DeviceLinkSide& device, FeatureTasks& features,
                         const CString& softwareName, const CString& programFolder)
    : m_device(device),
      m_softwareName(softwareName),
      m_programFolder(programFolder),
      m_worker(queue, device, features, *this)
{
}

KeyboardDlg::~KeyboardDlg()
{
    // Tears down only when no close path has already done so.
    if (!m_destroyed) DestroyMainWindow();
}

void KeyboardDlg::AddPage(std::unique_ptr<MainPage> page)
{
    // A null page is dropped, so every stored page can be called without a check.
    if (page) m_pages.push_back(std::move(page));
}

bool KeyboardDlg::CreateMainWindow()
{
    // A second call makes no second window.
    if (m_created) return true;
    // On a screen smaller than the window (1024 x 768) the window is made as
    // small as the screen's available area and lays its frame out for that
    // size: the caption bar with its buttons and the page tabs stay on the
    // screen. The offscreen platform's screen is shown to no one; pictures
    // taken there keep the full size.
    QSize size(kWidth, kHeight);
    if (QGuiApplication::platformName() != u"offscreen"_qs)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = FitWindowSize(size, screen->availableGeometry());
    // On failure m_created stays false, so a later call tries again.
    if (!Create(nullptr, m_softwareName, kStyle, 0, CRect(0, 0, size.width(), size.height()))) return false;
    CenterWindow();
    m_created = true;
    return true;
}

int KeyboardDlg::Run(int showMode)
{
    // Exit code 1 when the window cannot be made.
    if (!CreateMainWindow()) return 1;
    // A hidden start needs the notification area to come back from; without
    // one the window starts iconified.
    ShowModal(showMode != 0 ? SW_SHOW : TrayAvailable() ? SW_HIDE : SW_SHOWMINIMIZED);
    // The modal run may end without a teardown; it happens here. m_endRequested is -1 when no end
    // was asked and 0 after EndProcess, and both give exit code 0.
    if (!m_destroyed) DestroyMainWindow();
    return m_endRequested < 0 ? 0 : m_endRequested;
}

int KeyboardDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    // The view is set before the list is filled and the worker starts, so the first device reports
    // already reach this window.
    m_device.SetView(this);
    // The icon's callback only posts the event; OnWindowMessage later takes it as kTrayCallback
    // and keeps its low 16 bits.
    m_tray.Add(m_programFolder + u"/Varnet.ico"_qs, m_softwareName, [this](unsigned event) {
        PostMessageW(MainMessage::kTrayCallback, 0, long(event));
    });
    SetIcon(QImage(m_programFolder + u"/Varnet.ico"_qs));
    FillDeviceList();
    SetMTimer(16);
    // The worker starts last, once the view, the icon and the device list exist.
    m_worker.StartWorker();
    return 1;
}

bool KeyboardDlg::DestroyMainWindow()
{
    if (m_destroyed) return true;
    // Set before any step, so a call made during the teardown returns at once.
    m_destroyed = true;
    // The worker stops first so that it no longer reports to controls that are about to go; the
    // result is kept for WorkerStopped.
    const bool stopped = m_worker.StopWorker();
    m_workerStopped = stopped;
    m_device.SetView(nullptr);
    m_ui.Close();
    m_tray.Remove();
    if (m_deviceList) m_deviceList->ClearList();
    // There is no handle when creation failed.
    if (GetSafeHwnd()) DestroyWindow();
    return stopped;
}

void KeyboardDlg::PostNcDestroy()
{
    // The manager owns these controls; clearing the pointers once the window is gone lets the null
    // checks in ApplyLanguageTexts, PlacePageTitle and FindControl skip them.
    m_background = nullptr;
    m_animated = nullptr;
    m_caption = m_pageTitle = m_noKeyboardText = nullptr;
    m_pageIcon = m_logo = m_modePicture = nullptr;
    m_battery = nullptr;
    m_tabs = nullptr;
    m_containers.fill(nullptr);
    m_devicePicture = nullptr;
    m_deviceList = nullptr;
}

MControl* KeyboardDlg::FindControl(unsigned id)
{
    if (MControl* c = GetControl(id)) return c;
    // Controls created inside a page container are not the window's own, so each container's
    // children are searched, each under that container's lock.
    for (MTabLayout* page : m_containers) {
        if (!page) continue;
        std::lock_guard lock(page->ChildrenLock());
        for (MControl* child : page->GetControls())
            if (child->GetControlID() == id) return child;
    }
    return nullptr;
}

long KeyboardDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam)
{
    using namespace MainMessage;
    switch (msg) {
    // Raw input goes straight to the base handling and is not routed.
    case kRawInput: return MDialog::OnWindowMessage(msg, wParam, lParam);
    case WM_CLOSE:
        // The worker stops before the controls it reports to go away.
        DestroyMainWindow();
        return 0;
    case kTrayCallback: OnTrayEvent(unsigned(lParam) & 0xFFFF); return 0;
    case kEndRequest:
        // Any other value in lParam is ignored.
        if (unsigned(lParam) == kEndRequestValue) EndProcess();
        return 0;
    case kKeyCaptured:  // the macro page's key display
    case kKeyMenuPicture:
    case kKeyMenuOther:
    case kMacroMenu:
    case kAnimationMenu:
    case kScreenMenu:
        // The first page that returns true takes the menu message.
        for (auto& page : m_pages)
            if (page->OnMenuMessage(msg, unsigned(lParam))) break;
        return 0;
    case kApplyLanguage:
        ApplyLanguageTexts();
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    case WM_COMMAND:
        if ((wParam & 0xFFFF) == kTrayExit) {
            EndProcess();
            return 0;
        }
        if ((wParam & 0xFFFF) == kTrayCloseOptions) {
            // The tooltip is refreshed even when the dialog was cancelled; then it simply shows
            // the stored choice again.
            RunCloseChoice(this, TrayAvailable());
            SetCloseTooltip();
            return MDialog::OnWindowMessage(msg, wParam, lParam);
        }
        break;
    default: break;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

int KeyboardDlg::OnTimer(unsigned id)
{
    // Other timers are ignored.
    if (id == MainMessage::kFirmwareTimer) CheckFirmwareVersion();
    return 0;
}

long KeyboardDlg::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    using namespace MainId;
    // A tab notification is taken whatever its code; wParam carries the tab position.
    if (id == kTabs) {
        SwitchPage(int(wParam));
        return 0;
    }
    // The frame's controls react only to code 2; anything else goes to the pages.
    if (code == 2) {
        switch (id) {
        case kClose: OnCloseButton(); return 0;
        case kMinimise: OnMinimize(); return 0;
        case kWebsite: OpenWebsite(); return 0;
        case kDevicePicture: EnterMainFrame(); return 0;
        case kDeviceList:
            if (m_deviceList) m_device.OnDeviceListSelect(m_deviceList->GetSelectDevice());
            return 0;
        default: break;
        }
    }
    for (auto& page : m_pages)
        if (page->OnMessage(id, code, wParam, lParam)) break;
    return 0;
}

void KeyboardDlg::OpenWebsite()
{
    const CString address = m_device.GetCatalogue().software.website;
    // An empty address opens nothing; QUrl::fromUserInput also accepts text without a scheme.
    if (!address.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void KeyboardDlg::QueueTaskAndWait(int task)
{
    // Queued before the wait dialog opens, so the worker can already be running the task while the
    // UI thread waits in the modal run.
    m_worker.QueueTask(task);
    WaitForTask(task);
}

void KeyboardDlg::WaitForTask(int task)
{
    const WaitDialog which = WaitDialogOfTask(task);
    // A task that has no wait dialog returns at once.
    if (which == WaitDialog::kNone) return;
    WaitDlg wait;
    if (!wait.Create(GetSafeHwnd(), CString(), kStyle, WS_EX_TOOLWINDOW, CRect(0, 0, WaitDlg::kSize, WaitDlg::kSize)))
        return;
    RunWaitDialog(which, wait);
}

void KeyboardDlg::RunWaitDialog(WaitDialog which, MDialog& dialog)
{
    dialog.CenterWindow(this);
    // The slot is filled only while the modal run lasts, so a close that arrives later finds
    // nothing.
    m_waitDialogs[size_t(which)] = &dialog;
    dialog.ShowModal(SW_SHOW);
    m_waitDialogs[size_t(which)] = nullptr;
}

void KeyboardDlg::CloseWaitDialog(WaitDialog which)
{
    m_ui.Post([this, which] {
        // Runs on the UI thread; when no dialog of that kind is open, the close is dropped.
        if (MDialog* open = m_waitDialogs[size_t(which)]) open->DoOK();
    });
}

void KeyboardDlg::RestoreAfterExternalProgram()
{
    m_ui.Post([this] {
        // Undoes StartUpdater's disabled and hidden state.
        EnableWindow(1);
        ShowWindow(SW_SHOW);
    });
}

void KeyboardDlg::ShowAndRaise()
{
    ShowWindow(SW_SHOWNORMAL);
    BringToTop();
}

void KeyboardDlg::ApplyLanguageTexts()
{
    // The default caption returns only while no keyboard name is shown.
    if (m_caption && m_keyboard.name.isEmpty()) m_caption->SetTitle(GetText(1, u"CAPTION"_qs));
    if (m_noKeyboardText) m_noKeyboardText->SetTitle(GetText(63));
    const int position = Pages::PositionOf(m_currentPage);
    // Position 0 (home) and an unknown page (-1) leave the title as it is.
    if (m_pageTitle && position > 0) m_pageTitle->SetTitle(GetText(Pages::At(position).titleText));
    PlacePageTitle();
    SetCloseTooltip();
    SetFrameTooltips();
    for (auto& page : m_pages) page->ApplyLanguage();
    // Repaints the whole window, since texts changed everywhere.
    InvalidateRect(nullptr, 0);
}
