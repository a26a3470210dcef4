// Plays level 81 through and writes a PNG of the screen at every checkpoint,
// or of every scene of the level's walk:
// quarrowin_level81_screens <folder> [language] [walk]
#include <filesystem>
#include <string>

#include "levels/level81/level81_definition.h"
#include "tests/levels/level81/level81_playthrough.h"
#include "tests/levels/support/walk_screens.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level81-screens";
  std::string language = argc > 2 ? argv[2] : "english";
  level81_test::Module module(QUARROWIN_LEVEL81_MODULE);
  engine::Engine engine;
  level81_test::FakeHost host;
  if (argc > 3 && std::string(argv[3]) == "walk") {
    const auto& def = *level81::definition();
    return level_test::writeWalkScreens(out, engine, module, host, level_test::planOf(def),
                                        level_test::walkStates(def, {"finalkey_hitted"}), language);
  }
  return level_test::writeScreens(out, engine, [&](const level_test::Snap& snap) {
    level81_test::Driver d(module, engine, host, language);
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
