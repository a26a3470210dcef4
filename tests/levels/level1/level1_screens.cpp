// Plays level 1 through and writes a PNG of the screen at every checkpoint:
// quarrowin_level1_screens <folder> [language]
#include <filesystem>
#include <string>

#include "tests/levels/level1/level1_playthrough.h"
#include "tests/levels/support/screen_writer.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level1-screens";
  std::string language = argc > 2 ? argv[2] : "english";
  level1_test::Module module(QUARROWIN_LEVEL1_MODULE);
  engine::Engine engine;
  level1_test::FakeHost host;
  return level_test::writeScreens(out, engine, [&](const level_test::Snap& snap) {
    level1_test::Driver d(module, engine, host, language);
    d.wait(100);
    snap("start");
    level1_test::playToEnd(d, snap);
  });
}
