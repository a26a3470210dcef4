#include "level_runtime/level_math.h"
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
  engine.advanceBy(499);
  EXPECT_FALSE(gm->flag("key_taken"));
  EXPECT_FALSE(gm->slot(1)->placed);
  engine.advanceBy(1);
  EXPECT_TRUE(gm->flag("key_taken"));
  EXPECT_TRUE(record().value("key_taken").asBool());
  auto inven1 = record().value("inven1").asArray();
  ASSERT_TRUE(inven1);
  ASSERT_EQ(inven1->dense.size(), 4u);
  EXPECT_TRUE(inven1->dense[0].asBool());
  EXPECT_TRUE(inven1->dense[1].asBool());
  EXPECT_EQ(inven1->dense[2].asInt(), kKey);
  EXPECT_EQ(inven1->dense[3].asString(), "i1");
  EXPECT_EQ(gm->slot(1)->strName, "i1");
  EXPECT_FALSE(gm->mouseChildren);  // the slot still grows
  engine.advanceBy(200);
  EXPECT_TRUE(gm->mouseChildren);
  EXPECT_EQ(gm->findDescendant("tweenMc"), nullptr);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey}));
}

TEST_F(RuntimeTest, PickUpFliesToTheFreeSlotUsingTheScrollOffset) {
  continueGame(savedGame("main1", {kLamp, kCoin1}));
  gm->nums = -70;
  tap("keyPickup");
  engine.advanceBy(500);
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
  r->set("inven2", amf3::makeArray({true, true, 7}));
  r->set("inven3", amf3::Value("junk"));
  continueGame(r);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey}));
  EXPECT_FALSE(gm->slot(2)->visible);
  EXPECT_EQ(gm->checkEmpyplace(), 2);
}

TEST_F(RuntimeTest, NewGameWritesAllSixtySixEmptyEntries) {
  load();
  newGame();
  for (int n = 1; n <= 66; ++n) {
    auto list = record().value(level_runtime::numbered("inven", n)).asArray();
    ASSERT_TRUE(list) << n;
    EXPECT_TRUE(list->dense.empty());
  }
}

TEST_F(RuntimeTest, CompactionMovesTheExaminedSlotAndLastobjFollows) {
  continueGame(savedGame("main1", {kKey, kLamp, kButton1, kBox, kCoin1}));
  tap("i4");  // the box opens its inner view
  EXPECT_EQ(gm->currentLabel(), "iner1");
  EXPECT_EQ(gm->lastobj, "i4");
  EXPECT_EQ(gm->lastFrame, "main1");
  EXPECT_FALSE(gm->slot(4)->visible);
  gm->visiblefalse(kLamp);
  EXPECT_EQ(gm->lastobj, "i3");
  EXPECT_FALSE(gm->slot(3)->visible);
  EXPECT_EQ(gm->slot(3)->currentFrame(), kBox);
  EXPECT_TRUE(gm->slot(4)->visible);
  EXPECT_EQ(gm->slot(4)->currentFrame(), kCoin1);
  EXPECT_FALSE(gm->slot(5)->placed);
  tap("closeBtn");
  EXPECT_EQ(gm->currentLabel(), "main1");
  EXPECT_TRUE(gm->slot(3)->visible);
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kKey, kButton1, kBox, kCoin1}));
}

TEST_F(RuntimeTest, ExaminableItemInsideAnInnerViewNeitherOpensNorDrags) {
  continueGame(savedGame("main1", {kBox, kKey}));
  tap("i1");
  EXPECT_EQ(gm->currentLabel(), "iner1");
  // Pressing the examinable item there neither opens nor drags it.
  gm->slot(1)->visible = true;
  double y = gm->slot(1)->y;
  engine.pointerDown(centre(gm->slot(1)));
  engine.pointerMove({100, 100});
  EXPECT_EQ(gm->slot(1)->y, y);
  engine.pointerUp({100, 100});
  EXPECT_EQ(gm->currentLabel(), "iner1");
}

TEST_F(RuntimeTest, ExhaustedItemLeavesOnCloseOnlyWhenItsConditionHolds) {
  continueGame(savedGame("main1", {kKey, kBox, kLamp}));
  tap("i2");
  EXPECT_EQ(gm->currentLabel(), "iner1");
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
  engine.pointerMove(centre(gm->slot(2)));
  auto* label = gm->screenObject<engine::TextField>("txtObject");
  EXPECT_TRUE(label->visible);
  EXPECT_EQ(label->text(), "lamp");
  engine.pointerMove({100, 600});
  EXPECT_FALSE(label->visible);
}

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
  auto* column = gm->mcContainer();
  ASSERT_NE(column, nullptr);
  column->setArtRect({0, 0, 120, c.column});
  gm->update(c.fraction);
  EXPECT_EQ(gm->nums, c.nums);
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
  EXPECT_LT(gm->nums, 0);
}

}  // namespace
}  // namespace runtime_test
