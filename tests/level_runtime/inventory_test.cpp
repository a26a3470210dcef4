/*
 * Plays item pick-ups, slot bookkeeping and column scrolling through a working level controller,
 * with simulated taps and a clock the tests advance by hand. A case starts from a new game or a
 * saved record, taps clips by name, steps the clock around a boundary and compares the slots with
 * the record behind them. The timings follow on from each other: 500 ms of scrolling if the target
 * slot is out of view, 500 ms of flight, then 200 ms while the slot grows, with input locked until
 * the end.
 */
#include "level_runtime/level_math.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/scroll_bar_control.h"
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

using namespace test_level;

TEST_F(RuntimeTest, PickUpSetsItsFlagOnlyWhenTheFlightEnds) {
  load();
  newGame();
  tap("keyPickup");
  EXPECT_FALSE(gm->mouseChildren);  // input locked from the tap
  EXPECT_FALSE(gm->findDescendant("keyPickup")->visible);
  // The steps of 499 and 1 ms straddle the end of the flight: flag and slot must be untouched at
  // 499 ms and set at 500.
  engine.advanceBy(499);
  EXPECT_FALSE(gm->flag("key_taken"));
  EXPECT_FALSE(gm->inventory().slot(1)->placed);
  engine.advanceBy(1);
  EXPECT_TRUE(gm->flag("key_taken"));
  EXPECT_TRUE(record().value("key_taken").asBool());
  auto inven1 = record().value("inven1").asArray();
  ASSERT_TRUE(inven1);
  // A filled entry has four elements: two true values, the picture number and the slot's name.
  ASSERT_EQ(inven1->dense.size(), 4u);
  EXPECT_TRUE(inven1->dense[0].asBool());
  EXPECT_TRUE(inven1->dense[1].asBool());
  EXPECT_EQ(inven1->dense[2].asInt(), kKey);
  EXPECT_EQ(inven1->dense[3].asString(), "i1");
  EXPECT_EQ(gm->inventory().slot(1)->strName, "i1");
  EXPECT_FALSE(gm->mouseChildren);  // the slot still grows
  engine.advanceBy(200);
  EXPECT_TRUE(gm->mouseChildren);
  EXPECT_EQ(gm->findDescendant("tweenMc"), nullptr);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey}));
}

TEST_F(RuntimeTest, PickUpFliesToTheFreeSlotUsingTheScrollOffset) {
  continueGame(savedGame("main1", {kLamp, kCoin1}));
  // The column is 4660 high in a 410 viewport, so 0.02 of the 4250 it can travel gives -85. The
  // 500 ms let the animated column arrive before the flight is aimed.
  gm->scroll().update(0.02);
  engine.advanceBy(500);
  ASSERT_EQ(gm->scroll().nums(), -85);
  tap("keyPickup");
  auto* fly = gm->findDescendant("tweenMc");
  ASSERT_NE(fly, nullptr);
  engine.advanceBy(499);
  // Slot 3 shows already: the picture flies at once to where it shows.
  double slotY = gm->inventory().slot(3)->y;
  // The middle of a slot's picture lies 70 right of and 70 below the slot's origin, and the scroll
  // offset of -85 is added to y. The tolerance covers the millisecond of flight still to go.
  EXPECT_NEAR(fly->x, gm->inventory().mcContent()->x + 70, 0.1);
  EXPECT_NEAR(fly->y, gm->inventory().mcContent()->y - 85 + slotY + 70, 0.1);
  engine.advanceBy(1);
  EXPECT_EQ(gm->findDescendant("tweenMc"), nullptr);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kLamp, kCoin1, kKey}));
}

TEST_F(RuntimeTest, WorldPickupClipGoesThroughTheController) {
  load();
  newGame();
  tap("main2B");
  tap("weightPickup");
  EXPECT_FALSE(gm->flag("weight_taken"));
  engine.advanceBy(700);
  EXPECT_TRUE(gm->flag("weight_taken"));
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kWeight}));
  tap("main1");
  tap("main2B");
  EXPECT_FALSE(gm->findDescendant("weightPickup")->visible);
}

TEST_F(RuntimeTest, ShortInventoryEntriesAreFreeSlots) {
  auto r = savedGame("main1", {kKey, kLamp});
  // This entry has three elements instead of four and the next is a string, so both slots count as
  // free and the search for an empty place stops at 2.
  r->set("inven2", amf3::makeArray({true, true, 7}));
  r->set("inven3", amf3::Value("junk"));
  continueGame(r);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey}));
  EXPECT_FALSE(gm->inventory().slot(2)->visible);
  EXPECT_EQ(gm->inventory().checkEmpyplace(), 2);
}

TEST_F(RuntimeTest, NewGameWritesAllSixtySixEmptyEntries) {
  load();
  newGame();
  for (int n = 1; n <= 66; ++n) {
    auto list = record().value(level_runtime::numbered("inven", n)).asArray();
    // An empty slot is stored as an empty array, not as a missing key, hence the check that a list
    // is there before its size is looked at.
    ASSERT_TRUE(list) << n;
    EXPECT_TRUE(list->dense.empty());
  }
}

TEST_F(RuntimeTest, CompactionMovesTheExaminedSlotAndLastobjFollows) {
  continueGame(savedGame("main1", {kKey, kLamp, kButton1, kBox, kCoin1}));
  tap("i4");  // the box opens its inner view
  EXPECT_EQ(gm->currentLabel(), "iner1");
  EXPECT_EQ(gm->navigation().lastobj(), "i4");
  EXPECT_EQ(gm->navigation().lastFrame(), "main1");
  EXPECT_FALSE(gm->inventory().slot(4)->visible);
  // Removing the lamp from slot 2 moves the later items down by one: the box goes from 4 to 3 and
  // the coin from 5 to 4. The hidden state has to travel with the box, while the coin now in slot
  // 4 must show. lastobj holds a slot name, so it has to change from i4 to i3 for closing to bring
  // back the right slot.
  gm->visiblefalse(kLamp);
  EXPECT_EQ(gm->navigation().lastobj(), "i3");
  EXPECT_FALSE(gm->inventory().slot(3)->visible);
  EXPECT_EQ(gm->inventory().slot(3)->currentFrame(), kBox);
  EXPECT_TRUE(gm->inventory().slot(4)->visible);
  EXPECT_EQ(gm->inventory().slot(4)->currentFrame(), kCoin1);
  EXPECT_FALSE(gm->inventory().slot(5)->placed);
  tap("closeBtn");
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_TRUE(gm->inventory().slot(3)->visible);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kButton1, kBox, kCoin1}));
}

TEST_F(RuntimeTest, ExaminableItemInsideAnInnerViewNeitherOpensNorDrags) {
  continueGame(savedGame("main1", {kBox, kKey}));
  // Opening the box hides its slot, which is why the test makes the slot visible again by hand
  // before pressing on it.
  tap("i1");
  EXPECT_EQ(gm->currentLabel(), "iner1");
  // Pressing the examinable item there neither opens nor drags it.
  gm->inventory().slot(1)->visible = true;
  double y = gm->inventory().slot(1)->y;
  engine.pointerDown(centre(gm->inventory().slot(1)));
  engine.pointerMove({100, 100});
  EXPECT_EQ(gm->inventory().slot(1)->y, y);
  engine.pointerUp({100, 100});
  EXPECT_EQ(gm->currentLabel(), "iner1");
}

TEST_F(RuntimeTest, ExhaustedItemLeavesOnCloseOnlyWhenItsConditionHolds) {
  continueGame(savedGame("main1", {kKey, kBox, kLamp}));
  tap("i2");
  EXPECT_EQ(gm->currentLabel(), "iner1");
  // The gem is still inside, so closing keeps the box. After the second visit gem_taken holds and
  // closing removes it; the gem, which landed in slot 4 behind the lamp, moves down to slot 3.
  tap("closeBtn");
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kBox, kLamp}));
  tap("i2");
  tap("gemPickup");
  engine.advanceBy(700);
  EXPECT_TRUE(gm->flag("gem_taken"));
  tap("closeBtn");
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kLamp, kGem}));
  EXPECT_EQ(audio.played.back(), "arrowsnd_7");
}

TEST_F(RuntimeTest, ExhaustedItemLeavesAtGameStartOnContinue) {
  auto r = savedGame("main1", {kBox, kKey});
  // The box is saved as still held although its gem is gone. Continuing removes it, moves the key
  // from slot 2 to slot 1 and writes the emptied second entry back to the record.
  r->set("gem_taken", true);
  continueGame(r);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey}));
  EXPECT_TRUE(record().value("inven2").asArray()->dense.empty());
}

TEST_F(RuntimeTest, VisibleFalseOfAMissingPictureChangesNothing) {
  continueGame(savedGame("main1", {kKey, kLamp}));
  gm->visiblefalse(kGem);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kLamp}));
}

TEST_F(RuntimeTest, HoverShowsTheItemName) {
  continueGame(savedGame("main1", {kKey, kLamp}));
  engine.pointerMove(centre(gm->inventory().slot(2)));
  auto* label = gm->screenObject<engine::TextField>("txtObject");
  EXPECT_TRUE(label->visible);
  EXPECT_EQ(label->text(), "lamp");
  engine.pointerMove({100, 600});
  EXPECT_FALSE(label->visible);
}

// nums is the expected column offset: the fraction of column minus viewport, rounded with halves
// going up, and only then negated. For 1611, 410 and 0.5 that is 1201 * 0.5 = 600.5, so -601.
struct ScrollCase {
  double column, viewport, fraction, nums;
};

class ScrollTest : public RuntimeTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, UpdateSetsNumsAndAnimatesTheColumn) {
  const ScrollCase c = GetParam();
  auto d = definition();
  d.viewportHeight = c.viewport;
  load(d);
  newGame();
  auto* column = gm->inventory().mcContainer();
  ASSERT_NE(column, nullptr);
  // The column's height is replaced after the game has started, so update has to work from the
  // height it finds at the call. nums takes the target at once, while y needs 500 ms to get there.
  column->setArtRect({0, 0, 120, c.column});
  gm->scroll().update(c.fraction);
  EXPECT_EQ(gm->scroll().nums(), c.nums);
  engine.advanceBy(500);
  EXPECT_NEAR(column->y, c.nums, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Fractions, ScrollTest,
                         ::testing::Values(ScrollCase{1610, 450, 0.5, -580},
                                           ScrollCase{1610, 450, 0, 0},
                                           ScrollCase{1610, 410, 1, -1200},
                                           ScrollCase{4660, 410, 0.01, -43},
                                           ScrollCase{1611, 410, 0.5, -601}));

TEST_F(RuntimeTest, ScrollBarReportsReachUpdate) {
  load();
  newGame();
  auto* bar = gm->findDescendant("mcScrollbar");
  ASSERT_NE(bar, nullptr);
  auto* down = bar->findDescendant("mcDownRight");
  ASSERT_NE(down, nullptr);
  engine.pointerDown(centre(down));
  engine.pointerUp(centre(down));
  EXPECT_LT(gm->scroll().nums(), 0);
}

struct RevealCase {
  const char* what;
  int filled;            // items in slots 1..filled before the pick-up
  double startFraction;  // where the scroll bar stands at the tap
  bool adoptedArt;       // the level's control adopts the drawn art
  double numsAfter;      // the column's offset once the slot shows
};

class PickUpRevealTest : public RuntimeTest, public ::testing::WithParamInterface<RevealCase> {
 protected:
  level_runtime::ScrollBarControl* bar() { return gm->scroll().control(); }
  engine::DisplayObject* knob() {
    auto* art = gm->findDescendant(GetParam().adoptedArt ? "_mcScrollbar" : "mcScrollbar");
    return art ? art->findPath("mcTrack/mcDrag") : nullptr;
  }
  // Where the panel shows its column, in stage coordinates.
  engine::Rect viewport() {
    auto* panel = gm->inventory().mcContent();
    engine::Point top = panel->localToStage({0, 0});
    return {top.x, top.y, level_runtime::layout::kPanelWidth, gm->definition().viewportHeight};
  }
};

TEST_P(PickUpRevealTest, TheColumnBringsTheSlotIntoViewBeforeTheFlight) {
  const RevealCase c = GetParam();
  auto d = definition();
  d.scrollBarFromArt = c.adoptedArt;
  continueGame(savedGame("main1", std::vector<int>(static_cast<std::size_t>(c.filled), kLamp)), d);
  ASSERT_NE(bar(), nullptr);
  ASSERT_NE(knob(), nullptr);
  if (c.startFraction > 0) {
    bar()->scrollTo(c.startFraction);
    engine.advanceBy(500);
  }
  // Read before the tap, since the tap sets nums to its target at once and the comparison would
  // then come out equal.
  const bool scrolls = c.numsAfter != gm->scroll().nums();
  auto* slot = gm->inventory().slot(c.filled + 1);
  // The spot is taken before the tap because the tap hides keyPickup.
  engine::Point at = centre(gm->findDescendant("keyPickup"));
  tapAt(at);
  auto* fly = gm->findDescendant("tweenMc");
  ASSERT_NE(fly, nullptr);
  EXPECT_FALSE(gm->mouseChildren);
  EXPECT_EQ(gm->scroll().nums(), c.numsAfter);
  if (scrolls) {
    engine.advanceBy(499);
    // The picture waits at the finger while the column scrolls, knob following.
    EXPECT_NEAR(fly->x, at.x, 1e-9);
    EXPECT_NEAR(fly->y, at.y, 1e-9);
    EXPECT_NEAR(knob()->y, bar()->fraction() * bar()->range(), 1e-9);
    // The bar stops on whole hundredths. Slot 7 spans 460 to 520 and needs an offset of at least
    // 110: two hundredths give 85, three give 127.5, hence -128. Coming from the far end, slot 3
    // starts at 180 and the offset may not exceed that, so four hundredths give -170.
    EXPECT_EQ(bar()->fraction(), level_runtime::roundHalfUp(bar()->fraction() * 100) / 100);
    engine.advanceBy(1);
    EXPECT_NEAR(gm->inventory().mcContainer()->y, c.numsAfter, 1e-9);
  }
  // The slot's picture stands wholly in the viewport, and the flight ends on it.
  engine::Rect art = slot->stageTransform().apply(level_runtime::layout::kSlotArt);
  engine::Rect shown = viewport();
  EXPECT_GE(art.y, shown.y);
  EXPECT_LE(art.bottom(), shown.bottom());
  // The flight takes its own 500 ms, counted from the end of the scroll or, when none was needed,
  // from the tap.
  engine.advanceBy(499);
  EXPECT_FALSE(gm->flag("key_taken"));
  EXPECT_NEAR(fly->x, art.center().x, 0.5);
  EXPECT_NEAR(fly->y, art.center().y, 0.5);
  engine.advanceBy(1);
  EXPECT_TRUE(gm->flag("key_taken"));
  EXPECT_EQ(gm->inventoryPictures().size(), static_cast<std::size_t>(c.filled + 1));
  EXPECT_EQ(slot->currentFrame(), kKey);
  EXPECT_FALSE(gm->mouseChildren);  // the slot still grows
  engine.advanceBy(200);
  EXPECT_TRUE(gm->mouseChildren);
}

// The column is 4660 high in a 410 viewport: a hundredth of the bar moves it
// 42.5, and slot N's picture spans 70 N - 30 to 70 N + 30.
INSTANTIATE_TEST_SUITE_P(Slots, PickUpRevealTest,
                         ::testing::Values(RevealCase{"slot3_in_view", 2, 0, false, 0},
                                           RevealCase{"slot7_below", 6, 0, false, -128},
                                           RevealCase{"slot66_at_the_end", 65, 0, false, -4250},
                                           RevealCase{"slot3_above", 2, 1, false, -170},
                                           RevealCase{"slot7_adopted_art", 6, 0, true, -128},
                                           RevealCase{"slot66_adopted_art", 65, 0, true, -4250}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RuntimeTest, LeavingDuringTheScrollTakesNothingAndUnlocksInput) {
  continueGame(savedGame("main1", std::vector<int>(6, kLamp)));
  tap("keyPickup");
  gm->gotoAndStop("start");  // the game screen ends before the flight starts
  // Six lamps make slot 7 the target, so the tap starts a scroll first. 1500 ms outlast the 1200
  // that scroll, flight and growth would take together, so a leftover timer would have fired by
  // now.
  engine.advanceBy(1500);
  EXPECT_FALSE(gm->flag("key_taken"));
  EXPECT_FALSE(record().has("key_taken"));
  EXPECT_TRUE(gm->mouseChildren);
  EXPECT_EQ(gm->findDescendant("tweenMc"), nullptr);
}

}  // namespace
}  // namespace runtime_test
