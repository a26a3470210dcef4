// Plays level 81 through and writes a PNG of the screen at every checkpoint:
// quarrowin_level81_screens <output folder>
#include <filesystem>

#include "tests/levels/level81/level81_playthrough.h"
#include "tests/levels/support/screen_writer.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level81-screens";
  level81_test::Module module(QUARROWIN_LEVEL81_MODULE);
  engine::Engine engine;
  level81_test::FakeHost host;
  return level_test::writeScreens(out, engine, [&](const level_test::Snap& snap) {
    level81_test::Driver d(module, engine, host);
    d.wait(100);
    snap("start");
    d.tap("playbtn");
    snap("inst");
    d.tap("backbtn");
    d.wait(100);
    level81_test::firstHalf(d, snap);
    level81_test::secondHalf(d, snap);
  });
}
