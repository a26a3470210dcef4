#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_root.h"
#include "tests/level_runtime/test_level/test_level.h"
#include "tests/support/fake_host.h"
#include "tests/support/recording_audio.h"

namespace runtime_test {

using test_support::RecordingAudio;

// The shared fake host for the test level, noting the controller's label each
// time it is handed a record.
class FakeHost : public test_support::FakeHost {
 public:
  FakeHost() : test_support::FakeHost(test_level::kNumber) {
    onStore = [this] {
      if (labelNow) labelsAtStore.push_back(labelNow());
    };
  }
  std::function<std::string()> labelNow;
  std::vector<std::string> labelsAtStore;
};

// An inventory entry as the level writes it.
inline amf3::Value entry(int picture) {
  return amf3::makeArray({true, true, picture, level_runtime::numbered("i", picture)});
}

// A record of a game in progress in `label` holding these pictures in slots 1..n.
inline contract::Record savedGame(const std::string& label, const std::vector<int>& pictures,
                                  int timeCount = 0) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", label);
  r->set("timeCount", timeCount);
  for (int n = 1; n <= 66; ++n) {
    std::size_t i = static_cast<std::size_t>(n - 1);
    r->set(level_runtime::numbered("inven", n),
           i < pictures.size() ? entry(pictures[i]) : amf3::Value(amf3::makeArray()));
  }
  return r;
}

class RuntimeTest : public ::testing::Test {
 public:
  RuntimeTest() {
    engine.setAudio(&audio);
    host.labelNow = [this] { return gm ? gm->currentLabel() : std::string(); };
  }
  ~RuntimeTest() override {
    if (root) root->removeFromParent();
    root.reset();
  }

  void load(level_runtime::LevelDefinition d = test_level::definition()) {
    root = level_runtime::makeLevelRoot(
        std::make_shared<const level_runtime::LevelDefinition>(std::move(d)));
    engine.stage().addChild(root);
    root->getAccess(&host, {}, "english");
    gm = root->controller();
    ASSERT_NE(gm, nullptr);
  }

  static engine::Point centre(const engine::DisplayObject* o) { return o->stageBounds().center(); }
  void tapAt(engine::Point p) {
    engine.pointerDown(p);
    engine.pointerUp(p);
  }
  void tap(const std::string& name) {
    auto* o = gm->findDescendant(name);
    ASSERT_NE(o, nullptr) << name;
    tapAt(centre(o));
  }
  void press(const std::string& name) {
    auto* o = gm->findDescendant(name);
    ASSERT_NE(o, nullptr) << name;
    engine.pointerDown(centre(o));
  }

  // New game from the start screen to play in main1.
  void newGame() {
    tap("playbtn");
    tap("backbtn");
    engine.advanceBy(5);
  }
  // Continues a saved game, waiting for play to start.
  void continueGame(contract::Record record,
                    level_runtime::LevelDefinition d = test_level::definition()) {
    host.Game[test_level::kNumber] = std::move(record);
    load(std::move(d));
    tap("continuebtn");
    engine.advanceBy(5);
  }
  // Drags slot `n` onto a point and lets go.
  void dragSlotTo(int n, engine::Point to) {
    auto* s = gm->inventory().slot(n);
    ASSERT_NE(s, nullptr);
    engine.pointerDown(centre(s));
    engine.pointerMove(to);
    engine.pointerUp(to);
  }
  void dragSlotOnto(int n, const std::string& target) {
    auto* t = gm->sceneObject(target);
    ASSERT_NE(t, nullptr) << target;
    dragSlotTo(n, centre(t));
  }
  engine::Clip* sceneClip(const std::string& path) {
    return dynamic_cast<engine::Clip*>(gm->sceneObject(path));
  }
  amf3::Object& record() { return gm->record(); }

  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::shared_ptr<level_runtime::LevelRoot> root;
  level_runtime::LevelController* gm = nullptr;
};

}  // namespace runtime_test
