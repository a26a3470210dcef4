#include "tests/levels/level41/level41_fixture.h"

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
  tap("linkButton");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  tap("rateButton");
  tap("rateButton2");
  EXPECT_EQ(host.count("rFun"), 2);
  tap("mcc");
  EXPECT_EQ(host.count("walkthroughFun 41"), 1);
  tap("lan_btn");
  EXPECT_EQ(host.count("main_langfun"), 1);
  engine.setLinkOpener(nullptr);
}

}  // namespace
}  // namespace level41_test
