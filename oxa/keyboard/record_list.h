#pragma once
// The macro editor's event list: one row per event with its name, its kind
// ("Key Dn", "Key Up", "Mouse Dn", "Mouse Up", nothing for other types) and
// the pause after it, in macro order. Rows are drawn into a render cache
// only for the part shown; the vertical bar scrolls them, a wheel notch by
// ten bar rows. The pause of the selected row is edited in place (digits,
// at most 5; empty counts as 10).
//
// Notifications to the parent: 1 (selected row or -1) on a left press, 5
// (selected row) on a right release over a row, 29 (0, row) when an in-place
// edit changed a pause. The row list has its own lock: rows may be added
// from one thread while another draws.
#include <memory>
#include <mutex>
#include <vector>

#include "oxa/core/panel.h"

class QImage;

namespace OXA {

class MEdit;
class MImageList;

struct OXA_API RecordItem {
    CString text;
    int type = 0;
    int value = 0;
    int delay = 0;
    CRect rect;  // in the render cache, set when drawn
};

class OXA_API CRecordList : public MPanel {
public:
    CRecordList(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~CRecordList() override;

    // Appends; returns the new row's index. The list scrolls to its end.
    int AddString(const CString& text, int type, int value, int delay);
    // Before `index` (-1 or an empty list appends); returns count - 1.
    int InsertString(int index, const CString& text, int type, int value, int delay);
    // The last row's pause; false on an empty list.
    bool UpdateDelayTime(int delay);
    // A row's pause (false outside the list).
    bool SetItemDelay(int index, int delay);
    int GetItemCount() const;
    // 0 below -1 or beyond the last row; otherwise 1 (no notification).
    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }
    int DeleteItem(int index);
    int DeleteAllItems();
    // Exchanges two valid, different rows (the caller repaints).
    void SwapItem(int a, int b);
    // The rows in order; they stay owned by the list.
    std::vector<RecordItem*> GetRecordItems() const;
    // Starts the in-place edit of the selected row's pause.
    void ShowEdit();
    // Ends it; `force` 0 keeps an edit of the selected row going. A changed
    // pause is stored and reported (29).
    void HideEdit(int force);
    int GetEditIndex() const { return m_editIndex; }
    MEdit* GetEdit() const { return m_edit; }
    void EnableEdit(int enable) { m_editEnabled = enable; }
    int SetImageList(MImageList* images);
    MImageList* GetImageList() const { return m_images; }
    int GetHoverIndex() const { return m_hover; }
    // The kind column's text of an event type.
    static CString KindText(int type);

    static constexpr int kNameLeft = 0, kNameRight = 160;
    static constexpr int kKindLeft = 180, kKindRight = 280;
    static constexpr int kDelayLeft = 300, kDelayRight = 420;
    static constexpr int kWheelRows = 10;

    void DrawControl(HDC& hdc, CRect paint) override;
    int SetControlFocus(int focus) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlRect(CRect rect) override;
    int OnMousePointChange(CPoint& pt) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
    int OnControlScroll(int kind, unsigned down, CPoint pt) override;
    int OnControlWheel(int delta, CPoint pt) override;
    int OnControlRButtonUp(unsigned flags, CPoint pt) override;

private:
    bool Valid(int index) const { return index >= 0 && index < int(m_items.size()); }
    // Shows or hides the bar and sets its range for the rows; `toEnd`
    // moves it to the end.
    void UpdateScrollBar(bool toEnd);
    int RowWidth() const;
    // The row under a window point among the rows drawn last; -1 for none.
    int RowAt(CPoint pt) const;
    CRect ScreenRect(int index) const;
    void Repaint();

    mutable std::recursive_mutex m_lock;  // the rows
    std::vector<std::unique_ptr<RecordItem>> m_items;
    int m_itemHeight = 41;
    int m_hover = -1;
    int m_selected = -1;
    int m_editIndex = -1;
    int m_firstDrawn = -1;
    int m_lastDrawn = -1;
    int m_cacheOffset = 0;  // y0: where the shown part starts in the cache
    int m_editEnabled = 1;
    MImageList* m_images = nullptr;
    ARGB m_textColour[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    MEdit* m_edit = nullptr;
};

}  // namespace OXA
