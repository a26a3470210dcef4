// Level 81's state record, items, drop rules and exhausted items, played
// through the runtime.
#include <algorithm>
#include <set>

#include "levels/level81/data_81.h"
#include "levels/level81/item_table.h"
#include "levels/level81/scene_table.h"
#include "tests/levels/level81/level81_fixture.h"

namespace level81_test {
namespace {

// A set drops repeats, so equal sizes prove that no flag name is listed twice. The taken flags are
// indexed by item number starting at 1, which is why the loop skips entry 0.
TEST(Level81State, EveryFlagIsDeclaredOnceAndEveryItemHasItsTakenFlag) {
  const auto& flags = level81::flagNames();
  std::set<std::string> unique(flags.begin(), flags.end());
  EXPECT_EQ(unique.size(), flags.size());
  EXPECT_EQ(unique.count("clue_seen6"), 0u);  // P6 has no clue
  for (int p = 1; p <= level81::kItemCount; ++p)
    EXPECT_EQ(unique.count(level81::takenFlags()[static_cast<std::size_t>(p)]), 1u) << p;
  // Every flag a drop rule sets is saved.
  for (const auto& rule : level81::dropRules())
    EXPECT_EQ(unique.count(rule.doneFlag), 1u) << rule.doneFlag;
  const auto& names = level81::strInventoryObject();
  // Names are looked up by item number, with entry 0 left empty, so 28 entries cover items 1 to
  // 27. Inserting a name in the middle would shift every later item's label.
  ASSERT_EQ(names.size(), 28u);
  EXPECT_EQ(names[0], "");
  EXPECT_EQ(names[14], "Knife");
  EXPECT_EQ(names[4], "Screw Driver");
  EXPECT_EQ(names[13], "Sharpner");
}

// Frames run without gaps inside each group: main1 to main4 are 22 to 25, zoom1 to zoom28 are 33
// to 60, iner1 to iner7 are 69 to 75. That gives 4 + 28 + 7 = 39 scenes, the table size checked
// below.
TEST(Level81State, SceneFramesFollowTheTimeline) {
  EXPECT_EQ(level81::sceneFrame("main1"), 22);
  EXPECT_EQ(level81::sceneFrame("main4"), 25);
  EXPECT_EQ(level81::sceneFrame("zoom1"), 33);
  EXPECT_EQ(level81::sceneFrame("zoom28"), 60);
  EXPECT_EQ(level81::sceneFrame("iner1"), 69);
  EXPECT_EQ(level81::sceneFrame("iner7"), 75);
  EXPECT_EQ(level81::sceneTable().size(), 39u);
  EXPECT_EQ(level81::findScene("zoom25")->back, "zoom24");
}

TEST_F(Level81Test, ContinueRestoresFlagsAndTreatsMissingOnesAsFalse) {
  auto record = savedGame("zoom7", {"clue_seen2", "roll7", "swi1_click"}, {8, 14}, 77);
  continueWith(record);
  EXPECT_EQ(driver->scene(), "zoom7");
  EXPECT_TRUE(driver->flag("clue_seen2"));
  EXPECT_TRUE(driver->flag("roll7"));
  EXPECT_TRUE(driver->flag("swi1_click"));
  EXPECT_FALSE(driver->flag("puzzlesolved2"));  // not in the record
  // Read before the test waits at all, so the clock must still hold the saved 77 exactly.
  EXPECT_EQ(driver->state("timeCount").asInt(), 77);
  EXPECT_EQ(driver->state("hintnum").asInt(), 0);
  EXPECT_EQ(driver->inventory(), (std::vector<int>{8, 14}));
  // hint7 shows (clue seen, lock unsolved) and, paid before, without its price.
  EXPECT_TRUE(driver->shown("hint7"));
  EXPECT_FALSE(driver->shown("hint7/reduced"));
}

TEST_F(Level81Test, ClueScenesSetTheirFlagOnEntryForGood) {
  newGame();
  driver->go({"main2", "zoom12"});
  EXPECT_TRUE(driver->flag("clue_seen5"));
  // The host's record is checked as well as the live state: the flag has to reach the save on
  // entry, without waiting for the player to leave the close-up.
  EXPECT_TRUE(host.Game[81]->value("clue_seen5").asBool());
  driver->back();
  EXPECT_TRUE(driver->flag("clue_seen5"));
  EXPECT_EQ(host.Game[81]->value("labelname").asString(), "main2");
}

TEST_F(Level81Test, ItemsUsedTooEarlyGoBackToTheirSlots) {
  // Pencil 1 before its red sharpener 13 was taken; the others' sharpeners in hand.
  continueWith(
      savedGame("main1", {"sharpner_taken2", "pencil_taken1", "pencil_taken3"}, {1, 11, 16}));
  // Pressing item 16 opens the inner view iner4, whose single target phit receives both pencils
  // dropped below. The same target refuses 1 and accepts 11, so the taken flags decide, not the
  // place of the drop.
  driver->pressItem(16);
  ASSERT_EQ(driver->scene(), "iner4");
  driver->drag(1, "phit");
  EXPECT_TRUE(driver->holds(1));
  EXPECT_FALSE(driver->flag("pencil_hitted1"));
  driver->drag(11, "phit");
  EXPECT_FALSE(driver->holds(11));
  EXPECT_TRUE(driver->flag("pencil_hitted2"));
  // The clip is sampled right after the drop, so it must be past its first frame but short of 35,
  // where it has come to rest after the wait.
  EXPECT_GE(frameOf("s2"), 2);  // started at once
  EXPECT_LT(frameOf("s2"), 35);
  driver->wait(1600);
  EXPECT_EQ(frameOf("s2"), 35);
  // One sharpened pencil is not enough for the clue, so its flag stays unset and the hint stays
  // up.
  EXPECT_FALSE(driver->flag("clue_seen7"));
  EXPECT_TRUE(driver->shown("hint18"));
}

TEST_F(Level81Test, TheMagnifierNeedsTheCutFishAndTheDoughTheOpenOven) {
  continueWith(savedGame("main2", {"fish_taken", "magnifier_taken"}, {10, 15}));
  driver->pressItem(10);
  driver->drag(15, "kmc/khit");
  EXPECT_TRUE(driver->holds(15));
  EXPECT_FALSE(driver->flag("magnifier_hitted"));
  driver->closeView();
  EXPECT_EQ(driver->scene(), "main2");

  // Continuing again replaces the first game, so nothing from the fish half carries over.
  continueWith(savedGame("zoom19", {"bowl_taken", "sharpner_taken4", "swi1_click"}, {19}));
  driver->drag(19, "bmc/bhit");  // the oven is still shut
  EXPECT_TRUE(driver->holds(19));
  // The switch flag in the record lets this button work. The wait gives the oven clip time to
  // reach a2, and only then does the drop refused above succeed.
  driver->tap("green1");
  driver->wait(800);
  EXPECT_EQ(clip("bmc")->currentFrameLabel(), "a2");
  driver->drag(19, "bmc/bhit");
  EXPECT_FALSE(driver->holds(19));
  EXPECT_TRUE(driver->flag("bowl_hitted"));
}

TEST_F(Level81Test, TheKnifeComesBackAfterTheFirstCutAndLeavesAfterTheSecond) {
  continueWith(savedGame("main1", {"bowl_taken2", "knife_taken", "fish_taken"}, {14, 20, 10}));
  driver->pressItem(20);
  driver->drag(14, "kmc/khit");
  EXPECT_TRUE(driver->flag("knife_hitted2"));
  // Hidden but keeping its slot while the bread is cut.
  EXPECT_EQ(driver->inventory(), (std::vector<int>{14, 20, 10}));
  // The knife is first in the saved list, so it sits in slot 1. The inventory still lists it while
  // its picture is invisible, which keeps items 20 and 10 from moving up.
  EXPECT_FALSE(gm().inventory().slot(1)->visible);
  driver->wait(2600);
  EXPECT_TRUE(gm().inventory().slot(1)->visible);
  driver->closeView();
  driver->go({"main2"});
  // The fish view uses the same target path as the dough view, so the right item must be opened
  // before the drop.
  driver->pressItem(10);
  driver->drag(14, "kmc/khit");
  driver->wait(2000);
  EXPECT_FALSE(driver->holds(14));
  EXPECT_EQ(clip("kmc")->currentFrameLabel(), "a2");
}

TEST_F(Level81Test, ExhaustedItemsLeaveAtGameStart) {
  // Left while iner1 and iner5 were open, after their items had been taken;
  // and the locks whose items are spent.
  continueWith(savedGame("zoom1",
                         {"clue_taken", "button_taken3", "button_taken4", "puzzlesolved7",
                          "knife_hitted", "knife_hitted2"},
                         {6, 20, 13, 16, 17, 18, 14, 7, 21, 22}));
  // Seven of the ten saved items go, and the three left keep their saved order. The knife, 14,
  // goes because both of its cuts are flagged as done.
  EXPECT_EQ(driver->inventory(), (std::vector<int>{7, 21, 22}));
  EXPECT_EQ(driver->scene(), "zoom1");
}

TEST_F(Level81Test, TheMirrorLeavesWhenItsViewClosesAfterThePaperWasTaken) {
  continueWith(savedGame("main3", {"mirror_taken", "sd_taken", "mirror_click", "sd_hitted"}, {6}));
  driver->pressItem(6);
  // With sd_hitted already saved, the view opens directly in its later state, so the paper can be
  // taken without repeating the screwdriver step.
  EXPECT_EQ(clip("smc")->currentFrameLabel(), "a2");
  driver->take({"pt7"});
  EXPECT_TRUE(driver->holds(6));  // stays while the view is open
  driver->closeView();
  EXPECT_EQ(driver->inventory(), (std::vector<int>{7}));
  EXPECT_EQ(driver->scene(), "main3");
}

TEST_F(Level81Test, HoverShowsTheEnglishNameAndLeavingHidesIt) {
  continueWith(savedGame("main1", {"knife_taken"}, {14}));
  auto* label = dynamic_cast<engine::TextField*>(driver->screenObject("txtObject"));
  // The cast gives null if the object is missing or is no text field; the assertion then ends the
  // test before the label is used.
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->visible);
  engine::Point p = gm().inventory().slot(1)->stageBounds().center();
  engine.pointerMove(p);
  EXPECT_TRUE(label->visible);
  EXPECT_EQ(label->text(), "Knife");
  // This point lies away from the slot, so the move counts as leaving it.
  engine.pointerMove({100, 300});
  EXPECT_FALSE(label->visible);
}

}  // namespace
}  // namespace level81_test
