#pragma once

#include "level_runtime/world_clips/world_clip.h"

namespace level81 {

// The wall switch: frame 1 off with its button `swi1`, frame 2 on with its
// button `swi2`. Both flags false (never used) reads as off.
class ToggleSwitchClip : public level_runtime::WorldClip {
 public:
  ToggleSwitchClip(level_runtime::LevelServices& services, level_runtime::ClipArt art,
                   level_runtime::ClipArt buttonArt);

 private:
  void turn(bool on);
};

}  // namespace level81
