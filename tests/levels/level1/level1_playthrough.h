/*
 * Plays level 1 from the start screen to the completion screen in stages, each starting where the
 * one before leaves the Driver: main1 after startNewGame and again after roomOneFirstHalf, main2
 * after roomOneSecondHalf, cong after roomsTwoAndThree. No data is passed between the stages; what
 * carries over is the game's own inventory and flags, so the order in playToEnd matters.
 * expectThat stops on a wrong state close to the step that caused it, and the callback is told a
 * short name at points along the way.
 */
#pragma once

#include <functional>
#include <string>

#include "tests/levels/level1/level1_driver.h"

namespace level1_test {

// Called at points of the road with a short name, for checks and screenshots.
using Checkpoint = std::function<void(const std::string&)>;

// Reports through the driver and not through a gtest macro, because the screenshot program plays
// the same script with no test case around it.
inline void expectThat(Driver& d, bool ok, const std::string& what) {
  if (!ok) d.fail("expected " + what);
}

// From the start screen through a new game to the completion screen, by taps,
// drags and waits only.
inline void startNewGame(Driver& d) {
  d.tap("playbtn");
  d.wait(100);
  d.tap("backbtn");
  d.wait(200);
  expectThat(d, d.scene() == "main1", "a new game in main1");
}

// Room 1 up to the bow shot and the latch box.
inline void roomOneFirstHalf(Driver& d, const Checkpoint& at) {
  // Starts and ends in main1. The pick-ups of this round feed the steps further down: the bow is
  // pressed and the rope and arrow are dragged onto it, so none of these visits can move below the
  // bow's part.
  d.go({"zoom2"});
  at("zoom2");
  d.take({"bow", "bigrope"});
  d.back();
  d.go({"zoom11"});
  at("zoom11");
  d.take({"smallrope", "cluepaper1"});
  d.back();
  d.go({"zoom7"});
  at("zoom7");
  d.take({"arrow"});
  d.back();
  d.go({"zoom1"});
  at("zoom1");
  d.take({"matchbox"});
  d.go({"zoom8"});
  at("zoom8");
  expectThat(d, d.flag("Bhit1"), "the note seen");
  d.back();
  // zoom8 was opened from zoom1, so one back lands on the desk and zoom9 can be tapped straight
  // away.
  expectThat(d, d.scene() == "zoom1", "back from the note to the desk");
  d.go({"zoom9"});
  at("zoom9");
  // The numbers are taps, not digits to reach, so they hold only for wheels still in their
  // starting position. n3 is left out because the lock solves without turning it.
  d.tapTimes("lock1/n1", 1);
  d.tapTimes("lock1/n2", 2);
  d.tapTimes("lock1/n4", 3);
  expectThat(d, d.flag("puzzlesolved1"), "lock P1 solved");
  // The solved flag is set by the last tap, but the key inside is taken only after this wait.
  d.wait(1500);
  at("zoom9-open");
  d.take({"lock1/mc"});
  expectThat(d, d.holds(11), "key1");
  d.back();
  d.back();
  d.go({"zoom14"});
  at("zoom14");
  d.take({"shoe"});
  d.back();
  d.go({"zoom21"});
  at("zoom21");
  d.take({"hammer"});
  d.back();

  // The bow: rope, then arrow.
  d.pressItem(3);
  expectThat(d, d.scene() == "iner1", "the bow's view");
  at("iner1");
  // Both parts go onto the same target A, one after the other, each with its own wait before the
  // next step.
  d.drag(1, "A");
  d.wait(600);
  d.drag(5, "A");
  d.wait(600);
  at("iner1-loaded");
  d.take({"A/mc"});
  expectThat(d, d.holds(4), "the loaded bow");
  d.closeView();
  // The plain bow, item 3, is checked after the view closes: taking the loaded bow, item 4, is
  // what replaces it.
  expectThat(d, !d.holds(3), "the bow gone once the loaded bow is taken");

  d.go({"zoom3"});
  at("zoom3");
  d.go({"zoom4"});
  at("zoom4");
  // The same tap opens and closes the hint: frame 2 is open, frame 1 closed.
  d.tap("hint1");
  expectThat(d, d.frameOf("hint1") == 2, "the hint opened");
  at("zoom4-hint");
  d.tap("hint1");
  expectThat(d, d.frameOf("hint1") == 1, "the hint closed again");
  d.hover(4);
  at("zoom4-hover");
  d.drag(4, "A");
  // No tap follows the shot; the scene changes by itself within this wait.
  d.wait(2000);
  expectThat(d, d.scene() == "zoom5", "the shot leads to zoom5");
  at("zoom5");
  d.go({"zoom6"});
  at("zoom6");
  d.tapTimes("lock10", 3);
  expectThat(d, d.flag("puzzlesolved10"), "lock P10 solved");
  at("zoom6-open");
  // Back climbs out the way in: the latch box, the compartment, the target,
  // the wall.
  for (const char* up : {"zoom5", "zoom4", "zoom3", "main1"}) {
    // zoom5 was entered by the shot and not by a button, yet back from it still has to lead to
    // zoom4.
    d.back();
    expectThat(d, d.scene() == up, std::string("back to ") + up);
  }
}

// Starts in main1 with the first half's items and ends in main2. Each device pays for a later one:
// the matchbox gives the match, key1 gives the lamp, the match lights it, and lock P2 uses the
// lamp up. Moving a block means checking which items it takes and gives.
inline void roomOneSecondHalf(Driver& d, const Checkpoint& at) {
  // Matchbox, lamp, lock P2 and P3.
  d.pressItem(16);
  at("iner3");
  d.tap("matchbox");
  d.wait(1600);
  d.take({"matchbox/mc"});
  d.closeView();
  expectThat(d, !d.holds(16) && d.holds(27), "the match, without the box");
  d.go({"zoom11", "zoom10"});
  at("zoom10");
  d.drag(11, "A");
  d.wait(1400);
  at("zoom10-open");
  d.take({"A/mc1"});
  expectThat(d, d.holds(14), "the lamp");
  d.back();
  d.back();
  d.pressItem(14);
  at("iner4");
  d.drag(27, "A");
  d.wait(1000);
  at("iner4-lit");
  expectThat(d, d.flag("i27_Hit"), "the lamp lit");
  d.closeView();
  d.go({"zoom14", "zoom16"});
  at("zoom16");
  d.back();
  d.go({"zoom15"});
  at("zoom15");
  d.tapTimes("lock2/n1", 3);
  d.tapTimes("lock2/n2", 2);
  d.tapTimes("lock2/n3", 7);
  d.tapTimes("lock2/n4", 1);
  expectThat(d, d.flag("puzzlesolved2") && !d.holds(14), "lock P2 solved, the lamp gone");
  d.wait(1000);
  at("zoom15-inner");
  // s1 and s2 belong to the same clip as the four wheels of P2, and are turned only after P2 is
  // solved and its wait is over.
  d.tapTimes("lock2/s1", 1);
  d.tapTimes("lock2/s2", 3);
  expectThat(d, d.flag("puzzlesolved3"), "lock P3 solved");
  d.wait(1200);
  d.take({"lock2/mc"});
  d.back();
  d.go({"zoom16"});
  at("zoom16-open");
  d.back();
  d.back();

  // Lock P4.
  d.go({"zoom7", "zoom17"});
  at("zoom17");
  d.tapTimes("lock4/n1", 9);
  d.tapTimes("lock4/n2", 1);
  d.tapTimes("lock4/n3", 4);
  d.tapTimes("lock4/n4", 7);
  d.wait(1500);
  d.take({"lock4/mc", "lock4/mc2"});
  // Item 23 goes into the button panel soon after, while the chain, item 17, stays in the
  // inventory until the winch in zoom39.
  expectThat(d, d.holds(23) && d.holds(17), "button2 and the chain");
  d.back();
  d.back();

  // The paintings and lock P5.
  d.go({"zoom13"});
  for (const char* painting : {"zoom18", "zoom19", "zoom20"}) {
    d.go({painting});
    at(painting);
    d.back();
  }
  at("zoom13");
  d.go({"zoom22"});
  at("zoom22");
  d.tapTimes("lock5/n1", 5);
  d.tapTimes("lock5/n2", 4);
  d.tapTimes("lock5/n3", 6);
  d.wait(1500);
  d.take({"lock5/mc", "lock5/mc2"});
  d.back();
  d.back();

  // The button panel.
  d.go({"zoom21", "zoom23"});
  at("zoom23");
  // All three buttons go to the same target. After the last one 800 ms and then 1600 ms pass
  // before anything is taken, 2400 ms in all.
  for (int button : {24, 22, 23}) {
    d.drag(button, "A");
    d.wait(800);
  }
  d.wait(1600);
  at("zoom23-open");
  d.take({"A/mc", "A/mc2"});
  d.back();
  d.back();

  // Shoe, silver chest, jar, box.
  d.pressItem(15);
  at("iner2");
  d.tap("shoe");
  d.wait(1500);
  d.take({"shoe/mc"});
  d.closeView();
  d.go({"zoom11", "zoom12"});
  at("zoom12");
  d.drag(12, "A");
  d.wait(1300);
  d.take({"A/mc", "A/mc2"});
  d.back();
  d.back();
  d.go({"zoom24"});
  at("zoom24");
  d.drag(10, "A");
  d.wait(1900);
  at("zoom24-open");
  d.take({"A/mc"});
  d.back();
  d.pressItem(18);
  at("iner5");
  d.drag(33, "A");
  d.wait(700);
  d.drag(34, "A");
  d.wait(800);
  at("iner5-buttons");
  // Five taps in turn, n2 three times and n1 twice; the flag is expected right after the fifth.
  for (const char* b : {"A/n2", "A/n1", "A/n2", "A/n1", "A/n2"}) d.tap(b);
  expectThat(d, d.flag("Chit3"), "the press-count box solved");
  d.wait(600);
  d.take({"A/mc"});
  d.closeView();

  // Calendar, lock P6, the altar.
  d.go({"zoom7", "zoom25"});
  at("zoom25");
  d.back();
  d.go({"zoom27"});
  at("zoom27");
  d.tapTimes("lock6/n1", 2);
  d.tapTimes("lock6/n3", 3);
  d.tapTimes("lock6/n5", 1);
  d.tapTimes("lock6/n6", 2);
  d.wait(1500);
  d.take({"lock6/mc", "lock6/mc2"});
  d.back();
  d.back();
  d.go({"zoom21", "zoom26"});
  at("zoom26");
  d.go({"zoom28"});
  at("zoom28");
  for (int stone : {28, 29, 30}) {
    d.drag(stone, "A");
    d.wait(800);
  }
  d.wait(1300);
  at("zoom28-open");
  d.take({"A/mc", "A/mc2"});
  for (const char* up : {"zoom26", "zoom21", "main1"}) {
    d.back();
    expectThat(d, d.scene() == up, std::string("back to ") + up);
  }

  // The torn paper, then the hatch.
  d.pressItem(6);
  at("iner6");
  expectThat(d, d.flag("Bhit6"), "the whole paper seen");
  d.closeView();
  d.go({"zoom29"});
  at("zoom29");
  // The two parts have separate targets, b1 and b2. The rope is dropped on A/uground only after
  // both are in and the hatch has had 1500 ms, and the main2 button is tapped after that.
  d.drag(19, "A/b1");
  d.wait(900);
  d.drag(20, "A/b2");
  d.wait(1500);
  expectThat(d, !d.holds(6) && !d.holds(9), "the papers gone into the hatch");
  at("zoom29-open");
  d.drag(2, "A/uground");
  d.wait(900);
  at("zoom29-rope");
  d.go({"main2"});
  expectThat(d, d.scene() == "main2", "down the rope into room 2");
}

// Starts in main2 with the chain and the other leftover items of room 1, and ends on the
// completion screen.
inline void roomsTwoAndThree(Driver& d, const Checkpoint& at) {
  at("main2");
  d.go({"zoom30"});
  at("zoom30");
  d.take({"knieflower1", "knieflower2"});
  d.back();
  d.go({"zoom38"});
  at("zoom38");
  d.take({"whight1", "whight2"});
  d.back();
  d.go({"zoom42"});
  at("zoom42");
  d.take({"fork"});
  d.back();
  d.go({"zoom31"});
  at("zoom31");
  d.drag(26, "A");
  d.wait(1000);
  d.drag(25, "A");
  d.wait(2200);
  d.take({"A/mc"});
  d.back();
  d.go({"zoom32"});
  at("zoom32");
  d.drag(13, "A");
  d.wait(1300);
  at("zoom32-open");
  d.back();
  d.go({"zoom33"});
  at("zoom33");
  d.tapTimes("lock7/n1", 1);
  d.tapTimes("lock7/n2", 8);
  d.tapTimes("lock7/n3", 3);
  d.tapTimes("lock7/n4", 5);
  d.wait(1500);
  d.take({"lock7/mc"});
  d.back();
  d.pressItem(31);
  at("iner7");
  d.tap("pot");
  d.wait(1300);
  d.take({"pot/mc", "pot/mc2", "pot/mc3"});
  d.closeView();
  expectThat(d, !d.holds(31), "the blue pot gone once empty");
  d.go({"zoom37"});
  at("zoom37");
  d.drag(21, "A");
  d.wait(2200);
  d.take({"A/mc"});
  d.back();
  d.pressItem(32);
  at("iner8");
  d.tap("pot");
  d.wait(1300);
  d.take({"pot/mc", "pot/mc2", "pot/mc3"});
  d.closeView();
  d.go({"zoom36"});
  at("zoom36");
  // Every pair is two taps: the first remembers a tile, the second swaps with it. One tap too many
  // or too few would shift the pairing of all that follow.
  for (auto [a, b] : {std::pair{"swap/n1", "swap/n2"}, std::pair{"swap/n1", "swap/n3"},
                      std::pair{"swap/n2", "swap/n5"}, std::pair{"swap/n3", "swap/n4"}}) {
    d.tap(a);
    d.tap(b);
  }
  expectThat(d, d.flag("Chit4"), "the swap board solved");
  d.wait(500);
  expectThat(d, d.scene() == "zoom34", "the board leads to the compartment");
  d.wait(1000);
  at("zoom34");
  d.take({"compartment/mc", "compartment/mc2"});
  d.go({"compartment/zoom35"});
  at("zoom35");
  d.back();
  expectThat(d, d.scene() == "zoom34", "back from the peephole to the compartment");
  d.back();

  d.go({"main3"});
  at("main3");
  d.drag(35, "A");
  d.wait(1200);
  d.drag(36, "B");
  d.wait(1600);
  at("main3-pans");
  for (const char* box : {"A/zoom40", "B/zoom41"}) {
    d.go({box});
    at(d.scene());
    for (int i = 0; i < 4; ++i) {
      // Drops whatever stands last in the inventory, read afresh because each drop shortens it.
      // The last eight items must therefore be the coins, four for each box; a pick-up added
      // shortly before this point would be dragged instead.
      d.drag(d.inventory().back(), "A");
      d.wait(1000);
    }
    d.back();
  }
  expectThat(d, d.number("cont1") == 4 && d.number("cont2") == 4, "both coin boxes full");
  at("main3-winch");
  d.go({"zoom39"});
  at("zoom39");
  d.drag(17, "A");
  d.wait(1000);
  expectThat(d, d.scene() == "main3", "the winch leads back to the hall");
  d.wait(1500);
  at("main3-exit");
  // The completion screen comes without a tap, within 1500 + 3000 ms of the return to the hall.
  d.wait(3000);
  expectThat(d, d.scene() == "cong", "the completion screen");
  at("cong");
}

// Reports main1 itself, since startNewGame takes no checkpoint callback.
inline void playToEnd(Driver& d, const Checkpoint& at) {
  startNewGame(d);
  at("main1");
  roomOneFirstHalf(d, at);
  roomOneSecondHalf(d, at);
  roomsTwoAndThree(d, at);
}

}  // namespace level1_test
