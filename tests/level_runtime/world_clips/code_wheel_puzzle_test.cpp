/*
 * Tests the wheel lock on its own, with fake services in place of a level and a virtual clock. A
 * lock is described by a member: target frames for the wheels, gate flags that must be set first,
 * a flag that records the solution, and frame steps for the opening. The tests click the wheels,
 * let time pass and then check the flags, the frame reached and the pick-ups. Making a second clip
 * from the same flags stands for a later visit, since a clip takes its starting state from the
 * services.
 */
#include "level_runtime/world_clips/code_wheel_puzzle.h"

#include <gtest/gtest.h>

#include "level_runtime/world_clips/pickup_clip.h"
#include "tests/level_runtime/world_clips/clip_fixture.h"

namespace {

using level_runtime::CodeWheelMember;
using level_runtime::CodeWheelPuzzle;
using level_runtime::FrameStep;
using level_runtime::PickupClip;
using level_runtime::PickupOffer;

PickupOffer offer(const std::string& child, int frame, int picture, const std::string& flag,
                  double x) {
  PickupOffer o;
  o.child = child;
  o.frame = frame;
  o.item.picture = picture;
  o.item.takenFlag = flag;
  o.at = {x, 120};
  return o;
}

// Level 1's P1 on zoom9.
CodeWheelMember lockP1() {
  // The third target is 1, the frame a wheel starts on, so that wheel is right without a click.
  // Hint 10 is hidden at frame 19, one before the end, where input is unlocked and the key
  // appears.
  CodeWheelMember m;
  m.totalFrames = 20;
  m.labels = {{"end", 20}};
  m.outer.targets = {2, 3, 1, 4};
  m.outer.gate = {"Bhit1"};
  m.outer.solvedFlag = "puzzlesolved1";
  FrameStep hide;
  hide.frame = 19;
  hide.hideHints = {10};
  FrameStep end;
  end.frame = 20;
  end.unlock = true;
  m.steps = {hide, end};
  m.pickups = {offer("mc", 20, 11, "key1_taken", 200)};
  return m;
}

// Level 1's P5 on zoom22: two pick-ups at the end.
CodeWheelMember lockP5() {
  // Frames, labels and steps are taken over from lockP1(), so a change there reaches this lock
  // too, including the number of its hint. All three gate flags have to be set here, and the two
  // pick-ups need different child names.
  CodeWheelMember m = lockP1();
  m.outer.targets = {6, 5, 7};
  m.outer.gate = {"Bhit2", "Bhit3", "Bhit4"};
  m.outer.solvedFlag = "puzzlesolved5";
  m.pickups = {offer("mc", 20, 24, "button3_taken", 200), offer("mc2", 20, 28, "ston1_taken", 250)};
  return m;
}

// Level 1's two-stage P2/P3 on zoom15.
CodeWheelMember lockP2P3() {
  // Two locks share one clip and one timeline. The outer one plays up to frame 13 and rests there;
  // the inner one goes on from 14 to 28. The inner wheels have the prefix "s" so that their names
  // differ from the outer ones.
  CodeWheelMember m;
  m.totalFrames = 28;
  m.labels = {{"end", 13}, {"end1", 28}};
  m.outer.targets = {4, 3, 8, 2};
  m.outer.gate = {"i27_Hit"};
  m.outer.solvedFlag = "puzzlesolved2";
  m.outer.removes = {14};
  m.outer.endFrame = 13;
  level_runtime::WheelStage inner;
  inner.prefix = "s";
  inner.targets = {2, 4, 1};
  inner.solvedFlag = "puzzlesolved3";
  inner.openFrom = 14;
  inner.endFrame = 28;
  inner.wheelPositions = {{0, 80}, {48, 80}, {96, 80}};
  m.inner = inner;
  FrameStep hide;
  hide.frame = 27;
  hide.hideHints = {17};
  FrameStep end;
  end.frame = 28;
  end.unlock = true;
  m.steps = {hide, end};
  m.pickups = {offer("mc", 28, 22, "button1_taken", 200)};
  return m;
}

// Joins the GoogleTest fixture with the engine and fake services, both new for each test.
class CodeWheelTest : public ::testing::Test, public world_clips_test::ClipFixture {
 protected:
  // Clicks each wheel round until it shows its target; a wheel already there gets no click. The
  // wheels must be live and the targets within their range, because the loop ends only when the
  // frame matches.
  void dial(CodeWheelPuzzle& lock, const level_runtime::WheelStage& stage) {
    for (std::size_t i = 0; i < stage.targets.size(); ++i) {
      engine::Clip* w = lock.wheel(stage, i);
      ASSERT_NE(w, nullptr);
      while (w->currentFrame() != stage.targets[i]) click(w);
    }
  }
};

TEST_F(CodeWheelTest, GateNotSetKeepsTheLockClosedUntilTheNextCompletingClick) {
  auto lock = show<CodeWheelPuzzle>(lockP1());
  EXPECT_EQ(lock->currentFrame(), 1);
  EXPECT_TRUE(services.called("unlock"));
  // The wheels still turn while the gate is closed and end up on the right frames, but no solution
  // is recorded, however much time passes.
  dial(*lock, lock->member().outer);
  EXPECT_FALSE(services.flag("puzzlesolved1"));
  engine.advanceBy(1000);
  EXPECT_EQ(lock->currentFrame(), 1);

  // Setting the gate flag does not solve the lock by itself. The solution is checked on a click,
  // so one wheel has to leave its target and come back.
  services.flags["Bhit1"] = true;
  // n3 shows its target (frame 1); ten clicks take it round to frame 1 again.
  engine::Clip* n3 = lock->wheel(lock->member().outer, 2);
  for (int i = 0; i < 9; ++i) click(n3);
  EXPECT_EQ(n3->currentFrame(), 10);
  EXPECT_FALSE(services.flag("puzzlesolved1"));
  click(n3);
  EXPECT_EQ(n3->currentFrame(), 1);
  EXPECT_TRUE(services.flag("puzzlesolved1"));
  EXPECT_FALSE(lock->wheelsLive(lock->member().outer));
  EXPECT_FALSE(services.called("lock"));  // level 1 keeps input unlocked

  // The opening begins 300 ms after the solving click: at 299 the clip still shows frame 1.
  engine.advanceBy(299);
  EXPECT_EQ(lock->currentFrame(), 1);
  engine.advanceBy(2000);
  EXPECT_EQ(lock->currentFrame(), 20);
  EXPECT_FALSE(lock->isPlaying());
  EXPECT_FALSE(services.hints.at(10));
  auto* key = lock->child<PickupClip>("mc");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->armed());

  // A click on a wheel of the solved lock does nothing.
  int before = lock->wheel(lock->member().outer, 0)->currentFrame();
  click(lock->wheel(lock->member().outer, 0));
  EXPECT_EQ(lock->wheel(lock->member().outer, 0)->currentFrame(), before);
}

TEST_F(CodeWheelTest, RevisitOfASolvedLockShowsTheEndWithOnlyUntakenPickups) {
  // Only the solved flag is set, none of the gate flags, which shows that a solved lock does not
  // look at its gate again.
  services.flags["puzzlesolved5"] = true;
  services.flags["button3_taken"] = true;
  auto lock = show<CodeWheelPuzzle>(lockP5());
  EXPECT_EQ(lock->currentFrame(), 20);
  EXPECT_FALSE(lock->wheelsLive(lock->member().outer));
  auto* taken = lock->child<PickupClip>("mc");
  auto* untaken = lock->child<PickupClip>("mc2");
  // The taken item's clip still exists, hidden and disarmed, so code that looks up the child gets
  // a valid pointer in both cases.
  ASSERT_TRUE(taken && untaken);
  EXPECT_FALSE(taken->visible);
  EXPECT_FALSE(taken->armed());
  EXPECT_TRUE(untaken->visible);
  EXPECT_TRUE(untaken->armed());
  EXPECT_FALSE(services.called("hidehint 10"));  // no opening replays
}

TEST_F(CodeWheelTest, Level41WheelWrapsFromItsLastShownFrameAndLocksAtTheSolve) {
  // The style is set before the clip is made. With this one input is locked at the solve itself,
  // whereas the locks above leave it unlocked.
  services.style = test_support::pressStyle();
  CodeWheelMember m;
  m.totalFrames = 10;
  m.outer.targets = {1, 3};
  m.outer.wheelFrames = 5;
  m.outer.gate = {"Clue1_Saw"};
  m.outer.solvedFlag = "num2_Corrected";
  m.outer.solveSound = "Dunmarrow _sliding";
  m.outer.removes = {5};
  services.flags["Clue1_Saw"] = true;
  auto lock = show<CodeWheelPuzzle>(m);
  engine::Clip* n1 = lock->wheel(lock->member().outer, 0);
  engine::Clip* n2 = lock->wheel(lock->member().outer, 1);
  // With wheelFrames at 5 the wheel shows only frames 1 to 4. Three clicks reach 4 and the fourth
  // returns to 1, which is this wheel's target.
  for (int i = 0; i < 3; ++i) click(n1);
  EXPECT_EQ(n1->currentFrame(), 4);  // T-1
  click(n1);
  EXPECT_EQ(n1->currentFrame(), 1);
  EXPECT_EQ(services.count("sound Dunmarrow _click"), 4);
  click(n2);
  EXPECT_FALSE(services.flag("num2_Corrected"));
  click(n2);
  EXPECT_TRUE(services.flag("num2_Corrected"));
  EXPECT_TRUE(services.locked);
  EXPECT_TRUE(services.called("remove 5"));
  EXPECT_TRUE(services.called("sound Dunmarrow _sliding"));
  // The delay is longer in this style: the clip is still on frame 1 after 399 ms and has moved to
  // frame 2 at 401.
  engine.advanceBy(399);
  EXPECT_EQ(lock->currentFrame(), 1);
  engine.advanceBy(2);
  EXPECT_EQ(lock->currentFrame(), 2);
}

// With oneClipTarget set the lock has no separate wheels: the clip itself is clicked from frame 1
// through 2 and 3 to 4. Once solved it ignores clicks, so a fourth one does not carry it past the
// target.
TEST_F(CodeWheelTest, OneClipLockIsSolvedByThreeClicksFromFrameOne) {
  CodeWheelMember m;
  m.totalFrames = 4;
  m.labels = {{"end", 4}};
  m.oneClipTarget = 4;
  m.outer.solvedFlag = "puzzlesolved10";
  auto lock = show<CodeWheelPuzzle>(m);
  EXPECT_EQ(lock->currentFrame(), 1);
  click(lock.get());
  click(lock.get());
  EXPECT_FALSE(services.flag("puzzlesolved10"));
  click(lock.get());
  EXPECT_EQ(lock->currentFrame(), 4);
  EXPECT_TRUE(services.flag("puzzlesolved10"));
  click(lock.get());
  engine.advanceBy(1000);
  EXPECT_EQ(lock->currentFrame(), 4);

  // The new clip knows nothing of the old one; it shows frame 4 because the solved flag is still
  // set in the services.
  leave(lock);
  lock = show<CodeWheelPuzzle>(m);
  EXPECT_EQ(lock->currentFrame(), 4);
}

// With the outer flag set and the inner one not, the clip must open in the middle of its timeline,
// at frame 13. The inner stage has no gate, so its wheels can be solved straight away, and 300 ms
// later the clip enters frame 14, the start of the inner opening.
TEST_F(CodeWheelTest, TwoStageRevisitShowsTheOuterEndWithInnerWheelsLive) {
  services.flags["puzzlesolved2"] = true;
  auto lock = show<CodeWheelPuzzle>(lockP2P3());
  EXPECT_EQ(lock->currentFrame(), 13);
  EXPECT_EQ(lock->currentFrameLabel(), "end");
  const auto& inner = *lock->member().inner;
  EXPECT_TRUE(lock->wheelsLive(inner));
  dial(*lock, inner);
  EXPECT_TRUE(services.flag("puzzlesolved3"));
  EXPECT_FALSE(lock->wheelsLive(inner));
  engine.advanceBy(300);
  EXPECT_EQ(lock->currentFrame(), 14);
  engine.advanceBy(2000);
  EXPECT_EQ(lock->currentFrameLabel(), "end1");
  EXPECT_FALSE(services.hints.at(17));
  auto* button1 = lock->child<PickupClip>("mc");
  ASSERT_NE(button1, nullptr);
  EXPECT_TRUE(button1->armed());
}

TEST_F(CodeWheelTest, SolvingTheOuterStageRemovesTheLightAndMakesTheInnerLockLive) {
  services.flags["i27_Hit"] = true;
  auto lock = show<CodeWheelPuzzle>(lockP2P3());
  dial(*lock, lock->member().outer);
  EXPECT_TRUE(services.flag("puzzlesolved2"));
  EXPECT_EQ(services.removed, std::vector<int>{14});
  // Two seconds are more than the outer opening needs, so frame 13 here means that the clip
  // stopped and did not run on into the inner part.
  engine.advanceBy(2000);
  EXPECT_EQ(lock->currentFrame(), 13);
  EXPECT_TRUE(lock->wheelsLive(*lock->member().inner));
}

TEST_F(CodeWheelTest, LeavingWithinTheDelayActsOnNothingAndLeavesInputUnlocked) {
  // Level 81 locks input at frame 2 of the opening.
  services.style = test_support::clickSoundStyle();
  CodeWheelMember m;
  m.totalFrames = 11;
  m.outer.prefix = "N";
  m.outer.targets = {2};
  m.outer.gate = {"clue_seen1"};
  m.outer.solvedFlag = "puzzlesolved1";
  FrameStep open;
  open.frame = 2;
  open.lock = true;
  open.sounds = {"dopen"};
  FrameStep unlock;
  unlock.frame = 10;
  unlock.unlock = true;
  unlock.hideHints = {5};
  m.steps = {open, unlock};
  services.flags["clue_seen1"] = true;
  auto lock = show<CodeWheelPuzzle>(m);
  click(lock->wheel(lock->member().outer, 0));
  EXPECT_TRUE(services.flag("puzzlesolved1"));
  EXPECT_TRUE(services.called("sound click"));
  // At 100 ms the solving click is recorded but the opening has not begun. The second pointer then
  // keeps the clip alive, so the checks show that leaving the stage cancels the wait, not the
  // clip's destruction.
  engine.advanceBy(100);
  // The scene is left; something may still hold the discarded clip.
  auto discarded = lock;
  lock->removeFromParent();
  lock.reset();
  engine.advanceBy(1000);
  EXPECT_EQ(discarded->currentFrame(), 1);
  EXPECT_FALSE(services.called("lock"));
  EXPECT_FALSE(services.locked);
  EXPECT_FALSE(services.called("sound dopen"));

  // The flag was set by the click, not by the end of the opening, so the player loses nothing by
  // leaving early: the new clip starts on its last frame.
  lock = show<CodeWheelPuzzle>(m);
  EXPECT_EQ(lock->currentFrame(), 11);
}

}  // namespace
