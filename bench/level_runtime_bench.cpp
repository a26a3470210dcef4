// Drag and release over a close-up with 60 drop rules and a full inventory,
// against an engine tick of an empty stage.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_root.h"
#include "level_runtime/placeholder_level.h"
#include "level_runtime/text_util.h"
#include "tests/support/fake_host.h"

namespace {

using level_runtime::numbered;

constexpr int kRules = 60;

// Clips and rules are joined by name alone: rule i looks for target "T" plus i, so both loops must
// run over the same 1 to kRules.
level_runtime::LevelDefinition crowdedLevel() {
  auto d = level_runtime::placeholderLevel(1);
  // Indexes 0 to 66, which cover the item numbers 1 to 66 that Level writes into the saved record.
  d.itemNames.assign(67, "item");
  level_runtime::SceneDef zoom{"zoom1", 30,      level_runtime::SceneKind::CloseUp,
                               "main1", nullptr, nullptr};
  zoom.content = [](level_runtime::LevelController&) -> engine::DisplayObjectPtr {
    auto scene = engine::make<engine::DisplayObject>();
    for (int i = 1; i <= kRules; ++i) {
      auto target = engine::make<engine::Clip>(3);
      // Held on its first frame, so the 60 targets don't play on during the measured ticks.
      target->stop();
      target->setName(numbered("T", i));
      // Targets along the top of the close-up, away from where the item is let go.
      target->setArtRect({5.0 * (i % 60), 60, 4, 4});
      scene->addChild(target);
    }
    return scene;
  };
  d.scenes.push_back(zoom);
  for (int i = 1; i <= kRules; ++i) {
    level_runtime::DropRule rule;
    // Each rule lists i1, the code in the record's first entry, so that item concerns all 60
    // rules; for i = 1 both codes are the same.
    rule.codes = {"i1", numbered("i", i)};
    rule.scene = "zoom1";
    rule.target = numbered("T", i);
    rule.doneFlag = numbered("hit", i);
    d.drops.push_back(rule);
  }
  return d;
}

// Declare it after the engine it is given: the destructor takes the root off a stage that must
// still exist. host comes before root so that it outlives this reference to the root, which was
// handed its address.
struct Level {
  test_support::FakeHost host{1};
  std::shared_ptr<level_runtime::LevelRoot> root;
  level_runtime::LevelController* gm = nullptr;

  explicit Level(engine::Engine& engine) {
    auto record = amf3::makeObject();
    record->set("saved", "saved");
    record->set("labelname", "zoom1");
    for (int n = 1; n <= 66; ++n)
      record->set(numbered("inven", n), amf3::makeArray({true, true, n, numbered("i", n)}));
    // The record has to be in place before getAccess hands the host over.
    host.Game[1] = record;
    root = level_runtime::makeLevelRoot(
        std::make_shared<const level_runtime::LevelDefinition>(crowdedLevel()));
    engine.stage().addChild(root);
    root->getAccess(&host, {}, "english");
    gm = root->controller();
    gm->screens().continuefun();
    engine.advanceBy(5);
  }
  ~Level() { root->removeFromParent(); }
};

void BM_EmptyEngineTick(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.tickFrame();
}
BENCHMARK(BM_EmptyEngineTick);

void BM_LevelEngineTick(benchmark::State& state) {
  engine::Engine engine;
  Level level(engine);
  for (auto _ : state) engine.tickFrame();
}
BENCHMARK(BM_LevelEngineTick);

// The press happens once, outside the loop, so the moves alone are timed. x climbs from 101 to
// 301, then starts again at 100.
void BM_DragPointerMove(benchmark::State& state) {
  engine::Engine engine;
  Level level(engine);
  engine::Point from = level.gm->inventory().slot(1)->stageBounds().center();
  engine.pointerDown(from);
  double x = 100;
  for (auto _ : state) {
    x = x > 300 ? 100 : x + 1;
    engine.pointerMove({x, 400});
  }
  engine.pointerUp({x, 400});
}
BENCHMARK(BM_DragPointerMove);

void BM_ReleaseOverSixtyRules(benchmark::State& state) {
  engine::Engine engine;
  Level level(engine);
  engine::Point from = level.gm->inventory().slot(1)->stageBounds().center();
  for (auto _ : state) {
    // Picking the item up and carrying it are left out of the time; only the release is measured.
    state.PauseTiming();
    engine.pointerDown(from);
    engine.pointerMove({150, 500});
    state.ResumeTiming();
    engine.pointerUp({150, 500});
  }
  if (!level.gm->inventoryPictures().empty() && level.gm->flag("hit1"))
    state.SkipWithError("a rule hit: the release should miss every target");
}
BENCHMARK(BM_ReleaseOverSixtyRules);

}  // namespace
