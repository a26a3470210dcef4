/*
 * Tests two puzzles: a box whose two holes must be filled before its two counting buttons work,
 * and a row of five tiles put in order by swaps. Each test shows a clip through the fixture,
 * clicks children by path, moves time on with advanceBy() and reads back frames, flags and logged
 * service calls. Progress between visits lives in the service flags, so a test sets flags before
 * show() to enter a puzzle midway.
 */
#include <gtest/gtest.h>

#include "level_runtime/world_clips/pickup_clip.h"
#include "level_runtime/world_clips/press_count_puzzle.h"
#include "level_runtime/world_clips/swap_puzzle.h"
#include "tests/level_runtime/world_clips/clip_fixture.h"

namespace {

using level_runtime::PressCountMember;
using level_runtime::PressCountPuzzle;
using level_runtime::SwapMember;
using level_runtime::SwapPuzzle;

PressCountMember box() {
  PressCountMember m;
  level_runtime::ReceiverPartMember b1;
  b1.name = "b1";
  b1.flag = "i33_Hit";
  b1.totalFrames = 13;
  b1.at = {10, 10};
  level_runtime::ReceiverPartMember b2 = b1;
  b2.name = "b2";
  b2.flag = "i34_Hit";
  b2.at = {80, 10};
  m.holes = {b1, b2};
  m.pickup.child = "mc";
  m.pickup.item.picture = 9;
  m.pickup.item.takenFlag = "cluepaper4_taken";
  m.pickup.at = {200, 10};
  return m;
}

class PressCountTest : public ::testing::Test, public world_clips_test::ClipFixture {
 protected:
  // With both hole flags set beforehand the clip comes up on its "end" label, which is frame 2.
  // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value.
  std::shared_ptr<PressCountPuzzle> openBox() {
    services.flags["i33_Hit"] = services.flags["i34_Hit"] = true;
    auto clip = show<PressCountPuzzle>(box());
    EXPECT_EQ(clip->currentFrameLabel(), "end");
    return clip;
  }
  // Each character names one child, so "21" clicks n2 and then n1; count(0) belongs to n1 and
  // count(1) to n2.
  void press(PressCountPuzzle& clip, const std::string& names) {
    for (char c : names) clickPath(clip, std::string("n") + c);
  }
};

TEST_F(PressCountTest, ThirdPressOnTheFirstButtonStartsOver) {
  auto clip = openBox();
  EXPECT_TRUE(clip->buttonsLive());
  EXPECT_FALSE(services.hints.at(16));
  press(*clip, "111");
  EXPECT_EQ(clip->count(0), 0);
  EXPECT_EQ(clip->count(1), 0);
}

TEST_F(PressCountTest, TwoAndThreePressesInAnyOrderSolveIt) {
  auto clip = openBox();
  // Gives n1 two presses and n2 three, which is the solution. The flag is set and the buttons go
  // dead on the last press itself; frame 3 follows after a delay.
  press(*clip, "21212");
  EXPECT_TRUE(services.flag("Chit3"));
  EXPECT_FALSE(clip->buttonsLive());
  engine.advanceBy(299);
  EXPECT_EQ(clip->currentFrame(), 2);
  engine.advanceBy(200);
  EXPECT_EQ(clip->currentFrame(), 3);
  auto* paper = clip->child<level_runtime::PickupClip>("mc");
  ASSERT_NE(paper, nullptr);
  EXPECT_TRUE(paper->armed());
}

TEST_F(PressCountTest, SixthPressOnAFullButtonResetsTheCounts) {
  auto clip = openBox();
  press(*clip, "2221");
  EXPECT_EQ(clip->count(1), 3);
  // n2 already holds its three, so one more press clears n1's single press too. The buttons stay
  // live and the next five presses count from zero.
  press(*clip, "2");
  EXPECT_EQ(clip->count(0), 0);
  EXPECT_EQ(clip->count(1), 0);
  EXPECT_FALSE(services.flag("Chit3"));
  press(*clip, "12122");
  EXPECT_TRUE(services.flag("Chit3"));
}

TEST_F(PressCountTest, BallsFillTheHolesInOrderAndOpenTheBox300MsAfterTheSecond) {
  auto clip = show<PressCountPuzzle>(box());
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(clip->nextFlag(), "i33_Hit");
  EXPECT_TRUE(clip->fillNext());
  EXPECT_TRUE(clip->part("b1")->isPlaying());
  EXPECT_TRUE(clip->fillNext());
  EXPECT_FALSE(clip->fillNext());
  engine.advanceBy(299);
  EXPECT_EQ(clip->currentFrame(), 1);
  engine.advanceBy(2);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_TRUE(clip->buttonsLive());
  EXPECT_FALSE(services.called("lock"));  // the ball holes take no input lock
}

TEST_F(PressCountTest, SolvedBoxShowsItsLastFrameOnRevisit) {
  services.flags["Chit3"] = true;
  // Without Chit3 the same two hole flags would give frame 2, as in openBox().
  services.flags["i33_Hit"] = services.flags["i34_Hit"] = true;
  auto clip = show<PressCountPuzzle>(box());
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->buttonsLive());
  EXPECT_TRUE(clip->child<level_runtime::PickupClip>("mc")->armed());
}

class SwapTest : public ::testing::Test, public world_clips_test::ClipFixture {
 protected:
  void swap(SwapPuzzle& clip, int a, int b) {
    clickPath(clip, "n" + std::to_string(a));
    clickPath(clip, "n" + std::to_string(b));
  }
};

TEST_F(SwapTest, SameTileTwiceChangesNothingAndClearsTheSelection) {
  auto clip = show<SwapPuzzle>(SwapMember{});
  EXPECT_EQ(clip->tileFrames(), (std::vector<int>{4, 2, 3, 1, 5}));
  clickPath(*clip, "n2");
  EXPECT_EQ(clip->remembered(), 1);
  clickPath(*clip, "n2");
  EXPECT_EQ(clip->remembered(), 0);
  EXPECT_EQ(clip->tileFrames(), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST_F(SwapTest, FourSwapsSolveItAndLeadToZoom34AgainOnEveryRevisit) {
  for (int visit = 0; visit < 2; ++visit) {
    // Chit4 stays set for the second visit, so only a fresh call log can show that the last swap
    // sets it again.
    services.calls.clear();
    auto clip = show<SwapPuzzle>(SwapMember{}, "swap");
    EXPECT_EQ(clip->tileFrames(), (std::vector<int>{4, 2, 3, 1, 5}));
    EXPECT_TRUE(clip->tilesLive());
    // From 4 2 3 1 5 the swaps give 2 4 3 1 5, then 3 4 2 1 5, then 3 5 2 1 4, and the fourth
    // gives the solution 3 5 1 2 4.
    swap(*clip, 1, 2);
    swap(*clip, 1, 3);
    swap(*clip, 2, 5);
    EXPECT_FALSE(services.called("flag Chit4"));
    swap(*clip, 3, 4);
    EXPECT_EQ(clip->tileFrames(), (std::vector<int>{3, 5, 1, 2, 4}));
    EXPECT_TRUE(services.flag("Chit4"));
    EXPECT_FALSE(clip->tilesLive());
    engine.advanceBy(299);
    EXPECT_FALSE(services.called("scene zoom34"));
    engine.advanceBy(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(services.called("scene zoom34"));
    leave(clip);
  }
}

}  // namespace
