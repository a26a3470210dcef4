#include "engine/localized_text_clip.h"
#include "level_runtime/level_math.h"
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

using level_runtime::numbered;

TEST_F(RuntimeTest, FirstStartShowsNoContinueAndNewGameHandsEmptyRecordBeforeInstructions) {
  load();
  EXPECT_EQ(gm->currentLabel(), "start");
  EXPECT_FALSE(gm->findDescendant("continuebtn")->visible);
  EXPECT_EQ(host.count("responseFun"), 1);
  tap("playbtn");
  EXPECT_EQ(gm->currentLabel(), "inst");
  ASSERT_EQ(host.labelsAtStore.size(), 1u);
  EXPECT_EQ(host.labelsAtStore[0], "start");  // the record reached the host first
  EXPECT_TRUE(host.Game[test_level::kNumber]->empty());
  EXPECT_EQ(host.Game[test_level::kNumber], gm->sharedobj.data);
}

TEST_F(RuntimeTest, NewGameFromPopupEmptiesTheSavedRecord) {
  host.Game[test_level::kNumber] = savedGame("zoom1", {1, 2}, 40);
  load();
  EXPECT_TRUE(gm->findDescendant("continuebtn")->visible);
  EXPECT_EQ(gm->data().timeCount, 40);
  tap("playbtn");
  auto* popup = gm->sharedPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->visible);
  EXPECT_EQ(host.count("storeData1"), 0);
  tapAt(centre(popup->childByName("btnPlay")));
  EXPECT_EQ(gm->currentLabel(), "inst");
  EXPECT_EQ(host.count("storeData1"), 1);
  EXPECT_TRUE(host.Game[test_level::kNumber]->empty());
  EXPECT_EQ(gm->data().timeCount, 0);
  tap("backbtn");
  engine.advanceBy(5);
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_TRUE(gm->inventoryPictures().empty());
}

TEST_F(RuntimeTest, ContinueOpensSavedSceneWithInventoryAfterTheDelay) {
  host.Game[test_level::kNumber] = savedGame("zoom2", {3, 4}, 125);
  load();
  tap("continuebtn");
  EXPECT_EQ(gm->currentLabel(), "game");
  engine.advanceBy(4);
  EXPECT_EQ(gm->currentLabel(), "game");
  engine.advanceBy(1);
  EXPECT_EQ(gm->currentLabel(), "zoom2");
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{3, 4}));
  EXPECT_EQ(gm->backFrame, "main1");
  EXPECT_EQ(record().value("labelname").asString(), "zoom2");
}

TEST_F(RuntimeTest, SecondGetAccessLeavesTheGameUnchanged) {
  continueGame(savedGame("zoom1", {1, 2, 3}, 10));
  gm->setFlag("r1", true);
  engine.advanceBy(2000);
  auto before = gm->sharedobj.data;
  root->getAccess(&host, {}, "french");
  EXPECT_EQ(host.count("responseFun"), 2);
  EXPECT_EQ(gm->sharedobj.data, before);
  EXPECT_EQ(gm->currentLabel(), "zoom1");
  EXPECT_TRUE(gm->flag("r1"));
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gm->data().timeCount, 12);
  EXPECT_EQ(root->languge, "french");
}

// The start screen is made before the host's hand-shake; it takes the host's
// language at the first one, while a later one leaves texts already shown.
TEST_F(RuntimeTest, FirstHandShakeFramesTheStartScreenInTheHostsLanguage) {
  root = level_runtime::makeLevelRoot(
      std::make_shared<const level_runtime::LevelDefinition>(test_level::definition()));
  engine.stage().addChild(root);
  root->getAccess(&host, {}, "russian");
  gm = root->controller();
  auto* play = dynamic_cast<engine::LocalizedTextClip*>(gm->findDescendant("playbtn"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->currentFrameLabel(), "russian");
  root->getAccess(&host, {}, "french");
  EXPECT_EQ(play->currentFrameLabel(), "russian");
}

TEST_F(RuntimeTest, ClockTexts) {
  load();
  newGame();
  EXPECT_EQ(gm->clockText(), "0:0");
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), "00:01");
  EXPECT_EQ(record().value("timeCount").asInt(), 1);
  EXPECT_EQ(record().value("saved").asString(), "saved");
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  for (Case c : {Case{0, "00:00"}, Case{425, "07:05"}, Case{6000, "100:00"}, Case{59, "00:59"}})
    EXPECT_EQ(level_runtime::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(RuntimeTest, ContinuedClockCountsOnFromTheSavedTime) {
  continueGame(savedGame("main1", {}, 125));
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), "02:06");
  auto* field = gm->screenObject<engine::TextField>("timeText");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "02:06");
}

TEST_F(RuntimeTest, PauseStopsTheClockUntilResumeEvenAfterHostResume) {
  continueGame(savedGame("main1", {}, 5999));
  press("pausebut");
  engine.pointerUp(engine.pointer());
  engine.advanceBy(3000);
  EXPECT_EQ(gm->data().timeCount, 5999);
  gm->soundreset();  // the host's own pause popup closes
  EXPECT_TRUE(gm->pausevar);
  auto* overlay = gm->screenObject<engine::Clip>("pauseMc");
  tapAt(centre(overlay->childByName("MC")));
  EXPECT_FALSE(gm->pausevar);
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), "100:00");
}

TEST_F(RuntimeTest, SoundsCarryTheSuffixAndFollowTheHostSwitch) {
  load();
  newGame();
  host.effectsoundoff = false;
  gm->route("main2B");
  EXPECT_TRUE(audio.played.empty());
  EXPECT_EQ(gm->currentLabel(), "main2");
  host.effectsoundoff = true;
  gm->playsound("arrowsnd");
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0], "arrowsnd_7");
  EXPECT_DOUBLE_EQ(audio.volumes[0], 0.8);
  EXPECT_TRUE(audio.hasSound("itemcollect_7"));
}

TEST_F(RuntimeTest, MuteButtonFlipsFrameAndHostSwitch) {
  host.effectsoundoff = false;
  load();
  newGame();
  auto* mute = gm->screenObject<engine::Clip>("btnMute");
  EXPECT_EQ(mute->currentFrame(), 2);
  tap("btnMute");
  EXPECT_EQ(mute->currentFrame(), 1);
  EXPECT_TRUE(host.effectsoundoff);
}

TEST_F(RuntimeTest, RemovelStopsClockAndInput) {
  continueGame(savedGame("main1", {1}, 0));
  gm->removel();
  engine.advanceBy(3000);
  EXPECT_EQ(gm->data().timeCount, 0);
  tap("main2B");
  EXPECT_EQ(gm->currentLabel(), "main1");
}

TEST_F(RuntimeTest, ScoreRounding) {
  struct Case {
    std::int64_t t, bonus, score;
  };
  for (Case c : {Case{128, 1000, 8813}, Case{128, 0, 7813}, Case{0, 1000, 1001000},
                 Case{0, 0, 1000000}, Case{2000, 0, 500}, Case{2000, 1000, 1500}})
    EXPECT_EQ(level_runtime::levelScore(c.t, c.bonus), c.score) << c.t << " " << c.bonus;
}

TEST_F(RuntimeTest, CompletionScoresEmptiesRecordAndCallsHostInOrder) {
  continueGame(savedGame("main1", {1}, 127));
  engine.advanceBy(1000);
  host.calls.clear();
  gm->endLevel();
  EXPECT_EQ(gm->currentLabel(), "cong");
  EXPECT_EQ(gm->screenObject<engine::TextField>("score")->text(), "8813");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"storeData1", "checkRFun", "shared_object 7"}));
  EXPECT_TRUE(host.Game[test_level::kNumber]->empty());
  EXPECT_EQ(gm->data().timeCount, 0);
  engine.advanceBy(2000);
  EXPECT_EQ(gm->data().timeCount, 0);  // the clock stopped with removel
  tap("playagnbtn");
  EXPECT_EQ(gm->currentLabel(), "start");
  EXPECT_FALSE(gm->findDescendant("continuebtn")->visible);
  tap("playbtn");
  EXPECT_EQ(gm->currentLabel(), "inst");
}

TEST_F(RuntimeTest, InterfaceButtonsCallTheHost) {
  load();
  newGame();
  tap("lan_btn");
  tap("mcc");
  tap("rateButton");
  tap("shareButton");
  tap("MainMeneumc");
  EXPECT_EQ(host.count("main_langfun"), 1);
  EXPECT_EQ(host.count("walkthroughFun 7"), 1);
  EXPECT_EQ(host.count("rFun"), 1);
  EXPECT_EQ(host.count("MainMenu"), 1);
  engine.advanceBy(2000);
  EXPECT_EQ(gm->data().timeCount, 0);  // removel ran before MainMenu
}

}  // namespace
}  // namespace runtime_test
