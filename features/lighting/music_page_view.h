#pragma once
// What the music page logic does to the page's controls. The page implements
// it over its oxa controls; tests with a recording fake. Setters never raise
// the control's own notification.
#include <optional>

#include "platform/cstring.h"

enum class MusicList { kPattern, kBackground };  // controls 242 and 246
enum class MusicSlider { kAmplitude, kBrightness };  // controls 244 and 248

class MusicPageView {
public:
    virtual ~MusicPageView() = default;

    // The effect list (237): item data = the effect's row id.
    virtual void ClearEffects() = 0;
    virtual void AddEffect(const CString& text, int layerId) = 0;
    virtual void RemoveEffect(int layerId) = 0;
    virtual void SetEffectText(int layerId, const CString& text) = 0;
    virtual int EffectCount() const = 0;
    // Item data in list order.
    virtual int EffectAt(int index) const = 0;
    // Selects (and marks) the item with that data; 0 selects none.
    virtual void SelectEffect(int layerId) = 0;
    virtual std::optional<int> SelectedEffect() const = 0;
    // In-place editing of the selected item's name.
    virtual void BeginRename() = 0;

    virtual void ClearList(MusicList list) = 0;
    virtual void AddListItem(MusicList list, const CString& text, int data) = 0;
    // Selects the item with that data; false (selection unchanged) when none has it.
    virtual bool SelectListData(MusicList list, int data) = 0;
    virtual void SelectListIndex(MusicList list, int index) = 0;
    virtual std::optional<int> SelectedListData(MusicList list) const = 0;

    virtual void SetSliderValue(MusicSlider slider, int value) = 0;
    virtual int SliderValue(MusicSlider slider) const = 0;

    // Amplitude and background controls (243..248): hidden for the screen source.
    virtual void ShowSourceControls(bool shown) = 0;
    // Background controls (245..248): hidden on a single-colour keyboard.
    virtual void ShowBackgroundControls(bool shown) = 0;
};
