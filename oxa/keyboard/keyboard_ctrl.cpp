// The keyboard picture: key records, configuration and the operations on
// single keys and on the whole keyboard.
#include "oxa/keyboard/keyboard_ctrl.h"

#include <set>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/keyboard/keyboard_ctrl_rainbow.h"
#include "oxa/keyboard/keyboard_tips.h"
#include "oxa/keyboard/repaint_request.h"

namespace OXA {
namespace {

// Pictures from the skin folder, converted once to the format the render
// cache uses so that drawing them is a plain blend.
QImage LoadSkinPicture(const CString& relativePath)
{
    // An empty path or a failed load yields a null image, so SetKeyboardImage leaves no picture
    // and AddKeyItem stores no icon.
    if (relativePath.isEmpty())
        return QImage();
    QImage image = MRender::LoadImage(Manager::GetSkinFolder() + Manager::NormalizePath(relativePath));
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

using KeysGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace

KeyboardCtrl::KeyboardCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible)
{
}

KeyboardCtrl::~KeyboardCtrl()
{
    m_tips.reset();  // the tip window goes first: it is owned by our window
    KeysGuard lock(m_keysLock);
    m_keys.clear();
}

void KeyboardCtrl::SetKeyboardImage(const CString& relativePath)
{
    m_picture = LoadSkinPicture(relativePath);
    MarkKeysChanged();
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height)
{
    m_pictureWidth = width;
    m_pictureHeight = height;
    if (!m_rect.IsRectEmpty()) {
        // Centres horizontally: a control 800 wide with a 700-wide picture gives m_offsetX 50. A
        // picture wider than the control gives a negative offset, and an empty control keeps the
        // earlier offsets.
        m_offsetX = (m_rect.Width() - width) / 2;
        m_offsetY = 0;
    }
}

void KeyboardCtrl::SetControlRect(CRect rect)
{
    MPanel::SetControlRect(rect);
    // Re-centres only once a picture size has been set.
    if (m_pictureWidth != 0 && m_pictureHeight != 0)
        SetWidthAndHeight(m_pictureWidth, m_pictureHeight);
    UpdateControl(1, 0);
}

int KeyboardCtrl::AddKeyItem(const CString& name, const CString& label, int keyValue, CRect rect,
                             const CString& iconPath, int colour)
{
    auto key = std::make_unique<KEY_INFO>();
    key->keyValue = keyValue;
    key->name = name;
    key->label = label;
    key->rect = rect;
    key->color = COLORREF(colour);
    QImage icon = LoadSkinPicture(iconPath);
    if (!icon.isNull()) {
        key->iconWidth = icon.width();
        key->iconHeight = icon.height();
        key->icon = std::make_unique<QImage>(std::move(icon));
    }
    KeysGuard lock(m_keysLock);
    // The index is taken under the lock, so it equals the key's position in the list.
    key->index = int32_t(m_keys.size());
    m_keys.push_back(std::move(key));
    ++m_keysAdded;
    MarkKeysChanged();
    return m_keys.back()->index;
}

void KeyboardCtrl::ClearItem()
{
    KeysGuard lock(m_keysLock);
    m_keys.clear();
    // The fitted names belong to the deleted keys, so the cache starts empty.
    m_capTexts = CapTextCache{};
    MarkKeysChanged();
}

KEY_INFO* KeyboardCtrl::KeyAt(int index) const
{
    // Also turns the -1 "no selection" index into null.
    if (index < 0 || size_t(index) >= m_keys.size())
        return nullptr;
    return m_keys[size_t(index)].get();
}

KEY_INFO* KeyboardCtrl::FindKey(int keyValue) const
{
    // Linear search in list order, so a duplicated key value always resolves to its first key.
    for (const auto& key : m_keys)
        if (key->keyValue == keyValue)
            return key.get();
    return nullptr;
}

void KeyboardCtrl::SetKeyCheck(int keyValue, int check)
{
    KeysGuard lock(m_keysLock);
    if (KEY_INFO* key = FindKey(keyValue)) {
        key->check = check;
        MarkKeysChanged();
    }
}

int KeyboardCtrl::SetKeyColor(int keyValue, COLORREF colour)
{
    KeysGuard lock(m_keysLock);
    KEY_INFO* key = FindKey(keyValue);
    return key ? Recolour(*key, colour) : 0;
}

int KeyboardCtrl::SetKeyColors(const std::map<int, COLORREF>& colours)
{
    KeysGuard lock(m_keysLock);
    std::set<int> done;  // a value's first key only, as SetKeyColor does
    int changed = 0;
    for (const auto& key : m_keys) {
        const auto it = colours.find(key->keyValue);
        // The done set mirrors FindKey: with colours {5: red} and two keys of value 5, only the
        // first one is recoloured.
        if (it != colours.end() && done.insert(key->keyValue).second)
            changed |= Recolour(*key, it->second);
    }
    return changed;
}

int KeyboardCtrl::Recolour(KEY_INFO& key, COLORREF colour)
{
    // An unchanged colour marks nothing, so no repaint is asked for that key.
    if (key.color == colour)
        return 0;
    key.color = colour;
    // The region is kept in control coordinates: the picture offsets are applied, but the window
    // origin is not.
    m_changedKeys += GetRealRect(key.rect).ToQRect();
    // Too many pieces to repaint one by one: one box for all of them.
    if (m_changedKeys.rectCount() > kMostChangedKeys)
        m_changedKeys = QRegion(m_changedKeys.boundingRect());
    return 1;
}

void KeyboardCtrl::RepaintChangedKeys()
{
    // The region is copied under the lock so that the UpdateControl calls below run without the
    // keys lock.
    QRegion changed;
    {
        KeysGuard lock(m_keysLock);
        changed = m_changedKeys;
    }
    // Each piece on its own: the window repaints the keys, not the box
    // around keys recoloured far apart. The cache stays; the keys render in
    // DrawControl.
    for (const QRect& piece : changed) {
        CRect r = CRect::FromQRect(piece);
        // Each piece is moved to window coordinates and clipped to the control; a piece entirely
        // outside is skipped.
        r.OffsetRect(m_rect.left, m_rect.top);
        const CRect shown = r.Intersected(m_rect);
        if (!shown.IsRectEmpty())
            UpdateControl(shown, 0, 0);
    }
}

CRect KeyboardCtrl::TakeChangedKeys(CRect paint)
{
    // What lies outside this paint stays marked: the surface there is not
    // fresh, and the repaint that was asked for will cover it.
    paint.OffsetRect(-m_rect.left, -m_rect.top);
    // The part of the region that this paint covers is returned as one box and removed from the
    // region. A paint that touches no changed key returns an empty CRect.
    const QRegion now = m_changedKeys.intersected(paint.ToQRect());
    m_changedKeys -= paint.ToQRect();
    return now.isEmpty() ? CRect() : CRect::FromQRect(now.boundingRect());
}

void KeyboardCtrl::SetKeyDesc(int keyValue, const CString& text)
{
    KeysGuard lock(m_keysLock);
    if (KEY_INFO* key = FindKey(keyValue)) {
        key->name = text;
        key->label = text;
        MarkKeysChanged();
    }
}

void KeyboardCtrl::SetTipKey(int keyValue, const CString& line1, const CString& line2)
{
    KeysGuard lock(m_keysLock);
    if (KEY_INFO* key = FindKey(keyValue)) {
        key->tipLine1 = line1;
        key->tipLine2 = line2;
    }
}

void KeyboardCtrl::ResetTipKey()
{
    KeysGuard lock(m_keysLock);
    for (const auto& key : m_keys) {
        key->tipLine1.clear();
        key->tipLine2.clear();
    }
}

void KeyboardCtrl::Repaint()
{
    // The mark is set before the request, so the requested paint renders afresh.
    MarkKeysChanged();
    // The whole-keyboard operations may come from the program's worker.
    RequestRepaint(this, 1);
}

void KeyboardCtrl::ResetAllItemCheck(int check)
{
    {
        KeysGuard lock(m_keysLock);
        for (const auto& key : m_keys)
            key->check = check;
        // The single selection is dropped along with the checks.
        m_selectedIndex = -1;
    }
    Repaint();
}

void KeyboardCtrl::SetAllSelectColor(COLORREF colour)
{
    {
        KeysGuard lock(m_keysLock);
        for (const auto& key : m_keys)
            if (key->check)
                key->color = colour;
        // With no selection, KeyAt returns null and only the checked keys change.
        if (KEY_INFO* selected = KeyAt(m_selectedIndex))
            selected->color = colour;
    }
    Repaint();
}

void KeyboardCtrl::ResetAllItemsColor(COLORREF colour)
{
    {
        KeysGuard lock(m_keysLock);
        for (const auto& key : m_keys)
            key->color = colour;
    }
    Repaint();
}

void KeyboardCtrl::SetLightModeColor(int rainbow, COLORREF colour)
{
    if (rainbow == 0) {
        ResetAllItemsColor(colour);
        return;
    }
    {
        KeysGuard lock(m_keysLock);
        for (const auto& key : m_keys) {
            COLORREF band = 0;
            // Keys whose value is not in the rainbow table keep their current colour.
            if (RainbowKeyColor(key->keyValue, band))
                key->color = band;
        }
    }
    Repaint();
}

std::vector<KEY_INFO*> KeyboardCtrl::GetKeyItems()
{
    KeysGuard lock(m_keysLock);
    std::vector<KEY_INFO*> items;
    items.reserve(m_keys.size());
    for (const auto& key : m_keys)
        items.push_back(key.get());
    return items;
}

int KeyboardCtrl::GetCheckItemCount()
{
    KeysGuard lock(m_keysLock);
    int count = 0;
    // Any non-zero check counts as one key.
    for (const auto& key : m_keys)
        count += key->check ? 1 : 0;
    return count;
}

CRect KeyboardCtrl::GetRealRect(CRect keyRect) const
{
    keyRect.OffsetRect(m_offsetX, m_offsetY);
    return keyRect;
}

CRect KeyboardCtrl::WindowRect(const KEY_INFO& key) const
{
    CRect rect = GetRealRect(key.rect);
    // Window position = control origin + picture offsets + the key's picture coordinates.
    rect.OffsetRect(m_rect.left, m_rect.top);
    return rect;
}

int KeyboardCtrl::KeyIndexAt(CPoint pt) const
{
    // Where key rectangles overlap, the earlier key in the list wins.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (WindowRect(*m_keys[i]).PtInRect(pt))
            return int(i);
    return -1;
}

}  // namespace OXA
