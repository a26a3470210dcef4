// Cost of one frame tick (clips advance, EnterFrame goes out) on a tree the size
// of a busy scene, next to the floor of touching as many plain objects; and of
// a frame change with placed children, next to making the same children by hand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace {

constexpr int kObjects = 1000;

// 10 rooms, each a playing clip holding 9 panels of 10 objects: a playing
// 4-frame clip and 9 static shapes. 10 + 90 + 900 = 1,000 objects, 100 of them
// playing clips, a few with an EnterFrame listener.
int buildTree(engine::DisplayObject& stage) {
  int count = 0;
  for (int r = 0; r < 10; ++r) {
    auto room = engine::make<engine::Clip>(2);
    ++count;
    for (int p = 0; p < 9; ++p) {
      auto panel = engine::make<engine::DisplayObject>();
      panel->x = p * 40;
      ++count;
      auto spinner = engine::make<engine::Clip>(4);
      spinner->setFrameAction(3, [] {});
      panel->addChild(spinner);
      ++count;
      for (int s = 0; s < 9; ++s) {
        auto shape = engine::make<engine::Shape>(engine::Rect{0, 0, 10, 10}, nullptr);
        shape->x = s * 12;
        panel->addChild(shape);
        ++count;
      }
      if (p == 0)
        panel->on(engine::EventType::EnterFrame, "tick",
                  [](engine::Event& e) { e.target->y += 0; });
      room->addChild(panel);
    }
    stage.addChild(room);
  }
  return count;
}

void BM_EngineTick(benchmark::State& state) {
  engine::Engine engine;
  int objects = buildTree(engine.stage());
  if (objects != kObjects) state.SkipWithError("tree size changed");
  for (auto _ : state) engine.tickFrame();
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_EngineTick);

// The floor: a loop that advances a frame counter and reads a position on as
// many objects, held by pointer like the tree's.
struct Plain {
  int frame = 1;
  int frames = 4;
  double x = 0;
};

void BM_PlainLoopReference(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<Plain>());
  for (auto _ : state) {
    for (auto& o : objects) {
      o->frame = o->frame >= o->frames ? 1 : o->frame + 1;
      benchmark::DoNotOptimize(o->x);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(objects.size()));
}
BENCHMARK(BM_PlainLoopReference);

// One virtual second at 24 frames a second, with a timer and a tween running.
void BM_EngineSecond(benchmark::State& state) {
  engine::Engine engine;
  buildTree(engine.stage());
  auto mover = engine.stage().children().front();
  engine.timers().setInterval(1000, [] {});
  for (auto _ : state) {
    engine.tweens().to(mover, engine::TweenTo{.x = mover->x + 1}, 500, engine::Ease::ExpoOut);
    engine.advanceBy(1000);
  }
}
BENCHMARK(BM_EngineSecond);

// A scene change: a clip going between two frames that each place ten children
// with a text field, half of the changes asked inside a frame action (they
// wait, and the texts written meanwhile go to the new frame).
constexpr int kPlaced = 10;

engine::DisplayObjectPtr placedChild() {
  auto child = engine::make<engine::Clip>(1);
  child->addChild(
      engine::make<engine::TextField>(engine::Rect{0, 0, 40, 20}, engine::TextStyle{}, "0"));
  return child;
}

void BM_FrameChange(benchmark::State& state) {
  engine::Engine engine;
  auto scene = engine::make<engine::Clip>(2);
  scene->stop();
  for (int i = 0; i < kPlaced; ++i) {
    const std::string n = std::to_string(i);
    scene->place(std::string(1, 'a').append(n), 1, 1, placedChild);
    scene->place(std::string(1, 'b').append(n), 2, 2, placedChild);
  }
  scene->place("txt", 1, 1, [] {
    return engine::make<engine::TextField>(engine::Rect{}, engine::TextStyle{}, "0");
  });
  scene->place("txt", 2, 2, [] {
    return engine::make<engine::TextField>(engine::Rect{}, engine::TextStyle{}, "0");
  });
  auto driver = engine::make<engine::Clip>(2);
  driver->stop();
  driver->setFrameAction(2, [&scene] {
    scene->gotoAndStop(scene->currentFrame() == 1 ? 2 : 1);
    static_cast<engine::TextField*>(scene->childByName("txt"))->setText("50");
  });
  engine.stage().addChild(scene);
  engine.stage().addChild(driver);
  for (auto _ : state) {
    scene->gotoAndStop(scene->currentFrame() == 1 ? 2 : 1);
    driver->gotoAndStop(2);  // the second change, asked inside its action
    driver->gotoAndStop(1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FrameChange);

// The reference: the same children made, added and dropped by hand, twice.
void BM_FrameChangeReference(benchmark::State& state) {
  engine::Engine engine;
  auto scene = engine::make<engine::DisplayObject>();
  engine.stage().addChild(scene);
  for (auto _ : state) {
    for (int round = 0; round < 2; ++round) {
      while (!scene->children().empty()) scene->removeChild(scene->children().back().get());
      for (int i = 0; i < kPlaced; ++i) scene->addChild(placedChild());
      auto txt = engine::make<engine::TextField>(engine::Rect{}, engine::TextStyle{}, "0");
      scene->addChild(txt);
      txt->setText("50");
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FrameChangeReference);

}  // namespace
