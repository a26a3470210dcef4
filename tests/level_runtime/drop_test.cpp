/*
 * Drags inventory slots onto scene objects and checks which drop rules fire and what they leave
 * behind. A test continues a saved game in a chosen scene with a chosen bag, releases a slot over
 * a target, then reads the flags, the inventory, the target's frame and the save record. A
 * consumed item leaves the bag and later ones move up a slot, so the slot numbers in successive
 * drags refer to the bag as it stands by then.
 */
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

using namespace test_level;

// Items in slots 1..8: key, lamp, three buttons, two coins, weight.
// Slots 1 to 5 show in the viewport before any scroll.
const std::vector<int> kBag = {kKey, kLamp, kButton1, kButton2, kButton3, kCoin1, kCoin2, kWeight};
// In kBag the coins and the weight sit in slots 6 to 8, outside the viewport. This shorter bag
// brings them to slots 1 to 3, where they can be dragged without scrolling.
const std::vector<int> kZoom3Bag = {kCoin1, kCoin2, kWeight};

struct MissCase {
  const char* what;
  const char* scene;
  int slot;
  const char* target;  // "" = far from every target
  // Runs after the game is loaded and before the drag, to spoil one condition of a rule; null
  // where slot, scene or target is enough.
  std::function<void(RuntimeTest&)> before;
  std::vector<int> bag = kBag;
};

class DropMissTest : public RuntimeTest, public ::testing::WithParamInterface<MissCase> {};

// The slot's place and the bag are noted before the drag, so a miss must restore exactly these.
// clicked() must be false again too, as the press has ended.
TEST_P(DropMissTest, SendsTheSlotHomeAndChangesNothing) {
  const MissCase& c = GetParam();
  continueGame(savedGame(c.scene, c.bag));
  if (c.before) c.before(*this);
  auto* s = gm->inventory().slot(c.slot);
  double homeX = s->x, homeY = s->y;
  auto bagBefore = gm->inventoryPictures();
  if (std::string(c.target).empty())
    dragSlotTo(c.slot, {150, 680});
  else
    dragSlotOnto(c.slot, c.target);
  EXPECT_EQ(gm->inventoryPictures(), bagBefore);
  EXPECT_TRUE(s->visible);
  EXPECT_EQ(s->x, homeX);
  EXPECT_EQ(s->y, homeY);
  EXPECT_FALSE(gm->dragDrop().clicked());
}

INSTANTIATE_TEST_SUITE_P(
    Misses, DropMissTest,
    ::testing::Values(
        MissCase{"over nothing", "zoom1", 1, "", nullptr},
        MissCase{"wrong item", "zoom1", 2, "A", nullptr},
        MissCase{"wrong scene", "zoom2", 1, "L", nullptr},
        MissCase{
            "target not ready", "zoom1", 1, "A",
            [](RuntimeTest& t) { static_cast<DropMissTest&>(t).sceneClip("A")->gotoAndStop(3); }},
        MissCase{"used already", "zoom1", 1, "A",
                 [](RuntimeTest& t) { static_cast<DropMissTest&>(t).gm->setFlag("i1_Hit", true); }},
        MissCase{"counter full", "zoom3", 1, "C",
                 [](RuntimeTest& t) { static_cast<DropMissTest&>(t).gm->setCounter("cont1", 1); },
                 kZoom3Bag}),
    [](const ::testing::TestParamInfo<MissCase>& info) {
      // Test names may not contain spaces, so "target not ready" becomes target_not_ready.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// A consumed key leaves seven items: the lamp moves from slot 2 to slot 1, and so on, until slot 8
// is free. The save record follows, with the picture number at index 2 of inven1 and an empty
// array for inven8.
TEST_F(RuntimeTest, ConsumeHitSetsFlagPlaysTargetAndCompacts) {
  continueGame(savedGame("zoom1", kBag));
  dragSlotOnto(1, "A");
  EXPECT_TRUE(gm->flag("i1_Hit"));
  EXPECT_TRUE(record().value("i1_Hit").asBool());
  EXPECT_EQ(sceneClip("A")->currentFrame(), 2);
  EXPECT_EQ(gm->inventoryPictures(),
            (std::vector<int>{kLamp, kButton1, kButton2, kButton3, kCoin1, kCoin2, kWeight}));
  EXPECT_FALSE(gm->inventory().slot(8)->visible);
  EXPECT_TRUE(record().value("inven8").asArray()->dense.empty());
  EXPECT_EQ(record().value("inven1").asArray()->dense[2].asInt(), kLamp);
  // Slot 1 is back home showing the next item.
  EXPECT_EQ(gm->inventory().slot(1)->y, gm->inventory().posYarray()[1]);
  EXPECT_EQ(audio.played.back(), "itemcollect_7");
}

// A kept item is not compacted away. Its slot is hidden but still placed, and both the bag and the
// record go on listing the lamp in slot 2.
TEST_F(RuntimeTest, KeepHitHidesTheSlotButKeepsItsItem) {
  continueGame(savedGame("zoom2", kBag));
  dragSlotOnto(2, "L");
  EXPECT_TRUE(gm->flag("i2_Hit"));
  EXPECT_FALSE(gm->inventory().slot(2)->visible);
  EXPECT_TRUE(gm->inventory().slot(2)->placed);
  EXPECT_EQ(gm->inventoryPictures(), kBag);
  EXPECT_EQ(record().value("inven2").asArray()->dense[2].asInt(), kLamp);
}

TEST_F(RuntimeTest, OrderedReceiverFillsInFlagOrderAndOpensAfterTheDelay) {
  continueGame(savedGame("zoom2", kBag));
  dragSlotOnto(5, "R");  // button3 first fills the first part
  EXPECT_TRUE(gm->flag("r1"));
  EXPECT_FALSE(gm->flag("r2"));
  EXPECT_EQ(sceneClip("R/b1")->currentFrame(), 2);
  // Button 3 has gone from slot 5, so slot 3 holds button 1. Once that is used, button 2 moves up
  // into slot 3, and the same drag fits again.
  dragSlotOnto(3, "R");
  dragSlotOnto(3, "R");
  EXPECT_TRUE(gm->flag("r2") && gm->flag("r3"));
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kLamp, kCoin1, kCoin2, kWeight}));
  EXPECT_EQ(sceneClip("R")->currentFrame(), 1);
  // The receiver opens 300 ms after its last part: at 299 ms it is still on frame 1, and one more
  // millisecond plays frame 2.
  engine.advanceBy(299);
  EXPECT_EQ(sceneClip("R")->currentFrame(), 1);
  engine.advanceBy(1);
  EXPECT_EQ(sceneClip("R")->currentFrame(), 2);
}

TEST_F(RuntimeTest, ReceiverDelayEndingAfterTheSceneWasLeftPlaysNothing) {
  continueGame(savedGame("zoom2", kBag));
  for (int i = 0; i < 3; ++i) dragSlotOnto(3, "R");
  // A weak pointer does not keep the old scene alive, so the check below can tell that a pending
  // delay does not either.
  std::weak_ptr<engine::DisplayObject> old = sceneClip("R")->ptr();
  tap("downbtn");
  EXPECT_EQ(gm->currentLabel(), "main1");
  engine.advanceBy(400);
  EXPECT_TRUE(old.expired());
  EXPECT_TRUE(gm->mouseChildren);  // input not left locked
  tap("zoom2");
  EXPECT_EQ(sceneClip("R")->currentFrame(), 1);
}

TEST_F(RuntimeTest, CounterStoresItsValueAsTextAndStopsAtItsLimit) {
  continueGame(savedGame("zoom3", kZoom3Bag));
  dragSlotOnto(1, "C");
  EXPECT_EQ(gm->counter("cont1"), 1);
  EXPECT_EQ(record().value("cont1").asString(), "1");
  // Puts the target back on its first frame, so that the refusal of the second coin comes from the
  // limit of 1 and not from the frame.
  sceneClip("C")->gotoAndStop(1);
  dragSlotOnto(1, "C");  // coin2 moved up into slot 1
  EXPECT_EQ(gm->counter("cont1"), 1);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kCoin2, kWeight}));
}

TEST_F(RuntimeTest, KeyedGroupFillsOnePlacePerRelease) {
  continueGame(savedGame("zoom3", kZoom3Bag));
  // Over both pans at once: the first pan only.
  auto* p1 = gm->sceneObject("P1");
  auto* p2 = gm->sceneObject("P2");
  // Halfway between the right edge of P1 and the left edge of P2, so the dragged weight touches
  // both pans. One release may still fill just one.
  engine::Point between{(p1->stageBounds().right() + p2->stageBounds().x) / 2,
                        p1->stageBounds().center().y};
  dragSlotTo(3, between);
  EXPECT_TRUE(gm->flag("p1"));
  EXPECT_FALSE(gm->flag("p2"));
  EXPECT_EQ(sceneClip("P1")->currentFrame(), 2);
  EXPECT_EQ(sceneClip("P2")->currentFrame(), 1);
}

// The added rule stands last and shares the key's code and scene with the rule for A. Both flags
// are set by one drop, so the search must not stop at the first hit, even though that hit consumed
// the key.
TEST_F(RuntimeTest, LaterRulesAreStillTestedAfterAHit) {
  auto d = definition();
  level_runtime::DropRule echo;
  echo.codes = {"i1"};
  echo.scene = "zoom1";
  echo.doneFlag = "echo";
  // Accepts whatever frame is showing, so the first rule's animation cannot block this one.
  echo.ready = level_runtime::FrameRef::any();
  echo.kind = level_runtime::DropKind::Keep;
  echo.play = "";
  d.drops.push_back(echo);
  continueGame(savedGame("zoom1", kBag), d);
  dragSlotOnto(1, "A");
  EXPECT_TRUE(gm->flag("i1_Hit"));
  EXPECT_TRUE(gm->flag("echo"));
}

// With no following item to move up, slot 1 must end hidden and its saved array empty.
TEST_F(RuntimeTest, DraggingTheLastItemLeavesEverySlotFree) {
  continueGame(savedGame("zoom1", {kKey}));
  dragSlotOnto(1, "A");
  EXPECT_TRUE(gm->inventoryPictures().empty());
  EXPECT_FALSE(gm->inventory().slot(1)->visible);
  EXPECT_TRUE(record().value("inven1").asArray()->dense.empty());
}

TEST_F(RuntimeTest, PointerLeavingEndsThePressWithoutRules) {
  continueGame(savedGame("zoom1", kBag));
  auto* s = gm->inventory().slot(1);
  engine.pointerDown(centre(s));
  engine.pointerMove(centre(gm->sceneObject("A")));
  engine.pointerLeave();
  EXPECT_FALSE(gm->dragDrop().clicked());
  // The release comes over the right target, but the press already ended when the pointer left, so
  // no rule may run.
  engine.pointerUp(centre(gm->sceneObject("A")));
  EXPECT_FALSE(gm->flag("i1_Hit"));
}

}  // namespace
}  // namespace runtime_test
