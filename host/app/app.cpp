#include "host/app/app.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "host/panels/house_adverts.h"
#include "host/save/save_file.h"
#include "platform/desktop_services.h"
#include "platform/offscreen.h"
#include "platform/storage.h"
#include "platform/window.h"
#include "tools/driver/script_driver.h"

namespace app {

namespace {

std::filesystem::path executableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path();
  return exe.parent_path();
}

// Installed, the level modules lie in the private library folder; run from the build
// folder, beside the binary.
std::filesystem::path installedModuleDirectory() {
  const std::filesystem::path bin = executableDirectory();
  const std::filesystem::path installed = (bin / QUARROWIN_MODULES_FROM_BIN).lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(installed, error) ? installed : bin;
}

// Set by SIGTERM, SIGINT and SIGHUP (logout, Ctrl-C): the window loop then
// quits as the player would, saving first.
std::atomic<bool> quitSignalled{false};
extern "C" void onQuitSignal(int) { quitSignalled = true; }

// Each advance of the driver is cut into steps of about a frame, so frame
// work (downloads, watches) happens as it would while the game runs.
constexpr std::int64_t kDriverStepMs = 16;
// How far a pixel of the window's picture may stray from the stage drawn
// whole: cached art is composited over what lies below in one step, where
// drawing it straight composites each of its shapes, and the roundings of the
// two differ by a few levels where its translucent shapes overlap.
constexpr int kWindowTolerance = 4;

// A value that is not a number, or is negative, keeps the default.
platform::TransferLimits transferLimits(const platform::Settings& settings) {
  platform::TransferLimits limits;
  const int deadline = settings.getInt("download_deadline_s", -1);
  if (deadline >= 0) limits.deadlineMs = std::int64_t{deadline} * 1000;
  const int rate = settings.getInt("download_min_rate", -1);
  if (rate >= 0) limits.minimumBytesPerSecond = static_cast<std::uint64_t>(rate);
  return limits;
}

}  // namespace

std::string usage() {
  std::string text =
      "usage: quarrowin [--headless] [--data-dir DIR] [--script FILE] [--set key=value]...\n"
      "  --headless       no window and no audio device (needs --script)\n"
      "  --data-dir DIR   where the save file lives (default: the per-user data directory)\n"
      "  --script FILE    play the commands of FILE and exit: on virtual time when headless,\n"
      "                   else in the window on the wall clock\n"
      "  --set key=value  override a setting; the settings and their defaults:\n";
  platform::Settings defaults;
  for (const auto& [key, value] : defaults.all()) text += "      " + key + " = " + value + "\n";
  return text;
}

std::vector<std::string> parseCommandLine(std::vector<std::string> args, Options& options,
                                          platform::Settings& settings) {
  std::vector<std::string> problems = settings.takeCommandLine(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) {
        problems.push_back(arg + " needs a value");
        return;
      }
      into = args[++i];
    };
    if (arg == "--headless")
      options.headless = true;
    else if (arg == "--data-dir")
      value(options.dataDir);
    else if (arg == "--script")
      value(options.script);
    else if (arg == "--help" || arg == "-h")
      options.help = true;
    else
      problems.push_back("unknown argument " + arg);
  }
  if (options.headless && !options.script) problems.push_back("--headless needs --script FILE");
  return problems;
}

App::App(Options options, platform::Settings settings) : options_(std::move(options)) {
  platform::StorageOptions storage;
  storage.explicitPath = options_.dataDir;
  auto location = platform::resolveStorageDirectory(storage);
  if (!location.ok()) throw StartRefused(location.error, 1);
  for (const auto& ignored : location.ignored)
    std::cerr << "quarrowin: ignored: " << ignored << "\n";
  dataDir_ = location.directory;
  // Before anything reads or writes there: a second game on the same save
  // would overwrite the first one's progress.
  std::string lockMessage;
  switch (platform::DirectoryLock::take(dataDir_, dataDirLock_, lockMessage)) {
    case platform::DirectoryLock::Outcome::Taken:
      break;
    case platform::DirectoryLock::Outcome::HeldElsewhere:
      throw StartRefused(lockMessage + ". Close it first: two games cannot share one save.",
                         kExitAlreadyRunning);
    case platform::DirectoryLock::Outcome::Failed:
      throw StartRefused(lockMessage, 1);
  }
  // This game alone writes here now: what a killed one left half written goes.
  host::SaveFile(dataDir_).removeLeftTemporaries();

  engine::EngineConfig config;
  config.frameRate = settings.getDouble("frame_rate", 24);
  if (config.frameRate <= 0) config.frameRate = 24;
  engine_ = std::make_unique<engine::Engine>(config);
  engine_->setAudio(&mixer_);

  if (options_.headless)
    browser_ = std::make_shared<platform::RecordingBrowser>();
  else
    browser_ = std::make_shared<platform::SystemBrowser>();
  engine_->setLinkOpener(
      [browser = browser_](const std::string& url) { return browser->open(url); });

  platform::FetcherSettings fetcherSettings;
  engine::Engine* engine = engine_.get();
  fetcherSettings.clock = [engine] { return engine->now(); };
  fetcherSettings.caFile = settings.get("ca_file");
  fetcherSettings.limits = transferLimits(settings);
  fetcher_ = std::make_unique<platform::HttpsFetcher>(fetcherSettings);

  services_ = platform::makeDesktopServices(*engine_, settings, dataDir_, browser_);

  host::HostEnvironment environment;
  environment.settings = std::move(settings);
  environment.dataDirectory = dataDir_;
  environment.moduleDirectory = installedModuleDirectory();
  environment.services = services_;
  environment.browser = browser_;
  environment.fetcher = fetcher_.get();
  environment.wallClockMs = [this] { return wallClockMs(); };
  environment.random = [this] { return nextRandom(); };
  environment.exitApplication = [this] { quitRequested_ = true; };
  host_ = std::make_shared<host::HostShell>(std::move(environment));
  if (auto* house = dynamic_cast<platform::DesktopAdverts*>(services_.adverts.get().get()))
    host::placeHouseAdverts(*host_, *house);
  engine_->stage().addChild(host_);
}

App::~App() {
  if (host_) host_->removeFromParent();
  host_.reset();
}

double App::wallClockMs() const {
  using namespace std::chrono;
  double real = static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  return real + wallClockOffsetMs_;
}

double App::nextRandom() {
  if (!nextRandoms_.empty()) {
    double r = nextRandoms_.front();
    nextRandoms_.pop_front();
    return r;
  }
  static std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

int App::run() {
  if (options_.script) return runScript(*options_.script);
  return runWindow();
}

void App::connect(platform::Window& window) {
  window.onBackKey = [this] { backKey(); };
  window.onBackground = [this] { focusLost(); };
  window.onForeground = [this] { focusBack(); };
  // Closing the window is quitting: the running level's progress reaches the
  // save file first, as with the pause popup's quit.
  window.onQuit = [this] { host_->quitFun(); };
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool App::keepRunning() {
  if (quitSignalled.exchange(false)) host_->quitFun();
  return !quitRequested_;
}

int App::runWindow() {
  mixer_.openDevice();
  platform::Window window(*engine_);
  connect(window);
  window.runLoop([this] { return keepRunning(); });
  return 0;
}

int App::runScript(const std::string& path) {
  std::ifstream script(path);
  if (!script) {
    std::cerr << "quarrowin: cannot read script " << path << "\n";
    return 2;
  }
  driver::ScriptDriver driver(*this, std::cout);
  if (options_.headless) {
    const engine::EngineConfig& config = engine_->config();
    presenter_ = std::make_unique<platform::StagePresenter>(static_cast<int>(config.stageWidth),
                                                            static_cast<int>(config.stageHeight));
    return driver.run(script, path);
  }
  // The script plays in a real window on the wall clock.
  mixer_.openDevice();
  platform::Window window(*engine_);
  connect(window);
  window_ = &window;
  int result = driver.run(script, path);
  window_ = nullptr;
  return result;
}

void App::advance(std::int64_t ms) {
  if (window_) {
    if (!quitRequested_) window_->runFor(ms, [this] { return keepRunning(); });
    return;
  }
  while (ms > 0 && !quitRequested_) {
    std::int64_t step = std::min(ms, kDriverStepMs);
    // Transfers need real time to move: give the network a moment each step.
    if (fetcher_->activeCount() > 0) fetcher_->waitForActivity(2);
    engine_->advanceBy(step);
    ms -= step;
    // The window would draw once a frame tick.
    if (presenter_ && engine_->framesTicked() != presentedTick_) {
      presentedTick_ = engine_->framesTicked();
      presenter_->update(*engine_);
    } else if (presenter_) {
      presenter_->prepare(*engine_);  // as the window does between frames
    }
  }
}

double App::cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string App::screenLabel() { return host_->screenLabel(); }
int App::loadedLevelNumber() { return host_->loadedLevelNumber(); }
contract::LevelControllerContract* App::levelController() { return host_->levelController(); }
contract::HostShellContract* App::host() { return host_.get(); }
void App::backKey() {
  engine_->noteInput();
  host_->buttonPressed();
}
void App::focusLost() { host_->deActivate(); }
void App::focusBack() {}

bool App::advertClose() {
  auto* adverts = dynamic_cast<platform::DesktopAdverts*>(services_.adverts.get().get());
  if (!adverts || !adverts->screenShown()) return false;
  adverts->closeScreen();
  return true;
}

bool App::setNetwork(bool reachable) {
  auto* network = dynamic_cast<platform::DesktopReachability*>(services_.reachability.get().get());
  if (!network) return false;
  network->setReachable(reachable);
  return true;
}

std::string App::screenshot(const std::filesystem::path& file) {
  std::string unwritten = "could not write " + file.string();
  if (window_) {
    window_->present();
    const platform::Offscreen* shown = window_->backBuffer();
    if (!shown) return "the window has shown nothing yet";
    return shown->writePng(file) ? "" : unwritten;
  }
  platform::Offscreen offscreen(static_cast<int>(engine_->config().stageWidth),
                                static_cast<int>(engine_->config().stageHeight));
  offscreen.render(*engine_);
  if (!offscreen.writePng(file)) return unwritten;
  if (!presenter_) return "";
  // The stage drawn whole must be what the window shows, drawn only where
  // it changed.
  presenter_->update(*engine_);
  engine::Rect wrong =
      platform::differingPixels(presenter_->picture(), offscreen, kWindowTolerance);
  if (wrong.empty()) return "";
  std::filesystem::path shown = file;
  shown.replace_extension(".window.png");
  presenter_->picture().writePng(shown);
  std::ostringstream problem;
  problem << "the window would show something else in " << wrong.w << "x" << wrong.h << " px at ("
          << wrong.x << ", " << wrong.y << "): see " << shown.string();
  return problem.str();
}

std::optional<amf3::Value> App::saveFileRecord() {
  host_->flushSaves();  // a save during play may still be on its way to the disk
  host::SaveFile file(dataDir_);
  auto result = file.read();
  if (result.status != host::ReadStatus::Ok) return std::nullopt;
  return amf3::Value(result.record);
}

std::filesystem::path App::analyticsFile() { return dataDir_ / "analytics.jsonl"; }

std::vector<std::string> App::soundsPlayed() { return mixer_.played(); }

}  // namespace app
