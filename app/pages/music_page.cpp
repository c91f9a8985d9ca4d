/*
 * Builds the music page's controls in its container, places them, and turns their notifications
 * into calls on MusicPageLogic, posted to the UI queue so they run after the control returns. As
 * the logic's view it maps effect rows to layer ids through each row's item data, and it routes
 * the pattern and background combos and the two sliders by enum. As the worker's picture sink it
 * takes key colours and repaint flags from the music step; Stream throttles the repaints and
 * PostPictureRepaint keeps at most one of them queued. Create must run before Layout, since Layout
 * places the pointers Create stores.
 */
#include "app/pages/music_page.h"

#include <chrono>
#include <mutex>

#include "app/pages/page_controls.h"
#include "app/pages/keyboard_picture_fill.h"
#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/page_table.h"
#include "features/lighting/visualizer.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/slider.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/controls/text.h"
#include "oxa/core/area.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "store/data_store.h"

using namespace OXA;
using namespace page_controls;

namespace {

namespace Id {
// OnMessage accepts the whole range kListArea..kBrightness, and Create makes the three buttons as
// kAdd + i, so add, delete and rename must stay consecutive and new ids must stay inside the
// range.
constexpr unsigned kListArea = 232, kAdd = 233, kDelete = 234, kRename = 235, kPictureArea = 236, kEffects = 237;
constexpr unsigned kPicture = 239, kSettingsArea = 240, kPatternLabel = 241, kPattern = 242;
constexpr unsigned kAmplitudeLabel = 243, kAmplitude = 244, kBackgroundLabel = 245, kBackground = 246;
constexpr unsigned kBrightnessLabel = 247, kBrightness = 248;
}  // namespace Id

constexpr ARGB kLabelColour = 0xFFE6E6E6u;
constexpr int kSliderThumb = 20;
// Indexed like m_buttons and like kAdd + i: add, delete, rename.
constexpr const char16_t* kButtonImages[3] = {u"imgbtn_add.png", u"imgbtn_del.png", u"imgbtn_edit.png"};
constexpr int kButtonTips[3] = {28, 30, 29};

// Returns null if the container made no combo box; every later use checks for null.
MComboBox* Combo(MTabLayout& page, unsigned id)
{
    auto* combo = Make<MComboBox>(page, u"MComboBox", id);
    if (combo) {
        combo->SetBackImage(u"img_combobox.png"_qs);
        combo->SetTextColor(kLabelColour);
    }
    return combo;
}

// Fixed 0..100 range; SliderValue and SetSliderValue work in these units.
MSlider* Slider0To100(MTabLayout& page, unsigned id, int initial)
{
    auto* slider = Make<MSlider>(page, u"MSlider", id);
    if (slider) {
        slider->SetMinProgress(0);
        slider->SetMaxProgress(100);
        slider->SetProgress(initial);
        slider->SetShowText(0);
    }
    return slider;
}

// Null tolerant, so ApplyVisibility can pass controls that failed to be created.
void Show(MControl* control, bool shown)
{
    if (control) control->SetVisible(shown ? 1 : 0);
}

}  // namespace

// m_state is declared before m_stream, so it exists when the stream takes it. The logic is made in
// the body because it takes this page as its view.
MusicPage::MusicPage(Post postToUi, music::Visualizer* visualizer, music::ScreenLight* screen)
    : m_post(std::move(postToUi)), m_visualizer(visualizer), m_stream(m_state, visualizer, screen)
{
    m_logic = std::make_unique<MusicPageLogic>(DataStore::Instance(), *this, m_state,
                                               [](int number) { return GetText(number); }, visualizer, screen);
}

MusicPage::~MusicPage() = default;

int MusicPage::PageId() const { return Pages::kMusic; }

void MusicPage::Create(MDialog&, MTabLayout& page)
{
    m_page = &page;
    // The plates are made as areas, not controls, which is why Layout moves them with PlaceArea,
    // looking them up by id.
    for (unsigned id : {Id::kListArea, Id::kPictureArea, Id::kSettingsArea}) {
        auto* area = dynamic_cast<CArea*>(page.CreateArea(u"CArea"_qs, id, CRect(), CString(), 1, 1));
        if (area) area->SetTransparent(40, 40, RGB(0x10, 0x10, 0x12));
    }
    for (unsigned i = 0; i < 3; ++i) {
        // Ids 233, 234 and 235 in order.
        m_buttons[i] = Make<CImageButton>(page, u"CImageButton", Id::kAdd + i);
        if (m_buttons[i]) m_buttons[i]->SetImage(QString::fromUtf16(kButtonImages[i]), 4);
    }
    m_effects = Make<MListBox>(page, u"MListBox", Id::kEffects);
    if (m_effects) {
        m_effects->SetImage(u"icon/icon_circle.png"_qs, 2);
        m_effects->SetEditImage(u"img_edit.png"_qs, 4);
        m_effects->EnableShowEdit(1);
        m_effects->SetTextColor(kLabelColour);
        SetFontSize(m_effects, 14);
    }
    // The picture only shows the colours the keyboard gets: no clicks.
    m_picture = Make<KeyboardCtrl>(page, u"KeyboardCtrl", Id::kPicture);
    if (m_picture) m_picture->SetKeyboardCtrlMode(KeyboardCtrl::kModeMusic);

    m_patternLabel = Label(page, Id::kPatternLabel);
    m_pattern = Combo(page, Id::kPattern);
    m_amplitudeLabel = Label(page, Id::kAmplitudeLabel);
    m_amplitude = Slider0To100(page, Id::kAmplitude, 60);
    m_backgroundLabel = Label(page, Id::kBackgroundLabel);
    m_background = Combo(page, Id::kBackground);
    m_brightnessLabel = Label(page, Id::kBrightnessLabel);
    m_brightness = Slider0To100(page, Id::kBrightness, 100);
    // Runs once every control exists; controls that failed to be created are skipped inside.
    SetTexts();
}

void MusicPage::SetTexts()
{
    for (int i = 0; i < 3; ++i)
        if (m_buttons[i]) m_buttons[i]->SetTooltip(GetText(kButtonTips[i]));
    if (m_patternLabel) m_patternLabel->SetTitle(GetText(102));
    if (m_amplitudeLabel) m_amplitudeLabel->SetTitle(GetText(103));
    if (m_backgroundLabel) m_backgroundLabel->SetTitle(GetText(104));
    if (m_brightnessLabel) m_brightnessLabel->SetTitle(GetText(105));
}

// Three plates as on the other lighting pages: the effect list with its
// buttons on the left, the keyboard picture across the top, the effect's
// settings below it in two columns (pattern and amplitude, background and
// its brightness).
void MusicPage::Layout(CRect c)
{
    // Example for container (0,0,1000,700): left 10, top 10, right 990, bottom 690, listRight 250,
    // buttons at x 24, 68 and 112, each 28 wide.
    const int left = c.left + 10, top = c.top + 10, right = c.right - 10, bottom = c.bottom - 10;
    const int listRight = left + 240;
    auto area = [&](unsigned id, int l, int t, int r, int b) { PlaceArea(m_page, id, l, t, r, b); };
    area(Id::kListArea, left, top, listRight, bottom);
    for (int i = 0; i < 3; ++i) {
        const int x = left + 14 + i * 44;
        Place(m_buttons[i], x, top + 12, x + 28, top + 40);
    }
    Place(m_effects, left + 10, top + 52, listRight - 10, bottom - 10);

    const int pictureLeft = listRight + 10;
    // With the same numbers the picture plate spans 260..990 across and 10..330 down, and the
    // picture is inset 5 on each side.
    area(Id::kPictureArea, pictureLeft, top, right, top + 320);
    Place(m_picture, pictureLeft + 5, top + 5, right - 5, top + 315);

    const int lower = top + 330;
    area(Id::kSettingsArea, pictureLeft, lower, right, bottom);
    // Example: pictureLeft 260 and right 990 give mid 625, so the left column ends at 600 and the
    // right starts at 640.
    const int mid = (pictureLeft + right) / 2;
    auto row = [&](MText* label, MControl* control, bool slider, int x, int r, int y) {
        Place(label, x, y, x + 190, y + 28);
        const int controlLeft = x + 200;
        // A slider is kSliderThumb (20) high, centred on the row's middle y + 14, inside the
        // label's 28-pixel row.
        if (slider) Place(control, controlLeft, y + 14 - kSliderThumb / 2, r, y + 14 + kSliderThumb / 2);
        else Place(control, controlLeft, y, r, y + 30);
    };
    // Rows sit 60 apart, the first 30 below the plate's top.
    row(m_patternLabel, m_pattern, false, pictureLeft + 25, mid - 25, lower + 30);
    row(m_amplitudeLabel, m_amplitude, true, pictureLeft + 25, mid - 25, lower + 90);
    row(m_backgroundLabel, m_background, false, mid + 15, right - 25, lower + 30);
    row(m_brightnessLabel, m_brightness, true, mid + 15, right - 25, lower + 90);
}

// As on the other pages: a notification arrives under the control's panel
// lock, so the logic runs once it has returned.
bool MusicPage::OnMessage(unsigned id, unsigned code, unsigned, long)
{
    // Ids outside the page's range return false, so other handlers see them; inside it the message
    // is taken even if Handle ignores its code.
    if (id < Id::kListArea || id > Id::kBrightness) return false;
    // The posted task holds this, so the page must outlive any task still in the UI queue.
    m_post([this, id, code] { Handle(id, code); });
    return true;
}

void MusicPage::Handle(unsigned id, unsigned code)
{
    switch (id) {
    case Id::kEffects:
        if (code == 2) m_logic->OnEffectSelected();
        // On code 29 the selected row's item data is passed as the layer id, together with the
        // row's current text.
        if (code == 29 && m_effects) {
            const int row = m_effects->GetCurSel();
            if (row >= 0) m_logic->OnEffectRenamed(int(m_effects->GetItemData(row)), m_effects->GetItemText(row));
        }
        break;
    case Id::kAdd:
        if (code == 2) m_logic->OnAdd();
        break;
    case Id::kDelete:
        if (code == 2) m_logic->OnDelete();
        break;
    case Id::kRename:
        if (code == 2) m_logic->OnRename();
        break;
    case Id::kPattern:
        if (code == 2) m_logic->OnPatternChanged();
        break;
    case Id::kAmplitude:
        if (code == 2) m_logic->OnAmplitudeChanged();
        break;
    case Id::kBackground:
        if (code == 2) m_logic->OnBackgroundChanged();
        break;
    case Id::kBrightness:
        if (code == 2) m_logic->OnBrightnessChanged();
        break;
    default: break;
    }
}

void MusicPage::OnShown() { m_logic->OnShown(); }

void MusicPage::OnHidden() { m_logic->OnHidden(); }

void MusicPage::OnLayoutLoaded(const LayoutFile& layout)
{
    // The picture is filled from the layout first; SetLayout must come before LoadMusicPage.
    FillKeyboardPicture(m_picture, layout);
    // Keys start dark: the step paints those of the music grid.
    if (m_picture) m_picture->SetLightModeColor(0, 0);
    m_logic->SetLayout(layout);
    m_logic->LoadMusicPage();
}

void MusicPage::OnConnectMode(int connectMode)
{
    // Bluetooth sends no music: the list stays as it was.
    if (connectMode == 0 || connectMode == 2) m_logic->SetCableConnection(connectMode == 0);
}

void MusicPage::ApplyLanguage()
{
    // Texts change at once; the list rebuild is posted so it runs after the current message.
    SetTexts();
    m_post([this] { m_logic->LoadMusicPage(); });
}

void MusicPage::StartAnalysis()
{
    // No effect without a visualizer.
    if (m_visualizer) m_visualizer->Start();
}

void MusicPage::Reload()
{
    m_post([this] {
        // Skips the rebuild when the logic reports that it already shows the store.
        if (!m_logic->ShowsCurrentStore()) m_logic->LoadMusicPage();
    });
}

CommandOutcome MusicPage::Stream(const CommandContext& c)
{
    // The step may call SetKeyColour and Repaint on this page, which sets m_pictureChanged before
    // the check below.
    const CommandOutcome outcome = m_stream.Step(c, *this);
    // The keyboard gets every step; the picture on screen follows at most
    // every kPictureFrame, which looks the same and halves the painting. A
    // change held back is shown by a later step (they come every 30 ms
    // while the page is shown).
    const auto now = std::chrono::steady_clock::now();
    // Example with kPictureFrame 60 ms and steps every 30 ms: a change at 0 ms posts, one at 30 ms
    // is held, and the step at 60 ms posts both.
    if (m_pictureChanged && now - m_lastPicture >= kPictureFrame) {
        m_pictureChanged = false;
        m_lastPicture = now;
        PostPictureRepaint();
    }
    return outcome;
}

// --- MusicPageView --------------------------------------------------------------

int MusicPage::IndexOfEffect(int layerId) const
{
    // Linear search by item data; with duplicate ids the first row wins, and -1 means no list or
    // no such id.
    if (!m_effects) return -1;
    for (int i = 0; i < m_effects->GetItemCount(); ++i)
        if (int(m_effects->GetItemData(i)) == layerId) return i;
    return -1;
}

void MusicPage::ClearEffects()
{
    if (m_effects) m_effects->DeleteAllItems();
}

void MusicPage::AddEffect(const CString& text, int layerId)
{
    if (m_effects) m_effects->AddString(text, long(layerId), 0);
}

void MusicPage::RemoveEffect(int layerId)
{
    const int index = IndexOfEffect(layerId);
    // A non-negative index also means m_effects is non-null.
    if (index >= 0) m_effects->DeleteItem(index);
}

void MusicPage::SetEffectText(int layerId, const CString& text)
{
    const int index = IndexOfEffect(layerId);
    if (index >= 0) m_effects->ModifyItemString(index, text);
}

int MusicPage::EffectCount() const { return m_effects ? m_effects->GetItemCount() : 0; }

int MusicPage::EffectAt(int index) const
{
    // Out-of-range index or no list gives 0.
    if (!m_effects || index < 0 || index >= m_effects->GetItemCount()) return 0;
    return int(m_effects->GetItemData(index));
}

void MusicPage::SelectEffect(int layerId)
{
    // An unknown id passes -1 to SetCurSel.
    if (m_effects) m_effects->SetCurSel(IndexOfEffect(layerId));
}

std::optional<int> MusicPage::SelectedEffect() const
{
    if (!m_effects) return std::nullopt;
    const int row = m_effects->GetCurSel();
    if (row < 0 || row >= m_effects->GetItemCount()) return std::nullopt;
    return int(m_effects->GetItemData(row));
}

void MusicPage::BeginRename()
{
    if (m_effects) m_effects->ShowEdit();
}

// Any value other than kPattern selects the background combo; Slider below likewise falls back to
// brightness.
MComboBox* MusicPage::List(MusicList list) const { return list == MusicList::kPattern ? m_pattern : m_background; }

MSlider* MusicPage::Slider(MusicSlider slider) const
{
    return slider == MusicSlider::kAmplitude ? m_amplitude : m_brightness;
}

void MusicPage::ClearList(MusicList list)
{
    if (MComboBox* combo = List(list)) combo->DelAllItems();
}

void MusicPage::AddListItem(MusicList list, const CString& text, int data)
{
    if (MComboBox* combo = List(list)) combo->AddItem(text, long(data));
}

bool MusicPage::SelectListData(MusicList list, int data)
{
    MComboBox* combo = List(list);
    if (!combo) return false;
    const int index = combo->FindData(long(data));
    if (index < 0) return false;
    combo->SetCurSel(index);
    return true;
}

void MusicPage::SelectListIndex(MusicList list, int index)
{
    if (MComboBox* combo = List(list)) combo->SetCurSel(index);
}

std::optional<int> MusicPage::SelectedListData(MusicList list) const
{
    const MComboBox* combo = List(list);
    // No combo or no selection gives nullopt; otherwise the selected item's data.
    if (!combo || combo->GetCurSel() < 0) return std::nullopt;
    return int(combo->GetCurData());
}

void MusicPage::SetSliderValue(MusicSlider slider, int value)
{
    if (MSlider* s = Slider(slider)) s->SetProgress(value);
}

int MusicPage::SliderValue(MusicSlider slider) const
{
    const MSlider* s = Slider(slider);
    return s ? s->GetProgress() : 0;
}

// Amplitude and background rows hide for the screen source; the background
// rows also on a single-colour keyboard.
void MusicPage::ApplyVisibility()
{
    Show(m_amplitudeLabel, m_sourceControls);
    Show(m_amplitude, m_sourceControls);
    // Example: source off hides amplitude and all four background rows; source on with background
    // off hides only background and brightness.
    const bool background = m_sourceControls && m_backgroundControls;
    for (MControl* c : {static_cast<MControl*>(m_backgroundLabel), static_cast<MControl*>(m_background),
                        static_cast<MControl*>(m_brightnessLabel), static_cast<MControl*>(m_brightness)})
        Show(c, background);
}

void MusicPage::ShowSourceControls(bool shown)
{
    m_sourceControls = shown;
    ApplyVisibility();
}

void MusicPage::ShowBackgroundControls(bool shown)
{
    m_backgroundControls = shown;
    ApplyVisibility();
}

// --- MusicPictureSink (worker) -------------------------------------------------------

bool MusicPage::SetKeyColour(int code, uint32_t colour)
{
    // False when there is no picture or SetKeyColor returns 0.
    return m_picture && m_picture->SetKeyColor(code, colour) != 0;
}

// Only flags the change; Stream decides when the UI thread repaints.
void MusicPage::Repaint() { m_pictureChanged = true; }

// Only the recoloured keys are rendered and copied to the window. A repaint
// already on its way to the UI thread takes the new colours too, so a busy
// UI thread never gathers a backlog of them.
void MusicPage::PostPictureRepaint()
{
    // exchange returns the old flag: if a repaint is already queued it will draw these colours
    // too, so nothing more is posted.
    if (m_repaintPending.exchange(true)) return;
    m_post([this] {
        // Cleared before repainting, so colours set during the repaint post a new one instead of
        // being lost.
        m_repaintPending.store(false);
        if (m_picture) m_picture->RepaintChangedKeys();
    });
}
