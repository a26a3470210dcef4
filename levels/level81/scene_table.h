#pragma once

#include <string>
#include <vector>

#include "level_runtime/scene_table.h"

namespace level81 {

using level_runtime::HintSpec;
using level_runtime::LyingItem;
using level_runtime::NavButton;
using level_runtime::SceneSpec;
using level_runtime::WorldChild;

// Every decision about every scene, one row a scene. Rooms show the items of
// their close-ups as still pictures, hidden once taken and never clickable.
const std::vector<SceneSpec>& sceneTable();
const SceneSpec* findScene(const std::string& label);
// main N on frame N + 21, zoom N on N + 32, iner N on N + 68.
int sceneFrame(const std::string& label);
std::vector<level_runtime::SceneDef> sceneDefinitions();

// Where a scene's hint icon stands, and the panel its open hint fills.
inline constexpr engine::Rect kHintIcon{268, 662, 50, 50};
inline constexpr engine::Rect kHintPanel{8, 528, 316, 128};

}  // namespace level81
