/*
 * Drives the light page from the store. The two loads record the store's generation, seed missing
 * defaults and fill the lists. Each later notification is dropped while Stale() holds. Otherwise
 * it reads the active effect's record fresh from the store, changes one field, and StoreAndSend
 * writes the row and queues kTaskWriteLightMode. Colour edits flow from the fields or wheel into
 * SetLightColor, then ClearColourful. Every entry takes Guard; the recursive locks let nested
 * calls such as RestoreDefaults → LoadLightPage → ShowLightMode lock again.
 */
#include "features/lighting/light_mode_logic.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "features/lighting/channel_text.h"
#include "features/lighting/light_config_bits.h"
#include "features/lighting/light_mode_defaults.h"
#include "features/profiles/default_configuration.h"
#include "store/data_store.h"

namespace {


// The slider maximum used when the layout gives none.
constexpr int kLevelMaximum = 5;
constexpr uint32_t kRed = 0x000000FF;
// Keeps the low 24 colour bits and drops anything in the top byte.
constexpr uint32_t kColourMask = 0x00FFFFFF;
// Direction values as OnDirectionClicked accepts them, 0..3.
constexpr int kDirectionLeft = 0;
constexpr int kDirectionRight = 1;
constexpr int kDirectionUp = 2;
constexpr int kDirectionDown = 3;

// Configuration key under which the side-light choice is stored, offset by kSideLightStoreOffset.
const CString kSideLightKey = u"lightmode"_qs;

constexpr ColourChannel kChannels[] = {ColourChannel::kRed, ColourChannel::kGreen, ColourChannel::kBlue};

// Maps a colour channel to its slider. A value outside the three cases falls back to the red
// slider.
LightSlider SliderOf(ColourChannel channel)
{
    switch (channel) {
    case ColourChannel::kRed: return LightSlider::kRed;
    case ColourChannel::kGreen: return LightSlider::kGreen;
    case ColourChannel::kBlue: return LightSlider::kBlue;
    }
    return LightSlider::kRed;
}

// Each channel's byte sits 8 times its enum value bits up in the colour word.
int ShiftOf(ColourChannel channel)
{
    return 8 * static_cast<int>(channel);
}

}  // namespace

// Locks the logic first and then the store, in the same order in every operation.
LightModeLogic::Guard::Guard(LightModeLogic& logic) : m_logic(logic.m_lock), m_store(logic.m_store.Lock()) {}

bool LightModeLogic::Stale() const { return m_store.Generation() != m_loadedGeneration; }

LightModeLogic::LightModeLogic(DataStore& store, LightPageView& view, LightTaskSink& tasks, LightTextLookup text)
    : m_store(store), m_view(view), m_tasks(tasks), m_text(std::move(text))
{
    // Without a lookup, a numbered name shows as its number, e.g. text 521 shows "521".
    if (!m_text) m_text = [](int number) { return CString::number(number); };
}

void LightModeLogic::SetLayout(const LightInfo& light, bool sideLight)
{
    Guard guard(*this);
    m_light = light;
    m_sideLightEnabled = sideLight;
}

// Masks the wheel's colour to 24 bits before spreading it over the sliders and fields.
void LightModeLogic::InitColourFields()
{
    Guard guard(*this);
    ShowColourInFields(m_view.WheelColour() & kColourMask);
}

void LightModeLogic::LoadLightPage()
{
    Guard guard(*this);
    m_loadedGeneration = m_store.Generation();
    // The level sliders run 1..5 unless the layout names a maximum (set each
    // time, so a keyboard without one does not inherit the last one's).
    auto maximum = [](int fromLayout) { return fromLayout > 0 ? fromLayout : kLevelMaximum; };
    m_view.SetSliderMaximum(LightSlider::kBrightness, maximum(m_light.brightnessMax));
    m_view.SetSliderMaximum(LightSlider::kSpeed, maximum(m_light.speedMax));

    // Only inserts into a store with no light mode rows, so after the first load this does
    // nothing.
    SeedLightModes(m_store, m_light);

    m_view.ClearEffects();
    std::vector<LightModeRecord> records;
    m_store.ListLightModes(DataStore::kSettingsProfile, records);
    // stable_sort keeps the store's order among records with equal light_id.
    std::stable_sort(records.begin(), records.end(),
                     [](const LightModeRecord& a, const LightModeRecord& b) { return a.light_id < b.light_id; });
    std::optional<int> active;
    for (const LightModeRecord& r : records) {
        bool numbered = false;
        // Numbered names, such as the seeded "521", are looked up as language texts; any other
        // name shows as stored.
        const int number = r.name.toInt(&numbered);
        m_view.AddEffect(numbered ? m_text(number) : r.name, r.mode);
        // The first record with status 1 wins; later active ones are ignored.
        if (r.status == 1 && !active) active = r.mode;
    }
    // With no active record nothing is selected (the store's "no active
    // mode" would otherwise read as effect 0) and no control is offered.
    if (!active || !m_view.SelectEffect(*active)) {
        // Also reached when no list item carries the active mode.
        m_state.SetActiveEffect(LightPageState::kNoEffect);
        HideEffectControls();
        return;
    }
    // Reads the selection back from the view and makes that mode the store's active one again.
    ShowLightMode();
}

void LightModeLogic::LoadSideLightList()
{
    Guard guard(*this);
    m_loadedGeneration = m_store.Generation();
    // The choice is kept in the configuration, which a database made before
    // its profiles were seeded does not have yet.
    SeedDefaultConfiguration(m_store);
    m_view.ShowGroup(LightGroup::kSideLight, m_sideLightEnabled);
    m_view.ClearSideLights();
    for (int i = 0; i < kSideLightCount; ++i)
        m_view.AddSideLight(m_text(kFirstSideLightText + i), kFirstSideLightMode + i);

    // A missing or unreadable value counts as the default choice, 1.
    int stored = kFirstSideLightMode - kSideLightStoreOffset;
    CString text;
    if (m_store.GetConfigValue(DataStore::kSettingsProfile, kSideLightKey, text)) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // The bound keeps stored + 31 from overflowing; e.g. a stored "5" selects mode 36, and a
        // missing value selects 32.
        if (ok && n <= INT_MAX - kSideLightStoreOffset) stored = n;
    }
    const int value = stored + kSideLightStoreOffset;
    m_view.SelectSideLight(value);
    // Remembered in the state even when SelectSideLight found no matching item.
    m_state.SetSideLight(value);
}

bool LightModeLogic::ShowsCurrentStore()
{
    Guard guard(*this);
    return !Stale();
}

void LightModeLogic::RestoreDefaults()
{
    Guard guard(*this);
    // Both loads reset m_loadedGeneration, so the page stops being stale afterwards.
    LoadLightPage();
    LoadSideLightList();
}

void LightModeLogic::HideEffectControls()
{
    // Hides every effect-dependent group; the side-light group is left as it is.
    for (LightGroup g : {LightGroup::kBrightness, LightGroup::kSpeed, LightGroup::kDirectionLabel,
                         LightGroup::kDirectionLeftRight, LightGroup::kDirectionUpDown, LightGroup::kCurrentColour,
                         LightGroup::kColourful, LightGroup::kColourGroup})
        m_view.ShowGroup(g, false);
}

bool LightModeLogic::ShowLightMode()
{
    Guard guard(*this);
    const std::optional<int> selected = m_view.SelectedEffect();
    // Set before the record lookup, so a selection without a record is still the active effect;
    // ActiveRecord then returns nothing and edits are ignored.
    m_state.SetActiveEffect(selected ? *selected : LightPageState::kNoEffect);
    LightModeRecord r;
    if (!selected || !m_store.GetLightMode(*selected, r)) return false;

    m_state.SetConfigFunc(r.config_func);
    // Written to the store even when nothing is queued, e.g. from the loads.
    m_store.SetActiveLightMode(r.mode);
    const int f = r.config_func;

    const bool brightness = f & kLightBrightness;
    m_view.ShowGroup(LightGroup::kBrightness, brightness);
    // Hidden sliders are set to 0, so no value from the previous effect lingers.
    m_view.SetSliderValue(LightSlider::kBrightness, brightness ? r.brightness : 0);
    const bool speed = f & kLightSpeed;
    m_view.ShowGroup(LightGroup::kSpeed, speed);
    m_view.SetSliderValue(LightSlider::kSpeed, speed ? r.speed : 0);

    const bool leftRight = f & kLightLeftRight;
    // Left/right wins when an effect has both direction bits.
    const bool upDown = !leftRight && (f & kLightUpDown);
    m_view.ShowGroup(LightGroup::kDirectionLabel, leftRight || upDown);
    m_view.ShowGroup(LightGroup::kDirectionLeftRight, leftRight);
    m_view.ShowGroup(LightGroup::kDirectionUpDown, upDown);
    // Display only: any stored value other than right shows left, e.g. a stored 2 on a left/right
    // effect; the record keeps its value.
    if (leftRight) m_view.CheckDirection(r.direction == kDirectionRight ? kDirectionRight : kDirectionLeft);
    if (upDown) m_view.CheckDirection(r.direction == kDirectionUp ? kDirectionUp : kDirectionDown);

    const uint32_t colour = uint32_t(r.color_value);
    const bool colourful = f & kLightColourful;
    m_view.ShowGroup(LightGroup::kCurrentColour, colourful);
    m_view.ShowGroup(LightGroup::kColourful, colourful);
    if (colourful) {
        m_view.SetCurrentColour(colour);
        m_view.SetColourfulChecked(r.colorful == 1);
        m_view.SetLightModeColor(r.colorful == 1, colour);
    }

    const bool colourGroup = f & kLightColourGroup;
    m_view.ShowGroup(LightGroup::kColourGroup, colourGroup);
    // While colourful is on, the R/G/B fields show red rather than the stored colour.
    if (colourGroup) ShowColourInFields(r.colorful == 1 ? kRed : colour);
    return true;
}

void LightModeLogic::SetLightColor(uint32_t colour)
{
    Guard guard(*this);
    if (Stale()) return;
    m_view.SetCurrentColour(colour);
    // Show-only effects update the button and stop; nothing is stored or sent.
    if (m_state.ConfigFunc() & kLightShowColourOnly) return;
    std::optional<LightModeRecord> r = ActiveRecord();
    if (!r) return;
    r->color_value = int(colour);
    // Shows the picked colour as plain; the record's colourful flag is left to ClearColourful.
    m_view.SetLightModeColor(false, colour);
    StoreAndSend(*r);
}

void LightModeLogic::OnEffectSelected()
{
    Guard guard(*this);
    if (Stale()) return;
    // Queues only when the selected effect had a record.
    if (ShowLightMode()) m_tasks.QueueTask(kTaskWriteLightMode);
}

void LightModeLogic::OnLightTabEntered()
{
    // Entering the tab resends the selected effect, exactly as if it were chosen again.
    OnEffectSelected();
}

void LightModeLogic::OnSideLightSelected()
{
    Guard guard(*this);
    if (Stale()) return;
    const std::optional<int> value = m_view.SelectedSideLight();
    if (!value) return;
    m_state.SetSideLight(*value);
    m_tasks.QueueTask(kTaskWriteSideLightMode);
    // Subtracted in 64 bits so that no int value can overflow; e.g. mode 32 is stored as "1".
    m_store.SetConfigValue(DataStore::kSettingsProfile, kSideLightKey,
                           CString::number(qint64(*value) - kSideLightStoreOffset));
}

void LightModeLogic::OnBrightnessChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    std::optional<LightModeRecord> r = ActiveRecord();
    if (!r) return;
    // The slider's value is stored unchanged; its range comes from SetSliderMaximum at load.
    r->brightness = m_view.SliderValue(LightSlider::kBrightness);
    StoreAndSend(*r);
}

void LightModeLogic::OnSpeedChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    std::optional<LightModeRecord> r = ActiveRecord();
    if (!r) return;
    r->speed = m_view.SliderValue(LightSlider::kSpeed);
    StoreAndSend(*r);
}

void LightModeLogic::OnDirectionClicked(int direction)
{
    Guard guard(*this);
    if (Stale()) return;
    // Values outside 0..3 are ignored without touching the record.
    if (direction < kDirectionLeft || direction > kDirectionDown) return;
    std::optional<LightModeRecord> r = ActiveRecord();
    if (!r) return;
    r->direction = direction;
    StoreAndSend(*r);
}

void LightModeLogic::OnColourfulClicked()
{
    Guard guard(*this);
    if (Stale()) return;
    // fromClick true: unchecking by hand resets the colour to red.
    ColourfulStep(true);
}

void LightModeLogic::OnWheelColourChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    // The mask drops the wheel's top byte before the colour is stored.
    PickColour(m_view.WheelColour() & kColourMask);
}

void LightModeLogic::OnSwatchClicked(uint32_t colour)
{
    Guard guard(*this);
    if (Stale()) return;
    PickColour(colour & kColourMask);
}

void LightModeLogic::OnChannelSliderChanged(ColourChannel channel)
{
    Guard guard(*this);
    if (Stale()) return;
    // Without an active record the slider moves, but the field, colour and store stay unchanged.
    if (!ActiveRecord()) return;
    m_view.SetChannelText(channel, CString::number(m_view.SliderValue(SliderOf(channel))));
    ComposeFromFields();
    // Any channel change turns colourful off.
    ClearColourful();
}

void LightModeLogic::OnChannelSliderDragged(ColourChannel channel)
{
    Guard guard(*this);
    if (Stale()) return;
    if (!ActiveRecord()) return;
    m_view.SetChannelText(channel, CString::number(m_view.SliderValue(SliderOf(channel))));
    const uint32_t colour = ColourFromFields();
    m_view.SetCurrentColour(colour);
    m_view.SetWheelColour(colour);
    // The picture shows what the release will apply.
    if (!(m_state.ConfigFunc() & kLightShowColourOnly)) m_view.SetLightModeColor(false, colour);
}

void LightModeLogic::OnChannelTextChanged(ColourChannel channel)
{
    Guard guard(*this);
    if (Stale()) return;
    if (!ActiveRecord()) return;
    const CString text = m_view.ChannelText(channel);
    if (text.trimmed().isEmpty()) return;  // nothing typed yet: nothing to apply
    const int parsed = ParseChannelText(text);
    const int value = ClampChannel(parsed);
    // An out-of-range number is written back clamped, so the field, slider and colour agree.
    if (value != parsed) m_view.SetChannelText(channel, CString::number(value));
    m_view.SetSliderValue(SliderOf(channel), value);
    ComposeFromFields();
    ClearColourful();
}

void LightModeLogic::OnChannelEditEnded(ColourChannel channel)
{
    Guard guard(*this);
    if (Stale()) return;
    const CString text = m_view.ChannelText(channel);
    const int current = m_view.SliderValue(SliderOf(channel));
    // An empty field is refilled from the slider, which still holds the last applied value.
    if (text.trimmed().isEmpty()) {
        m_view.SetChannelText(channel, CString::number(current));
        return;
    }
    const int value = ClampChannel(ParseChannelText(text));
    const CString shown = CString::number(value);
    if (text != shown) m_view.SetChannelText(channel, shown);
    // Re-applies only when the number differs from the slider, avoiding a second store and send
    // for "007" versus 7.
    if (value != current) OnChannelTextChanged(channel);
}

// Reads the row fresh from the store each time, so every edit starts from the stored values, never
// from a copy kept by the logic.
std::optional<LightModeRecord> LightModeLogic::ActiveRecord()
{
    const int active = m_state.ActiveEffect();
    LightModeRecord r;
    if (active == LightPageState::kNoEffect || !m_store.GetLightMode(active, r)) return std::nullopt;
    return r;
}

void LightModeLogic::StoreAndSend(const LightModeRecord& record)
{
    // The row is keyed by its mode, the value the effect list items carry.
    m_store.UpdateLightMode(record.mode, record);
    m_tasks.QueueTask(kTaskWriteLightMode);
}

// Spreads a colour over sliders, fields and wheel without storing it; e.g. 0x00808080 puts 128 in
// each field.
void LightModeLogic::ShowColourInFields(uint32_t colour)
{
    for (ColourChannel c : kChannels) {
        const int v = int((colour >> ShiftOf(c)) & 0xFF);
        m_view.SetSliderValue(SliderOf(c), v);
        m_view.SetChannelText(c, CString::number(v));
    }
    m_view.SetWheelColour(colour);
}

uint32_t LightModeLogic::ColourFromFields() const
{
    // Each field is limited to 0..255 (a stray 300 stays at full red rather
    // than wrapping round to 44).
    uint32_t colour = 0;
    for (ColourChannel c : kChannels)
        colour |= uint32_t(ClampChannel(ParseChannelText(m_view.ChannelText(c)))) << ShiftOf(c);
    return colour;
}

void LightModeLogic::ComposeFromFields()
{
    const uint32_t colour = ColourFromFields();
    // The wheel is set first; SetLightColor then shows, stores and queues the colour.
    m_view.SetWheelColour(colour);
    SetLightColor(colour);
}

void LightModeLogic::ColourfulStep(bool fromClick)
{
    std::optional<LightModeRecord> r = ActiveRecord();
    if (!r) return;
    // The colourful flag follows the checkbox as it stands now.
    r->colorful = m_view.IsColourfulChecked() ? 1 : 0;
    if (r->colorful == 0) {
        // Unchecking by hand starts again from red; unchecking because a
        // colour was picked keeps that colour, already stored.
        const uint32_t colour = fromClick ? kRed : uint32_t(r->color_value);
        r->color_value = int(colour);
        ShowColourInFields(colour);
        // Stores the colour through SetLightColor, then the record below is stored again with the
        // flag changed and sent.
        SetLightColor(colour);
    }
    m_view.SetLightModeColor(r->colorful == 1, uint32_t(r->color_value));
    StoreAndSend(*r);
}

void LightModeLogic::ClearColourful()
{
    // Does nothing when colourful is already off, so only the first colour edit changes the flag.
    if (!m_view.IsColourfulChecked()) return;
    m_view.SetColourfulChecked(false);
    ColourfulStep(false);
}

void LightModeLogic::PickColour(uint32_t colour)
{
    if (!ActiveRecord()) return;
    ShowColourInFields(colour);
    // Stores the colour before ClearColourful, so its fresh read of the record keeps the picked
    // colour when unchecking.
    SetLightColor(colour);
    ClearColourful();
}
