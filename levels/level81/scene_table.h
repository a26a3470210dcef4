#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"

namespace level81 {

// A tappable thing leading to the scene named like it (the controller routes
// taps by instance name).
struct NavButton {
  std::string name;
  engine::Rect area;
};

// An item of the scene: a controller pick-up in a close-up, or its still
// picture in the room overview (hidden once taken, never clickable).
struct LyingItem {
  int picture = 0;
  engine::Rect area;
};

// A hint icon and the rule that shows it on entry.
struct HintSpec {
  int number = 0;
  std::function<bool(const level_runtime::LevelServices&)> visible;
};

// A world clip of the scene.
struct WorldChild {
  std::string name;
  std::function<engine::DisplayObjectPtr(level_runtime::LevelServices&)> make;
};

// Every decision about one scene in one place.
struct SceneSpec {
  std::string label;
  level_runtime::SceneKind kind = level_runtime::SceneKind::CloseUp;
  std::string back;
  std::vector<WorldChild> world;
  std::vector<NavButton> nav;
  std::vector<LyingItem> items;
  std::vector<HintSpec> hints;
  std::string clueFlag;  // set on every entry
};

const std::vector<SceneSpec>& sceneTable();
const SceneSpec* findScene(const std::string& label);
// main N on frame N + 21, zoom N on N + 32, iner N on N + 68.
int sceneFrame(const std::string& label);
std::vector<level_runtime::SceneDef> sceneDefinitions();

// Where a scene's hint icon stands, and the panel its open hint fills.
inline constexpr engine::Rect kHintIcon{268, 662, 50, 50};
inline constexpr engine::Rect kHintPanel{8, 528, 316, 128};

}  // namespace level81
