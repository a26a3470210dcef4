/*
 * Drives the host through pausing and exiting, and checks the popup, the level's pausevar, the
 * save file and the recorded exits. The tests reach the host by its own calls, by taps on buttons
 * and by advert events fired through the scripted listeners. The fake level shares its slot object
 * with the host, so a marker set on the level shows up in the file once the host has written it.
 * Services have to be started before a trigger is fired.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "host/numbered.h"
#include "host/panels/promotions.h"
#include "host/services/pause_and_exit.h"
#include "tests/host/services/services_fixture.h"

namespace host::test {
namespace {

// A missing object counts as hidden, so a check holds whether the popup is absent or there but
// invisible.
bool shown(engine::DisplayObject* object) { return object && object->visible; }

// ---- Idle --------------------------------------------------------------------

struct IdleCase {
  std::int64_t quietMs;
  bool paused;
};

class IdleTest : public ServicesTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, PausesAfterFortySecondsWithoutInput) {
  startServices();
  FakeController& level = loadFakeLevel();
  // The quiet time runs from this input, which keeps the time spent on start-up and loading out of
  // quietMs.
  engine_->noteInput();
  engine_->advanceBy(GetParam().quietMs);
  EXPECT_EQ(shown(find("popupMc")), GetParam().paused);
  EXPECT_EQ(level.pausevar, GetParam().paused);
}

// 40 s land on the first frame tick at or after the threshold.
INSTANTIATE_TEST_SUITE_P(Thresholds, IdleTest,
                         ::testing::Values(IdleCase{39'000, false}, IdleCase{39'950, false},
                                           IdleCase{40'050, true}));

// ---- Pause and continue --------------------------------------------------------

enum class Trigger { Idle, Background, AdvertShown };

class PauseTriggerTest : public ServicesTest, public ::testing::WithParamInterface<Trigger> {
 protected:
  // Idle and Background call the host directly, while AdvertShown goes through the listeners
  // stored by ScriptedAdverts, so the services must be started first.
  void fire() {
    switch (GetParam()) {
      case Trigger::Idle:
        host_->userIdele();
        break;
      case Trigger::Background:
        host_->deActivate();
        break;
      case Trigger::AdvertShown:
        scripted_->listeners.onScreenPresented();
        break;
    }
  }
};

TEST_P(PauseTriggerTest, PausesAndSavesTheRunningLevel) {
  startServices();
  FakeController& level = loadFakeLevel();
  level.sharedobj.data->set("marker", 3);
  // Counted after loading, so that writes made by start-up or by the load stay out of the
  // comparison.
  const int writes = storage_->writes;
  fire();
  EXPECT_TRUE(shown(find("popupMc")));
  EXPECT_TRUE(level.pausevar);
  EXPECT_EQ(storage_->writes, writes + 1);
  auto game = saved("Game7");
  ASSERT_TRUE(game.isObject());
  EXPECT_EQ(game.asObject()->get("marker")->asInt(), 3);
  // A second trigger while the popup shows pauses and saves again.
  fire();
  EXPECT_EQ(storage_->writes, writes + 2);
}

INSTANTIATE_TEST_SUITE_P(Triggers, PauseTriggerTest,
                         ::testing::Values(Trigger::Idle, Trigger::Background,
                                           Trigger::AdvertShown));

// Continue calls the level's soundreset, which in the fake sets pausevar to ownPauseShown. In the
// first round that is true, and the level stays paused although the popup closes; in the second it
// is false, and the level runs.
TEST_F(ServicesTest, ContinueResumesUnlessTheLevelsOwnPauseShows) {
  startServices();
  FakeController& level = loadFakeLevel();
  host_->deActivate();
  level.ownPauseShown = true;
  ASSERT_TRUE(tap("popupMc/continu"));
  EXPECT_FALSE(shown(find("popupMc")));
  EXPECT_EQ(level.soundresets, 1);
  EXPECT_TRUE(level.pausevar);
  level.ownPauseShown = false;
  host_->deActivate();
  ASSERT_TRUE(tap("popupMc/continu"));
  EXPECT_FALSE(level.pausevar);
}

TEST_F(ServicesTest, AdvertClosedResumesWithoutATap) {
  startServices();
  FakeController& level = loadFakeLevel();
  scripted_->listeners.onScreenPresented();
  scripted_->listeners.onScreenDismissed();
  EXPECT_FALSE(shown(find("popupMc")));
  EXPECT_FALSE(level.pausevar);
}

// Pause and continue must both cope with having no level controller, and with no level there is
// nothing to write.
TEST_F(ServicesTest, PauseWithoutALevelOnlyShowsAndHidesThePopup) {
  toLevelSelect();
  const int writes = storage_->writes;
  host_->deActivate();
  EXPECT_TRUE(shown(find("popupMc")));
  EXPECT_EQ(storage_->writes, writes);
  host_->continueFun();
  EXPECT_FALSE(shown(find("popupMc")));
}

TEST_F(ServicesTest, PopupQuitWritesTheLevelThenExits) {
  startServices();
  FakeController& level = loadFakeLevel();
  host_->deActivate();
  // Set after the pause has already saved, so a 9 in the file must come from the quit button's
  // write.
  level.sharedobj.data->set("marker", 9);
  ASSERT_TRUE(tap("popupMc/quit"));
  EXPECT_EQ(exits_, 1);
  EXPECT_EQ(saved("Game7").asObject()->get("marker")->asInt(), 9);
}

// The real runtime level: the host's pause stops the play clock, and the
// level's own pause keeps it stopped through the host's continue.
TEST_F(ServicesTest, InstalledLevelClockStaysStoppedUnderItsOwnPause) {
  start(SERVICES_INSTALLED_MODULES);
  toTitle();
  host_->ssst = 41;
  host_->urlstr = "Game41.so";
  host_->showScreen("gamepage");
  engine_->advanceBy(3000);
  auto* level = host_->levelController();
  ASSERT_NE(level, nullptr);
  level->gotoAndStop("game");
  engine_->advanceBy(3100);
  const std::string running = level->clockText();
  host_->deActivate();
  engine_->advanceBy(3000);
  EXPECT_EQ(level->clockText(), running);
  host_->continueFun();
  engine_->advanceBy(2000);
  EXPECT_NE(level->clockText(), running);
  // The level's own pause, then the host's pause and continue.
  ASSERT_TRUE(tap("pausebut"));
  const std::string ownPause = level->clockText();
  host_->deActivate();
  host_->continueFun();
  // The host's continue has run, yet pausevar is still true: the level's overlay holds the pause
  // until pauseMc/MC is tapped.
  EXPECT_TRUE(level->pausevar);
  engine_->advanceBy(3000);
  EXPECT_EQ(level->clockText(), ownPause);
  ASSERT_TRUE(tap("pauseMc/MC"));
  engine_->advanceBy(2000);
  EXPECT_NE(level->clockText(), ownPause);
}

// ---- Back key and exit panel ------------------------------------------------------

struct BackCase {
  const char* name;
  const char* keys;           // b back key, s stay button
  std::vector<int> openings;  // the promotion shown at each opening
  bool shownAtEnd;
};

class BackKeyTest : public ServicesTest, public ::testing::WithParamInterface<BackCase> {};

// The panel's state is sampled before each key, so an opening is recorded on the change from
// hidden to shown. With bbbbbbb, presses 1, 3, 5 and 7 open the panel and 2, 4 and 6 close it,
// which gives frames 1, 2, 3 and then 1 again.
TEST_P(BackKeyTest, OpensAndClosesWithThePromotionsInTurn) {
  toLevelSelect();
  std::vector<int> openings;
  auto& panel = host_->pauseAndExit().exit_panel();
  for (const char* k = GetParam().keys; *k; ++k) {
    const bool wasShown = panel.visible;
    if (*k == 'b') {
      EXPECT_TRUE(host_->buttonPressed());
    } else {
      ASSERT_TRUE(tap("exit_panel/enter_inside"));
    }
    if (!wasShown && panel.visible) {
      openings.push_back(panel.currentFrame());
      EXPECT_NE(find(numbered("install", panel.currentFrame())), nullptr);
    }
    // Exit_count has to follow the panel after each key, whether the back key or the stay button
    // closed it.
    EXPECT_EQ(host_->Exit_count, panel.visible ? 1 : 0);
  }
  EXPECT_EQ(openings, GetParam().openings);
  EXPECT_EQ(panel.visible, GetParam().shownAtEnd);
  EXPECT_EQ(host_->screenLabel(), "levelselect");
}

// The case name becomes part of the test name, so it must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BackKeyTest,
    ::testing::Values(BackCase{"back_three_times", "bbb", {1, 2}, true},
                      BackCase{"back_stay_back", "bsb", {1, 2}, true},
                      BackCase{"fourth_opening_is_one", "bbbbbbb", {1, 2, 3, 1}, true},
                      BackCase{"second_press_closes", "bb", {1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, InstallButtonSendsTheEventAndOpensTheStorePage) {
  toLevelSelect();
  host_->ssst = 12;
  // The first press opens promotion 1, the second closes the panel and the third opens promotion
  // 2, which is index 1 in kPromotedGames.
  host_->buttonPressed();
  host_->buttonPressed();
  host_->buttonPressed();  // promotion 2
  ASSERT_TRUE(tap("exit_panel/install2"));
  ASSERT_FALSE(analytics_->events.empty());
  const auto& e = analytics_->events.back();
  EXPECT_EQ(e.category, "Quarrowin-MoreGamesClicked");
  EXPECT_EQ(e.action, std::string("Excit-") + kPromotedGames[1].word + "===12");
  EXPECT_EQ(e.label, "LevelNum12");
  EXPECT_EQ(e.value, 12);
  ASSERT_EQ(browser_->opened().size(), 1u);
  EXPECT_EQ(browser_->opened()[0], storePageOf(*host_, kPromotedGames[1].storeId));
  EXPECT_TRUE(host_->pauseAndExit().exit_panel().visible);
}

TEST_F(ServicesTest, ExitButtonWritesTheLevelThenExits) {
  startServices();
  FakeController& level = loadFakeLevel();
  host_->totalCoins = 17;
  level.sharedobj.data->set("marker", 5);
  host_->buttonPressed();
  ASSERT_TRUE(tap("exit_panel/exit_btn"));
  EXPECT_EQ(exits_, 1);
  EXPECT_EQ(host_->Exit_count, 0);
  EXPECT_EQ(saved("tcoin").asInt(), 17);
  EXPECT_EQ(saved("Game7").asObject()->get("marker")->asInt(), 5);
}

}  // namespace
}  // namespace host::test
