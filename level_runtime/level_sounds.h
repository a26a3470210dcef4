#pragma once

#include <set>
#include <string>

#include "engine/audio.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

// The level's sounds, carried under name + "_" + level number. Each is
// synthesized and handed to the audio sink the first time it plays, so making
// the level costs no synthesis.
class LevelSounds {
 public:
  explicit LevelSounds(const LevelDefinition& definition) : def_(definition) {}

  // Plays the sound once at the volume; a name the level does not carry plays
  // nothing.
  void play(const std::string& name, double volume);

 private:
  const LevelDefinition& def_;
  // What this level has handed to the sink last seen.
  const engine::AudioSink* sink_ = nullptr;
  std::set<std::string> made_;
};

}  // namespace level_runtime
