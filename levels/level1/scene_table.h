#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"

namespace level1 {

// A tappable area leading to the scene named like the button (zoomFun routes
// by instance name). Areas are in scene coordinates (332 x 670), fitted onto
// the game screen's scene area.
struct NavButton {
  std::string name;
  engine::Rect area;
};

// A hint icon hint<N>: its text and the rule that shows it on entry.
struct HintSpec {
  int number = 0;
  const char* textKey = "";
  std::function<bool(const level_runtime::LevelServices&)> visible;
};

// A world object of the scene: its instance name, where it stands and how it
// is made.
struct WorldChild {
  std::string name;
  engine::Point at;
  std::function<engine::DisplayObjectPtr(level_runtime::LevelServices&)> make;
};

// Every design decision about one scene in one place.
struct SceneSpec {
  std::string label;
  level_runtime::SceneKind kind = level_runtime::SceneKind::CloseUp;
  std::string back;    // close-ups: target of the back button
  std::string stands;  // what stands there, in words
  std::vector<WorldChild> world;
  std::vector<NavButton> nav;
  std::vector<HintSpec> hints;
  std::vector<std::string> seenFlags;  // clue scenes: set on every entry
};

const std::vector<SceneSpec>& sceneTable();
const SceneSpec* findScene(const std::string& label);
// Frame of a scene on the controller: rooms 23-25, zoom N at N + 26, iner N at N + 69.
int sceneFrame(const std::string& label);
// The scenes as the runtime takes them: frame, kind, back target, entry script
// and content factory.
std::vector<level_runtime::SceneDef> sceneDefinitions();

// Size of the scene coordinates that the table and the art use; the scene is
// fitted onto the game screen's scene area.
constexpr double kSceneWidth = 332;
constexpr double kSceneHeight = 670;

}  // namespace level1
