#pragma once
// The screen frame editor. It shows a frame fitted into the view on black
// and lets the user draw over it: pen and eraser strokes (smooth curves
// through the points, at most 500 points each) and texts that can be
// selected, moved and resized. Every change is written at once to the
// frame's working copy ("<data folder>edit/edit_<name>") at the picture's
// own size; SaveImageData copies the working copy over the frame. In
// preview the view plays a list of frames by their delays instead.
//
// Notifications: 32 when the working copy was written, 5 when the right
// button is released inside (not in preview).
//
// The drawing list and the preview list each have a lock of their own:
// the program's worker thread may fill the preview while the window paints.
#include <QImage>
#include <QPoint>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "oxa/core/control_font.h"
#include "oxa/screen/screen_thumbnail.h"

namespace OXA {

class OXA_API ImageView : public MControlFont {
public:
    static constexpr int kModeSelect = 100;
    static constexpr int kModePen = 102;
    static constexpr int kModeEraser = 111;
    static constexpr int kMaxStrokePoints = 500;
    static constexpr int kMinTextSize = 6;
    static constexpr int kMaxTextSize = 60;
    static constexpr ARGB kSelectionColor = 0xFF06B025u;
    static constexpr ARGB kGridColor = 0xC8646464u;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct DrawItem {
        int kind = 2;  // 1 text, 2 pen stroke, 3 eraser stroke
        ARGB colour = 0xFF000000u;
        int size = 2;  // text size in pixels, or pen width
        CString text;
        QPoint position;  // text anchor, view coordinates
        CRect rect;       // measured text box, view coordinates
        std::vector<QPoint> points;  // strokes, view coordinates
    };

    ImageView(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~ImageView() override;

    // --- editing ---------------------------------------------------------------
    CString SetImage(const CString& path);
    CString GetEditImageFile() const { return m_workingCopy; }
    // Copies the working copy over the source file; true when it was copied.
    bool SaveImageData();
    // Writes the working copy; true (and code 32) when the whole file was
    // written.
    bool SaveCurrentImage();
    // A picture at least as wide or as tall as the view is fitted into it
    // and written back to path; a smaller one is left alone. False when the
    // file was not read or not completely written.
    bool SaveCurrentImage(const CString& path);
    void SetColorValue(COLORREF colour);
    COLORREF GetColorValue() const { return m_colour; }
    void AddText(const CString& text);
    void SetDrawMode(int mode);
    int GetDrawMode() const { return m_mode; }
    void SetEraserMode() { SetDrawMode(kModeEraser); }
    void SetPenSize(int width) { m_penWidth = width; }
    void SetFontSize(int size);
    void SetShowGridLine(bool on);
    void SetScale100(float) { UpdateControl(1, 0); }
    void ClearCurEdit();
    void RecoverCurEdit();
    // A copy of the drawing list and the selected item (tests and pages).
    std::vector<DrawItem> GetDrawItems();
    int GetSelectedItem();
    // Where the picture is shown, view coordinates.
    CRect GetPictureRect() const;

    // --- preview ---------------------------------------------------------------
    void AddString(const CString& file, int delay, int frameId);
    void DeleteAllItems();
    CString GetItemImageFile(int index);
    int GetItemCount();
    void SetImagePreviewMode(bool on);
    bool IsPreviewMode();
    int GetPreviewIndex();
    // The clock preview timing reads (steady_clock unless set).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // --- control -----------------------------------------------------------------
    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlTimer() override;
    int OnControlSetCursor(unsigned flags, CPoint pt) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlRButtonUp(unsigned flags, CPoint pt) override;
    int OnControlScroll(int kind, unsigned down, CPoint pt) override;

private:
    struct PreviewItem {
        CString file;
        QImage picture;
        ScreenThumbnail fitted;  // for the view size it was made for
        int delay = 0;
        int frameId = 0;
    };

    double ViewAspect() const;
    // Draws the drawing list with its view origin at offset (lock held).
    void DrawItemsLocked(QPainter& p, QPoint offset);
    void MeasureTextLocked(DrawItem& item);
    QFont TextFont(int size);
    void DrawGrid(QPainter& p, CRect view);
    const QImage& ShownPicture(CSize view, CRect& placed);
    void ChangeSelectedSize(int step);

    // Picture being edited (UI thread).
    QImage m_picture;
    QImage m_shown;  // m_picture fitted into the view, made once per size
    CSize m_shownFor;
    CString m_source;
    CString m_workingCopy;
    // Drawing list.
    std::recursive_mutex m_drawLock;
    std::vector<DrawItem> m_items;
    int m_selected = -1;
    // Editing state (UI thread).
    int m_mode = kModePen;
    int m_penWidth = 2;
    int m_textSize;
    COLORREF m_colour = 0x00016EEEu;  // RGB(0xEE, 0x6E, 0x01)
    bool m_grid = false;
    bool m_changed = false;
    bool m_dragging = false;
    QPoint m_last;
    // Preview list and state.
    std::recursive_mutex m_itemLock;
    std::vector<PreviewItem> m_preview;
    bool m_previewOn = false;
    int m_previewIndex = 0;
    int m_previewCount = 0;
    std::chrono::steady_clock::time_point m_previewStart;
    Clock m_clock;
};

}  // namespace OXA
