#pragma once
// The per-key lighting editor: the keyboard picture with every key lit in
// its own colour at its own level. The user picks keys (click, Ctrl+click,
// drag rectangle); the caller gives the picked keys an effect and a colour;
// on the window's tick the animation recomputes the animated keys, so the
// picture previews what the keyboard shows. Callers on other threads (the
// live stream) read the same records under KeysLock().
//
// The keys lock guards the key list, every record's fields and the
// animation's state; a step holds it once for all ten effects, so a reader
// never sees half a step. The cached picture is rendered again only when a
// key's colour, level or frame changed; the pixels under the control are
// kept as a layer and copied once per render, not captured per step.
#include <QFont>
#include <QImage>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "oxa/core/panel.h"
#include "oxa/keyboard/custom_light_animation.h"
#include "oxa/keyboard/custom_light_key.h"

namespace OXA {

class OXA_API CustomLightMode : public MPanel {
public:
    static constexpr unsigned kNoteRightRelease = 5;
    static constexpr unsigned kNoteFrameSelected = 24;
    static constexpr int kDragSlack = 20;    // moves within this of the drag end are ignored
    static constexpr int kSmallestDrag = 6;  // a smaller drag rectangle selects nothing

    CustomLightMode(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~CustomLightMode() override;

    // --- operations the program uses ------------------------------------------
    // −1 when a key with this value is listed; otherwise its list position.
    int AddKeyItem(const wchar_t* name, const wchar_t* label, unsigned long keyValue, CRect rect,
                   const CString& iconPath);
    int AddKeyItem(const CString& name, const CString& label, unsigned long keyValue, CRect rect,
                   const CString& iconPath);
    void ClearItem();
    void SetKeyboardImage(const CString& relativePath);
    void SetWidthAndHeight(int width, int height);
    void SetKeyMap(const unsigned char* map, int rowCount, int columnCount);
    int SetAnimateRun(int run);
    void SetSpeed(int speed);
    void SetKeyInfo(unsigned long key, int lightMode, unsigned long colour, int lightType, int colourType);
    void SetKeyLightMode(int lightMode);
    void SetCheckKeyColor(unsigned long colour, int colourType);
    void SetCheckColorType(int colourType);
    void SetKeyCheck(unsigned long key, int check);
    void ResetAllItemCheck(int check);
    // Effect, colour and light type back to 0 and the level to 255, so that
    // a loaded effect starts from a new key's state.
    void ResetAllKeyInfo();
    std::vector<KEYITEM_INFO*> GetKeyItems();

    // --- further operations ---------------------------------------------------
    void SetKeyLightMode(unsigned long key, int lightMode);
    void SetKeyRGBValue(unsigned long key, unsigned long colour, int lightMode);
    void SetKeyBrightNess(unsigned long key, int level, int lightMode);
    void SetBrightNess(int value);
    void ResetAllItemsColor(unsigned long colour);
    void RemoveKeyItem(unsigned long key);
    void SetTipKey(unsigned long key, const CString& tip1, const CString& tip2, unsigned long iconKeyValue);
    void SetKeyLayout(unsigned long key, const wchar_t* name, const wchar_t* label, CRect rect, const CString& icon);
    void SetISOLayout(int iso) { m_iso = iso; }
    void EnableFrameSelect(int enable) { m_frameSelect = enable; }
    // Pictures nothing draws: accepted, not loaded.
    void SetNullKeyImage(const CString&) {}
    void SetKeyBkgImage(const CString&, const CString&) {}
    void SetISOKeyBkgImage(const CString&, const CString&) {}
    QFont GetSmallFont();
    void ClearSmallFont() { m_smallFont.reset(); }
    // One tick of the animation (counts towards the step divider).
    void UpdateLightEffect();
    void LoadColorFulEffect();

    // --- state ------------------------------------------------------------------
    std::recursive_mutex& KeysLock() const { return m_keysLock; }
    int GetKeysAdded() const { return m_keysAdded; }
    int GetHoverIndex() const { return m_hover; }
    int GetSelectedIndex() const { return m_selected; }
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    int GetSpeed() const;
    int GetStepDivider() const;
    int GetBrightNess() const { return m_brightness; }
    int IsFrameSelectEnabled() const { return m_frameSelect; }
    int IsISOLayout() const { return m_iso; }
    bool IsDragActive() const { return m_dragActive; }
    // Renders of the cached picture so far (a step that changed no key adds none).
    int RenderCount() const { return m_renders; }
    // The animation's state, read under KeysLock().
    const CustomLightAnimation& Animation() const { return m_animation; }
    CustomLightAnimation& Animation() { return m_animation; }

    // --- MPanel -------------------------------------------------------------------
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& hdc, CRect paint) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlRect(CRect rect) override;
    int OnControlTimer() override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlRButtonDown(unsigned flags, CPoint pt) override;
    int OnControlRButtonUp(unsigned flags, CPoint pt) override;
    int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

private:
    KEYITEM_INFO* Find(unsigned long key) const;  // first record, under the lock
    KEYITEM_INFO* At(int index) const;            // null when the index names no key
    CRect ScreenRect(const KEYITEM_INFO& key) const;
    int KeyUnder(CPoint pt) const;
    void KeysChanged();
    // A repaint request when the control is visible; redraw renders the
    // cached picture again.
    void Repaint(int redraw);
    void SelectByDrag();
    void ClearDrag();
    void Render(QPainter& p);
    // Whether any key's colour or level differs from what was rendered last.
    bool DiffersFromShown() const;

    mutable std::recursive_mutex m_keysLock;
    std::vector<KEYITEM_INFO*> m_keys;  // owned
    std::vector<uint64_t> m_shown;      // colour and level of each key at the last render
    CustomLightAnimation m_animation;
    int m_keysAdded = 0;
    std::atomic<int> m_hover{-1};
    std::atomic<int> m_selected{-1};
    QImage m_picture;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    int m_offsetX = 6, m_offsetY = 6;
    int m_frameSelect = 1;
    int m_iso = 0;
    std::atomic<int> m_brightness{255};
    bool m_dragActive = false;
    CPoint m_dragStart, m_dragEnd;
    std::optional<QFont> m_smallFont;
    QImage m_under;                              // the window's pixels under the control
    std::atomic<bool> m_contentChanged{true};    // the cached picture is stale
    std::atomic<int> m_renders{0};
    std::atomic<int> m_animateRun{0};  // read by the tick thread
};

}  // namespace OXA
