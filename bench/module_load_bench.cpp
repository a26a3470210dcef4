// Module start, cold: an installed level module opened, its root made, placed
// and handed the host, and the start screen's first frame drawn, against a
// dlopen of an empty library. Each measurement runs once in a fresh process
// (this program started again with --measure), so nothing of an earlier load
// is warm; the module and the reference alternate within every iteration.
//
// Before the clock starts, both children have run the real host to its title
// and its first set page and drawn them, as it has when a level loads; the
// module's frame is then drawn without the host's page under it. The
// reference times dlopen and dlsym of the empty library (closed after). The
// host's title and set page are timed too: in a fresh process they are the
// first texts set, and so pay for reading the fonts.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include "engine/engine.h"
#include "host/host_shell.h"
#include "level_runtime/level_contract.h"
#include "platform/offscreen.h"
#include "tests/support/fake_host.h"

extern char** environ;

namespace {

const std::string kBin = QUARROWIN_BIN_DIR;

// Where one cold start spends its time, in nanoseconds.
struct Phases {
  long long open = 0;   // dlopen with its relocations and constructors, dlsym
  long long root = 0;   // the entry point, the level's definition and its root
  long long place = 0;  // the root placed: its first frame makes the controller and start screen
  long long handshake = 0;  // getAccess with the host
  long long draw = 0;       // the first frame drawn
  long long total() const { return open + root + place + handshake + draw; }
};

using Clock = std::chrono::steady_clock;

long long since(Clock::time_point& mark) {
  auto now = Clock::now();
  long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mark).count();
  mark = now;
  return ns;
}

// ---- In the child -------------------------------------------------------------

[[gnu::noinline]] Phases measureEmptyLibrary() {
  Phases p;
  auto mark = Clock::now();
  void* handle = dlopen((kBin + "/quarrowin_bench_empty_module.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle || !dlsym(handle, "quarrowin_empty_module")) return {};
  p.open = since(mark);
  dlclose(handle);
  return p;
}

[[gnu::noinline]] Phases measureModule(int level, engine::Engine& engine,
                                       platform::Offscreen& surface) {
  Phases p;
  test_support::FakeHost host(level);
  auto mark = Clock::now();
  void* handle =
      dlopen((kBin + "/Game" + std::to_string(level) + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry =
      handle ? reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle, QUARROWIN_LEVEL_ENTRY_NAME))
             : nullptr;
  if (!entry) return {};
  p.open = since(mark);
  const contract::LevelModuleInfo* info = entry();
  if (!info || info->abiVersion != contract::kLevelAbiVersion) return {};
  std::shared_ptr<contract::LevelRootContract> root;
  info->makeRoot(&root);
  p.root = since(mark);
  engine.stage().addChild(root);
  p.place = since(mark);
  root->getAccess(&host, {}, "english");
  p.handshake = since(mark);
  surface.render(engine);
  p.draw = since(mark);
  if (root->gameMc()->currentLabel() != "start") return {};
  root->removeFromParent();
  return p;
}

// The host's own first frames in the same fresh process, in nanoseconds: its
// title and then its first set page, the first texts the process sets.
struct HostFrames {
  long long title = 0;
  long long sets = 0;
};

[[gnu::noinline]] HostFrames drawHostScreens(engine::Engine& engine, platform::Offscreen& surface,
                                             host::HostShell& shell) {
  HostFrames frames;
  auto mark = Clock::now();
  surface.render(engine);
  frames.title = since(mark);
  shell.selectGameFun(1);
  surface.render(engine);
  frames.sets = since(mark);
  return frames;
}

// A fresh data directory for the host, removed with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrowin-bench-XXXXXX");
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int child(const std::string& subject) {
  engine::Engine engine;
  platform::Offscreen surface(480, 800);
  ScratchDirectory data;
  host::HostEnvironment environment;
  environment.dataDirectory = data.path();
  environment.moduleDirectory = kBin;
  environment.wallClockMs = [] { return 1.7e12; };
  auto shell = engine::make<host::HostShell>(std::move(environment));
  engine.stage().addChild(shell);
  engine.advanceBy(4300);  // start-up and intro to the title
  HostFrames host = drawHostScreens(engine, surface, *shell);
  shell->removeFromParent();
  Phases p = subject == "empty" ? measureEmptyLibrary()
                                : measureModule(std::stoi(subject), engine, surface);
  if (p.total() == 0) return 1;
  std::printf("%lld %lld %lld %lld %lld %lld %lld\n", p.open, p.root, p.place, p.handshake, p.draw,
              host.title, host.sets);
  return 0;
}

// ---- In the benchmark ---------------------------------------------------------

// Runs this program again to measure one subject in a fresh process.
bool spawnMeasure(const std::string& subject, Phases& out, HostFrames& host) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string self = "/proc/self/exe", flag = "--measure";
  std::array<char*, 4> argv{self.data(), flag.data(), const_cast<char*>(subject.c_str()), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream in(text);
  in >> out.open >> out.root >> out.place >> out.handshake >> out.draw >> host.title >> host.sets;
  return static_cast<bool>(in);
}

void BM_ColdModuleToFirstFrame(benchmark::State& state) {
  const std::string level = std::to_string(state.range(0));
  Phases sum, reference;
  double ratios = 0;
  bool moduleFirst = true;
  for (auto _ : state) {
    Phases module, empty;
    HostFrames host;
    bool ok = moduleFirst ? spawnMeasure(level, module, host) && spawnMeasure("empty", empty, host)
                          : spawnMeasure("empty", empty, host) && spawnMeasure(level, module, host);
    moduleFirst = !moduleFirst;
    if (!ok) {
      state.SkipWithError("a measuring child failed");
      return;
    }
    state.SetIterationTime(static_cast<double>(module.total()) * 1e-9);
    ratios += static_cast<double>(module.total()) / static_cast<double>(empty.total());
    sum.open += module.open;
    sum.root += module.root;
    sum.place += module.place;
    sum.handshake += module.handshake;
    sum.draw += module.draw;
    reference.open += empty.open;
  }
  auto avgUs = [](long long ns) {
    return benchmark::Counter(static_cast<double>(ns) * 1e-3, benchmark::Counter::kAvgIterations);
  };
  state.counters["x_empty_dlopen"] = benchmark::Counter(ratios, benchmark::Counter::kAvgIterations);
  state.counters["empty_dlopen_us"] = avgUs(reference.open);
  state.counters["open_us"] = avgUs(sum.open);
  state.counters["root_us"] = avgUs(sum.root);
  state.counters["place_us"] = avgUs(sum.place);
  state.counters["handshake_us"] = avgUs(sum.handshake);
  state.counters["draw_us"] = avgUs(sum.draw);
}
BENCHMARK(BM_ColdModuleToFirstFrame)
    ->Arg(1)
    ->Arg(41)
    ->Arg(81)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// Also reports the host's first title and set page in each child, and their
// ratios to that child's dlopen of the empty library.
void BM_ColdDlopenEmptyLibrary(benchmark::State& state) {
  HostFrames sum;
  double titleRatios = 0, setsRatios = 0;
  for (auto _ : state) {
    Phases empty;
    HostFrames host;
    if (!spawnMeasure("empty", empty, host)) {
      state.SkipWithError("a measuring child failed");
      return;
    }
    state.SetIterationTime(static_cast<double>(empty.total()) * 1e-9);
    sum.title += host.title;
    sum.sets += host.sets;
    titleRatios += static_cast<double>(host.title) / static_cast<double>(empty.total());
    setsRatios += static_cast<double>(host.sets) / static_cast<double>(empty.total());
  }
  auto average = [](double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  };
  state.counters["title_draw_us"] = average(static_cast<double>(sum.title) * 1e-3);
  state.counters["sets_draw_us"] = average(static_cast<double>(sum.sets) * 1e-3);
  state.counters["title_x_dlopen"] = average(titleRatios);
  state.counters["sets_x_dlopen"] = average(setsRatios);
}
BENCHMARK(BM_ColdDlopenEmptyLibrary)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--measure") == 0) return child(argv[2]);
  // Repetitions of the benchmarks alternate in a random order.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
