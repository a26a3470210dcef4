#pragma once

#include <vector>

#include "engine/audio.h"
#include "level_runtime/level_definition.h"

namespace level_runtime::synth {

// Short effects made from sine partials with an exponential decay.
engine::SoundData tone(double hz, int ms, double decayPerSecond = 8, double level = 0.5);
// A rising or falling sweep.
engine::SoundData sweep(double fromHz, double toHz, int ms, double level = 0.4);
// A dry click.
engine::SoundData click(int ms = 30);
// Two notes in a row.
engine::SoundData chime(double firstHz, double secondHz, int msEach = 120);

// The pick-up sound "itemcollect" and the navigation sound every level carries.
std::vector<SoundDef> standardSounds(const std::string& navigationSound);

}  // namespace level_runtime::synth
