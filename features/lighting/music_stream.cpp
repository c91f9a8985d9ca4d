#include "features/lighting/music_stream.h"

#include <algorithm>

#include "features/lighting/music_page_state.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"

namespace {

// A single-colour keyboard's live frame lights a key at this level.
constexpr uint8_t kSingleColourLit = 0xFD;
// Columns the receiver's music frame carries.
constexpr size_t kReceiverColumns = 21;

const music::Image& BlackImage()
{
    static const music::Image black{};
    return black;
}

}  // namespace

MusicStream::MusicStream(const MusicPageState& state, const music::Visualizer* visualizer,
                         const music::ScreenLight* screen)
    : m_state(state), m_visualizer(visualizer), m_screen(screen)
{
}

void MusicStream::Compute(const LayoutFile& layout)
{
    // The grid comes from the layout the link sends with, so a keyboard
    // change can never pair one keyboard's grid with another's keys.
    m_grid = music::BuildKeyGrid(layout);
    m_points = music::SamplePositions(m_grid.rows, m_grid.columns);
    const bool screenSource = m_state.Source() == MusicPageState::kScreenSource;
    if (screenSource && m_screen) m_screen->ReadGrid(m_screenGrid);
    if (m_visualizer && !screenSource) {
        m_visualizer->WithPicture([this](const music::Image& picture, const music::Image& mask) {
            music::RunMusicStep(m_grid, m_points, picture, mask, m_screenGrid, false, m_result);
        });
    } else {
        music::RunMusicStep(m_grid, m_points, BlackImage(), BlackImage(), m_screenGrid, screenSource, m_result);
    }
}

CommandOutcome MusicStream::Step(const CommandContext& c, MusicPictureSink& picture)
{
    Compute(c.layout);
    if (m_grid.rows == 0 || m_grid.columns == 0) return CommandOutcome::kSkipped;

    bool changed = false;
    for (int code = 0; code < int(m_result.colourByCode.size()); ++code)
        if (m_result.present[size_t(code)])
            changed = picture.SetKeyColour(code, m_result.colourByCode[size_t(code)]) || changed;
    if (changed) picture.Repaint();

    // A dark frame is not sent: the keyboard keeps the last one it got.
    if (!m_result.anyLit) return CommandOutcome::kSkipped;
    switch (c.connectMode) {
    case 0: return SendLiveFrame(c, CableFrame(c.layout, c.tables));
    case 2: return SendReceiver(c);
    default: return CommandOutcome::kSkipped;
    }
}

// One entry per key of the picture, in the layout's key order (the order
// the picture is filled in); keys outside the music grid are dark.
std::vector<uint8_t> MusicStream::CableFrame(const LayoutFile& layout, const KeyTables& tables)
{
    auto colourOf = [this](int code) -> music::Colour {
        if (code < 0 || code >= int(m_result.colourByCode.size()) || !m_result.present[size_t(code)]) return 0;
        return m_result.colourByCode[size_t(code)];
    };
    auto lightPosition = [&tables](int code) {
        const auto it = tables.lightPositions.find(code);
        return it == tables.lightPositions.end() ? 0 : it->second;
    };
    if (layout.IsRgb()) {
        m_keys.clear();
        for (const LayoutKey& key : layout.keys) {
            const music::Colour colour = colourOf(key.code);
            m_keys.push_back({lightPosition(key.code), uint8_t(music::Red(colour)), uint8_t(music::Green(colour)),
                              uint8_t(music::Blue(colour))});
        }
        return LiveFrameRgb(m_keys);
    }
    m_levels.clear();
    for (const LayoutKey& key : layout.keys)
        if (colourOf(key.code) != 0) m_levels[lightPosition(key.code)] = kSingleColourLit;
    return LiveFrameSingle(m_levels);
}

CommandOutcome MusicStream::SendReceiver(const CommandContext& c)
{
    MusicFrameValues values;
    values.effect = m_state.Source();
    values.background = m_state.Background();
    values.level = m_state.Amplitude();
    for (size_t column = 0; column < kReceiverColumns; ++column)
        values.heights[column] = uint8_t(std::clamp(m_result.heights[column], 0, 255));
    return SendMusicFrame(c, values);
}
