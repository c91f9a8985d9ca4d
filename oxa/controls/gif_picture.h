#pragma once
// Animated GIF stretched over the control. On the window's tick (after
// AddMTimer) it shows the next frame every fifth tick while running; the
// delays stored in the file are not used.
//
// The frames are scaled to the control and converted to the window's pixel
// format once, and the part of each frame that differs from the one before
// is found once: a step repaints only that part, by copying. Opaque frames
// are kept as the first frame whole and, for each other frame, only the part
// in which it differs from the first.
#include <atomic>
#include <mutex>
#include <vector>

#include "oxa/core/control_font.h"

namespace OXA {

class OXA_API CGifPicture : public MControlFont {
public:
    CGifPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

    // Relative to the skin folder; 0 when not attached or not loadable.
    int SetImage(const CString& path, int frames) override;
    using MControlFont::SetImage;
    int GetFrameCount() const;
    int GetCurrentFrame() const { return m_frame.load(); }
    // Only for pictures of more than one frame (else 0): selects frame and
    // starts (run 1) or stops the animation.
    int SetRunState(int run, int frame);
    int IsRun() const { return m_running; }
    void SetMouseMoveActive(bool active) { m_mouseActive = active; }
    // The part of the control (control coordinates) that changes when frame
    // `index` follows the frame before it; empty when nothing does.
    CRect GetFrameChange(int index) const;

    void DrawControl(HDC& hdc, CRect paint) override;
    void SetControlRect(CRect rect) override;
    int OnControlTimer() override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int CoversOpaquely(const CRect& rect) const override;

private:
    // Reads the file's frames and scales them to the control's size (frames
    // lock held).
    void PrepareFrames();

    mutable std::mutex m_framesLock;  // the frames and their changes
    CString m_path;                   // the file, read again when the size changes
    int m_count = 0;                  // frames in the file
    std::vector<QImage> m_frames;     // at the control's size: all, or (opaque) the first
    std::vector<QImage> m_patches;    // opaque: per frame, its part that differs from the first
    std::vector<CRect> m_patchRects;  // where each patch goes (control coordinates)
    std::vector<CRect> m_changes;     // per frame: what differs from the one before
    bool m_opaque = false;            // every pixel of every frame is opaque
    std::atomic<int> m_frame{0};
    int m_ticks = 0;
    bool m_mouseActive = false;
};

}  // namespace OXA
