#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"

namespace platform::synth {

// Short sound effects made at start-up. Each is deterministic (the noise comes
// from a fixed-seed generator), shorter than a second, at 44.1 kHz and within
// [-1, 1].
engine::SoundData click();    // a dry tick for buttons
engine::SoundData chime();    // two bell partials, for success
engine::SoundData slide();    // a rising swept tone, for drawers and panels
engine::SoundData whoosh();   // filtered noise swelling and fading, for flights
engine::SoundData thud();     // a low decaying knock, for drops and doors
engine::SoundData sparkle();  // a run of quick high pings, for rewards
engine::SoundData buzz();     // a short harsh tone, for a wrong answer

// Every effect above under its own name ("click", "chime", ...).
std::vector<std::pair<std::string, engine::SoundData>> standardEffects();

}  // namespace platform::synth
