#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/fake_services.h"

namespace world_clips_test {

using test_support::FakeServices;

// An engine on the virtual clock with the clip under test on the stage.
struct ClipFixture {
  engine::Engine engine;
  FakeServices services;

  template <class T, class Member>
  std::shared_ptr<T> show(Member member, const std::string& name = "A") {
    auto clip = engine::make<T>(services, std::move(member));
    clip->setName(name);
    engine.stage().addChild(clip);
    return clip;
  }
  // A scene change: the clip leaves the stage and is dropped.
  template <class T>
  void leave(std::shared_ptr<T>& clip) {
    clip->removeFromParent();
    clip.reset();
  }
  // A click at the centre of a display object.
  void click(const engine::DisplayObject* o) {
    engine::Point p = o->stageBounds().center();
    engine.pointerDown(p);
    engine.pointerUp(p);
  }
  void clickPath(const engine::DisplayObject& root, const std::string& path) {
    auto* o = root.findPath(path);
    ASSERT_NE(o, nullptr) << path;
    click(o);
  }
};

}  // namespace world_clips_test
