#include <gtest/gtest.h>

#include "levels/level1/level1_definition.h"
#include "tests/levels/level1/level1_driver.h"
#include "tests/levels/support/pointer_walk.h"
#include "tests/levels/support/scene_walk.h"

namespace level1_test {
namespace {

using level_test::Way;

class Level1Walk : public ::testing::Test {
 protected:
  Level1Walk() { engine.setAudio(&audio); }
  Module module{QUARROWIN_LEVEL1_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  Driver d{module, engine, host};
};

TEST_F(Level1Walk, EverySceneIsReachedFromTheStudyAndLeadsBackToIt) {
  const auto& def = *level1::definition();
  std::vector<Way> ways;
  // The chain on the winch ends the level: it stays off in the opened state.
  for (const std::string& f :
       level_test::walkLevel(d, host, def, {"i17_Hit"}, {{"cont1", "4"}, {"cont2", "4"}}, ways))
    ADD_FAILURE() << f;

  // Back leads one step up: from a close-up opened inside another to that
  // one, also in a game continued there.
  const std::pair<const char*, const char*> nested[] = {
      {"zoom4", "zoom3"},   {"zoom5", "zoom4"},   {"zoom6", "zoom5"},   {"zoom8", "zoom1"},
      {"zoom9", "zoom1"},   {"zoom10", "zoom11"}, {"zoom12", "zoom11"}, {"zoom15", "zoom14"},
      {"zoom16", "zoom14"}, {"zoom17", "zoom7"},  {"zoom25", "zoom7"},  {"zoom27", "zoom7"},
      {"zoom18", "zoom13"}, {"zoom19", "zoom13"}, {"zoom20", "zoom13"}, {"zoom22", "zoom13"},
      {"zoom23", "zoom21"}, {"zoom26", "zoom21"}, {"zoom28", "zoom26"}, {"zoom35", "zoom34"}};
  for (auto [closeUp, up] : nested) EXPECT_EQ(level_test::backOf(ways, closeUp), up) << closeUp;
  // Close-ups that stand in a room lead back to it.
  for (auto [closeUp, room] :
       {std::pair{"zoom1", "main1"}, std::pair{"zoom29", "main1"}, std::pair{"zoom34", "main2"},
        std::pair{"zoom36", "main2"}, std::pair{"zoom40", "main3"}, std::pair{"zoom41", "main3"}})
    EXPECT_EQ(level_test::backOf(ways, closeUp), room) << closeUp;
}

TEST_F(Level1Walk, TheHandShowsOverWhatTakesATapAndNowhereElse) {
  const auto& def = *level1::definition();
  for (const std::string& f : level_test::pointerFaults(
           d, engine, host, audio, def, {"i17_Hit"}, {{"cont1", "4"}, {"cont2", "4"}},
           // The swap board's first tap only remembers its tile.
           {"scene/swap/n"}))
    ADD_FAILURE() << f;
}

}  // namespace
}  // namespace level1_test
