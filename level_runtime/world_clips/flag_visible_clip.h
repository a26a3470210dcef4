#pragma once

#include <string>
#include <utility>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

// A condition on the level state: every flag set and every counter at its value.
struct FlagCondition {
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, int>> counters;
  bool holds(const LevelServices& services) const;
};

struct FlagVisibleMember {
  FlagCondition shownWhile;
  // A navigation target: clickable while shown, with no handler of its own;
  // the controller leads to the scene named like the instance.
  bool clickable = false;
  ClipArt art{{0, 0, 80, 80}, {}};
};

// A picture or button shown only while a condition on flags holds.
class FlagVisibleClip : public WorldClip {
 public:
  FlagVisibleClip(LevelServices& services, FlagVisibleMember member);
  // Applies the condition again (the first frame does it on creation).
  void refresh();

 private:
  FlagVisibleMember member_;
};

}  // namespace level_runtime
