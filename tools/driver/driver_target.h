#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "amf3/value.h"
#include "engine/engine.h"
#include "level_runtime/level_contract.h"

namespace driver {

// What the scripted driver needs of the running program. The application
// implements it over its real engine, host and platform services.
class DriverTarget {
 public:
  virtual ~DriverTarget() = default;

  virtual engine::Engine& engine() = 0;
  // Runs the program for ms of virtual time without input (the platform's
  // per-tick work included: downloads, adverts).
  virtual void advance(std::int64_t ms) = 0;

  virtual std::string screenLabel() = 0;
  virtual int loadedLevelNumber() = 0;  // 0 when no level is loaded
  virtual contract::LevelControllerContract* levelController() = 0;
  virtual contract::HostShellContract* host() = 0;

  virtual void backKey() = 0;
  virtual void focusLost() = 0;
  virtual void focusBack() = 0;
  // Closes the advert on screen; false when none shows.
  virtual bool advertClose() = 0;
  // Makes the network reachable or not, as the platform would report it;
  // false when this program's network cannot be changed.
  virtual bool setNetwork(bool /*reachable*/) { return false; }
  virtual void moveWallClock(double seconds) = 0;
  virtual void setNextRandom(double r) = 0;

  // Writes a PNG of what the screen shows; empty when done, else what went
  // wrong.
  virtual std::string screenshot(const std::filesystem::path& file) = 0;
  // Whether waits take wall-clock time (a real window) rather than virtual time.
  virtual bool wallClock() { return false; }
  // CPU time the process has used, in seconds.
  virtual double cpuSeconds() { return 0; }
  // The save file on disk, decoded; nullopt when missing or unreadable.
  virtual std::optional<amf3::Value> saveFileRecord() = 0;
  virtual std::filesystem::path analyticsFile() = 0;
  // Names of the sounds played since the start, in order.
  virtual std::vector<std::string> soundsPlayed() = 0;
};

}  // namespace driver
