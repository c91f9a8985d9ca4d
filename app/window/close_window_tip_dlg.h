#pragma once
// The close choice: minimise to the notification area or exit. Stores the
// choice as "exit_mode" ("1" minimise, "2" exit) when applied; Escape or
// the window's own close cancel it (nothing stored). Without a notification
// area a note under the options says that minimising goes to the taskbar.
#include "oxa/core/dialog.h"

class CloseWindowTipDlg : public OXA::MDialog {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;
    // With the note about the missing notification area.
    static constexpr int kHeightWithNote = 236;
    // The question above the two options: a text of ours.
    static constexpr int kQuestionText = 173;
    // The note shown when there is no notification area.
    static constexpr int kNoTrayText = 1247;

    explicit CloseWindowTipDlg(bool trayAvailable = true) : m_trayAvailable(trayAvailable) {}
    // Closes the window first: its timers stop and a running tick ends
    // before any part of this object is destroyed.
    ~CloseWindowTipDlg() override { DestroyWindow(); }

    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int OnKeyDown(unsigned vk, unsigned repeat, unsigned flags) override;

private:
    bool m_trayAvailable;
};

// Runs the dialog modally over the owner; true when it was applied, false
// when it was cancelled. `trayAvailable`: a notification area exists now.
bool RunCloseChoice(OXA::MWindow* owner, bool trayAvailable);
