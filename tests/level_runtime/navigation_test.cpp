/*
 * Checks which names lead to which scene, by calling route directly and by tapping clips on the
 * stage. A move shows the new scene, saves its label in the record and plays the navigation sound.
 * The zoom rule and the sound can be set in the level definition before loading, and while input
 * is locked a tap moves nothing.
 */
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

struct RouteCase {
  const char* name;
  const char* scene;  // scene shown afterwards
  bool sound;
};

class RoutingTest : public RuntimeTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, ContainsRuleOfLevelOne) {
  const RouteCase c = GetParam();
  load();
  newGame();
  // Sounds from starting the game must not count towards the one or none expected of route. A name
  // can sound without moving: main6 fits the rule but has no scene, so main1 stays.
  audio.played.clear();
  gm->navigation().route(c.name);
  EXPECT_EQ(gm->currentLabel(), c.scene);
  EXPECT_EQ(audio.played.size(), c.sound ? 1u : 0u);
  if (c.sound) {
    EXPECT_EQ(audio.played[0], "arrowsnd_7");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Level1, RoutingTest,
    ::testing::Values(RouteCase{"main2B", "main2", true}, RouteCase{"main2A", "main2", true},
                      RouteCase{"zoom2", "zoom2", true},
                      RouteCase{"main6", "main1", true},  // no such scene
                      RouteCase{"i1", "main1", false}, RouteCase{"hint1", "main1", false},
                      RouteCase{"", "main1", false}, RouteCase{"downbtn", "main1", false},
                      RouteCase{"closeBtn", "main1", false}));

TEST_F(RuntimeTest, TapOnARoomButtonNavigates) {
  load();
  newGame();
  tap("main2B");
  EXPECT_EQ(gm->currentLabel(), "main2");
  EXPECT_EQ(record().value("labelname").asString(), "main2");
  tap("main1");
  tap("zoom3");
  // zoom3 is opened from main1, yet its back frame is main2, so downbtn does not simply return to
  // the scene just left.
  EXPECT_EQ(gm->navigation().backFrame(), "main2");
  EXPECT_TRUE(gm->findDescendant("downbtn")->visible);
  tap("downbtn");
  EXPECT_EQ(gm->currentLabel(), "main2");
}

TEST_F(RuntimeTest, PrefixRuleIgnoresMiniatures) {
  auto d = test_level::definition();
  d.zoomRule = level_runtime::ZoomRule::Prefix;
  d.navigationSound = "click1";
  load(d);
  newGame();
  audio.played.clear();
  // The name contains zoom4 but does not begin with it, so the prefix rule leaves it alone.
  tap("m1zoom4");
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_TRUE(audio.played.empty());
  tap("zoom1");
  EXPECT_EQ(gm->currentLabel(), "zoom1");
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0], "click1_7");
}

TEST_F(RuntimeTest, InputLockStopsNavigation) {
  load();
  newGame();
  gm->enablefalse();
  gm->enablefalse();
  tap("main2B");
  EXPECT_EQ(gm->currentLabel(), "main1");
  gm->enabletrue();  // one unlock ends any number of locks
  tap("main2B");
  EXPECT_EQ(gm->currentLabel(), "main2");
}

}  // namespace
}  // namespace runtime_test
