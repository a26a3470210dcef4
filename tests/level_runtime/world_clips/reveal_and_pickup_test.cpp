/*
 * Tests the clips that pickups and reveals are built from: an item that can be taken, a clip
 * played by a flag, one played by a click, and one shown only while a condition holds. Small
 * builder functions describe each clip as data, with steps that act at given frames, and the tests
 * play it by moving the engine clock. After leave() a second show() with the same description must
 * rebuild the right state from the service flags alone, so several tests visit a clip more than
 * once.
 */
#include <gtest/gtest.h>

#include "level_runtime/world_clips/click_reveal_clip.h"
#include "level_runtime/world_clips/flag_visible_clip.h"
#include "level_runtime/world_clips/pickup_clip.h"
#include "level_runtime/world_clips/reveal_clip.h"
#include "tests/level_runtime/world_clips/clip_fixture.h"

namespace {

using namespace level_runtime;

class WorldObjectTest : public ::testing::Test, public world_clips_test::ClipFixture {};

PickupMember hammer() {
  PickupMember m;
  m.item.picture = 10;
  m.item.takenFlag = "hammer_taken";
  return m;
}

TEST_F(WorldObjectTest, PickupHidesAtOnceAndItsFlagIsSetWhenTheFlightEnds) {
  auto pickup = show<PickupClip>(hammer(), "hammer");
  EXPECT_TRUE(services.called("unlock"));
  ASSERT_TRUE(pickup->armed());
  click(pickup.get());
  EXPECT_FALSE(pickup->visible);
  EXPECT_FALSE(pickup->armed());
  EXPECT_TRUE(services.called("sound itemcollect"));
  EXPECT_TRUE(services.called("take 10"));
  // The item is requested on the click, but the flag waits for the flight. Code that reads the
  // flag in between still sees the item as not taken.
  EXPECT_FALSE(services.flag("hammer_taken"));
  engine.advanceBy(500);
  EXPECT_TRUE(services.flag("hammer_taken"));
  EXPECT_EQ(services.count("take 10"), 1);

  leave(pickup);
  // The new clip learns from hammer_taken alone that it must stay hidden and unarmed.
  pickup = show<PickupClip>(hammer(), "hammer");
  EXPECT_FALSE(pickup->visible);
  EXPECT_FALSE(pickup->armed());
}

RevealMember keyOneTarget() {
  // zoom10: the light as picture mc with the click area mc1.
  RevealMember m;
  m.totalFrames = 27;
  m.trigger = {"i11_Hit"};
  FrameStep lock, unlock, end;
  lock.frame = 2;
  // Input is locked from the first played frame and freed one frame before the end; the last frame
  // unlocks as well.
  lock.lock = true;
  unlock.frame = 26;
  unlock.unlock = true;
  end.frame = 27;
  end.unlock = true;
  m.steps = {lock, unlock, end};
  PickupOffer light;
  light.child = "mc";
  light.frame = 27;
  light.item.picture = 14;
  light.item.takenFlag = "light_taken";
  // Moves the click listener from the picture to a separate child, while the picture remains the
  // thing that disappears.
  light.item.clickArea = "mc1";
  light.at = {20, 20};
  m.pickups = {light};
  return m;
}

TEST_F(WorldObjectTest, RevealPlaysFromFrameTwoAndOffersASplitPickup) {
  auto target = show<RevealClip>(keyOneTarget());
  EXPECT_EQ(target->currentFrame(), 1);
  services.flags["i11_Hit"] = true;
  target->start();
  // No time has passed yet, so start() must have reached frame 2 and run its lock step within the
  // call.
  EXPECT_TRUE(services.locked);
  engine.advanceBy(3000);
  EXPECT_EQ(target->currentFrame(), 27);
  EXPECT_FALSE(services.locked);
  auto* picture = target->child<PickupClip>("mc");
  auto* area = target->childByName("mc1");
  ASSERT_TRUE(picture && area);
  EXPECT_FALSE(picture->hasListener(engine::EventType::Click, "worldClip"));
  EXPECT_TRUE(area->hasListener(engine::EventType::Click, "worldClip"));
  click(area);
  EXPECT_FALSE(picture->visible);
  EXPECT_FALSE(area->hasListener(engine::EventType::Click, "worldClip"));
  // Lets the flight end so that light_taken is set; the second visit depends on it.
  engine.advanceBy(500);

  leave(target);
  target = show<RevealClip>(keyOneTarget());
  // i11_Hit is still set, so the clip stands on its last frame at once instead of playing again.
  EXPECT_EQ(target->currentFrame(), 27);
  EXPECT_FALSE(target->child<PickupClip>("mc")->visible);
  EXPECT_FALSE(target->childByName("mc1")->hasListener(engine::EventType::Click, "worldClip"));
}

RevealMember bow() {
  RevealMember m;
  m.totalFrames = 16;
  m.labels = {{"end", 8}, {"end1", 16}};
  m.trigger = {"i1_Hit"};
  m.endFrame = 8;
  // The second stage has its own trigger and runs from frame 9 to 16. The first stage rests at
  // endFrame 8, so the clip has two resting frames, each with its own label.
  m.second = RevealSecondStage{{"i5_Hit"}, 9, 16};
  FrameStep hide, end;
  hide.frame = 15;
  hide.hideHints = {19};
  end.frame = 16;
  end.unlock = true;
  m.steps = {hide, end};
  PickupOffer arrow;
  arrow.child = "mc";
  arrow.frame = 16;
  arrow.item.picture = 4;
  arrow.item.takenFlag = "bowarrow_taken";
  m.pickups = {arrow};
  return m;
}

TEST_F(WorldObjectTest, TwoStageBowStopsAtItsMiddleAndPlaysOnFromFrameNine) {
  auto clip = show<RevealClip>(bow());
  services.flags["i1_Hit"] = true;
  clip->start();
  engine.advanceBy(2000);
  EXPECT_EQ(clip->currentFrameLabel(), "end");
  services.flags["i5_Hit"] = true;
  clip->playSecondStage();
  EXPECT_EQ(clip->currentFrame(), 9);
  engine.advanceBy(2000);
  EXPECT_EQ(clip->currentFrameLabel(), "end1");
  EXPECT_FALSE(services.hints.at(19));
  EXPECT_TRUE(clip->child<PickupClip>("mc")->armed());

  leave(clip);
  // The resting frame on entry follows the flags, not what was played before: i1_Hit alone gives
  // "end" at frame 8, and i5_Hit added to it gives "end1" at frame 16.
  services.flags["i5_Hit"] = false;
  clip = show<RevealClip>(bow());
  EXPECT_EQ(clip->currentFrameLabel(), "end");
  leave(clip);
  services.flags["i5_Hit"] = true;
  clip = show<RevealClip>(bow());
  EXPECT_EQ(clip->currentFrameLabel(), "end1");
}

RevealMember zoom34Clip() {
  RevealMember m;
  m.totalFrames = 20;
  m.trigger = {"Chit4"};
  m.startsItself = true;
  // Chit4 lets the clip play and Chit5 records that it has finished. Chit5 is set by the step on
  // frame 20, so a visit cut short leaves it unset.
  m.doneFlag = "Chit5";
  FrameStep end;
  end.frame = 20;
  end.unlock = true;
  end.setFlags = {"Chit5"};
  m.steps = {end};
  return m;
}

TEST_F(WorldObjectTest, SelfStartingClipOpensOnceUntilItsEndWasReached) {
  auto clip = show<RevealClip>(zoom34Clip());
  engine.advanceBy(100);
  // Starting itself still needs the trigger: without Chit4 the clip waits on frame 1.
  EXPECT_EQ(clip->currentFrame(), 1);
  leave(clip);
  services.flags["Chit4"] = true;
  clip = show<RevealClip>(zoom34Clip());
  engine.advanceBy(200);
  EXPECT_GT(clip->currentFrame(), 2);
  leave(clip);  // left before the end: plays again next time
  EXPECT_FALSE(services.flag("Chit5"));
  clip = show<RevealClip>(zoom34Clip());
  engine.advanceBy(2000);
  EXPECT_EQ(clip->currentFrame(), 20);
  EXPECT_TRUE(services.flag("Chit5"));
  leave(clip);
  clip = show<RevealClip>(zoom34Clip());
  EXPECT_EQ(clip->currentFrame(), 20);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(WorldObjectTest, ExitReplaysOnEveryEntryAndEndsTheLevel) {
  RevealMember m;
  m.totalFrames = 96;
  m.trigger = {"i17_Hit"};
  // With startsItself and no doneFlag, a trigger that is already set on entry plays the clip from
  // its start. Without startsItself it would stand on the last frame, as keyOneTarget() does on
  // its second visit.
  m.startsItself = true;
  FrameStep lock, end;
  lock.frame = 2;
  lock.lock = true;
  end.frame = 96;
  end.unlock = true;
  end.stop = true;
  end.endLevel = true;
  m.steps = {lock, end};
  services.flags["i17_Hit"] = true;
  auto clip = show<RevealClip>(m);
  EXPECT_TRUE(services.locked);
  engine.advanceBy(5000);
  EXPECT_EQ(clip->currentFrame(), 96);
  EXPECT_FALSE(services.locked);
  // Guards the index below: size() is unsigned, so size() - 2 on a shorter log would wrap around.
  ASSERT_GE(services.calls.size(), 2u);
  // The order matters: "removel" comes first and "cong" is the very last call, so nothing may be
  // logged after it.
  EXPECT_EQ(services.calls[services.calls.size() - 2], "removel");
  EXPECT_EQ(services.calls.back(), "cong");
}

ClickRevealMember shoe() {
  ClickRevealMember m;
  m.totalFrames = 30;
  m.labels = {{"end", 30}};
  // No button is named here, so the clip itself takes the click. The flag is set by that click and
  // not at the last frame, so a later visit finds the clip opened.
  m.clickFlag = "Ahit1";
  FrameStep end;
  end.frame = 30;
  end.unlock = true;
  m.steps = {end};
  PickupOffer key;
  key.child = "mc";
  key.frame = 30;
  key.item.picture = 12;
  key.item.takenFlag = "key2_taken";
  key.at = {50, 50};
  m.pickups = {key};
  return m;
}

TEST_F(WorldObjectTest, Level1ClickRevealOpensAtOnceWithoutSound) {
  auto clip = show<ClickRevealClip>(shoe());
  click(clip.get());
  EXPECT_TRUE(services.flag("Ahit1"));
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_FALSE(clip->hasListener(engine::EventType::Click, "worldClip"));
  engine.advanceBy(2000);
  EXPECT_EQ(clip->currentFrame(), 30);
  EXPECT_TRUE(clip->child<PickupClip>("mc")->armed());
  // rfind with position 0 matches only at the start of the string, so this rejects each logged
  // call that begins with "sound".
  for (const auto& call : services.calls) EXPECT_NE(call.rfind("sound", 0), 0u) << call;
  leave(clip);
  clip = show<ClickRevealClip>(shoe());
  EXPECT_EQ(clip->currentFrameLabel(), "end");
}

ClickRevealMember scroll() {
  ClickRevealMember m;
  m.totalFrames = 2;
  m.labels = {{"a2", 2}};
  // Names the child that takes the click in place of the whole clip.
  m.button = "scrl1";
  m.clickFlag = "scrl1_click";
  m.showRevealed = true;
  FrameStep end;
  end.frame = 2;
  end.setFlags = {"clue_seen8"};
  m.steps = {end};
  return m;
}

TEST_F(WorldObjectTest, Level81ClickRevealShowsItsRevealedState200MsLater) {
  // This style adds the click sound and the 200 ms wait before the reveal; the shoe test runs
  // without it and jumps to frame 2 at once.
  services.style = test_support::clickSoundStyle();
  auto clip = show<ClickRevealClip>(scroll());
  auto* button = clip->button();
  ASSERT_NE(button, nullptr);
  click(button);
  EXPECT_TRUE(services.called("sound click"));
  // The flag is set before the wait begins, which is why a visit left during the wait still counts
  // as clicked.
  EXPECT_TRUE(services.flag("scrl1_click"));
  EXPECT_FALSE(button->hasListener(engine::EventType::Click, "worldClip"));
  click(button);  // no handler during the delay
  EXPECT_EQ(services.count("sound click"), 1);
  engine.advanceBy(199);
  EXPECT_EQ(clip->currentFrame(), 1);
  engine.advanceBy(1);
  EXPECT_EQ(clip->currentFrameLabel(), "a2");
  EXPECT_TRUE(services.flag("clue_seen8"));

  // Left within the delay: the next visit shows the revealed state.
  leave(clip);
  services.flags.clear();
  clip = show<ClickRevealClip>(scroll());
  click(clip->button());
  engine.advanceBy(50);
  // A second reference keeps the removed clip alive, so its frame can still be read after the
  // delay would have run out.
  auto held = clip;
  clip->removeFromParent();
  engine.advanceBy(500);
  EXPECT_EQ(held->currentFrame(), 1);
  held.reset();
  clip = show<ClickRevealClip>(scroll());
  EXPECT_EQ(clip->currentFrameLabel(), "a2");
}

TEST_F(WorldObjectTest, FlagVisibleClipFollowsItsConditionAndIsANavigationTarget) {
  FlagVisibleMember m;
  // Both counters must match: cont1 at 4 with cont2 unset keeps the button hidden and closed to
  // the mouse.
  m.shownWhile.counters = {{"cont1", 4}, {"cont2", 4}};
  m.clickable = true;
  services.counters["cont1"] = 4;
  auto button = show<FlagVisibleClip>(m, "zoom39");
  EXPECT_FALSE(button->visible);
  EXPECT_FALSE(button->mouseEnabled);
  leave(button);
  services.counters["cont2"] = 4;
  button = show<FlagVisibleClip>(m, "zoom39");
  EXPECT_TRUE(button->visible);
  EXPECT_TRUE(button->mouseEnabled);
  // The button is found by the hit test but has no click listener of its own, so reacting to the
  // click is left to other code.
  EXPECT_EQ(engine.hitTest(button->stageBounds().center()), button.get());
  EXPECT_FALSE(button->hasListeners(engine::EventType::Click));

  FlagVisibleMember piece;
  piece.shownWhile.flags = {"cluepaper1_taken"};
  auto shown = show<FlagVisibleClip>(piece, "piece1");
  EXPECT_FALSE(shown->visible);
  services.flags["cluepaper1_taken"] = true;
  // Reads the condition again on the living clip, without a new visit. The piece is not clickable,
  // so it stays closed to the mouse even when visible.
  shown->refresh();
  EXPECT_TRUE(shown->visible);
  EXPECT_FALSE(shown->mouseEnabled);
}

}  // namespace
