#pragma once
// The small busy window a page shows while the worker sends what it
// queued: the loading animation on a dark square, always on top, movable.
// The worker's end of the task closes it with OK.
#include "oxa/core/dialog.h"

class WaitDlg : public OXA::MDialog {
public:
    static constexpr int kSize = 102;

    // Closes the window first: its timers stop and a running tick ends
    // before any part of this object is destroyed.
    ~WaitDlg() override { DestroyWindow(); }

    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;
};
