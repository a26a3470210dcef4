#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/timers.h"

namespace engine {
class Engine;
}

namespace platform {

// The application's idle report: onIdle runs once when no pointer or key input
// has come for threshold milliseconds of engine time, and again only after new
// input was followed by another idle spell. It runs on the engine's clock, so
// headless runs and tests see it exactly.
class IdleMonitor {
 public:
  // How soon after an idle report new input is noticed.
  static constexpr std::int64_t kRecheckMs = 1000;

  IdleMonitor(engine::Engine& engine, std::int64_t thresholdMs, std::function<void()> onIdle);
  ~IdleMonitor();
  IdleMonitor(const IdleMonitor&) = delete;
  IdleMonitor& operator=(const IdleMonitor&) = delete;

 private:
  void schedule(std::int64_t at);
  void check();

  engine::Engine& engine_;
  std::int64_t threshold_;
  std::function<void()> onIdle_;
  engine::TimerId timer_ = 0;
  std::int64_t reportedFor_ = -1;  // input time of the last idle report
};

}  // namespace platform
