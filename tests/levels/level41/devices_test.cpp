/*
 * Tests the devices of level 41 one by one, each from a saved game made for it: continueAt writes
 * the scene, flags and items into the host's record, reloads the level and continues, and then
 * drags, taps and waits work the device. Results are read from the game's flags, the inventory,
 * the sounds and the clips' frames, where frame 1 means not started and the last frame means
 * finished. Bell and colour entries are not part of the record, so the tests that use them also
 * take care of what they leave entered.
 */
#include "level_runtime/text_util.h"
#include "tests/levels/level41/level41_fixture.h"

// The devices of both rooms from a game continued where they stand: how they
// fill, when they open, what they lock, and what the rooms draw of them.
namespace level41_test {
namespace {

class Level41DeviceTest : public Level41Test {
 public:
  // Continues a game saved on `label` with the flags set and the items (by
  // picture) in the inventory, in that order.
  void continueAt(const std::string& label, const std::vector<std::string>& flags,
                  const std::vector<int>& items = {}) {
    // Starts from a fresh record, so flags of an earlier continueAt in the same test cannot leak
    // into this one.
    host.Game[41].reset();
    load();
    newGame();
    // Shares the host's record, so the values set below are what the reloaded level reads.
    auto r = host.Game[41];
    r->set("labelname", label);
    for (const std::string& f : flags) r->set(f, true);
    // Slots count from 1. Items {3, 1} become inven1 with picture 3 and code i3, and inven2 with
    // picture 1 and code i1.
    int slot = 1;
    for (int picture : items) {
      amf3::Value code = level_runtime::numbered("i", picture);
      r->set(level_runtime::numbered("inven", slot++),
             amf3::makeArray({true, true, picture, code}));
    }
    reload();
    continueGame();
  }
  // With mouseChildren off, nothing inside the game's root receives the pointer.
  bool locked() const { return !gm->mouseChildren; }
  int lastFrame(const std::string& path) const { return clip(path)->totalFrames(); }
  bool onLastFrame(const std::string& path) const {
    return clip(path)->currentFrame() == lastFrame(path);
  }
};

TEST_F(Level41DeviceTest, OrderedReceiversFillInDropOrderAndOpen300msAfterTheLast) {
  // One receiver. parts and flags are listed in filling order and do not follow the item numbers:
  // in zoom10 item 3 is dropped first, fills m1zoom8a and sets i1_hit.
  struct Row {
    const char* scene;
    const char* clip;
    const char* dropArea;
    std::vector<int> drops;  // in the order dropped
    std::vector<const char*> parts;
    std::vector<const char*> flags;
    const char* hint;
    const char* opened;  // the clue flag or the pick-up the open receiver gives
  };
  const std::vector<Row> rows = {
      {"zoom10",
       "m1zoom8",
       "m1zoom8/m1zoom81",
       {3, 1, 4, 2},
       {"m1zoom8a", "m1zoom8b", "m1zoom8c", "m1zoom8d"},
       {"i1_hit", "i2_hit", "i3_hit", "i4_hit"},
       "hint5",
       "Clue4_Saw"},
      {"zoom23",
       "m2zoom23",
       "m2zoom23",
       {12, 11},
       {"m2zoom23a", "m2zoom23b"},
       {"i11_hit", "i12_hit"},
       "hint10",
       "m2zoom23/obj1"},
      {"zoom29",
       "m2zoom29",
       "m2zoom29",
       {16, 15},
       {"m2zoom29a", "m2zoom29b"},
       {"i15_hit", "i16_hit"},
       "hint13",
       "Clue8_Saw"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    continueAt(row.scene, {"door1_open"}, row.drops);
    ASSERT_EQ(scene(), row.scene);
    EXPECT_TRUE(shown(row.hint));
    const std::string clipPath = row.clip;
    for (std::size_t i = 0; i < row.drops.size(); ++i) {
      drag(row.drops[i], row.dropArea);
      // Whichever item comes, it fills the next empty part.
      EXPECT_TRUE(flag(row.flags[i]));
      EXPECT_GT(clip(clipPath + "/" + row.parts[i])->currentFrame(), 1);
      // The next part must still be empty after each drop, so one item never fills two.
      if (i + 1 < row.parts.size()) {
        EXPECT_FALSE(flag(row.flags[i + 1]));
        EXPECT_EQ(clip(clipPath + "/" + row.parts[i + 1])->currentFrame(), 1);
      }
    }
    EXPECT_TRUE(inventory().empty());
    EXPECT_FALSE(locked());
    // 20 + 260 = 280 ms after the last drop the clip still rests; 30 ms more makes 310 and it has
    // started, which brackets the 300 ms delay.
    wait(260);  // the drag's own tap took 20 ms
    EXPECT_EQ(clip(clipPath)->currentFrame(), 1);
    wait(30);
    EXPECT_GT(clip(clipPath)->currentFrame(), 1);
    wait(2000);
    EXPECT_TRUE(onLastFrame(clipPath));
    EXPECT_FALSE(shown(row.hint));
    const std::string opened = row.opened;
    // A value with a slash is the path of a pick-up that must be visible, one without is the name
    // of a flag.
    EXPECT_TRUE(opened.find('/') != std::string::npos ? shown(opened) : flag(opened));
  }
}

TEST_F(Level41DeviceTest, KeyedSlotsTakeOnlyTheirOwnSymbolAndSlideAtTheSixth) {
  continueAt("zoom32", {"door1_open"}, {8, 9, 10, 13, 14, 17});
  const int sliding = audio.count("Dunmarrow _sliding_41");
  drag(8, "m2zoom32/A");  // A wants the star; the square goes to its own slot B
  EXPECT_TRUE(flag("i8_hit"));
  EXPECT_FALSE(flag("i10_hit"));
  EXPECT_GT(clip("m2zoom32/B")->currentFrame(), 1);
  EXPECT_EQ(clip("m2zoom32/A")->currentFrame(), 1);
  // These four are dropped on the clip as a whole rather than on a slot, and the sliding sound
  // must stay silent until the sixth item.
  for (int picture : {9, 10, 13, 14}) drag(picture, "m2zoom32");
  EXPECT_EQ(audio.count("Dunmarrow _sliding_41"), sliding);
  drag(17, "m2zoom32");
  EXPECT_EQ(audio.count("Dunmarrow _sliding_41"), sliding + 1);  // at once
  // The sound comes with the drop but the slide does not: the clip is still at 280 ms and moving
  // at 310.
  wait(260);
  EXPECT_EQ(clip("m2zoom32")->currentFrame(), 1);
  wait(30);
  EXPECT_GT(clip("m2zoom32")->currentFrame(), 1);
  wait(2000);
  take("m2zoom32/obj1");
  EXPECT_TRUE(flag("diamond_taken"));
}

TEST_F(Level41DeviceTest, LockTakesItsItemAtTheSolveAndOpens400msLaterUnderTheInputLock) {
  continueAt("zoom5", {"Clue1_Saw", "magnifier_taken"}, {5});
  ASSERT_TRUE(shown("hint2"));
  dial("m1zoom5", {1, 4, 3, 2});
  EXPECT_TRUE(flag("num2_Corrected"));
  // slotOf gives 0 for an item that is not in the inventory.
  EXPECT_EQ(slotOf(5), 0);
  EXPECT_TRUE(locked());
  // 350 ms after the dialling the clip still rests and at 410 ms it moves, on either side of the
  // 400 ms delay.
  wait(350);
  EXPECT_EQ(clip("m1zoom5")->currentFrame(), 1);
  wait(60);
  EXPECT_GT(clip("m1zoom5")->currentFrame(), 1);
  wait(2000);
  EXPECT_FALSE(locked());
  EXPECT_FALSE(shown("hint2"));
  back();
  // Leaves and enters again, because the hint is decided anew on entry and not only hidden at the
  // solve.
  tap("zoom5");
  EXPECT_FALSE(shown("hint2"));  // a solved lock shows no hint
}

TEST_F(Level41DeviceTest, WallButtonLocksInputThroughItsSlideButTheBookDoesNot) {
  continueAt("zoom2", {});
  tap("m1zoom2/obj1");
  EXPECT_TRUE(flag("button_clicked"));
  EXPECT_TRUE(locked());
  EXPECT_EQ(audio.count("Dunmarrow _click_41"), 1);
  EXPECT_EQ(audio.count("Dunmarrow _sliding_41"), 1);
  // Input comes back only when the slide is over; both sounds were already played at the tap.
  wait(2000);
  EXPECT_FALSE(locked());

  // A second game within the same test: the book plays its clip too, but the player keeps control
  // meanwhile.
  continueAt("zoom31", {"door1_open"});
  tap("m2zoom31/oc");
  EXPECT_TRUE(flag("book_click"));
  EXPECT_FALSE(locked());
  EXPECT_EQ(audio.count("Dunmarrow _book_41"), 1);
  wait(2000);
  take("m2zoom31/obj1");
  EXPECT_TRUE(flag("diamondsymble3_taken"));
}

TEST_F(Level41DeviceTest, MagnifierRevealsOnceAndComesBackToItsSlot) {
  continueAt("zoom4", {"magnifier_taken"}, {5});
  drag(5, "m1zoom4");
  EXPECT_TRUE(flag("i5_hit"));
  EXPECT_EQ(slotOf(5), 0);  // hidden while it glides over the painting
  EXPECT_TRUE(locked());
  wait(2000);
  EXPECT_FALSE(locked());
  EXPECT_TRUE(flag("Clue1_Saw"));
  EXPECT_NE(slotOf(5), 0);
  EXPECT_FALSE(shown("hint1"));
  drag(5, "m1zoom4");  // a second use does nothing
  EXPECT_NE(slotOf(5), 0);
  EXPECT_FALSE(locked());
  back();
  // Back in the room the same path names the small copy of the painting, which must show the
  // revealed state.
  EXPECT_TRUE(onLastFrame("m1zoom4"));
}

TEST_F(Level41DeviceTest, ColourEntryStartsAgainAfterTheBackButtonAndAPressedCluePaper) {
  continueAt("zoom16", {"Clue7_Saw", "cluepaper2_taken"}, {19});
  auto press = [this](int from, int to) {
    for (int n = from; n <= to; ++n) tap("m1zoom16/n" + std::to_string(n));
  };
  // If leaving kept the entry, 1 to 3 before and 4 to 6 after would add up to the full sequence
  // and solve the panel. The second round repeats this with the clue paper in place of the back
  // button.
  press(1, 3);
  back();
  tap("zoom16");
  press(4, 6);
  EXPECT_FALSE(flag("num11_Corrected"));
  press(1, 3);
  pressItem(19);
  tap("closeBtn");
  ASSERT_EQ(scene(), "zoom16");
  press(4, 6);
  EXPECT_FALSE(flag("num11_Corrected"));
  press(1, 6);
  EXPECT_TRUE(flag("num11_Corrected"));
  EXPECT_FALSE(locked());  // the panel opens at once, without the input lock
  wait(2000);
  EXPECT_FALSE(shown("hint16"));
  take("m1zoom16/obj1");
  EXPECT_TRUE(flag("cluepaper1_taken"));
  back();  // leaves the entry empty for the next game
}

TEST_F(Level41DeviceTest, BellTunePlayedBeforeItsPaperWasReadDoesNotOpen) {
  continueAt("zoom27", {"door1_open", "cluepaper2_taken"}, {19});
  const std::vector<const char*> tune = {"m2", "m2", "m3", "m1", "m3", "m4", "m4"};
  EXPECT_FALSE(shown("hint12"));
  // The entry outlives games while the module is loaded; a wrong first bell
  // starts it empty.
  tap("m2zoom27/m1");
  // All seven bells are right here, but Clue10_Saw is not set yet, so the tune must not count.
  for (const char* bell : tune) tap(std::string("m2zoom27/") + bell);
  EXPECT_FALSE(flag("num12_Corrected"));
  pressItem(19);
  ASSERT_EQ(scene(), "iner2");
  EXPECT_TRUE(flag("Clue10_Saw"));
  tap("closeBtn");
  ASSERT_EQ(scene(), "zoom27");
  EXPECT_TRUE(shown("hint12"));
  tap("m2zoom27/m2");  // past the tune's end: the entry starts again empty
  EXPECT_FALSE(flag("num12_Corrected"));
  for (const char* bell : tune) tap(std::string("m2zoom27/") + bell);
  EXPECT_TRUE(flag("num12_Corrected"));
  // The solve uses up the clue paper, item 19.
  EXPECT_EQ(slotOf(19), 0);
  wait(2000);
  EXPECT_FALSE(shown("hint12"));
  EXPECT_TRUE(shown("m2zoom27/obj1"));
  // The solved tune stays entered; the next game's first bell empties it.
  continueAt("zoom27", {"door1_open"});
  tap("m2zoom27/m1");
}

TEST_F(Level41DeviceTest, SwitchOnFirstArmsThePushButtonOnceTheSocketHoldsTheButton) {
  continueAt("zoom24", {"door1_open", "button_taken"}, {6});
  EXPECT_TRUE(shown("hint15"));
  tap("m2zoom24/m2zoom24C");
  EXPECT_TRUE(flag("switch_on"));
  // The switch alone moves the meter to frame 3; the presses take it on from there.
  EXPECT_EQ(clip("m2zoom24/m2zoom24B")->currentFrame(), 3);
  drag(6, "m2zoom24/m2zoom24D");
  EXPECT_TRUE(flag("i6_hit"));
  EXPECT_TRUE(inventory().empty());
  wait(2000);
  // Sixteen presses bring the meter to frame 6 and leave it unsolved; the seventeenth moves it to
  // frame 7 and sets the flag. The wait before lets the inserted button settle so that it can be
  // pressed.
  tapTimes("m2zoom24/m2zoom24D/oc", 16);
  EXPECT_FALSE(flag("num13_Corrected"));
  EXPECT_EQ(clip("m2zoom24/m2zoom24B")->currentFrame(), 6);
  tap("m2zoom24/m2zoom24D/oc");
  EXPECT_TRUE(flag("num13_Corrected"));
  EXPECT_EQ(clip("m2zoom24/m2zoom24B")->currentFrame(), 7);
  EXPECT_FALSE(shown("hint15"));
  back();
  tap("zoom25");
  EXPECT_TRUE(shown("hint11"));  // the solved meter opens the five-wheel lock's hint
}

TEST_F(Level41DeviceTest, HintIconsShowByTheirScenesFlagsOnEntry) {
  struct Row {
    const char* scene;
    const char* hint;
    std::vector<std::string> flags;
    bool shown;
  };
  // The rows pair a scene with flags that do or do not call up its hint. In zoom14 it is Clue5_Saw
  // that counts and not Clue6_Saw, in zoom20 the solved lock outweighs the clue, and in zoom29 a
  // half-filled receiver still shows its hint.
  const std::vector<Row> rows = {
      {"zoom3", "hint15", {}, false},
      {"zoom3", "hint15", {"button_clicked"}, true},
      {"zoom5", "hint2", {}, false},
      {"zoom5", "hint2", {"Clue1_Saw"}, true},
      {"zoom14", "hint7", {"Clue5_Saw"}, true},
      {"zoom14", "hint7", {"Clue6_Saw"}, false},
      {"zoom17", "hint8", {"Clue9_Saw"}, true},
      {"zoom20", "hint9", {"door1_open", "Clue11_Saw", "num7_Corrected"}, false},
      {"zoom25", "hint11", {"door1_open"}, false},
      {"zoom29", "hint13", {"door1_open", "i15_hit"}, true},
      {"zoom30", "hint14", {"door1_open", "Clue8_Saw"}, true},
  };
  for (const Row& row : rows) {
    continueAt(row.scene, row.flags);
    ASSERT_EQ(scene(), row.scene);
    EXPECT_EQ(shown(row.hint), row.shown) << row.scene << " " << row.hint;
  }
}

TEST_F(Level41DeviceTest, RoomsDrawTheirMiniaturesFromTheFlags) {
  continueAt("main1", {"i1_hit", "i2_hit", "door1_open", "button_clicked", "num1_Corrected",
                       "magnifier_taken", "num10_Corrected"});
  // Two of four parts are filled: part b stands on its last frame, part c on its first, and the
  // receiver itself has not opened.
  EXPECT_EQ(clip("m1zoom8")->currentFrame(), 1);
  EXPECT_TRUE(onLastFrame("m1zoom8/m1zoom8b"));
  EXPECT_EQ(clip("m1zoom8/m1zoom8c")->currentFrame(), 1);
  EXPECT_TRUE(onLastFrame("m1zoom18"));
  EXPECT_TRUE(onLastFrame("m1zoom2"));
  EXPECT_TRUE(onLastFrame("m1zoom3"));
  // The magnifier was taken, so it is gone from the open drawing, while m1zoom9 is open with its
  // object still inside and shows it.
  EXPECT_FALSE(shown("m1zoom3/obj1"));
  EXPECT_TRUE(onLastFrame("m1zoom9"));
  EXPECT_TRUE(shown("m1zoom9/obj1"));
  EXPECT_EQ(scene(), "main1");  // a miniature neither navigates nor plays

  continueAt("main2",
             {"door1_open", "switch_on", "i6_hit", "i11_hit", "traiangle1_taken", "book_click"});
  EXPECT_EQ(clip("m2zoom24/m2zoom24B")->currentFrame(), 3);
  EXPECT_TRUE(onLastFrame("m2zoom24/m2zoom24C"));
  EXPECT_TRUE(onLastFrame("m2zoom24/m2zoom24D"));
  EXPECT_EQ(clip("m2zoom24/m2zoom24A/m2zoom24A1")->currentFrame(), 1);
  // Only one of the two items is in, so that part is drawn filled while the whole stays closed.
  EXPECT_EQ(clip("m2zoom23")->currentFrame(), 1);
  EXPECT_TRUE(onLastFrame("m2zoom23/m2zoom23a"));
  EXPECT_FALSE(shown("m2zoom21"));
  EXPECT_TRUE(onLastFrame("m2zoom31"));
  EXPECT_EQ(clip("m2zoom33")->currentFrame(), 1);
}

TEST_F(Level41DeviceTest, DoorToTheSecondRoomOpensOnlyBehindItsSolvedLatch) {
  continueAt("zoom18", {});
  // Without num6_Corrected nothing may start by itself, so the door is given two seconds to prove
  // it stays shut.
  wait(2000);
  EXPECT_EQ(clip("m1zoom18")->currentFrame(), 1);
  EXPECT_EQ(audio.count("dooropen_41"), 0);
  EXPECT_FALSE(flag("door1_open"));

  continueAt("zoom17", {"num6_Corrected", "door1_open"});
  EXPECT_EQ(scene(), "zoom17");  // the door is open: the latch leads nowhere

  // With the latch solved and the door still shut, continuing in zoom17 moves on to zoom18, where
  // the door opens without a tap and sets door1_open once it has run.
  continueAt("zoom17", {"num6_Corrected"});
  EXPECT_EQ(scene(), "zoom18");
  EXPECT_EQ(audio.count("dooropen_41"), 1);
  wait(2000);
  EXPECT_TRUE(flag("door1_open"));
  tap("m1zoom18/main2");
  EXPECT_EQ(scene(), "main2");
}

TEST_F(Level41DeviceTest, DiamondInTheExitDoorEndsTheGame2sAfterTheRoomShowsAgain) {
  continueAt("zoom33", {"door1_open", "diamond_taken"}, {7});
  drag(7, "m2zoom33/m2zoom33a");
  EXPECT_TRUE(flag("i7_hit"));
  EXPECT_TRUE(inventory().empty());
  // Steps by 10 ms, for at most a second, so the timing below starts no more than about one step
  // after the room appears.
  for (int i = 0; i < 100 && scene() != "main2"; ++i) wait(10);
  ASSERT_EQ(scene(), "main2");
  EXPECT_EQ(audio.count("dooropen_41"), 1);
  EXPECT_TRUE(locked());
  // Still in the room after 1950 ms and on the completion screen after 2010, which brackets the
  // two seconds.
  wait(1950);
  EXPECT_EQ(scene(), "main2");
  wait(60);
  EXPECT_EQ(scene(), "cong");
  EXPECT_EQ(host.count("shared_object 41"), 1);
  EXPECT_EQ(host.count("checkRFun"), 0);
  EXPECT_FALSE(host.Game[41]->has("saved"));
}

TEST_F(Level41DeviceTest, GameLeftWithTheDiamondPlacedEndsAtItsNextEntry) {
  // i7_hit is saved, but the record was not yet cleared (the player quit
  // during the door's two seconds): the exit door leads on to the room.
  continueAt("zoom33", {"i7_hit"});
  EXPECT_EQ(scene(), "main2");
  wait(2100);
  EXPECT_EQ(scene(), "cong");
}

TEST_F(Level41DeviceTest, GameSavedInACluePaperContinuesWhereThePaperWasOpened) {
  continueAt("zoom16", {"cluepaper1_taken"}, {18});
  pressItem(18);
  ASSERT_EQ(scene(), "iner1");
  EXPECT_TRUE(flag("Clue9_Saw"));
  // The paper's view is not written as the saved place: labelname keeps the scene underneath, and
  // that is where the continued game opens, with the clue still marked as seen.
  EXPECT_EQ(host.Game[41]->get("labelname")->asString(), "zoom16");
  reload();
  continueGame();
  EXPECT_EQ(scene(), "zoom16");
  EXPECT_TRUE(flag("Clue9_Saw"));
}

}  // namespace
}  // namespace level41_test
