#pragma once

#include <string>
#include <vector>

#include "level_runtime/scene_table.h"

namespace level1 {

using level_runtime::HintSpec;
using level_runtime::NavButton;
using level_runtime::SceneSpec;
using level_runtime::WorldChild;

// Every design decision about every scene, one row a scene. Nav areas and
// world objects are in scene coordinates (332 x 670), fitted onto the game
// screen's scene area.
const std::vector<SceneSpec>& sceneTable();
const SceneSpec* findScene(const std::string& label);
// Frame of a scene on the controller: rooms 23-25, zoom N at N + 26, iner N at N + 69.
int sceneFrame(const std::string& label);
std::vector<level_runtime::SceneDef> sceneDefinitions();

// Size of the scene coordinates that the table and the art use; the scene is
// fitted onto the game screen's scene area.
constexpr double kSceneWidth = 332;
constexpr double kSceneHeight = 670;

}  // namespace level1
