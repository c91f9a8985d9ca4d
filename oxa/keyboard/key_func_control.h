#pragma once
// The key function chooser: a fixed picture of a full keyboard plus a row of
// eighteen media and system functions, drawn as small rectangles. A left
// press anywhere inside reports code 1 (wParam: the item under the mouse,
// -1 between items); the owner then reads the pressed item with
// GetCurItemData. SetItemCheckByItemData marks the item the selected key
// already has. The chooser never scrolls.
//
// The owner may change the items from another thread than the one that
// paints: the item list has its own lock.
#include <QImage>
#include <memory>
#include <mutex>
#include <vector>

#include "oxa/core/panel.h"

namespace OXA {

class OXA_API KeyFuncControl : public MPanel {
public:
    struct Item {
        CString text;         // shown on a key; the tooltip of a function
        int itemData = 0;     // HID usage below 500, else a function 500..517
        int value2 = 0;
        int value3 = 0;
        std::unique_ptr<QImage> icon;  // functions only; null shows the text
        CRect rect;           // control coordinates
    };

    static constexpr ARGB kItemFill = 0xFF515151u;
    static constexpr ARGB kItemOutline = 0xFFB4B4B4u;
    static constexpr int kIconSize = 20;

    KeyFuncControl(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~KeyFuncControl() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& hdc, CRect paint) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlScroll(int kind, unsigned down, CPoint pt) override;
    // Keeps a picture (skin folder + path) and its frame size; not drawn.
    int SetImage(const CString& path, int frames) override;
    using MControlFont::SetImage;

    // The built-in 129 items (18 functions, 111 keys); no repaint.
    void InitItemInfo();
    void ClearItems();
    // The first item with that data gets the text; no repaint.
    void SetItemDesc(int itemData, const CString& text);
    // Marks the first item matching all three values (none for itemData 0)
    // and repaints.
    void SetItemCheckByItemData(int itemData, int value2, int value3);
    // The item pressed last; false (nothing written) when none.
    bool GetCurItemData(int& unused, int& itemData, int& value2, int& value3, CString& text);

    // Filled under the items (0: the window shows through).
    void SetBackgroundColour(ARGB colour);

    // --- inspection --------------------------------------------------------
    int GetItemCount();
    // Data, text, rect and whether it has an icon, of item i; false out of range.
    bool GetItem(int index, int& itemData, CString& text, CRect& rect, bool& hasIcon);
    int GetHoverIndex() const { return m_hover; }
    int GetCurIndex() const { return m_current; }
    int GetCheckIndex() const { return m_checked; }
    // Renders counted since creation (benchmarks and tests).
    int GetRenderCount() const { return m_renders; }

private:
    static Item MakeItem(int itemData, const CString& text, CRect rect, const CString& iconPath);
    int HitLocked(CPoint local) const;
    void Render(QPainter& p);

    std::recursive_mutex m_itemsLock;
    std::vector<Item> m_items;
    int m_hover = -1;
    int m_current = -1;
    int m_checked = -1;
    bool m_tooltipShown = false;
    QImage m_image;
    int m_frames = 1;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_renders = 0;
    ARGB m_background = 0;
};

}  // namespace OXA
