#include <gtest/gtest.h>

#include "levels/level81/level81_definition.h"
#include "tests/levels/level81/level81_driver.h"
#include "tests/levels/support/pointer_walk.h"
#include "tests/levels/support/scene_walk.h"

namespace level81_test {
namespace {

class Level81Walk : public ::testing::Test {
 protected:
  Level81Walk() { engine.setAudio(&audio); }
  Module module{QUARROWIN_LEVEL81_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  Driver d{module, engine, host};
};

TEST_F(Level81Walk, EverySceneIsReachedFromTheFirstWallAndLeadsBackToIt) {
  const auto& def = *level81::definition();
  std::vector<level_test::Way> ways;
  // The last key in the exit door ends the level: it stays off in the
  // opened state.
  for (const std::string& f : level_test::walkLevel(d, host, def, {"finalkey_hitted"}, {}, ways))
    ADD_FAILURE() << f;
  // The card inside the cupboard of zoom24 is a close-up inside a close-up:
  // back leads to the cupboard.
  EXPECT_EQ(level_test::backOf(ways, "zoom25"), "zoom24");
  EXPECT_EQ(level_test::backOf(ways, "zoom24"), "main1");
}

TEST_F(Level81Walk, TheHandShowsOverWhatTakesATapAndNowhereElse) {
  // Each stage of the oven arms the button it waits for; while the switch is
  // off a press on it does nothing at all, and no sound plays.
  for (const std::string& f : level_test::pointerFaults(
           d, engine, host, audio, *level81::definition(), {"finalkey_hitted"}, {}, {"scene/bmc/"}))
    ADD_FAILURE() << f;
}

}  // namespace
}  // namespace level81_test
