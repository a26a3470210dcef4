#pragma once

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/offscreen.h"

namespace level_test {

// Called at each checkpoint of a scripted game with the checkpoint's name.
using Snap = std::function<void(const std::string&)>;

// Runs `play` and writes a numbered PNG of the screen at every checkpoint into
// `out`; a step that cannot be played leaves failure.png and returns 1.
inline int writeScreens(const std::filesystem::path& out, engine::Engine& engine,
                        const std::function<void(const Snap&)>& play) {
  std::filesystem::create_directories(out);
  platform::Offscreen screen(480, 800);
  int n = 0;
  try {
    Snap snap = [&](const std::string& name) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "%03d-", n++);
      screen.render(engine);
      screen.writePng((out / (prefix + name + ".png")).string());
    };
    play(snap);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stopped: %s\n", e.what());
    screen.render(engine);
    screen.writePng((out / "failure.png").string());
    return 1;
  }
  return 0;
}

}  // namespace level_test
