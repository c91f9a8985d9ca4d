/*
 * Drives the music page. It fills the effect, pattern and background lists from the store, shows
 * the selected effect's stored values in the controls, and writes control changes back to the
 * selected row. It passes the values on to MusicPageState, the visualizer and the screen sampler.
 * Operations take Guard, and the editing handlers return at once once the store's generation
 * differs from the one LoadMusicPage recorded, so LoadMusicPage must run first. ShowMusicEffect
 * always ends in ApplyParameters, which reads back from the view what it now shows.
 */
#include "features/lighting/music_page_logic.h"

#include <algorithm>

#include "device/layout_file.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"
#include "store/data_store.h"

namespace {

struct ListItem {
    int text;
    int data;
};

// The pattern list of an RGB keyboard (the screen, 120: 100, only by cable).
constexpr ListItem kRgbPatterns[] = {{106, 1}, {107, 2}, {108, 3}, {109, 4},  {110, 5}, {111, 6},
                                     {112, 7}, {113, 8}, {114, 9}, {115, 11}, {118, 10}};
// Added after the RGB patterns only while the connection is by cable. Its data is the screen
// source.
constexpr ListItem kScreenPattern = {120, MusicPageState::kScreenSource};
constexpr ListItem kSinglePatterns[] = {{111, 6}};
constexpr ListItem kBackgrounds[] = {{117, 0}, {111, 6}, {112, 7},  {113, 8},  {114, 9},  {118, 10},
                                     {115, 11}, {106, 1}, {107, 2}, {108, 3}, {109, 4}, {110, 5}};

constexpr int kInitialAmplitude = 60;  // slider position with no effect shown
constexpr int kInitialBrightness = 100;

}  // namespace

// For a stored "New Music Effect 3" the shown name is text101 followed by " 3". mid keeps the
// space that follows the prefix.
CString MusicEffectDisplayName(const CString& stored, const CString& text101)
{
    static const CString prefixes[] = {u"New Music Effect"_qs, u"新音樂燈效"_qs, u"新音乐灯效"_qs, u"새 음악 효과"_qs};
    for (const CString& prefix : prefixes)
        if (stored.startsWith(prefix, Qt::CaseSensitive)) return text101 + stored.mid(prefix.size());
    return stored;
}

// Locks the logic first and the store second. Every Guard takes them in that order, and both
// mutexes are recursive, so a handler that calls ShowMusicEffect under a Guard locks them again
// without deadlock.
MusicPageLogic::Guard::Guard(MusicPageLogic& logic) : m_logic(logic.m_lock), m_store(logic.m_store.Lock()) {}

// True once the store's generation has moved from the one LoadMusicPage recorded. The page then no
// longer shows the store, and edits are ignored.
bool MusicPageLogic::Stale() const { return m_store.Generation() != m_loadedGeneration; }

MusicPageLogic::MusicPageLogic(DataStore& store, MusicPageView& view, MusicPageState& state, MusicTextLookup text,
                               music::Visualizer* visualizer, music::ScreenLight* screen)
    : m_store(store), m_view(view), m_state(state), m_text(std::move(text)), m_visualizer(visualizer), m_screen(screen)
{
    if (!m_text) m_text = [](int number) { return CString::number(number); };
}

void MusicPageLogic::SetLayout(const LayoutFile& layout)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_rgb = layout.light.rgbKeyboard == 1;
    m_grid = music::BuildKeyGrid(layout);
    m_points = music::SamplePositions(m_grid.rows, m_grid.columns);
}

void MusicPageLogic::SetCableConnection(bool cable)
{
    Guard guard(*this);
    if (m_cable == cable) return;
    m_cable = cable;
    // The shown effect is read before the rebuild, which selects the first pattern. It is then
    // shown again so that its stored pattern is reselected; a stale page is not redrawn.
    const std::optional<int> shown = m_view.SelectedEffect();
    FillPatternList();
    if (!Stale() && shown) ShowMusicEffect(*shown);
}

void MusicPageLogic::FillPatternList()
{
    m_view.ClearList(MusicList::kPattern);
    if (m_rgb) {
        for (const ListItem& item : kRgbPatterns) m_view.AddListItem(MusicList::kPattern, m_text(item.text), item.data);
        if (m_cable) m_view.AddListItem(MusicList::kPattern, m_text(kScreenPattern.text), kScreenPattern.data);
    } else {
        for (const ListItem& item : kSinglePatterns) m_view.AddListItem(MusicList::kPattern, m_text(item.text), item.data);
    }
    // Rebuilding resets the selection to the first item, so callers that show an effect reselect
    // its stored values afterwards.
    m_view.SelectListIndex(MusicList::kPattern, 0);
    m_view.ShowBackgroundControls(m_rgb);
}

void MusicPageLogic::FillBackgroundList()
{
    m_view.ClearList(MusicList::kBackground);
    for (const ListItem& item : kBackgrounds) m_view.AddListItem(MusicList::kBackground, m_text(item.text), item.data);
    m_view.SelectListIndex(MusicList::kBackground, 0);
}

void MusicPageLogic::LoadMusicPage()
{
    Guard guard(*this);
    m_loadedGeneration = m_store.Generation();
    const CString text101 = m_text(kNameText);
    // An empty store gets one effect, named text 101 followed by " 1". It uses pattern 4 on an RGB
    // keyboard and 6 otherwise, and it is selected only when the insert returns a positive id.
    if (m_store.CountMusicLayers() == 0) {
        const int id = m_store.InsertMusicLayer(text101 + u" 1"_qs, m_rgb ? 4 : 6);
        if (id > 0) m_store.SelectMusicLayer(id);
    }
    m_view.ClearEffects();
    std::vector<MusicLayerRecord> rows;
    m_store.ListMusicLayers(rows);
    for (const MusicLayerRecord& row : rows) m_view.AddEffect(MusicEffectDisplayName(row.name, text101), row.layer_id);
    FillPatternList();
    FillBackgroundList();
    if (m_screen) m_screen->SetGrid(m_grid.rows, m_grid.columns);
    const int selected = m_store.GetSelectedMusicLayer();
    m_view.SelectEffect(selected);
    // The selected id comes from the store. If it is 0 or its row is missing, ShowMusicEffect
    // leaves the initial control values.
    ShowMusicEffect(selected);
}

bool MusicPageLogic::ShowsCurrentStore()
{
    Guard guard(*this);
    return !Stale();
}

void MusicPageLogic::ShowSource(int source)
{
    m_state.SetSource(source);
    m_view.ShowSourceControls(source != MusicPageState::kScreenSource);
    EnableSamplers();
}

// While the page is shown only the sampler the source needs runs: the
// sound analysis for the music patterns, the screen grabs for the screen.
void MusicPageLogic::EnableSamplers()
{
    const bool shown = m_state.Shown();
    const bool screen = m_state.Source() == MusicPageState::kScreenSource;
    if (m_visualizer) m_visualizer->SetEnabled(shown && !screen);
    if (m_screen) m_screen->SetEnabled(shown && screen);
}

void MusicPageLogic::ApplyParameters()
{
    // Values are read back from the controls, so a list with no selection gives 0. The analysis
    // and the worker get what the page shows, not what the row holds.
    const int source = m_view.SelectedListData(MusicList::kPattern).value_or(0);
    const int background = m_view.SelectedListData(MusicList::kBackground).value_or(0);
    const int amplitude = m_view.SliderValue(MusicSlider::kAmplitude);
    const int brightness = m_view.SliderValue(MusicSlider::kBrightness);
    m_state.SetBackground(background);
    m_state.SetAmplitude(amplitude);
    ShowSource(source);
    // The analysis gets the gain (the stored amplitude, slider x 10), while MusicPageState gets
    // the slider value 0..100.
    if (m_visualizer) m_visualizer->SetParameters({source, background, brightness, m_gain});
}

void MusicPageLogic::ShowMusicEffect(int layerId)
{
    Guard guard(*this);
    m_view.SelectListIndex(MusicList::kPattern, 0);
    m_view.SelectListIndex(MusicList::kBackground, 0);
    // The initial values come first, so an id of 0 or a missing row still leaves defined controls:
    // amplitude 60, brightness 100 and gain 600.
    m_view.SetSliderValue(MusicSlider::kAmplitude, kInitialAmplitude);
    m_view.SetSliderValue(MusicSlider::kBrightness, kInitialBrightness);
    m_gain = kInitialAmplitude * 10;
    MusicLayerRecord row;
    if (layerId > 0 && m_store.GetMusicLayer(layerId, row)) {
        // A value the list does not offer shows (and uses) its first item;
        // the row keeps what it holds.
        if (!m_view.SelectListData(MusicList::kPattern, row.foremode)) m_view.SelectListIndex(MusicList::kPattern, 0);
        if (!m_view.SelectListData(MusicList::kBackground, row.backmode))
            m_view.SelectListIndex(MusicList::kBackground, 0);
        // A stored 275 shows slider 27 but keeps gain 275, because the gain comes from the row,
        // clamped to 0..1000, and not from the slider.
        m_view.SetSliderValue(MusicSlider::kAmplitude, std::clamp(row.fore_amplitude / 10, 0, 100));
        m_view.SetSliderValue(MusicSlider::kBrightness, std::clamp(row.backb_right, 0, 100));
        m_gain = std::clamp(row.fore_amplitude, 0, 1000);
        if (m_visualizer) m_visualizer->OpenCapture();
    }
    ApplyParameters();
}

void MusicPageLogic::OnShown()
{
    m_state.SetShown(true);
    EnableSamplers();
}

void MusicPageLogic::OnHidden()
{
    m_state.SetShown(false);
    EnableSamplers();
}

std::optional<MusicLayerRecord> MusicPageLogic::SelectedRecord()
{
    const std::optional<int> id = m_view.SelectedEffect();
    MusicLayerRecord row;
    if (!id || !m_store.GetMusicLayer(*id, row)) return std::nullopt;
    row.layer_id = *id;
    return row;
}

void MusicPageLogic::Store(const std::function<void(MusicLayerRecord&)>& change)
{
    // Does nothing when no effect is selected or its row is gone. Otherwise the change is applied
    // to a fresh read of the row, and the whole row is written back.
    std::optional<MusicLayerRecord> row = SelectedRecord();
    if (!row) return;
    change(*row);
    m_store.UpdateMusicLayer(row->layer_id, *row);
}

void MusicPageLogic::OnEffectSelected()
{
    Guard guard(*this);
    if (Stale()) return;
    const std::optional<int> id = m_view.SelectedEffect();
    if (!id) return;
    m_store.SelectMusicLayer(*id);
    ShowMusicEffect(*id);
}

void MusicPageLogic::OnEffectRenamed(int layerId, const CString& text)
{
    Guard guard(*this);
    if (Stale()) return;
    // An empty name is refused: the item gets its stored display name back and the store is left
    // unchanged.
    if (text.isEmpty()) {
        MusicLayerRecord row;
        if (m_store.GetMusicLayer(layerId, row))
            m_view.SetEffectText(layerId, MusicEffectDisplayName(row.name, m_text(kNameText)));
        return;
    }
    // The text is stored as typed; the list item is not touched here.
    m_store.RenameMusicLayer(layerId, text);
}

void MusicPageLogic::OnAdd()
{
    Guard guard(*this);
    if (Stale()) return;
    // The name counts the listed items: with 3 effects it is text 101 followed by " 4", with no
    // check for an existing name.
    const CString name = CString(u"%1 %2"_qs).arg(m_text(kNameText)).arg(m_view.EffectCount() + 1);
    // New effects start with pattern 2 on an RGB keyboard and 6 otherwise, unlike the first effect
    // that LoadMusicPage creates (pattern 4 on RGB).
    const int id = m_store.InsertMusicLayer(name, m_rgb ? 2 : 6);
    if (id <= 0) return;
    m_view.AddEffect(MusicEffectDisplayName(name, m_text(kNameText)), id);
    m_view.SelectEffect(id);
    m_store.SelectMusicLayer(id);
    ShowMusicEffect(id);
}

void MusicPageLogic::OnDelete()
{
    Guard guard(*this);
    if (Stale()) return;
    const std::optional<int> id = m_view.SelectedEffect();
    const int count = m_view.EffectCount();
    if (!id || count < 2) return;
    int index = 0;
    while (index < count && m_view.EffectAt(index) != *id) ++index;
    if (!m_store.DeleteMusicLayer(*id)) return;
    m_view.RemoveEffect(*id);
    // The item before takes the selection; after the first, the new first.
    const int next = m_view.EffectAt(std::max(index - 1, 0));
    // Deleting the item at index 2 selects the new index 1. Deleting index 0 selects what was
    // index 1.
    m_view.SelectEffect(next);
    m_store.SelectMusicLayer(next);
    ShowMusicEffect(next);
}

void MusicPageLogic::OnRename()
{
    Guard guard(*this);
    if (Stale() || !m_view.SelectedEffect()) return;
    m_view.BeginRename();
}

void MusicPageLogic::OnPatternChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    const int source = m_view.SelectedListData(MusicList::kPattern).value_or(0);
    // Each change is written to the selected row first; ApplyParameters then passes on every
    // control value.
    Store([&](MusicLayerRecord& row) { row.foremode = source; });
    ApplyParameters();
}

void MusicPageLogic::OnAmplitudeChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    // The slider is stored times ten: slider 45 stores and sends a gain of 450.
    m_gain = m_view.SliderValue(MusicSlider::kAmplitude) * 10;
    Store([&](MusicLayerRecord& row) { row.fore_amplitude = m_gain; });
    ApplyParameters();
}

void MusicPageLogic::OnBackgroundChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    const int background = m_view.SelectedListData(MusicList::kBackground).value_or(0);
    Store([&](MusicLayerRecord& row) { row.backmode = background; });
    ApplyParameters();
}

void MusicPageLogic::OnBrightnessChanged()
{
    Guard guard(*this);
    if (Stale()) return;
    const int brightness = m_view.SliderValue(MusicSlider::kBrightness);
    Store([&](MusicLayerRecord& row) { row.backb_right = brightness; });
    ApplyParameters();
}
