#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/host_shell.h"
#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/net/fetcher.h"
#include "platform/settings.h"
#include "platform/stage_presenter.h"
#include "platform/storage.h"
#include "platform/window.h"
#include "tools/driver/driver_target.h"

namespace app {

// A start that cannot go on (another game holds the data directory, or none
// is usable): the message for the player, and the process's exit status.
struct StartRefused : std::runtime_error {
  StartRefused(const std::string& message, int status)
      : std::runtime_error(message), status(status) {}
  int status;
};
// Exit status of a start refused because another game uses the directory.
inline constexpr int kExitAlreadyRunning = 3;

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> script;
  bool help = false;
};

// Reads the command line; settings assignments (--set key=value) are applied
// to the settings table. Returns the problems found, empty when all is well.
std::vector<std::string> parseCommandLine(std::vector<std::string> args, Options& options,
                                          platform::Settings& settings);
std::string usage();

// The whole program: engine, platform services and the host shell, run in a
// window or headless under the scripted driver.
class App : public driver::DriverTarget {
 public:
  App(Options options, platform::Settings settings);
  ~App() override;

  // Runs until the player quits (window) or the script ends (headless);
  // returns the process exit status.
  int run();

  // DriverTarget.
  engine::Engine& engine() override { return *engine_; }
  void advance(std::int64_t ms) override;
  std::string screenLabel() override;
  int loadedLevelNumber() override;
  contract::LevelControllerContract* levelController() override;
  contract::HostShellContract* host() override;
  void backKey() override;
  void focusLost() override;
  void focusBack() override;
  bool advertClose() override;
  bool setNetwork(bool reachable) override;
  void moveWallClock(double seconds) override { wallClockOffsetMs_ += seconds * 1000.0; }
  void setNextRandom(double r) override { nextRandoms_.push_back(r); }
  std::string screenshot(const std::filesystem::path& file) override;
  bool wallClock() override { return window_ != nullptr; }
  double cpuSeconds() override;
  std::optional<amf3::Value> saveFileRecord() override;
  std::filesystem::path analyticsFile() override;
  std::vector<std::string> soundsPlayed() override;

 private:
  int runWindow();
  int runScript(const std::string& path);
  // Gives the window's back key, focus and close to the host.
  void connect(platform::Window& window);
  // Called after every advance of the window's loop: false once quitting.
  bool keepRunning();
  double wallClockMs() const;
  double nextRandom();

  Options options_;
  std::filesystem::path dataDir_;
  // Held for the whole run: one game per data directory.
  std::optional<platform::DirectoryLock> dataDirLock_;
  std::unique_ptr<engine::Engine> engine_;
  platform::Mixer mixer_;
  std::shared_ptr<platform::Browser> browser_;
  std::unique_ptr<platform::HttpsFetcher> fetcher_;
  platform::Services services_;
  std::shared_ptr<host::HostShell> host_;
  double wallClockOffsetMs_ = 0;
  std::deque<double> nextRandoms_;
  bool quitRequested_ = false;
  platform::Window* window_ = nullptr;  // while a script plays in a window
  // Headless: the picture the window would show, drawn as the window draws it.
  std::unique_ptr<platform::StagePresenter> presenter_;
  std::int64_t presentedTick_ = -1;
};

}  // namespace app
