/*
 * Each test loads the small test level against a recording host and audio sink, plays it with taps
 * and a virtual clock, and then compares what the controller shows with what the record holds.
 * Most tests begin with load(), followed by newGame(), or with continueGame() on a record from
 * savedGame(). The controller and the host work on one shared record, so a check on either side
 * also tells about the other. Clock steps are in milliseconds: 1000 of them make one game second.
 */
#include <cstdint>

#include "engine/localized_text_clip.h"
#include "level_runtime/level_math.h"
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

using level_runtime::numbered;

// With no saved record the continue button stays hidden and playbtn starts at once, without a
// popup. The label noted at the moment of the store is still "start", which proves that the empty
// record was handed over before the jump to "inst".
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

// When a saved game exists, playbtn only opens a popup. The store count is still zero at that
// point, so a player who merely opens the popup loses nothing; the record is emptied by the
// popup's own btnPlay.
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

// Continue passes through the label "game" and moves on after a delay of 5 ms: after 4 ms the
// label is unchanged, and one more brings up zoom2. The back frame is main1 because the scene
// table gives zoom2 that room as its way back.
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
  EXPECT_EQ(gm->navigation().backFrame(), "main1");
  EXPECT_EQ(record().value("labelname").asString(), "zoom2");
}

// A host may shake hands again in the middle of a game. That must count as a response and update
// the language, but must not reload the record: the clock stands at 12, the saved 10 plus the two
// seconds played here.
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
  // The root is built by hand here, not through load(), so that the test itself picks the language
  // of each hand-shake.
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
  // Before the first tick the text is the unpadded "0:0"; the two-digit form appears with the
  // first second.
  EXPECT_EQ(gm->clockText(), "0:0");
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), "00:01");
  EXPECT_EQ(record().value("timeCount").asInt(), 1);
  EXPECT_EQ(record().value("saved").asString(), "saved");
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Minutes are not carried over into hours. 425 seconds are 7 * 60 + 5 and read "07:05", while
  // 6000 seconds read "100:00", so the minutes part may grow beyond two digits.
  for (Case c : {Case{0, "00:00"}, Case{425, "07:05"}, Case{6000, "100:00"}, Case{59, "00:59"}})
    EXPECT_EQ(level_runtime::clockText(c.seconds), c.text) << c.seconds;
}

// One tick after 125 saved seconds gives 126, which is 2 * 60 + 6. The text field on the screen
// has to follow the controller's own text.
TEST_F(RuntimeTest, ContinuedClockCountsOnFromTheSavedTime) {
  continueGame(savedGame("main1", {}, 125));
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), "02:06");
  auto* field = gm->screenObject<engine::TextField>("timeText");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "02:06");
}

// One row of the saved-time table: the raw value put into the record, the count expected right
// after continuing, and the clock text one second later. The raw value is an amf3::Value because a
// record can hold a number, a real or a text in that place.
struct SavedTimeCase {
  const char* what;
  amf3::Value saved;
  int restored;
  const char* afterOneTick;
};

class SavedTimeTest : public RuntimeTest, public ::testing::WithParamInterface<SavedTimeCase> {};

// A hundred hours are 360000 seconds, and that value itself is still accepted; 360001, negative
// values and huge numbers restore as zero. The bad value replaces the good one in the record
// before the game continues, so it takes the same way in as a real save.
TEST_P(SavedTimeTest, ATimeOutsideHundredHoursReadsAsZero) {
  const SavedTimeCase& c = GetParam();
  auto r = savedGame("main1", {});
  r->set("timeCount", c.saved);
  continueGame(r);
  EXPECT_EQ(gm->data().timeCount, c.restored);
  engine.advanceBy(1000);
  EXPECT_EQ(gm->clockText(), c.afterOneTick);
  EXPECT_EQ(gm->screenObject<engine::TextField>("timeText")->text(), c.afterOneTick);
  // The expected count follows from the text: rows that restart at zero hold 1 after the tick. The
  // other two both end at 360000, one by counting up from 359999 and one by staying there.
  EXPECT_EQ(record().value("timeCount").asInt(),
            std::string(c.afterOneTick) == "00:01" ? 1 : 360000);
}

// The last argument names each case after its row. GoogleTest accepts only letters, digits and
// underscores in such names and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedTimeTest,
    ::testing::Values(SavedTimeCase{"int_max", amf3::Value(2147483647), 0, "00:01"},
                      SavedTimeCase{"minus_125", amf3::Value(-125), 0, "00:01"},
                      SavedTimeCase{"text_int_max", amf3::Value("2147483647"), 0, "00:01"},
                      SavedTimeCase{"beyond_hundred_hours", amf3::Value(360001), 0, "00:01"},
                      SavedTimeCase{"huge_real", amf3::Value(1e300), 0, "00:01"},
                      SavedTimeCase{"last_second_kept", amf3::Value(359999), 359999, "6000:00"},
                      // The count stops at the limit, so a save stays readable.
                      SavedTimeCase{"limit_stays", amf3::Value(360000), 360000, "6000:00"}),
    [](const auto& info) { return std::string(info.param.what); });

// Plain division would carry the sign into both parts: -125 gives -2 minutes and -5 seconds.
// Negative input has to be held at zero before it is split.
TEST(ClockText, NoPartIsEverNegative) {
  for (std::int64_t seconds : {-1LL, -125LL, static_cast<long long>(INT32_MIN)})
    EXPECT_EQ(level_runtime::clockText(seconds), "00:00") << seconds;
}

class SavedSceneTest : public RuntimeTest, public ::testing::WithParamInterface<amf3::Value> {};

// A bad label costs the player only the place, not the progress. The store count is taken before
// continuing and must not rise, since a store is what a new game does when it empties the record.
// The final tap shows that main1 is live and its door works.
TEST_P(SavedSceneTest, ALabelThatIsNoSceneOfTheLevelContinuesInTheFirstRoom) {
  auto r = savedGame("main1", {test_level::kLamp}, 30);
  r->set("labelname", GetParam());
  int stores = host.count("storeData1");
  continueGame(r);
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_EQ(record().value("labelname").asString(), "main1");
  EXPECT_EQ(gm->data().currentlabel, "main1");
  // The game goes on as saved: inventory, clock, navigation; nothing was reset.
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{test_level::kLamp}));
  EXPECT_EQ(gm->data().timeCount, 30);
  EXPECT_EQ(host.count("storeData1"), stores);
  tap("main2B");
  EXPECT_EQ(gm->currentLabel(), "main2");
}

// The rows mix an unknown name, labels of screens that are not rooms or close-ups, texts with
// bytes that are not valid UTF-8, and a number. The label iner1 does exist in the level's table,
// yet an inner view is no place to continue in either.
INSTANTIATE_TEST_SUITE_P(Labels, SavedSceneTest,
                         ::testing::Values(amf3::Value("zoom999"), amf3::Value("cong"),
                                           amf3::Value("iner1"), amf3::Value("inst"),
                                           amf3::Value("start"), amf3::Value("game"),
                                           amf3::Value("main1\xff\xfe"), amf3::Value("\xc3\x28"),
                                           amf3::Value(12)));

// Two kinds of pause meet here. Closing the host's popup calls soundreset, which must leave the
// player's own pause in force; only the overlay's MC ends it. The three paused seconds are not
// counted, so the next tick makes 6000 from 5999.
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

// Mind the sense of effectsoundoff: sounds play while it is true and are silent while it is false.
// Names get the level number as a suffix, so "arrowsnd" is played as "arrowsnd_7".
TEST_F(RuntimeTest, SoundsCarryTheSuffixAndFollowTheHostSwitch) {
  load();
  newGame();
  host.effectsoundoff = false;
  gm->navigation().route("main2B");
  EXPECT_TRUE(audio.played.empty());
  EXPECT_EQ(gm->currentLabel(), "main2");
  host.effectsoundoff = true;
  gm->playsound("arrowsnd");
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0], "arrowsnd_7");
  EXPECT_DOUBLE_EQ(audio.volumes[0], 0.8);
}

TEST_F(RuntimeTest, EachSoundIsSynthesizedOnceWhenFirstPlayed) {
  load();
  newGame();
  EXPECT_TRUE(audio.known.empty());  // making the level made no sound
  gm->playsound("itemcollect");
  gm->playsound("itemcollect");
  gm->playsound("arrowsnd");
  // An unknown name is still passed on to the sink each time, with its suffix, but nothing is
  // synthesized for it, so it does not appear among the known sounds.
  gm->playsound("no_such_sound");
  gm->playsound("no_such_sound");
  EXPECT_EQ(audio.known, (std::vector<std::string>{"itemcollect_7", "arrowsnd_7"}));
  for (std::size_t length : audio.lengths) EXPECT_GT(length, 1000u);
  EXPECT_EQ(audio.plays("itemcollect_7"), 2);
  EXPECT_EQ(audio.plays("no_such_sound_7"), 2);
  // A second load of the level finds its sounds in the sink.
  root->removeFromParent();
  load();
  gm->playsound("itemcollect");
  EXPECT_EQ(audio.known.size(), 2u);
}

// Frame 2 is the muted picture and goes with a false switch; a tap changes both together.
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

// The saved 127 seconds plus one tick make 128, and the score shown equals the 128-second row with
// a bonus of 1000 in ScoreRounding. The score has to be taken before the record is emptied,
// because that also sets the time to zero.
TEST_F(RuntimeTest, CompletionScoresEmptiesRecordAndCallsHostInOrder) {
  continueGame(savedGame("main1", {1}, 127));
  engine.advanceBy(1000);
  // Clearing the log leaves only the calls made by endLevel, so the whole list can be compared,
  // order included.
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

// MainMeneumc is tapped last on purpose: it runs removel, after which the level takes no more
// input and the other buttons would not answer.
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
