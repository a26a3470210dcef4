// Cost of one frame tick (clips advance, EnterFrame goes out) on a tree the size
// of a busy scene, next to the floor of touching as many plain objects.
#include <benchmark/benchmark.h>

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

}  // namespace
