#pragma once
// How the simulated keyboard shows a music frame: its own bar display. The
// keys are spread over 21 columns (left to right) and 6 rows (bottom to
// top); column c lights its keys from the bottom up to the frame's height
// for c, in the effect's colour (a green-yellow-red ramp for the pattern
// effects 1..5), over the background effect's colour at a quarter.
#include <cstdint>
#include <vector>

#include "sim/sim_light_effects.h"
#include "sim/sim_model.h"

// `frame`: the request's bytes 4..27 (effect, background, level, 21
// heights). One colour per place.
std::vector<SimRgb> MusicFrameColours(const std::vector<uint8_t>& frame, const std::vector<SimLightPlace>& places);
