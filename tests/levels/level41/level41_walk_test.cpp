#include <gtest/gtest.h>

#include "levels/level41/level41_definition.h"
#include "tests/levels/level41/level41_fixture.h"
#include "tests/levels/support/level_module.h"
#include "tests/levels/support/pointer_walk.h"
#include "tests/levels/support/scene_walk.h"

namespace level41_test {
namespace {

class Level41Walk : public ::testing::Test {
 protected:
  Level41Walk() { engine.setAudio(&audio); }
  level_test::Module module{QUARROWIN_LEVEL41_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  level_test::LevelDriver d{module, engine, host};
};

TEST_F(Level41Walk, EverySceneIsReachedFromTheFirstRoomAndLeadsBackToIt) {
  const auto& def = *level41::definition();
  std::vector<level_test::Way> ways;
  // The diamond in the exit door ends the level: it stays off in the
  // opened state.
  for (const std::string& f : level_test::walkLevel(d, host, def, {"i7_hit"}, {}, ways))
    ADD_FAILURE() << f;
  // Every close-up stands in its room and leads back to it.
  for (int n = 1; n <= 33; ++n) {
    std::string label = level_runtime::numbered("zoom", n);
    EXPECT_EQ(level_test::backOf(ways, label), n <= 18 ? "main1" : "main2") << label;
  }
}

TEST_F(Level41Walk, TheHandShowsOverWhatTakesATapAndNowhereElse) {
  for (const std::string& f :
       level_test::pointerFaults(d, engine, host, audio, *level41::definition(), {"i7_hit"}, {}))
    ADD_FAILURE() << f;
}

}  // namespace
}  // namespace level41_test
