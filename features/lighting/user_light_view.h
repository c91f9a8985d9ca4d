#pragma once
// What the user light logic does to the page's controls. The page implements
// it over its oxa controls; tests implement it with a recording fake.
// Setters never raise the control's own notification.
#include <cstdint>
#include <vector>

#include "features/lighting/light_page_view.h"
#include "platform/cstring.h"

// The three quick-select boxes.
enum class QuickSelect { kAllKeys, kNumberRow, kWasd };

// One key of the keyboard picture: its code and the colour it shows.
struct PictureKey {
    int code = 0;
    uint32_t colour = 0;  // 0x00BBGGRR
};

class UserLightView {
public:
    virtual ~UserLightView() = default;

    // The set list: one item per set, item data = set id.
    virtual void ClearSets() = 0;
    virtual void AddSet(const CString& text, int id) = 0;
    virtual int SetCount() const = 0;
    virtual int SetIdAt(int index) const = 0;
    virtual void SetTextAt(int index, const CString& text) = 0;
    virtual void RemoveSetAt(int index) = 0;
    // -1 clears the selection.
    virtual void SelectSetAt(int index) = 0;
    virtual int SelectedIndex() const = 0;  // -1 none
    // Starts in-place editing of the selected item.
    virtual void EditSelectedName() = 0;

    // The editing controls (picture, wheel, sliders, fields, swatches,
    // quick-select boxes) together.
    virtual void EnableEditing(bool enabled) = 0;

    virtual void SetQuickSelect(QuickSelect box, bool checked) = 0;
    virtual bool IsQuickSelected(QuickSelect box) const = 0;

    // The keyboard picture.
    virtual void SetAllKeysBlack() = 0;
    virtual void SetKeyColour(int code, uint32_t colour) = 0;  // unknown codes: nothing
    virtual void ColourCheckedKeys(uint32_t colour) = 0;
    virtual void CheckAllKeys(bool checked) = 0;              // also forgets the clicked key
    virtual void CheckKey(int code, bool checked) = 0;
    virtual std::vector<PictureKey> PictureKeys() const = 0;  // in picture order
    virtual void RepaintPicture() = 0;

    // Colour editing.
    virtual uint32_t WheelColour() const = 0;
    virtual void SetChannelSlider(ColourChannel channel, int value) = 0;
    virtual int ChannelSlider(ColourChannel channel) const = 0;
    virtual void SetChannelText(ColourChannel channel, const CString& text) = 0;
    virtual CString ChannelText(ColourChannel channel) const = 0;
};
