#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/level_contract.h"
#include "levels/level1/names.h"
#include "tests/levels/support/level_driver.h"
#include "tests/levels/support/level_module.h"
#include "tests/support/fake_host.h"
#include "tests/support/recording_audio.h"

namespace level1_test {

using level_test::Module;
using test_support::RecordingAudio;

// A host that keeps level 1's record and counts what the level asks of it;
// its hint and skip panels never answer.
class FakeHost : public test_support::FakeHost {
 public:
  FakeHost() : test_support::FakeHost(1) {}
};

// Level 1's moves: every scene change waits for the new scene to settle.
class Driver : public level_test::LevelDriver {
 public:
  using LevelDriver::LevelDriver;

  int number(const std::string& name) const {
    amf3::Value v = state(name);
    return static_cast<int>(v.asInt());
  }
  // Rests the pointer on an inventory item.
  void hover(int picture) {
    engine_.pointerMove(slotPoint(picture));
    wait(50);
  }
  int frameOf(const std::string& path) const {
    engine::DisplayObject* o = screenObject(path);
    engine::Clip* clip = o ? o->asClip() : nullptr;
    return clip ? clip->currentFrame() : 0;
  }
  // Drags an inventory item to a point of the stage and lets go.
  void dragTo(int picture, engine::Point to) { slide(slotPoint(picture), to); }
  void back() {
    tap("downbtn");
    wait(100);
  }
  void closeView() {
    tap("closeBtn");
    wait(100);
  }
  void go(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      tap(n);
      wait(100);
    }
  }

  void dumpSlots(const char* when) {
    std::fprintf(stderr, "%s:", when);
    for (int n = 1; n <= 10; ++n) {
      auto* o = gm_->findDescendant(level1::named("i", n));
      std::fprintf(stderr, " %d%s", o->asClip()->currentFrame(), o->visible ? "" : "h");
    }
    std::fprintf(stderr, "\n");
  }
};

}  // namespace level1_test
