/*
 * Stands in for the services a level calls, keeping flags, counters, hints and the scene in plain
 * maps and fields that a test can set beforehand and read afterwards. Most calls also leave a line
 * of text in `calls`, which called() and count() search. Taking a picture is the one delayed
 * action: it finishes on the current engine's timers, so a test has to advance that engine to see
 * the flag set.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_runtime/level_services.h"

namespace test_support {

// The styles of the installed levels: clips that unlock input when made
// (FakeServices' default), clips that take presses and wrap their wheels, and
// clips whose clicks sound and reveal after a delay.
inline level_runtime::ClipStyle unlockingStyle() {
  level_runtime::ClipStyle s;
  s.unlockAtFirstFrame = true;
  return s;
}
inline level_runtime::ClipStyle pressStyle() {
  level_runtime::ClipStyle s;
  s.clickSound = "Dunmarrow _click";
  s.takeOnPress = true;
  s.wheelSkipsLastFrame = true;
  s.lockAtSolve = true;
  s.solveDelayMs = 400;
  return s;
}
inline level_runtime::ClipStyle clickSoundStyle() {
  level_runtime::ClipStyle s;
  s.clickSound = "click";
  s.revealDelayMs = 200;
  s.rearmWhenOpen = true;
  return s;
}

// Records every call; clickFunction sets the taken flag when the 0.5 s flight
// ends, as the inventory does, and keeps input locked meanwhile.
class FakeServices : public level_runtime::LevelServices {
 public:
  std::vector<std::string> calls;
  std::map<std::string, bool> flags;
  std::map<std::string, int> counters;
  std::map<int, bool> hints;
  std::string scene = "zoom1";
  bool locked = false;
  std::vector<int> removed;

  void playsound(const std::string& name) override { calls.push_back("sound " + name); }
  void enablefalse() override {
    locked = true;
    calls.push_back("lock");
  }
  void enabletrue() override {
    locked = false;
    calls.push_back("unlock");
  }
  void clickFunction(int picture, const std::string& takenFlag) override {
    calls.push_back("take " + std::to_string(picture));
    // Set directly, here and in the timer, so a take leaves no "lock" or "unlock" in `calls`.
    locked = true;
    // The name is captured by copy because the caller's string may be gone in 500 ms. `this` is
    // captured too, so the fake must outlive the timer.
    engine::Engine::current().timers().setTimeout(500, [this, takenFlag] {
      flags[takenFlag] = true;
      locked = false;
    });
  }
  void visiblefalse(int picture) override {
    removed.push_back(picture);
    calls.push_back("remove " + std::to_string(picture));
  }
  void visibletrue(int picture) override { calls.push_back("show " + std::to_string(picture)); }
  bool flag(const std::string& name) const override {
    // find() rather than [], which would insert a missing name; a flag never set reads as false.
    auto it = flags.find(name);
    return it != flags.end() && it->second;
  }
  void setFlag(const std::string& name, bool value) override {
    flags[name] = value;
    // The value is not part of the text: setting and clearing a flag log the same line, so check
    // `flags` for the result.
    calls.push_back("flag " + name);
  }
  int counter(const std::string& name) const override {
    auto it = counters.find(name);
    return it == counters.end() ? 0 : it->second;
  }
  // Leaves no line in `calls`; read `counters` instead.
  void setCounter(const std::string& name, int value) override { counters[name] = value; }
  void showScene(const std::string& label) override {
    scene = label;
    calls.push_back("scene " + label);
  }
  std::string currentScene() const override { return scene; }
  engine::DisplayObject* sceneObject(const std::string&) override { return nullptr; }
  void setHintVisible(int number, bool visible) override {
    hints[number] = visible;
    calls.push_back((visible ? "showhint " : "hidehint ") + std::to_string(number));
  }
  void removel() override { calls.push_back("removel"); }
  void endLevel() override { calls.push_back("cong"); }
  contract::HostShellContract* host() override { return nullptr; }
  void updateCoins() override {}
  // Refers to the member below, so a test can assign another style before its clips are made.
  const level_runtime::ClipStyle& clipStyle() const override { return style; }
  level_runtime::ClipStyle style = unlockingStyle();

  bool called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  int count(const std::string& call) const {
    int n = 0;
    // The comparison yields 0 or 1. Whole lines must match: "take 3" does not count "take 31".
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

}  // namespace test_support
