/*
 * Plays level 41 once from a new game to the completion screen and checks flags, inventory, coins
 * and score on the way. The two room functions run in order on one fixture: each puzzle uses items
 * or state left by earlier steps, and room 2 starts at the door that room 1 opened. Items are
 * named by their picture number, the frame their inventory slot shows. The waits advance game time
 * so that opening animations finish before the next tap.
 */
#include <cmath>

#include "tests/levels/level41/level41_fixture.h"

namespace level41_test {
namespace {

// Room 1, from a new game to the open door, as a player does it. The paid
// hint and the paid skip go through the host's panels.
void playRoom1(Level41Test& t) {
  t.newGame();
  t.screenshot("main1_new");
  t.enter("zoom1");
  t.take("m1zoom1");
  EXPECT_TRUE(t.flag("tarch1_taken"));
  t.back();

  t.enter("zoom2");
  t.tap("m1zoom2/obj1");
  t.wait(1000);
  EXPECT_TRUE(t.flag("button_clicked"));
  t.screenshot("zoom2_open");
  t.back();

  t.enter("zoom3");
  ASSERT_TRUE(t.shown("hint15"));
  t.tap("hint15");  // the host's hint panel takes 5 coins
  EXPECT_EQ(t.host.totalCoins, 95);
  EXPECT_TRUE(t.flag("roll15"));
  // Frame 2 is what the hint clip shows once it has been paid for.
  EXPECT_EQ(t.clip("hint15")->currentFrame(), 2);
  t.screenshot("zoom3_hint");
  t.dial("m1zoom3", {4, 2, 3, 5});
  EXPECT_TRUE(t.flag("num1_Corrected"));
  t.wait(1000);
  t.screenshot("zoom3_open");
  t.take("m1zoom3/obj1");
  EXPECT_TRUE(t.flag("magnifier_taken"));
  t.back();

  t.enter("zoom4");
  // The magnifier is picture 5. Using it here does not consume it; it goes once the lock in zoom5
  // is solved.
  t.drag(5, "m1zoom4");
  EXPECT_TRUE(t.flag("i5_hit"));
  t.wait(1000);
  EXPECT_TRUE(t.flag("Clue1_Saw"));
  EXPECT_NE(t.slotOf(5), 0);  // the magnifier is back in its slot
  t.screenshot("zoom4_open");
  t.back();

  t.enter("zoom5");
  t.dial("m1zoom5", {1, 4, 3, 2});
  EXPECT_TRUE(t.flag("num2_Corrected"));
  EXPECT_EQ(t.slotOf(5), 0);  // the magnifier is used up
  t.wait(1000);
  t.take("m1zoom5/obj1");
  t.back();

  t.enter("zoom6");
  // Opening the close-up is enough to set the clue flag; nothing is tapped.
  EXPECT_TRUE(t.flag("Clue2_Saw"));
  t.back();
  t.enter("zoom7");
  t.dial("m1zoom6", {4, 3, 5, 2});
  t.wait(1000);
  t.take("m1zoom6/obj1");
  EXPECT_TRUE(t.flag("tarch3_taken"));
  t.back();

  t.enter("zoom8");
  EXPECT_TRUE(t.flag("Clue3_Saw"));
  t.back();
  t.enter("zoom9");
  t.tap("skip");  // the host's skip panel takes 25 coins
  EXPECT_EQ(t.host.count("deductSkipPuzzleCoins"), 1);
  // The balance was 95 after the hint, so the skip leaves 70. It solves the puzzle without a wheel
  // being touched.
  EXPECT_EQ(t.host.totalCoins, 70);
  EXPECT_TRUE(t.flag("num10_Corrected"));
  EXPECT_FALSE(t.shown("skip"));
  t.wait(1000);
  t.screenshot("zoom9_open");
  t.take("m1zoom9/obj1");
  EXPECT_TRUE(t.flag("tarch4_taken"));
  t.back();

  t.enter("zoom10");
  // The four torches are pictures 1 to 4. All go to the same target, in mixed order, so the puzzle
  // must accept them out of sequence.
  for (int torch : {3, 1, 4, 2}) t.drag(torch, "m1zoom8/m1zoom81");
  EXPECT_TRUE(t.flag("i4_hit"));
  t.wait(1200);
  EXPECT_TRUE(t.flag("Clue4_Saw"));
  t.screenshot("zoom10_open");
  t.back();

  t.enter("zoom11");
  t.dial("m1zoom11", {2, 1, 3, 4});
  t.wait(1000);
  t.take("m1zoom11/obj1");
  t.back();
  t.enter("zoom12");
  t.back();
  t.enter("zoom13");
  t.back();
  t.enter("zoom14");
  // The longest dial of the game: 6, 8, 5 and 8 taps, 27 in all.
  t.dial("m1zoom14", {7, 9, 6, 9});
  t.wait(1000);
  t.take("m1zoom14/obj1");
  EXPECT_TRUE(t.flag("square2_taken"));
  t.back();

  t.enter("zoom15");
  t.back();
  t.enter("zoom16");
  // One tap on each part, from n1 to n6, solves this one.
  for (int n = 1; n <= 6; ++n) t.tap("m1zoom16/n" + std::to_string(n));
  EXPECT_TRUE(t.flag("num11_Corrected"));
  t.wait(1000);
  t.take("m1zoom16/obj1");
  // Pressing picture 18 opens its paper as a scene of its own, and closing it must return to the
  // close-up it was opened from.
  t.pressItem(18);
  ASSERT_EQ(t.scene(), "iner1");
  t.screenshot("iner1");
  EXPECT_TRUE(t.flag("Clue9_Saw"));
  t.tap("closeBtn");
  ASSERT_EQ(t.scene(), "zoom16");
  t.back();

  t.enter("zoom17");
  t.dial("m1zoom17", {4, 4, 4, 3});
  EXPECT_TRUE(t.flag("num6_Corrected"));
  // Checked before the wait: the paper leaves the inventory as soon as the latch is solved.
  EXPECT_EQ(t.slotOf(18), 0);
  t.wait(1000);
  // The solved latch leads on to the door, which opens by itself.
  ASSERT_EQ(t.scene(), "zoom18");
  EXPECT_GE(t.audio.count("dooropen_41"), 1);
  // The sound has started by now, but the door flag is checked only after this further second.
  t.wait(1000);
  EXPECT_TRUE(t.flag("door1_open"));
  t.screenshot("zoom18_open");
}

void playRoom2(Level41Test& t) {
  // Needs the state playRoom1 leaves: zoom18 on screen with its door open.
  t.tap("m1zoom18/main2");
  ASSERT_EQ(t.scene(), "main2");
  t.screenshot("main2_new");
  t.enter("zoom19");
  EXPECT_TRUE(t.flag("Clue11_Saw"));
  t.back();
  t.enter("zoom20");
  t.dial("m2zoom20", {9, 4, 7, 5});
  t.wait(1000);
  t.take("m2zoom20/m2zoom20a/obj1");
  t.back();
  t.enter("zoom21");
  t.take("m2zoom21");
  t.back();
  t.enter("zoom22");
  t.take("m2zoom22");
  t.back();

  t.enter("zoom23");
  t.drag(12, "m2zoom23");
  EXPECT_TRUE(t.flag("i11_hit"));  // the first triangle fills part a, whichever it is
  t.drag(11, "m2zoom23");
  EXPECT_TRUE(t.flag("i12_hit"));
  t.wait(1200);
  t.screenshot("zoom23_open");
  t.take("m2zoom23/obj1");
  EXPECT_TRUE(t.flag("button_taken"));
  t.back();

  t.enter("zoom24");
  // hint15 was paid on "zoom3": here it stands without its price badge.
  EXPECT_TRUE(t.shown("hint15"));
  EXPECT_FALSE(t.shown("hint15/reduced"));
  t.tap("m2zoom24/m2zoom24C");
  EXPECT_TRUE(t.flag("switch_on"));
  // Picture 6 becomes part D, whose oc is then tapped.
  t.drag(6, "m2zoom24/m2zoom24D");
  EXPECT_TRUE(t.flag("i6_hit"));
  t.wait(600);
  // Stops one tap short on purpose: after 16 taps part B stands at frame 6 and the puzzle is
  // unsolved, and the 17th solves it.
  t.tapTimes("m2zoom24/m2zoom24D/oc", 16);
  EXPECT_FALSE(t.flag("num13_Corrected"));
  EXPECT_EQ(t.clip("m2zoom24/m2zoom24B")->currentFrame(), 6);
  t.tap("m2zoom24/m2zoom24D/oc");
  EXPECT_TRUE(t.flag("num13_Corrected"));
  t.screenshot("zoom24_full");
  t.back();

  t.enter("zoom25");
  // Five wheels here, with 1, 2, 0, 4 and 3 taps; the wheel meant to show 1 is left alone.
  t.dial("m2zoom25", {2, 3, 1, 5, 4});
  t.wait(1000);
  t.take("m2zoom25/m2zoom25a/obj1");
  EXPECT_TRUE(t.flag("circle_taken"));
  t.back();

  t.enter("zoom26");
  t.take("m2zoom26");
  t.pressItem(19);
  ASSERT_EQ(t.scene(), "iner2");
  t.screenshot("iner2");
  t.tap("closeBtn");
  t.back();

  t.enter("zoom27");
  // The tune is seven notes with repeats, so order and count both matter. Solving it uses up the
  // paper, picture 19.
  for (const char* bell : {"m2", "m2", "m3", "m1", "m3", "m4", "m4"}) {
    t.tap(std::string("m2zoom27/") + bell);
    t.wait(100);
  }
  EXPECT_TRUE(t.flag("num12_Corrected"));
  EXPECT_EQ(t.slotOf(19), 0);
  t.wait(1000);
  t.take("m2zoom27/obj1");
  t.back();

  t.enter("zoom28");
  t.take("m2zoom28");
  t.back();
  t.enter("zoom29");
  t.drag(15, "m2zoom29");
  t.drag(16, "m2zoom29");
  t.wait(1200);
  EXPECT_TRUE(t.flag("Clue8_Saw"));
  t.screenshot("zoom29_open");
  t.back();
  t.enter("zoom30");
  t.dial("m2zoom30", {1, 2, 4, 3});
  t.wait(1000);
  t.take("m2zoom30/obj1");
  t.back();
  t.enter("zoom31");
  t.tap("m2zoom31/oc");
  EXPECT_TRUE(t.flag("book_click"));
  t.wait(1000);
  t.screenshot("zoom31_open");
  t.take("m2zoom31/obj1");
  t.back();

  t.enter("zoom32");
  // Exactly the six symbols for this lock are left; every other item has been used up by now.
  EXPECT_EQ(t.inventory().size(), 6u);
  // All six are dropped on one target, and each sets the flag that carries its own picture number.
  for (int symbol : {14, 9, 17, 8, 13, 10}) t.drag(symbol, "m2zoom32/m2zoom32a");
  EXPECT_TRUE(t.flag("i10_hit") && t.flag("i8_hit") && t.flag("i13_hit") && t.flag("i9_hit") &&
              t.flag("i17_hit") && t.flag("i14_hit"));
  t.wait(1200);
  t.screenshot("zoom32_open");
  t.take("m2zoom32/obj1");
  EXPECT_TRUE(t.flag("diamond_taken"));
  t.back();

  t.enter("zoom33");
  t.drag(7, "m2zoom33/m2zoom33a");
  EXPECT_TRUE(t.flag("i7_hit"));
  t.wait(700);
  // No back tap is made: the level itself leaves the close-up for the room.
  ASSERT_EQ(t.scene(), "main2");  // the lock has turned; the door opens
}

TEST_F(Level41Test, NewGameToTheCompletionScreenWithTheScore) {
  load();
  screenshot("start");
  playRoom1(*this);
  playRoom2(*this);
  // Read before the end sequence is over, because finishing clears the game's state. The clock may
  // still tick a little after this, which the score check allows for.
  const long before = static_cast<long>(gm->stateValue("timeCount").asInt());
  wait(1000);
  screenshot("main2_end");
  EXPECT_EQ(scene(), "main2");
  // The room is still on screen 1000 ms after playRoom2 and the completion screen must be up by
  // 2100 ms, which brackets the length of the end sequence.
  wait(1100);
  ASSERT_EQ(scene(), "cong");
  screenshot("cong");
  // The clock stopped with the end sequence; the score is a million over the
  // seconds played, with nothing added.
  auto* score = dynamic_cast<engine::TextField*>(find("score"));
  ASSERT_NE(score, nullptr);
  long points = std::stol(score->text());
  bool matches = false;
  // Accepts the rounded score for the second read earlier or either of the next two: from 120 that
  // is 8333, 8264 or 8197.
  for (long t = before; t <= before + 2; ++t)
    matches = matches || points == std::lround(1000000.0 / static_cast<double>(t));
  EXPECT_TRUE(matches) << points << " after " << before << " s";
  EXPECT_EQ(host.count("shared_object 41"), 1);
  EXPECT_EQ(host.count("checkRFun"), 0);
  EXPECT_TRUE(host.Game[41]->empty());  // no game in progress any more
  // The controller's own state is reset too, not just the host's record.
  EXPECT_FALSE(flag("i7_hit"));
  // Back on the start screen a new game is offered, without continue.
  tap("playagnbtn");
  EXPECT_EQ(scene(), "start");
  EXPECT_FALSE(shown("btnContinue"));
}

}  // namespace
}  // namespace level41_test
