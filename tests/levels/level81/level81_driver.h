#pragma once

#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/text_util.h"
#include "tests/levels/support/level_driver.h"
#include "tests/levels/support/level_module.h"
#include "tests/support/fake_host.h"
#include "tests/support/recording_audio.h"

namespace level81_test {

using level_runtime::numbered;
using level_test::Module;
using test_support::RecordingAudio;

// A host that keeps level 81's record, pays hints from its coins and records
// what the level asks of it.
class FakeHost : public test_support::FakeHost {
 public:
  FakeHost() : test_support::FakeHost(81) { totalCoins = 100; }
  // The hint panel: pays at once when the coins suffice, else closes.
  void deductHintPuzzleCoins(int, int, contract::ResultCallback answer) override {
    calls.push_back("deductHintPuzzleCoins");
    bool paid = totalCoins >= REQUIRED_HINT_PUZZLE_COINS;
    if (paid) totalCoins -= REQUIRED_HINT_PUZZLE_COINS;
    answer(paid);
  }
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback answer) override { answer(false); }
};

// Level 81's moves: a scene button must lead to its scene.
class Driver : public level_test::LevelDriver {
 public:
  using LevelDriver::LevelDriver;

  // Continues the game the host holds.
  void continueGame() {
    tap("continuebtn");
    wait(100);
  }
  // New game from the start screen, through the instructions, into main1.
  void newGame() {
    tap("playbtn");
    if (scene() == "start") tap("btnPlay");  // a saved game is replaced
    tap("backbtn");
    wait(100);
  }
  // Goes through scenes by their buttons, one tap each.
  void go(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      tap(n);
      if (scene() != n) fail(std::string("the button ") + n + " did not lead there");
    }
  }
  void back() { tap("downbtn"); }
  void closeView() { tap("closeBtn"); }
  // Turns a lock's wheel N<n> on by some clicks.
  void turn(int wheel, int clicks) { tapTimes(numbered("N", wheel), clicks); }
};

}  // namespace level81_test
