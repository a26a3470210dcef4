#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/level_contract.h"
#include "tests/levels/support/script_recorder.h"
#include "tests/support/fake_host.h"
#include "tests/support/recording_audio.h"

namespace level41_test {

// Counts its plays by name like the other levels' tests.
class RecordingAudio : public test_support::RecordingAudio {
 public:
  int count(const std::string& name) const { return plays(name); }
};

// A host whose hint and skip panels answer as a player would: with enough
// coins the price is taken and the level told so; `closePanels` closes them.
class FakeHost : public test_support::FakeHost {
 public:
  FakeHost() : test_support::FakeHost(41) { totalCoins = 100; }
  bool closePanels = false;

  void deductHintPuzzleCoins(int, int, contract::ResultCallback cb) override;
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback cb) override;
};

// The built module, loaded the way the host loads it.
class Module {
 public:
  Module();
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  const contract::LevelModuleInfo* info() const { return info_; }

 private:
  void* handle_ = nullptr;
  const contract::LevelModuleInfo* info_ = nullptr;
};

// Drives level 41 with taps, drags and waits only.
class Level41Test : public ::testing::Test {
 public:
  Level41Test();
  ~Level41Test() override;

  // Loads the level and hands it the host (the host's slot Game41 as it is).
  void load();
  // Leaves the level as the main-menu button does and loads it again.
  void reload();
  void newGame();
  void continueGame();

  engine::DisplayObject* find(const std::string& path) const;
  engine::Clip* clip(const std::string& path) const;
  bool shown(const std::string& path) const;
  void tapAt(engine::Point p);
  void tap(const std::string& path);
  void tapTimes(const std::string& path, int times);
  // Drags the inventory item showing `picture` onto the object at `path`.
  void drag(int picture, const std::string& path);
  void wait(int ms) {
    level_test::ScriptRecorder::get().wait(ms);
    engine.advanceBy(ms);
  }
  // Goes from the room overview to a close-up and back.
  void enter(const std::string& label);
  void back() { tap("downbtn"); }
  // Takes a pick-up and waits for its flight.
  void take(const std::string& path);
  // Sets four or five wheels of the lock at `lock` to the digits (from 1).
  void dial(const std::string& lock, const std::vector<int>& digits);
  // Presses the inventory item showing `picture` (opens a clue paper).
  void pressItem(int picture);
  void screenshot(const std::string& name);

  std::string scene() const;
  bool flag(const std::string& name) const;
  std::vector<int> inventory() const;
  int slotOf(int picture) const;  // 0: not in the inventory

  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::unique_ptr<Module> module;
  std::shared_ptr<contract::LevelRootContract> root;
  contract::LevelControllerContract* gm = nullptr;
};

}  // namespace level41_test
