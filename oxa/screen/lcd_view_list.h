#pragma once
// The vertical list of screen animations: one 150-pixel tile per animation
// with its thumbnail and "<title>: <frame count>" under it. The tile under
// the pointer and the selected tile show the hover picture, the others the
// normal one; an animation without frames shows the control's own picture.
// Moving over the hovered tile reports code 11 (its layer id), releasing
// the left button over a tile selects it and reports 2 (its index), a
// double-click reports 3.
//
// The list also carries the screen conversions: an animation file to PNG
// frame files and delays, a picture to PNG, a picture to RGB565.
//
// The program's worker thread adds and deletes items while the window
// paints: the items are guarded by a recursive lock, thumbnails are decoded
// before the lock is taken, and the scroll bar follows at the next paint.
#include <QImage>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "oxa/core/panel.h"
#include "oxa/screen/screen_thumbnail.h"

namespace OXA {

class OXA_API LCDViewList : public MPanel {
public:
    static constexpr int kTilePitch = 150;
    static constexpr CRect kThumbBox{3, 5, 172, 105};  // inside a tile
    static constexpr ARGB kTextColor = 0xFF050505u;

    struct Item {
        CString text;
        ScreenThumbnail thumbnail;
        int frameCount = 0;
        CString textCopy;
        int layerId = 0;
        CRect itemRect;  // control coordinates, set at drawing time
    };

    LCDViewList(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~LCDViewList() override;

    // --- items ---------------------------------------------------------------
    int AddString(const CString& text, const CString& pictureFile, int frameCount, int layerId);
    void DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount();
    int GetCurSel();
    void SetCurSel(int index);
    int GetItemLEDId(int index);
    void SetItemLEDId(int index, int id);
    void SetItemLEDIdSelect(int id);
    int GetItemFrameSize(int index);
    void SetFrameSize(int index, int count);
    int GetCurImageFrameSize();
    void SetFrameData(int index, const CString& pictureFile, int frameCount);
    CString GetItemText(int index);
    // Tile pictures, relative to the skin folder.
    void SetItemImage(const CString& hoverPicture, const CString& normalPicture);
    int GetHoverItem();
    // The tile of an item in window coordinates as it is drawn now.
    CRect GetTileRect(int index);

    // --- conversions -----------------------------------------------------------
    // Writes folder + "i.png" for every frame; the number written, 0 on
    // failure (then no frame file is left). Replaces the delay list.
    int LoadGIFImageFile(const CString& file, const CString& folder);
    std::vector<uint32_t> GetDelayTimes();
    // False unless the whole file was written.
    bool SavePNGImageFile(const QImage& image, const CString& path);
    bool GetImageRGB565Data(const CString& file, unsigned char* out, int width, int height);
    bool GetImageRGB565Data(const QImage& image, unsigned char* out, int width, int height);

    // --- control -----------------------------------------------------------------
    void DrawControl(HDC& hdc, CRect paint) override;
    void SetControlRect(CRect rect) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
    int WheelRowHeight() override { return kTilePitch / 3; }

private:
    // Tile rect of index in content coordinates.
    CRect TileAt(int index) const;
    int HitLocked(CPoint content) const;
    void LayoutBars();
    void RepaintTile(int index);
    void DrawTile(QPainter& p, Item& item, int index, CRect tile);

    std::recursive_mutex m_itemLock;
    std::vector<Item> m_items;
    int m_select = -1;
    int m_hover = -1;
    int m_firstVisible = 0;
    int m_lastVisible = -1;
    std::atomic<bool> m_layoutStale{true};
    QImage m_hoverPicture;
    QImage m_normalPicture;
    ScreenThumbnail m_emptyThumbnail;  // the control picture fitted, made once
    const QImage* m_emptySource = nullptr;
    std::mutex m_delayLock;
    std::vector<uint32_t> m_delays;
};

}  // namespace OXA
