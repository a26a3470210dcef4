// Level 81's own clip families and the props whose stages rebuild from flags.
#include "levels/level81/sliding_tile_puzzle.h"
#include "tests/levels/level81/level81_fixture.h"
#include "tests/levels/support/scene_walk.h"

namespace level81_test {
namespace {

using Tiles = std::array<int, 5>;

// Starts each test on the tile board of zoom11, from a record with no flags and no items. The
// names i1 to i5 stand for places on the board, and shown() lists the number lying in each place.
// Number 1 is the empty tile, so at the start the hole is at i1.
class SlidingTiles : public Level81Test {
 public:
  void SetUp() override {
    continueWith(savedGame("zoom11", {}, {}));
    // The cast reaches shown(), which the plain scene object does not offer. A failed assertion in
    // SetUp keeps the test body from running, so the tests may use the pointer unchecked.
    puzzle = dynamic_cast<level81::SlidingTilePuzzle*>(driver->sceneObject("lock6"));
    ASSERT_NE(puzzle, nullptr);
  }
  // Borrowed from the running scene, not owned. After leaving the scene, look the board up by path
  // again, as the magnifier test does.
  level81::SlidingTilePuzzle* puzzle = nullptr;
};

TEST_F(SlidingTiles, ATileSlidesIntoItsFirstEmptyNeighbourAndBack) {
  EXPECT_EQ(puzzle->shown(), (Tiles{1, 2, 3, 4, 5}));
  // Number 2 moves into the hole at i1 and leaves the hole at i2. Tapping i1 then moves the same
  // number back, since a tap addresses the place and not the number.
  driver->tap("i2");
  EXPECT_EQ(puzzle->shown(), (Tiles{2, 1, 3, 4, 5}));
  driver->tap("i1");
  EXPECT_EQ(puzzle->shown(), (Tiles{1, 2, 3, 4, 5}));
}

TEST_F(SlidingTiles, AClickThatMovesNothingStillClicks) {
  driver->tap("i3");  // into i1
  // Counted after the first slide, so the later totals cover just the taps that follow. The board
  // is now 3 2 1 4 5, with the hole at i3.
  int clicks = audio.plays("click_81");
  driver->tap("i5");  // into i3, its first empty neighbour after i4
  EXPECT_EQ(audio.plays("click_81"), clicks + 1);
  driver->tap("i1");  // neighbours i2, i3, i4: none is empty now
  EXPECT_EQ(puzzle->shown(), (Tiles{3, 2, 5, 4, 1}));
  EXPECT_EQ(audio.plays("click_81"), clicks + 2);
  driver->tap("i5");  // the empty tile itself never moves
  EXPECT_EQ(puzzle->shown(), (Tiles{3, 2, 5, 4, 1}));
}

TEST_F(SlidingTiles, FiveClicksSolveItAndItOffersTheMagnifier) {
  // The order matters, since a tile moves only when the hole is next to it: i3 fills i1 first and
  // so opens the hole at i3 for the taps after it.
  for (const char* tile : {"i3", "i4", "i5", "i2", "i3"}) driver->tap(tile);
  EXPECT_EQ(puzzle->shown(), level81::SlidingTilePuzzle::kSolution);
  EXPECT_TRUE(driver->flag("puzzlesolved6"));
  // The solved flag is set at once, but the board needs this time to run to its last frame, where
  // the magnifier can be taken.
  driver->wait(800);
  EXPECT_EQ(puzzle->currentFrame(), level81::SlidingTilePuzzle::kFrames);
  EXPECT_FALSE(driver->shown("hint9"));
  driver->take({"pt15"});
  EXPECT_TRUE(driver->flag("magnifier_taken"));
  // A revisit shows the open board with nothing left to take.
  driver->back();
  driver->go({"zoom11"});
  EXPECT_EQ(frameOf("lock6"), level81::SlidingTilePuzzle::kFrames);
  EXPECT_FALSE(driver->shown("pt15"));
}

TEST_F(Level81Test, TheOvenButtonsDoNothingWithoutPowerAndStagesStay) {
  continueWith(savedGame("zoom19", {}, {}));
  // Taken before the tap, so an unchanged count shows that a dead button makes no sound either.
  int clicks = audio.plays("click_81");
  driver->tap("green1");
  driver->wait(800);
  EXPECT_EQ(frameOf("bmc"), 1);
  EXPECT_FALSE(driver->flag("green1_click"));
  EXPECT_EQ(audio.plays("click_81"), clicks);
  // Switch on in zoom28, back to the oven.
  driver->back();
  driver->go({"zoom28"});
  EXPECT_EQ(frameOf("switch"), 1);
  driver->tap("swi1");
  driver->wait(300);
  EXPECT_EQ(frameOf("switch"), 2);
  EXPECT_TRUE(driver->flag("swi1_click"));
  // The two switch flags exclude each other: swi1 sets its own, and pressing swi2 later clears it
  // again. The oven's power follows swi1_click.
  EXPECT_FALSE(driver->flag("swi2_click"));
  driver->back();
  driver->go({"zoom19"});
  driver->tap("green1");
  driver->wait(800);
  EXPECT_EQ(clip("bmc")->currentFrameLabel(), "a2");
  // Switched off again: the open oven stays open.
  driver->back();
  driver->go({"zoom28"});
  driver->tap("swi2");
  driver->wait(300);
  EXPECT_EQ(frameOf("switch"), 1);
  EXPECT_FALSE(driver->flag("swi1_click"));
  driver->back();
  driver->go({"zoom19"});
  EXPECT_EQ(clip("bmc")->currentFrameLabel(), "a2");
}

TEST_F(Level81Test, TheOvenRebuildsItsLastStageWithOnlyTheNextButtonLive) {
  // The flags stand for power on, first button pressed, bowl placed and red pressed. green1 by
  // itself gives stage a2, as the test above shows; with the bowl and red added the oven must come
  // back at a4.
  continueWith(savedGame("zoom19", {"swi1_click", "green1_click", "bowl_hitted", "red_click"}, {}));
  EXPECT_EQ(clip("bmc")->currentFrameLabel(), "a4");
  for (const char* b : {"green1", "red"})
    EXPECT_FALSE(
        driver->sceneObject(std::string("bmc/") + b)->hasListeners(engine::EventType::Click))
        << b;
  // Listeners are inspected instead of tapping, because a live button would move the oven on from
  // the stage being checked.
  EXPECT_TRUE(driver->sceneObject("bmc/green2")->hasListeners(engine::EventType::Click));
  EXPECT_TRUE(driver->shown("hint13"));
}

TEST_F(Level81Test, TheBoxWithBothButtonsInOpensOnTheNextEntry) {
  continueWith(savedGame("zoom20", {"button_hitted3", "button_hitted4"}, {}));
  // The record holds just the two single button flags. This combined one has to be worked out on
  // entry, or a game left between the second button and the opening would stay stuck.
  EXPECT_TRUE(driver->flag("allbtn_hitted"));
  driver->wait(600);
  EXPECT_EQ(clip("bmc")->currentFrameLabel(), "a2");
  EXPECT_TRUE(driver->shown("bmc/pt23"));
}

TEST_F(Level81Test, TheFishCupboardShowsItsStageByTheFish) {
  continueWith(savedGame("zoom10", {"key_hitted2"}, {}));
  EXPECT_EQ(clip("kmc")->currentFrameLabel(), "a2");
  EXPECT_TRUE(driver->shown("kmc/pt10"));
  driver->back();
  // A new record and a new driver, so the third stage comes from the saved flag alone and not from
  // taking the fish in this run. Picture 10 in the first slot keeps the inventory in step with
  // that flag.
  continueWith(savedGame("zoom10", {"key_hitted2", "fish_taken"}, {10}));
  EXPECT_EQ(clip("kmc")->currentFrameLabel(), "a3");
}

TEST_F(Level81Test, TheMirrorTakesTheScrewdriverOnlyOnceTurned) {
  // Slot 1 holds the mirror, picture 6, and slot 2 the screwdriver, picture 4. Pressing the mirror
  // opens its close-up over main3.
  continueWith(savedGame("main3", {"mirror_taken", "sd_taken"}, {6, 4}));
  driver->pressItem(6);
  driver->drag(4, "smc/mirror");
  // A refused drop must leave the item in the inventory; losing it here would make the level
  // impossible to finish.
  EXPECT_TRUE(driver->holds(4));
  driver->tap("mirror");
  EXPECT_TRUE(driver->flag("mirror_click"));
  EXPECT_EQ(frameOf("smc"), 1);  // turns 200 ms later
  driver->wait(200);
  EXPECT_EQ(frameOf("smc"), 2);
  // Seen again, the turned mirror's button only clicks.
  driver->closeView();
  driver->pressItem(6);
  EXPECT_EQ(frameOf("smc"), 2);
  int clicks = audio.plays("click_81");
  driver->tap("mirror");
  EXPECT_EQ(audio.plays("click_81"), clicks + 1);
  EXPECT_EQ(frameOf("smc"), 2);
  driver->drag(4, "smc/shit");
  // An accepted drop uses the screwdriver up and records it, the reverse of the refused drop
  // above.
  EXPECT_FALSE(driver->holds(4));
  EXPECT_TRUE(driver->flag("sd_hitted"));
}

TEST_F(Level81Test, ALockIgnoresItsCodeUntilItsClueIsSeen) {
  continueWith(savedGame("zoom2", {}, {}));
  EXPECT_FALSE(driver->shown("hint5"));
  // The right code, entered too early: 7, 7, 5 and 6 clicks on wheels 1 to 4. The same clicks
  // solve the lock further down, so the wheels must be back at their starting positions on the
  // second visit.
  driver->turn(1, 7);
  driver->turn(2, 7);
  driver->turn(3, 5);
  driver->turn(4, 6);
  // Gives a delayed opening time to happen, so the flag is not merely read too soon.
  driver->wait(600);
  EXPECT_FALSE(driver->flag("puzzlesolved1"));
  driver->back();
  // Entering zoom1 is enough to see the clue; nothing is tapped there. The hint of the lock
  // appears from then on.
  driver->go({"main2", "zoom1"});
  driver->back();
  driver->go({"main3", "zoom2"});
  EXPECT_TRUE(driver->shown("hint5"));
  driver->turn(1, 7);
  driver->turn(2, 7);
  driver->turn(3, 5);
  // Three wheels are right and the fourth is still at rest, so the flag must come with the last
  // click of wheel 4, without any wait.
  EXPECT_FALSE(driver->flag("puzzlesolved1"));
  driver->turn(4, 6);
  EXPECT_TRUE(driver->flag("puzzlesolved1"));
  driver->wait(800);
  EXPECT_FALSE(driver->shown("hint5"));
  EXPECT_TRUE(driver->shown("lock1/pt1"));
}

TEST_F(Level81Test, LeavingWithinTheDelayLeavesTheOpenStateAndInputFree) {
  continueWith(savedGame("main3", {"clue_taken"}, {7}));
  driver->pressItem(7);
  driver->tap("clue");
  driver->closeView();  // within the 200 ms
  // Together with the close this outlasts the 200 ms delay, so the pending step has had its chance
  // to run with the view already gone.
  driver->wait(300);
  // While mouseChildren is off, nothing inside the game takes input. A lock left on by the closed
  // view would freeze the game.
  EXPECT_TRUE(gm().mouseChildren);
  driver->pressItem(7);
  // The opened clue is rebuilt from what the tap recorded, although its animation was never seen
  // to the end.
  EXPECT_EQ(clip("clueclip")->currentFrameLabel(), "a2");
  EXPECT_TRUE(driver->flag("clue_seen2"));
}

}  // namespace
}  // namespace level81_test

namespace level81_test {
namespace {

// An open hint's panel lies clear of the parts it explains: the wheels of a
// lock, the tiles, the sockets, the oven's buttons.
TEST_F(Level81Test, OpenHintsStandClearOfWhatTheyExplainAndCloseOnATapOnTheirText) {
  struct Row {
    const char* scene;
    int hint;
    std::vector<std::string> parts;
  };
  // Builds the paths of a lock's wheels: wheels(1, 4) gives lock1/N1 to lock1/N4. Lock numbers do
  // not follow the scene numbers, so each row names its own.
  auto wheels = [](int lock, int count) {
    std::vector<std::string> paths;
    for (int n = 1; n <= count; ++n) paths.push_back(numbered("lock", lock) + numbered("/N", n));
    return paths;
  };
  const Row rows[] = {
      {"zoom2", 5, wheels(1, 4)},
      {"zoom7", 7, wheels(2, 4)},
      {"zoom9", 8, wheels(3, 4)},
      {"zoom11", 9, {"lock6/i1", "lock6/i2", "lock6/i3", "lock6/i4", "lock6/i5"}},
      {"zoom13", 10, wheels(5, 4)},
      {"zoom14", 11, wheels(4, 4)},
      {"zoom18", 12, wheels(7, 4)},
      {"zoom21", 15, wheels(8, 3)},
      {"zoom23", 16, wheels(9, 1)},
      {"zoom26", 17, wheels(10, 4)},
      {"zoom4", 6, {"bmc/bhit"}},
      {"zoom8", 4, {"bmc/bhit"}},
      {"zoom19", 13, {"bmc/green1"}},
      {"zoom20", 14, {"bmc/b1", "bmc/b2"}},
  };
  // Each row loads a fresh record and driver, but the host and its 100 coins are shared. At 5
  // coins a hint the 14 rows need at most 70; beyond 20 paid hints the panel would close unpaid
  // and the row would fail.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    // Every clue seen, nothing solved: each hint shows.
    continueWith(savedGame(row.scene,
                           {"clue_seen1", "clue_seen2", "clue_seen3", "clue_seen4", "clue_seen5",
                            "clue_seen7", "clue_seen8", "clue_seen9", "clue_seen10"},
                           {}));
    ASSERT_EQ(driver->scene(), row.scene);
    const std::string hint = numbered("hint", row.hint);
    driver->tap(hint);
    // Frame 2 is the open hint and frame 1 the closed one. Without this check a hint that failed
    // to open could pass as covering nothing.
    ASSERT_EQ(frameOf(hint), 2);
    auto covered =
        level_test::coveredByHint(*driver->sceneObject(hint + "/hintText"), row.parts,
                                  [this](const std::string& p) { return driver->sceneObject(p); });
    // Compared as a list, so a failure prints the paths of the covered parts.
    EXPECT_EQ(covered, std::vector<std::string>{});
    // A tap on the open text closes it, as a tap on the icon does.
    driver->tap(hint + "/hintText");
    EXPECT_EQ(frameOf(hint), 1);
  }
}

}  // namespace
}  // namespace level81_test
