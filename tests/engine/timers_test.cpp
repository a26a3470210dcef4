/*
 * Checks when and in what order timers run on the engine's virtual clock. Each test sets timers,
 * moves the clock with advanceBy and compares what the callbacks recorded. A callback sees
 * engine.now() at its own due moment, even when one large step covers many timers. The last tests
 * mix timers with frame ticks and tweens, which share that clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using Times = std::vector<std::int64_t>;

class TimersTest : public testing::Test {
 public:  // the table rows below set up timers through the fixture
  engine::Engine engine;
  // Refers into engine, so it must stay declared after it: members are initialised in order of
  // declaration.
  engine::Timers& timers = engine.timers();
  Times ran;
  std::function<void()> note() {
    return [this] { ran.push_back(engine.now()); };
  }
};

TEST_F(TimersTest, DelaysAndIntervalsRunAtTheirExactTimes) {
  timers.setTimeout(5, note());
  timers.setInterval(1000, note());
  timers.setTimeout(2000, note());
  // One step covers everything: the interval runs at 1000, 2000 and 3000, and its next run at 4000
  // lies beyond the end.
  engine.advanceBy(3500);
  EXPECT_EQ(ran, (Times{5, 1000, 2000, 2000, 3000})) << "same moment: the older timer first";
}

TEST_F(TimersTest, CancellingBeforeAndDuringCallbacks) {
  struct Row {
    const char* what;
    std::function<void(TimersTest&)> setUp;
    Times expected;
  };
  const std::vector<Row> rows = {
      {"delay cleared before it is due",
       [](TimersTest& t) {
         auto id = t.timers.setTimeout(100, t.note());
         t.timers.setTimeout(50, [&t, id] { t.timers.clear(id); });
       },
       {}},
      {"interval clears itself on its third run",
       [](TimersTest& t) {
         // The callback needs its own timer's id, which is known only after setInterval returns,
         // so both share a slot that is filled afterwards.
         auto id = std::make_shared<engine::TimerId>();
         *id = t.timers.setInterval(10, [&t, id] {
           t.ran.push_back(t.engine.now());
           if (t.ran.size() == 3) t.timers.clear(*id);
         });
       },
       {10, 20, 30}},
      {"a timer due at the same moment, cleared by the one before it",
       [](TimersTest& t) {
         auto later = std::make_shared<engine::TimerId>();
         t.timers.setTimeout(40, [&t, later] { t.timers.clear(*later); });
         *later = t.timers.setTimeout(40, t.note());
       },
       {}},
      {"interval cleared by a delay",
       [](TimersTest& t) {
         auto id = t.timers.setInterval(30, t.note());
         t.timers.setTimeout(70, [&t, id] { t.timers.clear(id); });
       },
       {30, 60}},
      {"zero period counts as one millisecond; at 3 the interval is older than its clearing delay",
       [](TimersTest& t) {
         auto id = t.timers.setInterval(0, t.note());
         t.timers.setTimeout(3, [&t, id] { t.timers.clear(id); });
       },
       {1, 2, 3}},
  };
  for (const auto& row : rows) {
    ran.clear();
    // The rows share one engine whose clock keeps going: the second row starts at 200. Times are
    // made relative to the start before they are compared.
    std::int64_t start = engine.now();
    row.setUp(*this);
    engine.advanceBy(200);
    for (auto& t : ran) t -= start;
    EXPECT_EQ(ran, row.expected) << row.what;
    // A timer left over would also run into the next row.
    EXPECT_EQ(timers.count(), 0u) << row.what;
  }
}

TEST_F(TimersTest, ADelaySetInACallbackCountsFromThatMoment) {
  timers.setTimeout(100, [&] {
    // The outer timer runs at 100, and a delay of 0 set there still runs at 100, within the same
    // step. It is not raised to one millisecond as an interval's period is.
    timers.setTimeout(0, note());
    timers.setTimeout(50, note());
  });
  engine.advanceBy(1000);
  EXPECT_EQ(ran, (Times{100, 150}));
}

TEST_F(TimersTest, IdsAreNeverReused) {
  auto a = timers.setTimeout(1, [] {});
  engine.advanceBy(10);
  EXPECT_FALSE(timers.active(a));
  auto b = timers.setTimeout(1, [] {});
  EXPECT_NE(a, b);
  // The id is spent, and clearing it must not touch b.
  timers.clear(a);  // harmless
  EXPECT_TRUE(timers.active(b));
  // The clock stands at 10 when b is set with a delay of 1.
  EXPECT_EQ(timers.nextDue(), 11);
}

TEST_F(TimersTest, TimersAndFrameTicksRunInTimeOrder) {
  std::vector<std::string> order;
  auto listener = engine::make<engine::DisplayObject>();
  engine.stage().addChild(listener);
  listener->on(engine::EventType::EnterFrame, "t",
               [&](engine::Event&) { order.push_back("frame@" + std::to_string(engine.now())); });
  timers.setTimeout(50, [&] { order.push_back("delay@" + std::to_string(engine.now())); });
  // Chosen to fall on the same millisecond as the second frame tick.
  timers.setTimeout(83, [&] { order.push_back("delay@" + std::to_string(engine.now())); });
  engine.advanceBy(90);
  EXPECT_EQ(order, (std::vector<std::string>{"frame@41", "delay@50", "delay@83", "frame@83"}))
      << "at one moment the timers run before the frame";
}

TEST_F(TimersTest, ATweenIsBroughtToEachTimersMoment) {
  auto item = engine::make<engine::DisplayObject>();
  // Linear from 0 to 100 in 100 ms, so x equals the elapsed milliseconds. The timer must find 37,
  // not the value from the start or the end of the step.
  engine.tweens().to(item, engine::TweenTo{.x = 100}, 100, engine::Ease::Linear);
  double seen = -1;
  timers.setTimeout(37, [&] { seen = item->x; });
  engine.advanceBy(100);
  EXPECT_DOUBLE_EQ(seen, 37);
}

}  // namespace
