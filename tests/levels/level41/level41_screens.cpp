// Walks level 41's scenes, with its devices closed and then opened, and
// writes a PNG of every scene: quarrowin_level41_screens <folder> [language]
#include <string>

#include "levels/level41/level41_definition.h"
#include "tests/levels/support/walk_screens.h"

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "level41-screens";
  std::string language = argc > 2 ? argv[2] : "english";
  level_test::Module module(QUARROWIN_LEVEL41_MODULE);
  engine::Engine engine;
  test_support::FakeHost host(41);
  const auto& def = *level41::definition();
  return level_test::writeWalkScreens(out, engine, module, host, level_test::planOf(def),
                                      level_test::walkStates(def, {"i7_hit"}), language);
}
