/*
 * Matches clips against frame references and looks up scenes; a frame number wins over a label,
 * and a reference with neither plays on from the clip's current position.
 */
#include "level_runtime/level_definition.h"

namespace level_runtime {

bool FrameRef::shownBy(const engine::Clip& clip) const {
  if (frame != 0) return clip.currentFrame() == frame;
  if (!label.empty()) return clip.currentFrameLabel() == label;
  return true;
}

void FrameRef::playFrom(engine::Clip& clip) const {
  if (frame != 0)
    clip.gotoAndPlay(frame);
  else if (!label.empty())
    clip.gotoAndPlay(label);
  else
    clip.play();
}

// The pointer leads into scenes and is valid only while that vector is unchanged.
const SceneDef* LevelDefinition::scene(const std::string& label) const {
  for (const auto& s : scenes)
    if (s.label == label) return &s;
  return nullptr;
}

std::map<std::string, std::string> sameNameRoutes(std::initializer_list<const char*> names) {
  std::map<std::string, std::string> routes;
  for (const char* name : names) routes[name] = name;
  return routes;
}

}  // namespace level_runtime
