#pragma once
// The music page's behaviour without its controls: the list of music
// effects (stored rows), the pattern, amplitude, background and brightness
// of the selected one, and the values the sound analysis, the screen
// sampler and the worker's music step take from the page.
//
// Operations run on the UI thread; one lock serialises them with the store's
// (as the light page). The analysis and the worker read what the page set
// through atomics (MusicPageState, the Visualizer's parameters), so nothing
// here pauses them.
#include <functional>
#include <mutex>
#include <optional>

#include "features/lighting/music_grid.h"
#include "features/lighting/music_page_state.h"
#include "features/lighting/music_page_view.h"
#include "store/store_records.h"

class DataStore;
struct LayoutFile;

namespace music {
class Visualizer;
class ScreenLight;
}  // namespace music

using MusicTextLookup = std::function<CString(int number)>;

// A stored effect name as the list shows it: a name beginning with one of
// the four "new music effect" prefixes (English, Traditional and Simplified
// Chinese, Korean; case-sensitive, tried in that order) shows text 101
// followed by the rest; any other name as stored.
CString MusicEffectDisplayName(const CString& stored, const CString& text101);

class MusicPageLogic {
public:
    static constexpr int kNameText = 101;
    static constexpr int kDefaultAmplitude = 300;   // stored: slider x 10
    static constexpr int kDefaultBrightness = 100;

    MusicPageLogic(DataStore& store, MusicPageView& view, MusicPageState& state, MusicTextLookup text,
                   music::Visualizer* visualizer, music::ScreenLight* screen);

    // The keyboard's layout: RGB or single colour, and its key grid.
    void SetLayout(const LayoutFile& layout);
    // Cable offers the screen source (item 100); other connections do not.
    // Rebuilds the pattern list, keeping the shown effect's choice.
    void SetCableConnection(bool cable);

    // The first effect when the store has none, the effect list in display
    // names, both pattern lists, the grid given to the screen sampler, and
    // the selected effect shown.
    void LoadMusicPage();
    // Shows the effect's values (id 0: the controls' initial values) and
    // hands them to the analysis and the worker.
    void ShowMusicEffect(int layerId);
    bool ShowsCurrentStore();

    // --- control notifications ------------------------------------------
    void OnShown();
    void OnHidden();
    void OnEffectSelected();
    void OnEffectRenamed(int layerId, const CString& text);
    void OnAdd();
    void OnDelete();
    void OnRename();
    void OnPatternChanged();
    void OnAmplitudeChanged();
    void OnBackgroundChanged();
    void OnBrightnessChanged();

    const music::KeyGrid& Grid() const { return m_grid; }
    const music::SamplePoints& Points() const { return m_points; }
    bool RgbKeyboard() const { return m_rgb; }

private:
    class Guard {
    public:
        explicit Guard(MusicPageLogic& logic);

    private:
        std::lock_guard<std::recursive_mutex> m_logic;
        std::lock_guard<std::recursive_mutex> m_store;
    };
    bool Stale() const;
    void FillPatternList();
    void FillBackgroundList();
    void ApplyParameters();
    void ShowSource(int source);
    void EnableSamplers();
    std::optional<MusicLayerRecord> SelectedRecord();
    void Store(const std::function<void(MusicLayerRecord&)>& change);

    DataStore& m_store;
    MusicPageView& m_view;
    MusicPageState& m_state;
    MusicTextLookup m_text;
    music::Visualizer* m_visualizer;
    music::ScreenLight* m_screen;
    bool m_rgb = true;
    bool m_cable = true;
    music::KeyGrid m_grid;
    music::SamplePoints m_points;
    int m_gain = 270;  // the stored amplitude of the shown effect
    std::recursive_mutex m_lock;
    uint64_t m_loadedGeneration = 0;
};
