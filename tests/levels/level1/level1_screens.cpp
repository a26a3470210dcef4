// Plays level 1 through and writes a PNG of the screen at every checkpoint,
// or of every scene of the level's walk:
// quarrowin_level1_screens <folder> [language] [walk]
#include <filesystem>
#include <string>

#include "levels/level1/level1_definition.h"
#include "tests/levels/level1/level1_playthrough.h"
#include "tests/levels/support/walk_screens.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level1-screens";
  std::string language = argc > 2 ? argv[2] : "english";
  level1_test::Module module(QUARROWIN_LEVEL1_MODULE);
  engine::Engine engine;
  level1_test::FakeHost host;
  if (argc > 3 && std::string(argv[3]) == "walk") {
    const auto& def = *level1::definition();
    return level_test::writeWalkScreens(
        out, engine, module, host, level_test::planOf(def),
        level_test::walkStates(def, {"i17_Hit"}, {{"cont1", "4"}, {"cont2", "4"}}), language);
  }
  return level_test::writeScreens(out, engine, [&](const level_test::Snap& snap) {
    level1_test::Driver d(module, engine, host, language);
    d.wait(100);
    snap("start");
    level1_test::playToEnd(d, snap);
  });
}
