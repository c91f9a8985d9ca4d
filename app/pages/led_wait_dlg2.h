#pragma once
// The upload's wait dialog: "Sending to keyboard..." with the progress text
// and bar, closed by the worker when the upload task has run.
#include "oxa/core/dialog.h"

namespace OXA {
class MProgress;
class MText;
}  // namespace OXA

class LEDWaitDlg2 : public OXA::MDialog {
public:
    static constexpr int kWidth = 395;
    static constexpr int kHeight = 150;

    ~LEDWaitDlg2() override { DestroyWindow(); }

    const char16_t* GetWindowClassName() const override { return u"LEDWaitDlg"; }
    int OnInitDialog() override;
    void InitUI(OXA::CRect client) override;

    // UI thread: "Loading: p%" and the bar at p.
    void SetUploadProgress(int percent);

private:
    OXA::MText* m_progressText = nullptr;
    OXA::MProgress* m_progress = nullptr;
};
