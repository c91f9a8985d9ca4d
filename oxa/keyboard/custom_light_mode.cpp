// The editor's key records and the operations on them.
#include "oxa/keyboard/custom_light_mode.h"

#include <algorithm>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/keyboard/repaint_request.h"

namespace OXA {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Pixel size GetSmallFont gives its font. Only the bold flag is taken from the control's style.
constexpr int kSmallFontPixels = 10;

// Packs a key's colour into the high 32 bits and its level into the low 32 bits, so one compare
// covers both. It must pack the same way Render fills m_shown, or DiffersFromShown would report
// every key as changed. Example: colour 0x0000FF and level 255 pack to 0x000000FF000000FF.
uint64_t Shown(const KEYITEM_INFO& key) { return uint64_t(key.colour) << 32 | uint32_t(key.level); }

}  // namespace

CustomLightMode::CustomLightMode(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
}

CustomLightMode::~CustomLightMode()
{
    // Taking the lock makes a thread that holds KeysLock() finish before the records it may be
    // reading are deleted.
    Guard lock(m_keysLock);
    for (KEYITEM_INFO* key : m_keys) delete key;
    m_keys.clear();
}

// Linear scan in list order that returns the first match. Callers hold m_keysLock. AddKeyItem
// refuses duplicate values, so at most one record matches.
KEYITEM_INFO* CustomLightMode::Find(unsigned long key) const
{
    for (KEYITEM_INFO* k : m_keys)
        if (k->keyValue == key) return k;
    return nullptr;
}

KEYITEM_INFO* CustomLightMode::At(int index) const
{
    // Takes a position in the current list, not KEYITEM_INFO::index. A hover or selection of -1,
    // or any index past the end, gives null.
    return index >= 0 && size_t(index) < m_keys.size() ? m_keys[size_t(index)] : nullptr;
}

// Must follow every change to m_keys. Render writes m_shown[i] for every key, so m_shown must be
// at least as long as m_keys. New slots get all ones, and the flag makes the next DrawControl
// render whatever the slots hold.
void CustomLightMode::KeysChanged()
{
    m_animation.KeysChanged(m_keys);
    m_shown.resize(m_keys.size(), ~uint64_t(0));
    m_contentChanged = true;
}

// The stale flag is set even while the control is hidden, so the first draw after it becomes
// visible renders again.
void CustomLightMode::Repaint(int redraw)
{
    if (redraw) m_contentChanged = true;
    if (!IsVisible()) return;
    RequestRepaint(this, redraw);
}

int CustomLightMode::AddKeyItem(const wchar_t* name, const wchar_t* label, unsigned long keyValue, CRect rect,
                                const CString& iconPath)
{
    // A null wide string becomes an empty CString. The icon path is passed on and ignored there.
    return AddKeyItem(name ? CString::fromWCharArray(name) : CString(), label ? CString::fromWCharArray(label) : CString(),
                      keyValue, rect, iconPath);
}

int CustomLightMode::AddKeyItem(const CString& name, const CString& label, unsigned long keyValue, CRect rect,
                                const CString&)
{
    Guard lock(m_keysLock);
    // A duplicate key value is refused before anything is allocated. This keeps each keyValue
    // unique, which Find and every per-key setter rely on.
    if (Find(keyValue)) return -1;
    auto* key = new KEYITEM_INFO;
    // The list size at the time of the add. Removals do not renumber records, so indices can
    // repeat. Example: add A (0) and B (1), remove A, then add C, and C also gets index 1.
    key->index = int32_t(m_keys.size());
    key->keyValue = uint32_t(keyValue);
    // A key shows its own code's icon until SetTipKey names another.
    key->iconKeyValue = uint32_t(keyValue);
    key->name = name;
    key->label = label;
    key->rect = rect;
    // Key icons are never drawn by this control: the path is accepted and
    // nothing is loaded.
    m_keys.push_back(key);
    // Counts every add ever made. ClearItem and RemoveKeyItem do not lower it.
    ++m_keysAdded;
    KeysChanged();
    return key->index;
}

void CustomLightMode::ClearItem()
{
    Guard lock(m_keysLock);
    // Pointers handed out earlier by GetKeyItems point to deleted records after this.
    for (KEYITEM_INFO* key : m_keys) delete key;
    m_keys.clear();
    KeysChanged();
}

void CustomLightMode::SetKeyboardImage(const CString& relativePath)
{
    // The file is loaded before the lock is taken, so other threads wait only for the swap. An
    // empty path or a failed load leaves a null picture, and Render then draws only the kept
    // window pixels, with no keys.
    QImage picture;
    if (!relativePath.isEmpty()) {
        picture = MRender::LoadImage(Manager::GetSkinFolder() + Manager::NormalizePath(relativePath));
        // Same format as m_under, the layer Render starts from.
        if (!picture.isNull()) picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Guard lock(m_keysLock);
    m_picture = picture;
    m_contentChanged = true;
}

void CustomLightMode::SetWidthAndHeight(int width, int height)
{
    // These sizes are the source rectangle Render copies from the picture. Example: a control 800
    // wide and a picture 700 wide give m_offsetX 50. With an empty control rect the offsets keep
    // their earlier values (6, 6 at first) until SetControlRect.
    m_pictureWidth = width;
    m_pictureHeight = height;
    if (!m_rect.IsRectEmpty()) {
        m_offsetX = (m_rect.Width() - width) / 2;
        m_offsetY = 0;
    }
    m_contentChanged = true;
}

void CustomLightMode::SetKeyMap(const unsigned char* map, int rowCount, int columnCount)
{
    Guard lock(m_keysLock);
    // Held because the animation reads the key records while it builds the map.
    m_animation.SetKeyMap(map, rowCount, columnCount, m_keys);
}

int CustomLightMode::SetAnimateRun(int run)
{
    // A disabled control ignores the request and reports the current run state.
    if (!m_enabled) return m_animateRun;
    m_animateRun = run;
    SetRunning(run);
    if (IsVisible()) {
        SetAnimate(0);
        // 0 asks only for the cached picture to be copied. Animation steps ask for their own
        // renders.
        RequestRepaint(this, 0);
    }
    return m_animateRun;
}

void CustomLightMode::SetSpeed(int speed)
{
    {
        Guard lock(m_keysLock);
        // The inner scope releases the lock before Repaint. No repaint is asked for when the
        // animation reports no change of speed.
        if (!m_animation.SetSpeed(speed)) return;
    }
    Repaint(1);
}

int CustomLightMode::GetSpeed() const
{
    Guard lock(m_keysLock);
    return m_animation.Speed();
}

int CustomLightMode::GetStepDivider() const
{
    Guard lock(m_keysLock);
    return m_animation.StepDivider();
}

// Ignored for an unknown key. The level is untouched, and no repaint is asked for. DrawControl
// still notices a changed colour through DiffersFromShown, but not a changed effect.
void CustomLightMode::SetKeyInfo(unsigned long key, int lightMode, unsigned long colour, int lightType, int colourType)
{
    Guard lock(m_keysLock);
    if (KEYITEM_INFO* k = Find(key)) {
        k->lightMode = lightMode;
        k->colour = uint32_t(colour);
        k->lightType = lightType;
        k->colourType = colourType;
    }
}

void CustomLightMode::SetKeyLightMode(int lightMode)
{
    Guard lock(m_keysLock);
    for (KEYITEM_INFO* k : m_keys)
        if (k->check) {
            k->lightMode = lightMode;
            // A new effect starts at full level.
            k->level = 255;
        }
}

void CustomLightMode::SetCheckKeyColor(unsigned long colour, int colourType)
{
    {
        Guard lock(m_keysLock);
        for (KEYITEM_INFO* k : m_keys)
            if (k->check) {
                k->colour = uint32_t(colour);
                k->colourType = colourType;
                // Colour 0 also turns the key's effect off.
                if (colour == 0) k->lightMode = 0;
            }
    }
    Repaint(1);
}

void CustomLightMode::SetCheckColorType(int colourType)
{
    {
        Guard lock(m_keysLock);
        for (KEYITEM_INFO* k : m_keys)
            if (k->check) k->colourType = colourType;
    }
    Repaint(1);
}

void CustomLightMode::SetKeyCheck(unsigned long key, int check)
{
    Guard lock(m_keysLock);
    if (KEYITEM_INFO* k = Find(key)) k->check = check;
    // The cache is marked stale even when the key is unknown. Check frames are drawn from this
    // flag in Render.
    m_contentChanged = true;
}

void CustomLightMode::ResetAllItemCheck(int check)
{
    {
        Guard lock(m_keysLock);
        for (KEYITEM_INFO* k : m_keys) k->check = check;
        // The clicked-key index is cleared together with the checks.
        m_selected = -1;
    }
    Repaint(1);
}

void CustomLightMode::ResetAllKeyInfo()
{
    Guard lock(m_keysLock);
    for (KEYITEM_INFO* k : m_keys) {
        k->lightMode = 0;
        k->colour = 0;
        k->lightType = 0;
        k->level = 255;
    }
    m_contentChanged = true;
}

// A copy of the pointer list. The records stay shared with the editor, so callers read them under
// KeysLock(). The pointers stop being valid after ClearItem or RemoveKeyItem.
std::vector<KEYITEM_INFO*> CustomLightMode::GetKeyItems()
{
    Guard lock(m_keysLock);
    return m_keys;
}

void CustomLightMode::SetKeyLightMode(unsigned long key, int lightMode)
{
    Guard lock(m_keysLock);
    if (KEYITEM_INFO* k = Find(key)) k->lightMode = lightMode;
}

void CustomLightMode::SetKeyRGBValue(unsigned long key, unsigned long colour, int lightMode)
{
    Guard lock(m_keysLock);
    m_animation.SetKeyRGBValue(m_keys, uint32_t(key), uint32_t(colour), lightMode);
}

void CustomLightMode::SetKeyBrightNess(unsigned long key, int level, int lightMode)
{
    // Key value 0 is never matched.
    if (key == 0) return;
    Guard lock(m_keysLock);
    for (KEYITEM_INFO* k : m_keys) {
        // Only the first record with this value, this effect and a colourful colour type is
        // changed. Any other call does nothing.
        if (k->keyValue != key || k->lightMode != lightMode || k->colourType == 0) continue;
        // The level is scaled by the global brightness and the colour becomes grey. Example: level
        // 200 at brightness 127 gives 200*127/255 = 99, then grey 99*255/256 = 98, so the colour
        // is 0x626262.
        k->level = level * m_brightness / 255;
        const uint32_t grey = uint32_t(k->level * 255 / 256) & 0xFF;
        k->colour = grey | grey << 8 | grey << 16;
        return;
    }
}

void CustomLightMode::SetBrightNess(int value)
{
    // Maps a 0..15 scale onto 0..254. For example 15 gives 254 and 8 gives 135. The starting 255
    // is unreachable, so the first call always repaints.
    const int brightness = value * 254 / 15;
    if (m_brightness.exchange(brightness) != brightness) Repaint(1);
}

void CustomLightMode::ResetAllItemsColor(unsigned long colour)
{
    {
        Guard lock(m_keysLock);
        // Colour type, level and effect are kept.
        for (KEYITEM_INFO* k : m_keys) k->colour = uint32_t(colour);
    }
    Repaint(1);
}

void CustomLightMode::RemoveKeyItem(unsigned long key)
{
    {
        Guard lock(m_keysLock);
        const auto it = std::find_if(m_keys.begin(), m_keys.end(), [key](const KEYITEM_INFO* k) { return k->keyValue == key; });
        // An unknown key returns without a repaint. Records after the removed one move down one
        // position.
        if (it == m_keys.end()) return;
        delete *it;
        m_keys.erase(it);
        KeysChanged();
    }
    Repaint(1);
}

void CustomLightMode::SetTipKey(unsigned long key, const CString& tip1, const CString& tip2, unsigned long iconKeyValue)
{
    Guard lock(m_keysLock);
    if (KEYITEM_INFO* k = Find(key)) {
        k->tip1 = tip1;
        k->tip2 = tip2;
        // The label is replaced by the second tip.
        k->label = tip2;
        // The icon ("key_0x%x.png", "key_iso_0x28.png" for an ISO Enter) is
        // never drawn here: only its code is kept.
        k->iconKeyValue = uint32_t(iconKeyValue);
    }
}

void CustomLightMode::SetKeyLayout(unsigned long key, const wchar_t* name, const wchar_t* label, CRect rect,
                                   const CString&)
{
    Guard lock(m_keysLock);
    if (KEYITEM_INFO* k = Find(key)) {
        // A null wide string clears the field. An unknown key leaves the stale flag alone.
        k->name = name ? CString::fromWCharArray(name) : CString();
        k->label = label ? CString::fromWCharArray(label) : CString();
        k->rect = rect;
        m_contentChanged = true;
    }
}

QFont CustomLightMode::GetSmallFont()
{
    // Built once and cached until ClearSmallFont. Bold follows bit 0 of the font style at the time
    // of that first call.
    if (!m_smallFont) {
        QFont font(Manager::GetFontName());
        font.setPixelSize(kSmallFontPixels);
        font.setBold((GetFontStyle() & 1) != 0);
        m_smallFont = font;
    }
    return *m_smallFont;
}

void CustomLightMode::UpdateLightEffect()
{
    bool changed = false;
    {
        Guard lock(m_keysLock);
        // A tick that takes no step (see the step divider) returns without asking for any repaint.
        if (!m_animation.Tick(m_keys)) return;
        changed = DiffersFromShown();
    }
    // A step that changed no key only copies the cached picture.
    Repaint(changed ? 1 : 0);
}

bool CustomLightMode::DiffersFromShown() const
{
    // Compares in list order and stops at the first difference. A key past the end of m_shown
    // counts as changed.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (i >= m_shown.size() || m_shown[i] != Shown(*m_keys[i])) return true;
    return false;
}

void CustomLightMode::LoadColorFulEffect()
{
    Guard lock(m_keysLock);
    m_animation.LoadColorFulEffect(m_keys);
    // The animation rewrites the records, so the cache is marked stale.
    m_contentChanged = true;
}

// --- MPanel --------------------------------------------------------------------

void CustomLightMode::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // Re-applying the rect centres the picture and asks for a render once the manager is known.
    SetControlRect(m_rect);
}

void CustomLightMode::SetControlRect(CRect rect)
{
    MPanel::SetControlRect(rect);
    // Centres only when the picture size is known. Otherwise the offsets keep their earlier
    // values.
    if (!m_rect.IsRectEmpty() && m_pictureWidth != 0 && m_pictureHeight != 0) {
        m_offsetX = (m_rect.Width() - m_pictureWidth) / 2;
        m_offsetY = 0;
    }
    Repaint(1);
}

long CustomLightMode::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // The scroll bars' notifications go to the parent unchanged.
    if (MObject* parent = GetParantObject()) return parent->OnBaseMessage(id, code, wParam, lParam);
    // Without a parent the message is dropped.
    return 0;
}

int CustomLightMode::OnControlTimer()
{
    // A stopped or hidden editor takes no step, so hidden time does not count towards the step
    // divider.
    if (!m_animateRun || !IsVisible()) return 0;
    UpdateLightEffect();
    return 1;
}

// Key presses are not handled.
int CustomLightMode::OnControlKeyDown(unsigned, unsigned, unsigned) { return 0; }

}  // namespace OXA
