// Plays level 81 through and writes a PNG of the screen at every checkpoint:
// quarrowin_level81_screens <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/offscreen.h"
#include "tests/levels/level81/level81_playthrough.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level81-screens";
  std::filesystem::create_directories(out);
  level81_test::Module module(QUARROWIN_LEVEL81_MODULE);
  engine::Engine engine;
  level81_test::FakeHost host;
  platform::Offscreen screen(480, 800);
  int n = 0;
  try {
    level81_test::Driver d(module, engine, host);
    auto snap = [&](const std::string& name) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "%03d-", n++);
      screen.render(engine);
      screen.writePng((out / (prefix + name + ".png")).string());
    };
    d.wait(100);
    snap("start");
    d.tap("playbtn");
    snap("inst");
    d.tap("backbtn");
    d.wait(100);
    level81_test::firstHalf(d, snap);
    level81_test::secondHalf(d, snap);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stopped: %s\n", e.what());
    screen.render(engine);
    screen.writePng((out / "failure.png").string());
    return 1;
  }
  return 0;
}
