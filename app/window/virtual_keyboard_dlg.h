#pragma once
// The "Virtual keyboard" window: what the simulated keyboard shows, live.
// Only the simulated keyboard can be watched, so the window opens only with
// the simulator. One window at a time; opening again brings it forward.
//
// Entry points (UI thread): VirtualKeyboardDlg::Open(side, mainWindow) from
// a menu or the command line, VirtualKeyboardDlg::CloseOpen() before the
// device side goes away. It opens beside the main window, inside the screen.
#include "oxa/core/dialog.h"

class DeviceLinkSide;
class VirtualKeyboardView;

class VirtualKeyboardDlg : public OXA::MDialog {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 400;
    static constexpr int kHeaderHeight = 40;
    // About 30 repaints a second.
    static constexpr unsigned kFrameMs = 33;

    // Opens the window beside `beside` (when given and shown), or shows and
    // raises the open one. Null on real hardware (no simulator) or when the
    // window cannot be created.
    static VirtualKeyboardDlg* Open(DeviceLinkSide& side, OXA::MWindow* beside = nullptr);
    // Its title: a language text.
    static constexpr int kTitleText = 1245;
    // The open window; null when none is open.
    static VirtualKeyboardDlg* Current();
    // Closes and frees the open window.
    static void CloseOpen();

    explicit VirtualKeyboardDlg(DeviceLinkSide& side);
    ~VirtualKeyboardDlg() override;

    // Where a key of the keyboard shown is drawn (client coordinates).
    OXA::CRect KeyRect(int keyCode);
    // The status line's words for the keyboard shown.
    QString StateText();

    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void PostNcDestroy() override;

private:
    void PlaceBeside(OXA::MWindow* beside);

    DeviceLinkSide& m_side;
    VirtualKeyboardView* m_view = nullptr;  // owned by the paint manager
    bool m_closed = false;
};
