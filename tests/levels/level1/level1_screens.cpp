// Plays level 1 through and writes a PNG of the screen at every checkpoint:
// quarrowin_level1_screens <folder> [language]
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/offscreen.h"
#include "tests/levels/level1/level1_playthrough.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level1-screens";
  std::filesystem::create_directories(out);
  level1_test::Module module(QUARROWIN_LEVEL1_MODULE);
  engine::Engine engine;
  level1_test::FakeHost host;
  platform::Offscreen screen(480, 800);
  int n = 0;
  try {
    level1_test::Driver d(module, engine, host, argc > 2 ? argv[2] : "english");
    auto snap = [&](const std::string& name) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "%03d-", n++);
      screen.render(engine);
      screen.writePng((out / (prefix + name + ".png")).string());
    };
    d.wait(100);
    snap("start");
    level1_test::playToEnd(d, snap);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stopped: %s\n", e.what());
    screen.render(engine);
    screen.writePng((out / "failure.png").string());
    return 1;
  }
  return 0;
}
