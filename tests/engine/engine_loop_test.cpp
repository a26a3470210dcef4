/*
 * Checks how the engine turns elapsed milliseconds into frame ticks and what a tick does to
 * listeners and clips. Time is driven by hand through advanceTo and advanceBy, or skipped by
 * calling tickFrame directly, so the results do not depend on a real clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_tree.h"

namespace {

using Times = std::vector<std::int64_t>;

// Returns the engine time at each tick up to and including until. The engine is local, so it is
// gone before the next call builds its own.
Times tickTimes(double frameRate, std::int64_t until) {
  engine::EngineConfig config;
  config.frameRate = frameRate;
  engine::Engine engine(config);
  Times times;
  auto o = engine_test::group("o");
  engine.stage().addChild(o);
  o->on(engine::EventType::EnterFrame, "t", [&](engine::Event&) { times.push_back(engine.now()); });
  // Uneven steps must not change when ticks happen.
  for (std::int64_t t = 0; t <= until; t += 7) engine.advanceTo(t);
  // Steps of 7 stop at 994 for an end of 1000; this call covers the rest, without which the tick
  // at 1000 would be missed.
  engine.advanceTo(until);
  EXPECT_EQ(engine.framesTicked(), static_cast<std::int64_t>(times.size()));
  return times;
}

TEST(EngineLoop, FrameTicksFallOnWholeMillisecondsOfTheFrameRate) {
  Times at24 = tickTimes(24, 1000);
  ASSERT_EQ(at24.size(), 24u);
  for (std::size_t k = 1; k <= at24.size(); ++k)
    EXPECT_EQ(at24[k - 1], static_cast<std::int64_t>(k * 1000 / 24)) << "tick " << k;
  // Times are rounded down from the exact multiple, so the error does not add up: 2000/24 gives
  // 83, not 2 times 41.
  EXPECT_EQ((Times{at24[0], at24[1], at24[2], at24[23]}), (Times{41, 83, 125, 1000}));
  EXPECT_EQ(tickTimes(30, 100), (Times{33, 66, 100}));
}

TEST(EngineLoop, EnterFrameReachesListenersOnTheStageOnly) {
  engine::Engine engine;
  int onStage = 0, off = 0;
  auto a = engine_test::group("a");
  auto b = engine_test::group("b");
  engine.stage().addChild(a);
  a->on(engine::EventType::EnterFrame, "t", [&](engine::Event& e) {
    ++onStage;
    EXPECT_EQ(e.target, a.get());
  });
  b->on(engine::EventType::EnterFrame, "t", [&](engine::Event&) { ++off; });
  // Long enough for the ticks at 41, 83 and 125, delivered within a single call.
  engine.advanceBy(125);
  EXPECT_EQ(onStage, 3);
  EXPECT_EQ(off, 0);
}

TEST(EngineLoop, ClipsAddedDuringATickStartAtTheirFirstFrame) {
  engine::Engine engine;
  auto spawner = engine::make<engine::Clip>(2);
  std::shared_ptr<engine::Clip> spawned;
  spawner->setFrameAction(2, [&] {
    if (spawned) return;
    spawned = engine::make<engine::Clip>(3);
    engine.stage().addChild(spawned);
  });
  engine.stage().addChild(spawner);
  // Moves spawner from frame 1 to 2, whose action adds a clip to the stage while the tick is still
  // under way.
  engine.tickFrame();
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->currentFrame(), 1) << "not advanced in the tick that made it";
  engine.tickFrame();
  EXPECT_EQ(spawned->currentFrame(), 2);
}

TEST(EngineLoop, TimeNeverRunsBackwards) {
  engine::Engine engine;
  engine.advanceTo(500);
  engine.advanceTo(100);
  EXPECT_EQ(engine.now(), 500);
  // 500 ms at 24 frames a second is 12 ticks; the step back adds none.
  EXPECT_EQ(engine.framesTicked(), 12);
}

}  // namespace
