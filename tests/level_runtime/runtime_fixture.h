#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_root.h"
#include "tests/level_runtime/test_level/test_level.h"

namespace runtime_test {

// Sounds asked for, by name.
class RecordingAudio : public engine::AudioSink {
 public:
  void registerSound(const std::string& name, engine::SoundData) override { known.push_back(name); }
  bool hasSound(const std::string& name) const override {
    return std::find(known.begin(), known.end(), name) != known.end();
  }
  void play(const std::string& name, double volume) override {
    played.push_back(name);
    volumes.push_back(volume);
  }
  void stopAll() override { ++stops; }
  std::vector<std::string> known;
  std::vector<std::string> played;
  std::vector<double> volumes;
  int stops = 0;
};

// A host that records what the level asks of it.
class FakeHost : public contract::HostShellContract {
 public:
  FakeHost() {
    for (auto& slot : Game) slot = amf3::makeObject();
  }
  int level = test_level::kNumber;
  std::vector<std::string> calls;
  contract::ResultCallback held;
  // The controller's label when the host was handed a record.
  std::function<std::string()> labelNow;
  std::vector<std::string> labelsAtStore;

  void responseFun() override { calls.push_back("responseFun"); }
  void storeData1(contract::Record record) override {
    calls.push_back("storeData1");
    Game[static_cast<std::size_t>(level)] = std::move(record);
    if (labelNow) labelsAtStore.push_back(labelNow());
  }
  void MainMenu() override { calls.push_back("MainMenu"); }
  void main_langfun() override { calls.push_back("main_langfun"); }
  void shared_object(int n) override {
    calls.push_back(level_runtime::numbered("shared_object ", n));
  }
  void checkRFun() override { calls.push_back("checkRFun"); }
  void rFun() override { calls.push_back("rFun"); }
  void mutefun() override {
    calls.push_back("mutefun");
    effectsoundoff = !effectsoundoff;
  }
  void walkthroughFun(int n) override {
    calls.push_back(level_runtime::numbered("walkthroughFun ", n));
  }
  void deductHintPuzzleCoins(int, int, contract::ResultCallback cb) override {
    calls.push_back("deductHintPuzzleCoins");
    held = std::move(cb);
  }
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback cb) override {
    calls.push_back("deductSkipPuzzleCoins");
    held = std::move(cb);
  }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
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
    auto* s = gm->slot(n);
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
