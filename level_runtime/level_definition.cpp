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

const SceneDef* LevelDefinition::scene(const std::string& label) const {
  for (const auto& s : scenes)
    if (s.label == label) return &s;
  return nullptr;
}

std::map<std::string, std::string> standardRoutes(int levelNumber) {
  std::map<std::string, std::string> routes = {
      {"main", "main"}, {"main1", "main1"}, {"main2", "main2"}, {"main3", "main3"}};
  if (levelNumber == 1 || levelNumber == 81) routes["main4"] = "main4";
  if (levelNumber == 1) {
    for (const char* n : {"main1A", "main1B"}) routes[n] = "main1";
    for (const char* n : {"main2A", "main2B"}) routes[n] = "main2";
    for (const char* n : {"main3A", "main3B"}) routes[n] = "main3";
    for (const char* n : {"main4A", "main4B", "main4C"}) routes[n] = "main4";
    for (const char* n : {"main5", "bmain5", "main5A", "main5C"}) routes[n] = "main5";
    routes["main6"] = "main6";
  }
  return routes;
}

}  // namespace level_runtime
