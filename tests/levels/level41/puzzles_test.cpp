#include "tests/levels/level41/level41_fixture.h"
#include "tests/levels/support/scene_walk.h"

namespace level41_test {
namespace {

TEST_F(Level41Test, BackButtonOfTheInstructionsWaitsForItsAnimation) {
  load();
  tap("btnPlay");
  ASSERT_EQ(scene(), "inst");
  screenshot("inst");
  auto* back = find("backbtn");
  ASSERT_NE(back, nullptr);
  tapAt({240, 665});  // where the button rises
  EXPECT_EQ(scene(), "inst");
  wait(1000);
  tap("backbtn");
  EXPECT_EQ(scene(), "main1");
  EXPECT_GE(audio.count("click1_41"), 2);  // play and back, whatever the sound switch
}

TEST_F(Level41Test, MiniatureTapDoesNotNavigateButTheCloseUpButtonDoes) {
  load();
  newGame();
  // The miniature lies under its button and takes no taps of its own.
  ASSERT_NE(find("m1zoom4"), nullptr);
  EXPECT_FALSE(find("m1zoom4")->pointerReachable());
  tap("zoom4");
  EXPECT_EQ(scene(), "zoom4");
  EXPECT_GE(audio.count("click1_41"), 1);
}

TEST_F(Level41Test, LockWaitsForItsGateAndOpensOnTheCompletingClick) {
  load();
  newGame();
  tap("zoom3");
  dial("m1zoom3", {4, 2, 3, 5});
  EXPECT_FALSE(flag("num1_Corrected"));
  back();
  tap("zoom2");
  tap("m1zoom2/obj1");
  wait(1000);
  back();
  tap("zoom3");
  EXPECT_EQ(clip("m1zoom3/n1")->currentFrame(), 1);  // the wheels start again
  dial("m1zoom3", {4, 2, 3, 4});
  EXPECT_FALSE(flag("num1_Corrected"));
  tap("m1zoom3/n4");
  EXPECT_TRUE(flag("num1_Corrected"));
  wait(1000);  // input is locked through the opening
  // A wheel of ten frames rests on 1 to 9: the ninth click from 1 wraps to 1.
  back();
  tap("zoom5");
  tapTimes("m1zoom5/n1", 9);
  EXPECT_EQ(clip("m1zoom5/n1")->currentFrame(), 1);
}

TEST_F(Level41Test, SwapGridOpensBySwapsOnlyOnceItsPictureWasSeen) {
  load();
  newGame();
  tap("zoom9");
  auto swap = [this](int a, int b) {
    tap("m1zoom9/i" + std::to_string(a));
    tap("m1zoom9/i" + std::to_string(b));
  };
  auto solve = [&swap] {
    for (auto [a, b] :
         {std::pair{1, 5}, {5, 7}, {5, 1}, {3, 5}, {5, 9}, {5, 3}, {2, 4}, {4, 8}, {4, 2}})
      swap(a, b);
  };
  solve();
  EXPECT_FALSE(flag("num10_Corrected"));  // the solved picture was not seen yet
  // Unlinked tiles swap nothing and still end the pair.
  int before = clip("m1zoom9/i1")->currentFrame();
  swap(1, 2);
  EXPECT_EQ(clip("m1zoom9/i1")->currentFrame(), before);
  back();
  tap("zoom8");
  back();
  tap("zoom9");
  EXPECT_EQ(clip("m1zoom9/i1")->currentFrame(), 1);  // the grid starts afresh
  solve();
  EXPECT_TRUE(flag("num10_Corrected"));
  EXPECT_GE(audio.count("Dunmarrow _sliding_41"), 1);
  EXPECT_FALSE(shown("skip"));
}

TEST_F(Level41Test, ClosedSkipPanelLeavesTheGridShut) {
  load();
  newGame();
  tap("zoom9");
  host.closePanels = true;
  tap("skip");
  EXPECT_FALSE(flag("num10_Corrected"));
  EXPECT_TRUE(shown("skip"));
  host.closePanels = false;
  tap("skip");  // the tap itself takes 20 ms
  EXPECT_TRUE(flag("num10_Corrected"));
  wait(70);
  EXPECT_EQ(clip("m1zoom9")->currentFrame(), 1);  // opens 100 ms after the answer
  wait(30);
  EXPECT_GT(clip("m1zoom9")->currentFrame(), 1);
}

TEST_F(Level41Test, ColourButtonsNeedTheirClueAndAWrongPressClearsTheEntry) {
  load();
  newGame();
  tap("zoom16");
  for (int n = 1; n <= 6; ++n) tap("m1zoom16/n" + std::to_string(n));
  EXPECT_FALSE(flag("num11_Corrected"));
  EXPECT_EQ(clip("m1zoom16/n6")->currentFrame(), 2);  // all six stay down
  tap("m1zoom16/n1");
  EXPECT_EQ(clip("m1zoom16/n1")->currentFrame(), 1);  // the next press clears them
  back();
  tap("zoom15");
  back();
  tap("zoom16");
  tap("m1zoom16/n1");
  tap("m1zoom16/n3");  // wrong: the entry starts again
  EXPECT_EQ(clip("m1zoom16/n1")->currentFrame(), 1);
  for (int n = 1; n <= 6; ++n) tap("m1zoom16/n" + std::to_string(n));
  EXPECT_TRUE(flag("num11_Corrected"));
}

TEST_F(Level41Test, HoverNameIsShownOverASlotAndEmptiedOnLeave) {
  load();
  newGame();
  tap("zoom1");
  take("m1zoom1");
  auto* slot = find("mcContent/mcContainer/i1");
  auto* label = dynamic_cast<engine::TextField*>(find("txtObject"));
  ASSERT_NE(label, nullptr);
  engine.pointerMove(slot->stageBounds().center());
  EXPECT_EQ(label->text(), "torch");
  engine.pointerMove({100, 300});
  EXPECT_EQ(label->text(), "");
}

TEST_F(Level41Test, ContinueRestoresFlagsSceneAndInventory) {
  load();
  newGame();
  tap("zoom1");
  take("m1zoom1");
  back();
  tap("zoom6");
  reload();
  EXPECT_EQ(host.count("MainMenu"), 1);
  continueGame();
  EXPECT_EQ(scene(), "zoom6");
  EXPECT_TRUE(flag("tarch1_taken"));
  EXPECT_TRUE(flag("Clue2_Saw"));
  EXPECT_FALSE(flag("magnifier_taken"));
  EXPECT_EQ(inventory(), std::vector<int>{1});
  back();
  EXPECT_EQ(scene(), "main1");
  EXPECT_FALSE(shown("m1zoom1"));  // the miniature shows the torch taken
}

TEST_F(Level41Test, ContinueAfterTheMagnifierLockKeepsItOut) {
  load();
  newGame();
  tap("zoom2");
  tap("m1zoom2/obj1");
  wait(1000);
  back();
  tap("zoom3");
  dial("m1zoom3", {4, 2, 3, 5});
  wait(1000);
  take("m1zoom3/obj1");
  back();
  tap("zoom4");
  drag(5, "m1zoom4");
  wait(1000);
  back();
  tap("zoom5");
  dial("m1zoom5", {1, 4, 3, 2});
  wait(1000);
  reload();
  continueGame();
  EXPECT_EQ(scene(), "zoom5");
  EXPECT_EQ(slotOf(5), 0);
  back();
  EXPECT_EQ(slotOf(5), 0);
  EXPECT_TRUE(shown("m1zoom5/obj1"));  // the torch waits in the open lock
}

TEST_F(Level41Test, ChargeMeterFillsInFourStepsAndIsLostOnLeaving) {
  load();
  newGame();
  // Straight to room 2 through a saved game that has the button.
  auto r = host.Game[41];
  r->set("labelname", "zoom24");
  r->set("door1_open", true);
  r->set("button_taken", true);
  r->set("inven1", amf3::makeArray({true, true, 6, std::string("i6")}));
  reload();
  continueGame();
  ASSERT_EQ(scene(), "zoom24");
  drag(6, "m2zoom24/m2zoom24D");
  wait(600);
  tap("m2zoom24/m2zoom24C");  // switched on after the button: arms the push button
  auto* meter = clip("m2zoom24/m2zoom24B");
  EXPECT_EQ(meter->currentFrame(), 3);
  tapTimes("m2zoom24/m2zoom24D/oc", 5);
  EXPECT_EQ(meter->currentFrame(), 4);
  tapTimes("m2zoom24/m2zoom24D/oc", 4);
  EXPECT_EQ(meter->currentFrame(), 5);
  back();
  tap("zoom24");
  EXPECT_EQ(clip("m2zoom24/m2zoom24B")->currentFrame(), 3);
  EXPECT_EQ(clip("m2zoom24/m2zoom24A/m2zoom24A1")->currentFrame(), 1);
  tapTimes("m2zoom24/m2zoom24D/oc", 17);
  EXPECT_TRUE(flag("num13_Corrected"));
  EXPECT_FALSE(shown("hint15"));
}

TEST_F(Level41Test, BellTuneBegunOnOneVisitIsFinishedOnTheNext) {
  load();
  newGame();
  auto r = host.Game[41];
  r->set("labelname", "zoom27");
  r->set("Clue10_Saw", true);
  reload();
  continueGame();
  ASSERT_EQ(scene(), "zoom27");
  // The entry outlives games while the module is loaded; a wrong first bell
  // starts it empty.
  tap("m2zoom27/m1");
  for (const char* bell : {"m2", "m2", "m3"}) tap(std::string("m2zoom27/") + bell);
  back();
  tap("zoom27");
  for (const char* bell : {"m1", "m3", "m4", "m4"}) tap(std::string("m2zoom27/") + bell);
  EXPECT_TRUE(flag("num12_Corrected"));
}

TEST_F(Level41Test, DroppedItemOutsideItsTargetGoesHome) {
  load();
  newGame();
  tap("zoom1");
  take("m1zoom1");
  back();
  tap("zoom4");
  auto* slot = find("mcContent/mcContainer/i1");
  engine::Point home{slot->x, slot->y};
  drag(1, "m1zoom4");  // a torch has no place on the painting
  EXPECT_EQ(slot->x, home.x);
  EXPECT_EQ(slot->y, home.y);
  EXPECT_EQ(inventory(), std::vector<int>{1});
  EXPECT_FALSE(flag("i1_hit"));
}

}  // namespace
}  // namespace level41_test

namespace level41_test {
namespace {

TEST_F(Level41Test, InterfaceButtonsReachTheHostAndTheMakersPage) {
  std::vector<std::string> opened;
  engine.setLinkOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  load();
  // The bar holds one button of each kind.
  EXPECT_EQ(find("rateButton2"), nullptr);
  EXPECT_EQ(find("linkButton"), nullptr);
  tap("rateButton");
  EXPECT_EQ(host.count("rFun"), 1);
  tap("mcc");
  EXPECT_EQ(host.count("walkthroughFun 41"), 1);
  tap("lan_btn");
  EXPECT_EQ(host.count("main_langfun"), 1);
  // The second rate button and the link to the maker's page stand on the
  // completion screen: a game left with the diamond in the exit door ends
  // when it is continued.
  auto record = amf3::makeObject();
  record->set("saved", "saved");
  record->set("labelname", "main2");
  record->set("i7_hit", true);
  host.Game[41] = record;
  load();
  continueGame();
  wait(2100);
  ASSERT_EQ(scene(), "cong");
  tap("linkButton");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  tap("rateButton2");
  EXPECT_EQ(host.count("rFun"), 2);
  engine.setLinkOpener(nullptr);
}

}  // namespace
}  // namespace level41_test

namespace level41_test {
namespace {

// An open hint's panel lies clear of the parts of the device it explains:
// the wheels of a lock, the tiles, buttons, bells, sockets and holders.
TEST_F(Level41Test, OpenHintsStandClearOfWhatTheyExplain) {
  struct Row {
    const char* scene;
    int hint;
    std::vector<std::string> parts;
  };
  auto wheels = [](const std::string& lock, int count) {
    std::vector<std::string> paths;
    for (int n = 1; n <= count; ++n) paths.push_back(lock + "/n" + std::to_string(n));
    return paths;
  };
  const Row rows[] = {
      {"zoom3", 15, wheels("m1zoom3", 4)},
      {"zoom4", 1, {"m1zoom4"}},
      {"zoom5", 2, wheels("m1zoom5", 4)},
      {"zoom7", 3, wheels("m1zoom6", 4)},
      {"zoom9", 4, {"m1zoom9/i1", "m1zoom9/i5", "m1zoom9/i9"}},
      {"zoom10", 5, {"m1zoom8/m1zoom8a", "m1zoom8/m1zoom8d"}},
      {"zoom11", 6, wheels("m1zoom11", 4)},
      {"zoom14", 7, wheels("m1zoom14", 4)},
      {"zoom16", 16, wheels("m1zoom16", 6)},
      {"zoom17", 8, wheels("m1zoom17", 4)},
      {"zoom20", 9, wheels("m2zoom20", 4)},
      {"zoom23", 10, {"m2zoom23/m2zoom23a", "m2zoom23/m2zoom23b"}},
      {"zoom24",
       15,
       {"m2zoom24/m2zoom24A", "m2zoom24/m2zoom24B", "m2zoom24/m2zoom24C", "m2zoom24/m2zoom24D"}},
      {"zoom25", 11, wheels("m2zoom25", 5)},
      {"zoom27", 12, {"m2zoom27/m1", "m2zoom27/m2", "m2zoom27/m3", "m2zoom27/m4"}},
      {"zoom29", 13, {"m2zoom29/m2zoom29a", "m2zoom29/m2zoom29b"}},
      {"zoom30", 14, wheels("m2zoom30", 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    // Every clue seen, nothing solved: each hint shows.
    auto record = amf3::makeObject();
    record->set("saved", "saved");
    record->set("labelname", row.scene);
    for (const char* gate :
         {"button_clicked", "Clue1_Saw", "Clue2_Saw", "Clue4_Saw", "Clue5_Saw", "Clue6_Saw",
          "Clue7_Saw", "Clue8_Saw", "Clue9_Saw", "Clue10_Saw", "Clue11_Saw", "num13_Corrected"})
      record->set(gate, true);
    // The charge meter's own hint shows only until the meter is full.
    if (std::string(row.scene) == "zoom24") record->set("num13_Corrected", false);
    host.Game[41] = record;
    host.totalCoins = 100;
    load();
    continueGame();
    ASSERT_EQ(scene(), row.scene);
    const std::string hint = "hint" + std::to_string(row.hint);
    tap(hint);
    ASSERT_EQ(clip(hint)->currentFrame(), 2);
    auto covered = level_test::coveredByHint(*find(hint + "/hintText"), row.parts,
                                             [this](const std::string& p) { return find(p); });
    EXPECT_EQ(covered, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace level41_test
