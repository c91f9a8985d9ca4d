// The main window's close paths (close button, notification-area menu,
// end request) and the firmware-version check with the updater start.
#include <QCursor>
#include <QFileInfo>

#include <cstdio>

#include "app/device_link_side.h"
#include "app/shell/language_texts.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/keyboard_dlg.h"
#include "app/window/main_window_ids.h"
#include "app/window/tray_menu.h"
#include "app/window/ui_message_box.h"
#include "app/window/update_tip_dlg.h"
#include "app/window/virtual_keyboard_dlg.h"
#include "oxa/core/manager.h"
#include "platform/external_process.h"
#include "platform/settings_file.h"

using namespace OXA;

void KeyboardDlg::OnCloseButton()
{
    if (ReadRegistryNumber(u"exit_mode"_qs) == 0) {
        // Cancelled (Escape, the dialog's own close): nothing stored, nothing done.
        if (!RunCloseChoice(this, TrayAvailable())) return;
        SetCloseTooltip();
    }
    if (ReadRegistryNumber(u"exit_mode"_qs) == 1) MinimiseToTray();
    else EndProcess();
}

// Hidden in the notification area; without one (bare X, a desktop that has
// none) a hidden window could only come back through a second start, so it
// is iconified like the minimise button does.
void KeyboardDlg::MinimiseToTray()
{
    if (TrayAvailable()) ShowWindow(SW_HIDE);
    else OnMinimize();
}

bool KeyboardDlg::TrayAvailable() const { return m_trayAvailable ? m_trayAvailable() : TrayIcon::Available(); }

// Removes the icon and ends the program with code 0. The window is
// destroyed once the handler that asked for it has returned (it may run
// inside one of the window's controls), which ends its modal run.
void KeyboardDlg::EndProcess()
{
    m_tray.Remove();
    m_endRequested = 0;
    ShowWindow(SW_HIDE);
    m_ui.Post([this] { DestroyMainWindow(); });
}

void KeyboardDlg::OnTrayEvent(unsigned event)
{
    switch (event) {
    case TrayIcon::kLeftDown:
    case TrayIcon::kLeftDoubleClick: ShowAndRaise(); break;
    case TrayIcon::kRightUp: ShowTrayMenu(); break;
    default: break;
    }
}

void KeyboardDlg::ShowTrayMenu()
{
    // On the simulated keyboard it also offers the window that shows its LEDs.
    TrayMenu menu(m_device.Simulation() != nullptr);
    switch (menu.Exec(QCursor::pos())) {
    case TrayMenu::Choice::kOpen: ShowAndRaise(); break;
    case TrayMenu::Choice::kCloseOptions: SendMessageW(WM_COMMAND, MainMessage::kTrayCloseOptions, 0); break;
    case TrayMenu::Choice::kVirtualKeyboard: VirtualKeyboardDlg::Open(m_device, this); break;
    case TrayMenu::Choice::kExit: SendMessageW(WM_COMMAND, MainMessage::kTrayExit, 0); break;
    case TrayMenu::Choice::kNone: break;
    }
}

void KeyboardDlg::CheckFirmwareVersion()
{
    KillTimer(MainMessage::kFirmwareTimer);
    const LayoutFile layout = m_device.CurrentLayout();
    if (m_device.Discovery().CheckFirmwareVersion(layout.firmware) != DeviceDiscovery::FirmwareCheck::kOlder) return;
    if (RunUpdatePrompt(this)) StartFirmwareUpdater();
}

void KeyboardDlg::StartFirmwareUpdater()
{
    const LayoutFile layout = m_device.CurrentLayout();
    if (!layout.firmware.Offered()) return;
    int release = 0;
    if (!m_device.Manager().GetFirmwareRelease(release)) release = 0;
    if (!DeviceDiscovery::IsFirmwareOlder(release, layout.firmware.version)) {
        ShowMessageBox(this, GetText(157), GetText(175), CUIMessageBox::kStyleOk);
        return;
    }
    StartUpdater(layout);
}

// The updater lies in "firmware/" beside the program; without it accepting
// has no effect. The HID interfaces are closed for it, the window waits
// hidden and disabled, and the worker waits for the process to end before
// it opens the link again and shows the window.
void KeyboardDlg::StartUpdater(const LayoutFile& layout)
{
    const CString file = m_programFolder + u"/firmware/"_qs + layout.firmware.file;
    if (layout.firmware.file.contains(u'/') || !QFileInfo(file).isFile()) return;
    // The worker closes the link between two exchanges and starts it: this
    // thread never waits for a keyboard.
    EnableWindow(0);
    ShowWindow(SW_HIDE);
    m_worker.StartProgramAlone(file);
}
