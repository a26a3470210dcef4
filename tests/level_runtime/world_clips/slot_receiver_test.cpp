/*
 * Tests receivers: clips with slots that are filled one by one and that open something once all
 * are filled. Filling a slot sets its flag at once and plays that part's own short clip. Three
 * ways of finishing are covered: the receiver plays 300 ms after the last fill, a part reaching a
 * given frame starts a child clip, or a check at the end of a part sets the receiver's own flag.
 * Revisits rebuild the state from the flags in the services, which outlive each clip.
 */
#include "level_runtime/world_clips/slot_receiver_clip.h"

#include <gtest/gtest.h>

#include <tuple>

#include "level_runtime/world_clips/pickup_clip.h"
#include "level_runtime/world_clips/reveal_clip.h"
#include "tests/level_runtime/world_clips/clip_fixture.h"

namespace {

using namespace level_runtime;

// Builds one part that locks input on frame 2 and frees it on frame 14, with a second unlock on
// its last frame. The parts differ only in name, flag and horizontal place.
ReceiverPartMember button(const std::string& name, const std::string& flag, double x) {
  ReceiverPartMember p;
  p.name = name;
  p.flag = flag;
  p.totalFrames = 15;
  FrameStep lock, unlock, end;
  lock.frame = 2;
  lock.lock = true;
  unlock.frame = 14;
  unlock.unlock = true;
  end.frame = 15;
  end.unlock = true;
  p.steps = {lock, unlock, end};
  p.at = {x, 0};
  return p;
}

// The receiver of zoom23.
SlotReceiverMember zoom23() {
  SlotReceiverMember m;
  m.parts = {button("b1", "i22_Hit", 0), button("b2", "i23_Hit", 60), button("b3", "i24_Hit", 120)};
  m.totalFrames = 27;
  FrameStep lock, unlock, end;
  lock.frame = 2;
  lock.lock = true;
  unlock.frame = 26;
  unlock.unlock = true;
  // Hint 13 goes away just before the end, at the same frame that frees the input.
  unlock.hideHints = {13};
  end.frame = 27;
  end.unlock = true;
  m.steps = {lock, unlock, end};
  // Both items appear on frame 27 and have separate taken flags, so one can be gone while the
  // other is still offered.
  PickupOffer ball, paper;
  ball.child = "mc";
  ball.frame = 27;
  ball.item = {34, "ball2_taken", "", {}};
  paper.child = "mc2";
  paper.frame = 27;
  paper.item = {8, "cluepaper3_taken", "", {}};
  m.pickups = {ball, paper};
  return m;
}

class ReceiverTest : public ::testing::Test, public world_clips_test::ClipFixture {};

TEST_F(ReceiverTest, OrderedPartsFillInFlagOrderAndTheReceiverPlays300MsAfterTheLast) {
  auto a = show<SlotReceiverClip>(zoom23());
  // Whichever button is dropped first fills b1.
  EXPECT_EQ(a->nextFlag(), "i22_Hit");
  ASSERT_TRUE(a->fillNext());
  // The flag is set by the fill itself, before the part has played, so progress is kept even if
  // the player leaves at once.
  EXPECT_TRUE(services.flag("i22_Hit"));
  EXPECT_TRUE(a->part("b1")->isPlaying());
  EXPECT_FALSE(a->part("b2")->isPlaying());
  engine.advanceBy(1000);
  EXPECT_EQ(a->part("b1")->currentFrame(), 15);
  EXPECT_FALSE(services.locked);
  EXPECT_EQ(a->nextFlag(), "i23_Hit");
  ASSERT_TRUE(a->fillNext());
  engine.advanceBy(1000);
  ASSERT_TRUE(a->fillNext());
  EXPECT_TRUE(a->part("b3")->isPlaying());
  // With no slot left, nextFlag() gives an empty string and fillNext() refuses by returning false.
  EXPECT_EQ(a->nextFlag(), "");
  EXPECT_FALSE(a->fillNext());
  // The 300 ms count from the fill, not from the end of the part: b3 needs longer than that for
  // its 15 frames at 24 per second.
  engine.advanceBy(299);
  EXPECT_EQ(a->currentFrame(), 1);
  engine.advanceBy(1);
  EXPECT_EQ(a->currentFrame(), 2);
  engine.advanceBy(2000);
  EXPECT_EQ(a->currentFrame(), 27);
  EXPECT_FALSE(services.hints.at(13));
  EXPECT_FALSE(services.locked);
  EXPECT_TRUE(a->child<PickupClip>("mc")->armed());
  EXPECT_TRUE(a->child<PickupClip>("mc2")->armed());
}

TEST_F(ReceiverTest, LeavingWithin300MsOfTheLastDropPlaysNothingAndShowsTheDoneStateNextTime) {
  // Two flags set beforehand put b1 on its last frame and leave b3 empty, so a single fillNext()
  // completes the set.
  services.flags["i22_Hit"] = services.flags["i23_Hit"] = true;
  auto a = show<SlotReceiverClip>(zoom23());
  EXPECT_EQ(a->part("b1")->currentFrame(), 15);
  EXPECT_EQ(a->part("b3")->currentFrame(), 1);
  ASSERT_TRUE(a->fillNext());
  engine.advanceBy(200);
  // The part's own lock is undone by leaving; the delayed opening never runs.
  auto held = a;
  a->removeFromParent();
  a.reset();
  // Wipes the traces of the part's own lock, so a lock seen from here on could only come from the
  // delayed opening.
  services.calls.clear();
  services.locked = false;
  engine.advanceBy(1000);
  EXPECT_EQ(held->currentFrame(), 1);
  EXPECT_FALSE(services.called("lock"));
  EXPECT_FALSE(services.locked);

  services.flags["cluepaper3_taken"] = true;
  a = show<SlotReceiverClip>(zoom23());
  // All three part flags are set, so the receiver stands on its last frame although its opening
  // never played.
  EXPECT_EQ(a->currentFrame(), 27);
  EXPECT_FALSE(a->child<PickupClip>("mc2")->visible);
  EXPECT_TRUE(a->child<PickupClip>("mc")->armed());
}

TEST_F(ReceiverTest, PartsInsideAHolderChild) {
  SlotReceiverMember m = zoom23();
  // The parts now sit one level deeper, as the path A1/b2 shows, but part() still finds them by
  // their plain names.
  m.partsHolder = "A1";
  auto a = show<SlotReceiverClip>(m);
  ASSERT_NE(a->findPath("A1/b2"), nullptr);
  ASSERT_TRUE(a->fillNext());
  EXPECT_TRUE(a->part("b1")->isPlaying());
}

// zoom29: two keyed knife slots; the slot reaching frame 16 with both flags set
// opens the underground.
SlotReceiverMember zoom29(LevelServices& services) {
  SlotReceiverMember m;
  // Unordered parts are filled by name through fillPart(), so either knife may come first.
  m.ordered = false;
  m.totalFrames = 1;
  for (auto [name, flag, x] :
       {std::tuple{"b1", "i19_Hit", 0.0}, std::tuple{"b2", "i20_Hit", 60.0}}) {
    ReceiverPartMember p;
    p.name = name;
    p.flag = flag;
    p.totalFrames = 17;
    p.at = {x, 0};
    FrameStep lock, unlock, end;
    lock.frame = 2;
    lock.lock = true;
    unlock.frame = 16;
    unlock.unlock = true;
    end.frame = 17;
    end.unlock = true;
    p.steps = {lock, unlock, end};
    m.parts.push_back(p);
  }
  // When a part reaches frame 16 the child named below gets its chance to start. The receiver has
  // a single frame and no opening of its own.
  m.completionFrame = 16;
  m.completionChild = "uground";
  RevealMember uground;
  uground.totalFrames = 30;
  uground.labels = {{"end", 15}};
  // Needs both knife flags, so the first knife reaching frame 16 leaves the child on frame 1.
  uground.trigger = {"i19_Hit", "i20_Hit"};
  uground.endFrame = 15;
  uground.second = RevealSecondStage{{"i2_Hit"}, 16, 30};
  FrameStep papers;
  papers.frame = 2;
  // The step runs when frame 2 is played. A visit that goes straight to the resting frame skips
  // it, so the items are removed once.
  papers.removeItems = {6, 7, 8, 9};
  uground.steps = {papers};
  // The description is captured by value because the local is gone when the factory runs; services
  // is captured by reference and must outlive the receiver's description.
  m.children = {{"uground", 1, 1, [&services, uground] {
                   auto clip = engine::make<RevealClip>(services, uground);
                   clip->y = 100;
                   return clip;
                 }}};
  return m;
}

TEST_F(ReceiverTest, KeyedKnifeSlotFilledSecondStartsTheUndergroundAtItsFrame16) {
  auto a = show<SlotReceiverClip>(zoom29(services));
  auto* uground = a->child<RevealClip>("uground");
  ASSERT_NE(uground, nullptr);
  EXPECT_EQ(uground->currentFrame(), 1);
  ASSERT_TRUE(a->fillPart("b2"));
  // A filled slot refuses a second fill.
  EXPECT_FALSE(a->fillPart("b2"));
  engine.advanceBy(1000);
  EXPECT_EQ(uground->currentFrame(), 1);
  ASSERT_TRUE(a->fillPart("b1"));
  // Frame 16 of b1 comes 14 frames after frame 2.
  engine.advanceBy(14 * 1000 / 24 - 5);
  EXPECT_EQ(uground->currentFrame(), 1);
  engine.advanceBy(50);
  EXPECT_GE(uground->currentFrame(), 2);
  engine.advanceBy(1000);
  // i2_Hit is not set, so the child rests at frame 15 and its second stage from frame 16 does not
  // play.
  EXPECT_EQ(uground->currentFrameLabel(), "end");
  EXPECT_EQ(services.removed, (std::vector<int>{6, 7, 8, 9}));

  // A revisit removes nothing more and shows the opened underground.
  leave(a);
  services.removed.clear();
  a = show<SlotReceiverClip>(zoom29(services));
  EXPECT_EQ(a->child<RevealClip>("uground")->currentFrameLabel(), "end");
  EXPECT_EQ(a->part("b1")->currentFrame(), 17);
  EXPECT_TRUE(services.removed.empty());
}

// Level 81's box of zoom20: its own flag, set by its check, opens it at once.
SlotReceiverMember zoom20() {
  SlotReceiverMember m;
  m.ordered = false;
  m.totalFrames = 11;
  m.labels = {{"a2", 11}};
  // This flag stands for the opened state of the whole box, apart from the two socket flags.
  m.ownFlag = "allbtn_hitted";
  for (auto [name, flag, x] :
       {std::tuple{"b1", "button_hitted3", 0.0}, std::tuple{"b2", "button_hitted4", 60.0}}) {
    ReceiverPartMember p;
    p.name = name;
    p.flag = flag;
    p.totalFrames = 13;
    p.playOn = true;
    p.at = {x, 0};
    m.parts.push_back(p);
  }
  FrameStep open;
  open.frame = 2;
  open.lock = true;
  open.sounds = {"dopen"};
  m.steps = {open};
  return m;
}

TEST_F(ReceiverTest, SocketReceiverChecksWhenASocketEndsAndOnEntry) {
  auto box = show<SlotReceiverClip>(zoom20());
  ASSERT_TRUE(box->fillPart("b1"));
  engine.advanceBy(1000);
  EXPECT_FALSE(services.flag("allbtn_hitted"));
  ASSERT_TRUE(box->fillPart("b2"));
  // The check waits for the socket's clip: its 13 frames at 24 per second take about half a
  // second, so 450 ms is too early and 600 ms is enough.
  engine.advanceBy(450);
  EXPECT_FALSE(services.flag("allbtn_hitted"));
  engine.advanceBy(150);
  EXPECT_TRUE(services.flag("allbtn_hitted"));
  EXPECT_GT(box->currentFrame(), 1);
  EXPECT_TRUE(services.called("sound dopen"));

  // Both sockets filled but the box left before it opened: it opens on entry.
  leave(box);
  // The socket flags stay set, so the check made on entry finds both filled, sets the flag again
  // and plays the opening.
  services.flags["allbtn_hitted"] = false;
  box = show<SlotReceiverClip>(zoom20());
  EXPECT_TRUE(services.flag("allbtn_hitted"));
  EXPECT_TRUE(box->isPlaying());
  leave(box);
  box = show<SlotReceiverClip>(zoom20());
  // With its own flag already set on entry, the box stands on its last frame instead of playing.
  EXPECT_EQ(box->currentFrameLabel(), "a2");
}

}  // namespace
