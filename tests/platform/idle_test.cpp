/*
 * Drives an IdleMonitor by moving the engine's time with advanceTo, so the threshold's edge can be
 * checked on both sides without waiting. A spell without input yields one report, input starts a
 * new spell, and destroying the monitor ends the reports.
 */
#include "platform/idle.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace platform {
namespace {

TEST(IdleMonitor, ReportsOncePerSpellAfterTheThresholdWithoutInput) {
  engine::Engine engine;
  int reports = 0;
  IdleMonitor idle(engine, 40000, [&] { ++reports; });
  engine.advanceTo(39999);
  EXPECT_EQ(reports, 0);
  engine.advanceTo(40000);
  EXPECT_EQ(reports, 1);
  engine.advanceTo(200000);  // still the same spell
  EXPECT_EQ(reports, 1);

  // A pointer move counts as input at the current time, so the next report is due at 200000 +
  // 40000 = 240000.
  engine.pointerMove({10, 10});  // at 200000
  engine.advanceTo(239999);
  EXPECT_EQ(reports, 1);
  engine.advanceTo(240000);
  EXPECT_EQ(reports, 2);
}

TEST(IdleMonitor, InputRestartsTheCountdown) {
  engine::Engine engine;
  int reports = 0;
  IdleMonitor idle(engine, 40000, [&] { ++reports; });
  // The inputs come 30000 apart, less than the threshold, and the last one at 150000 is where the
  // countdown starts.
  for (int i = 1; i <= 5; ++i) {
    engine.advanceTo(i * 30000);
    engine.noteInput();
  }
  EXPECT_EQ(reports, 0);
  engine.advanceTo(150000 + 39999);
  EXPECT_EQ(reports, 0);
  engine.advanceTo(150000 + 40000);
  EXPECT_EQ(reports, 1);
}

TEST(IdleMonitor, StopsReportingWhenDestroyed) {
  engine::Engine engine;
  int reports = 0;
  {
    // The monitor goes at the end of this block while the engine lives on, so a timer left behind
    // would still raise the count.
    IdleMonitor idle(engine, 1000, [&] { ++reports; });
  }
  engine.advanceTo(5000);
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace platform
