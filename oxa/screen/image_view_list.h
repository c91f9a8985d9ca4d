#pragma once
// The horizontal strip of an animation's frames: one 205-pixel tile per
// frame with its thumbnail and, when the frame has a delay, an orange
// badge with the delay in milliseconds at the tile's bottom right. Pressing
// the left button selects the tile under the pointer; releasing it reports
// code 9 when the pointer is in the selected tile's badge area (also for a
// frame without a badge) and 2 elsewhere; a double-click reports 3; a right
// release selects the tile under the pointer and reports 5. The wheel
// scrolls the strip.
//
// Items are shared, never changed once published: an item handed out by
// GetImageViewItems stays valid and unchanged while the worker thread
// replaces or deletes it in the list.
#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "oxa/core/panel.h"
#include "oxa/screen/screen_thumbnail.h"

namespace OXA {

struct ImageViewItem {
    CString text;
    CString imageFile;      // the frame's stored file
    CString editImageFile;  // the file the frame shows now
    ScreenThumbnail thumbnail;
    int delay = 0;          // milliseconds
    int frameId = 0;
    CString frameName;
};

class OXA_API ImageViewList : public MPanel {
public:
    static constexpr int kTilePitch = 205;
    static constexpr int kTileWidth = 182;
    static constexpr CRect kThumbBox{3, 2, 179, 104};  // inside a tile
    static constexpr ARGB kBadgeColor = 0xFFEE6E01u;
    static constexpr ARGB kTextColor = 0xFF050505u;
    using ItemPtr = std::shared_ptr<const ImageViewItem>;

    ImageViewList(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~ImageViewList() override;

    int AddString(const CString& file, int delay, int frameId, const CString& name);
    // Inserts after index (index -1 inserts at the front).
    int AddString(int index, const CString& file, int delay, int frameId, const CString& name);
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount();
    int GetCurSel();
    void SetCurSel(int index);
    CString GetItemImageFile(int index);
    CString GetItemEditImageFile(int index);
    // The frame now shows file; its thumbnail is reloaded when file reads.
    void UpdateItemImageFile(int index, const CString& file);
    int GetItemDelayTime(int index);
    void SetItemDelayTime(int index, int delay);
    void SetDelayTime(int delay);
    int GetFrameID(int index);
    CString GetFrameItemName(int index);
    std::vector<ItemPtr> GetImageViewItems();
    void SetItemImage(const CString& hoverPicture, const CString& normalPicture);
    int GetHoverItem();
    // The tile of an item in window coordinates as it is drawn now.
    CRect GetTileRect(int index);
    // The frames' stored files as one looping GIF of width x height (width
    // below 1: 320). False when nothing, or not the whole file, was written.
    bool SaveGIFImageFile(const CString& path, int width, int height);

    void DrawControl(HDC& hdc, CRect paint) override;
    void SetControlRect(CRect rect) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
    int OnControlRButtonUp(unsigned flags, CPoint pt) override;
    int OnControlWheel(int delta, CPoint pt) override;

private:
    CRect TileAt(int index) const;
    int HitLocked(CPoint content) const;
    void LayoutBars();
    void RepaintTile(int index);
    void Changed();
    void DrawTile(QPainter& p, const ImageViewItem& item, int index, CRect tile);
    // Replaces item index by a changed copy (lock held).
    template <typename Change>
    bool ChangeLocked(int index, Change change);

    std::recursive_mutex m_itemLock;
    std::vector<std::shared_ptr<ImageViewItem>> m_items;
    int m_select = -1;
    int m_hover = -1;
    int m_firstVisible = 0;
    int m_lastVisible = -1;
    std::atomic<bool> m_layoutStale{true};
    QImage m_hoverPicture;
    QImage m_normalPicture;
};

}  // namespace OXA
