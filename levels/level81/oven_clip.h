#pragma once

#include <string>

#include "level_runtime/world_clips/world_clip.h"

namespace level81 {

// What the oven is drawn with: its own art, its three buttons, the mouth that
// takes the dough and the baked dough it gives.
struct OvenArt {
  level_runtime::ClipArt body;
  level_runtime::ClipArt green1, red, green2;
  engine::Rect mouth;
  level_runtime::ClipArt bread;
};

// The oven of zoom19: closed, open ("a2"), dough in ("a3"), baking ("a4") and
// baked ("a5"). Its buttons work only while the wall switch is on.
class OvenClip : public level_runtime::WorldClip {
 public:
  static constexpr int kFrames = 76;
  OvenClip(level_runtime::LevelServices& services, OvenArt art);

 private:
  // At a stage: go on at once when its flag was set before, else arm the
  // button it waits for.
  void stage(const std::string& doneFlag, const std::string& nextLabel, const std::string& button);
  void press(const std::string& button);
};

}  // namespace level81
