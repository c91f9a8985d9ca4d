#pragma once
// The music page (page container 58): the list of music effects, the
// keyboard picture showing the colours sent, and the effect's pattern,
// amplitude, background and brightness, glued to the music page logic. The
// worker's music step paints into the picture through this page.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/window/main_page.h"
#include "features/lighting/music_page_logic.h"
#include "features/lighting/music_page_state.h"
#include "features/lighting/music_page_view.h"
#include "features/lighting/music_stream.h"

namespace OXA {
class CImageButton;
class KeyboardCtrl;
class MComboBox;
class MControl;
class MListBox;
class MSlider;
class MText;
}  // namespace OXA

class MusicPage final : public MainPage, public MusicPageView, public MusicPictureSink {
public:
    using Post = std::function<void(std::function<void()>)>;

    // The analysis and the screen sampler live as long as the program; either
    // may be null (no sound, no screen).
    MusicPage(Post postToUi, music::Visualizer* visualizer, music::ScreenLight* screen);
    ~MusicPage() override;

    // --- MainPage (UI thread) -----------------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void OnShown() override;
    void OnHidden() override;
    void OnLayoutLoaded(const LayoutFile& layout) override;
    void OnConnectMode(int connectMode) override;
    void ApplyLanguage() override;

    // --- worker -------------------------------------------------------------------
    // Task 1: the sound analysis starts (once).
    void StartAnalysis();
    // Task 5: the page reloads from the store on the UI thread unless it
    // shows that store already.
    void Reload();
    // One music step: the picture and the keyboard get the keys' colours.
    CommandOutcome Stream(const CommandContext& c);

    MusicPageLogic& Logic() { return *m_logic; }
    const MusicPageState& State() const { return m_state; }
    OXA::KeyboardCtrl* Picture() const { return m_picture; }

    // --- MusicPageView ------------------------------------------------------------
    void ClearEffects() override;
    void AddEffect(const CString& text, int layerId) override;
    void RemoveEffect(int layerId) override;
    void SetEffectText(int layerId, const CString& text) override;
    int EffectCount() const override;
    int EffectAt(int index) const override;
    void SelectEffect(int layerId) override;
    std::optional<int> SelectedEffect() const override;
    void BeginRename() override;
    void ClearList(MusicList list) override;
    void AddListItem(MusicList list, const CString& text, int data) override;
    bool SelectListData(MusicList list, int data) override;
    void SelectListIndex(MusicList list, int index) override;
    std::optional<int> SelectedListData(MusicList list) const override;
    void SetSliderValue(MusicSlider slider, int value) override;
    int SliderValue(MusicSlider slider) const override;
    void ShowSourceControls(bool shown) override;
    void ShowBackgroundControls(bool shown) override;

    // --- MusicPictureSink (worker) ----------------------------------------------------
    bool SetKeyColour(int code, uint32_t colour) override;
    void Repaint() override;

private:
    void Handle(unsigned id, unsigned code);
    void SetTexts();
    int IndexOfEffect(int layerId) const;
    OXA::MComboBox* List(MusicList list) const;
    OXA::MSlider* Slider(MusicSlider slider) const;
    void ApplyVisibility();
    void PostPictureRepaint();

    Post m_post;
    music::Visualizer* m_visualizer;
    MusicPageState m_state;
    std::unique_ptr<MusicPageLogic> m_logic;
    MusicStream m_stream;
    bool m_sourceControls = true;
    bool m_backgroundControls = true;
    std::atomic<bool> m_repaintPending{false};
    // The worker's: the picture has colours not yet shown, and when it was
    // last asked to show them.
    static constexpr std::chrono::milliseconds kPictureFrame{60};
    bool m_pictureChanged = false;
    std::chrono::steady_clock::time_point m_lastPicture{};

    OXA::MTabLayout* m_page = nullptr;
    OXA::CImageButton* m_buttons[3] = {};  // add, delete, rename
    OXA::MListBox* m_effects = nullptr;
    OXA::KeyboardCtrl* m_picture = nullptr;
    OXA::MText* m_patternLabel = nullptr;
    OXA::MComboBox* m_pattern = nullptr;
    OXA::MText* m_amplitudeLabel = nullptr;
    OXA::MSlider* m_amplitude = nullptr;
    OXA::MText* m_backgroundLabel = nullptr;
    OXA::MComboBox* m_background = nullptr;
    OXA::MText* m_brightnessLabel = nullptr;
    OXA::MSlider* m_brightness = nullptr;
};
