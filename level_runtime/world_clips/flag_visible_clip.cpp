/*
 * Shows or hides a clip, and turns its pointer input on or off with it, by a condition on the
 * level's flags and counters that is read on the first frame and again when refresh is called.
 */
#include "level_runtime/world_clips/flag_visible_clip.h"

#include <algorithm>

namespace level_runtime {

bool FlagCondition::holds(const LevelServices& services) const {
  // Empty lists hold, so a condition with neither flags nor counters shows the clip.
  return std::all_of(flags.begin(), flags.end(),
                     [&](const std::string& f) { return services.flag(f); }) &&
         std::all_of(counters.begin(), counters.end(),
                     [&](const auto& c) { return services.counter(c.first) == c.second; });
}

FlagVisibleClip::FlagVisibleClip(LevelServices& services, FlagVisibleMember member)
    : WorldClip(services, 1), member_(std::move(member)) {
  applyArt(*this, member_.art);
  addWork(1, [this] {
    stop();
    refresh();
  });
}

void FlagVisibleClip::refresh() {
  bool shown = member_.shownWhile.holds(services());
  visible = shown;
  mouseEnabled = shown && member_.clickable;
  handCursor = mouseEnabled;
}

}  // namespace level_runtime
