#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_runtime/level_controller.h"
#include "level_runtime/level_root.h"
#include "levels/level81/level81_definition.h"
#include "tests/levels/level81/level81_driver.h"

namespace level81_test {

// Level 81 built into the test, played through the driver, with its
// controller at hand for what only the inside can tell.
class Level81Test : public ::testing::Test {
 public:
  Level81Test() { engine.setAudio(&audio); }

  void start() {
    driver = std::make_unique<Driver>(
        [](std::shared_ptr<contract::LevelRootContract>* out) {
          *out = level_runtime::makeLevelRoot(level81::definition());
        },
        engine, host);
  }
  // A new game in main1.
  void newGame() {
    start();
    driver->newGame();
  }
  // Continues a game the host holds in its slot.
  void continueWith(contract::Record record) {
    host.Game[81] = std::move(record);
    start();
    driver->continueGame();
  }
  level_runtime::LevelController& gm() {
    return dynamic_cast<level_runtime::LevelController&>(driver->gm());
  }
  // Sets flags as play would have (state and record).
  void set(std::initializer_list<const char*> flags) {
    for (const char* f : flags) gm().setFlag(f, true);
  }
  engine::Clip* clip(const std::string& path) {
    return dynamic_cast<engine::Clip*>(driver->sceneObject(path));
  }
  int frameOf(const std::string& path) {
    engine::Clip* c = clip(path);
    return c ? c->currentFrame() : -1;
  }

  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::unique_ptr<Driver> driver;
};

// A record of a game in progress in `label`, with these flags set and these
// pictures in slots 1..n.
inline contract::Record savedGame(const std::string& label, std::vector<std::string> flags,
                                  std::vector<int> pictures, int timeCount = 10) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", label);
  r->set("timeCount", timeCount);
  for (const auto& f : flags) r->set(f, true);
  for (int n = 1; n <= 66; ++n) {
    std::size_t i = static_cast<std::size_t>(n - 1);
    if (i < pictures.size())
      r->set(numbered("inven", n),
             amf3::makeArray({true, true, pictures[i], numbered("i", pictures[i])}));
    else
      r->set(numbered("inven", n), amf3::makeArray());
  }
  return r;
}

}  // namespace level81_test
