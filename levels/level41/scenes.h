#pragma once

#include <vector>

#include "level_runtime/level_definition.h"
#include "levels/level41/scene_kit.h"

namespace level41 {

// Frame of a scene on the controller: "main1" 22, "main2" 23, "zoom<N>" 23 + N,
// "iner1" 57, "iner2" 58.
int sceneFrame(const std::string& label);

// The device that a close-up's script drives, as its scene makes it.
DeviceFactory closeUpDevice(const std::string& label);

// Every scene of level 41 as the runtime takes it: frame, kind, back target,
// entry script and content.
std::vector<level_runtime::SceneDef> sceneDefinitions();

}  // namespace level41
