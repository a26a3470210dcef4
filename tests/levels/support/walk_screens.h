#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/support/scene_walk.h"
#include "tests/levels/support/screen_writer.h"

namespace level_test {

// Walks a level's scene graph in each state and writes a PNG of every scene
// the first time it shows in that state ("<n>-<state>-<scene>.png").
inline int writeWalkScreens(const std::filesystem::path& out, engine::Engine& engine,
                            const Module& module, test_support::FakeHost& host, WalkPlan plan,
                            const std::vector<WalkState>& states, const std::string& language) {
  return writeScreens(out, engine, [&](const Snap& snap) {
    LevelDriver d(module, engine, host, language);
    SceneWalk walk(d, host, std::move(plan));
    walk.onScene = [&](const std::string& scene, const std::string& state) {
      snap(state + "-" + scene);
    };
    for (const WalkState& state : states) walk.walk(state);
  });
}

}  // namespace level_test
