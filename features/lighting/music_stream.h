#pragma once
// The worker's music lighting: each idle pass while the music page is shown,
// every key of the layout's music grid takes its colour from the complete
// music picture (or from the screen grid for the screen source), the page's
// keyboard picture shows the colours, and the keyboard gets them: a live
// frame by cable, a music frame by receiver, nothing over Bluetooth.
//
// Runs on the worker only. The page's values come from MusicPageState's
// atomics, the picture from the Visualizer under its picture lock, the
// screen colours from ScreenLight's locked copy. Buffers are kept between
// passes, so a step allocates nothing once warm.
#include <cstdint>
#include <map>
#include <vector>

#include "features/lighting/music_step.h"
#include "device/key_tables.h"
#include "link/device_commands.h"

class MusicPageState;

namespace music {
class Visualizer;
class ScreenLight;
}  // namespace music

// The page's keyboard picture as the worker paints it.
class MusicPictureSink {
public:
    virtual ~MusicPictureSink() = default;
    // True when the key's colour changed (0x00BBGGRR).
    virtual bool SetKeyColour(int code, uint32_t colour) = 0;
    // The picture has keys whose colour changed: it repaints them (the page
    // may hold the repaint back a little).
    virtual void Repaint() = 0;
};

class MusicStream {
public:
    // Either source may be null (no picture: keys go dark; no screen: the
    // screen grid stays black).
    MusicStream(const MusicPageState& state, const music::Visualizer* visualizer, const music::ScreenLight* screen);

    // One pass: the step, the picture, and the send the connection takes.
    // kSkipped when there is nothing to send (no grid, every colour at most
    // 1, Bluetooth).
    CommandOutcome Step(const CommandContext& c, MusicPictureSink& picture);

    // The colours and heights of the last pass (tests, benchmarks).
    const music::MusicStepResult& LastStep() const { return m_result; }

    // The step alone: grid, colours and heights, without painting or sending.
    void Compute(const LayoutFile& layout);
    // The cable's live frame of the last step: one entry per key of the
    // layout, in its order (RGB), or the lit keys' light positions (single
    // colour).
    std::vector<uint8_t> CableFrame(const LayoutFile& layout, const KeyTables& tables);

private:
    CommandOutcome SendReceiver(const CommandContext& c);

    const MusicPageState& m_state;
    const music::Visualizer* m_visualizer;
    const music::ScreenLight* m_screen;
    music::KeyGrid m_grid;
    music::SamplePoints m_points;
    music::ScreenGrid m_screenGrid{};
    music::MusicStepResult m_result;
    std::vector<LiveKeyColour> m_keys;
    std::map<int, uint8_t> m_levels;
};
