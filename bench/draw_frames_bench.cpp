// Frames of the running game as the window draws them: the host with a level
// module loaded, played by the scripted driver, its stage kept on screen by the
// window's presenter. Each frame is paired with the reference measured in the
// same process: a plain blit of a 480 x 800 ARGB image onto the 480 x 800
// picture (cairo_paint with the SOURCE operator, no scaling: a copy of 1.5 MB),
// the least any drawing of a whole frame costs. Both are timed in the thread's
// CPU time. On a shared machine the speed of both drifts, so each measured
// frame is followed by blits of its own (the median of 21 is its reference),
// and the counter "blits", a frame's cost over its reference, is the median of
// the iterations' ratios; "blit_us" is the references' median.
//
//   quarrowin_bench_draw_frames --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <time.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "host/app/app.h"
#include "platform/stage_presenter.h"
#include "tools/driver/script_driver.h"

namespace {

// Frames and the reference are timed in the thread's CPU time: what the work
// costs, not how long other processes kept it waiting.
double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The window draws at most once a timeline frame.
constexpr std::int64_t kFrameMs = 1000 / 24;

double seconds(double from) { return cpuNow() - from; }

// The reference: one plain blit of a stage-sized image.
class Blit {
 public:
  Blit()
      : image_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
        target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
        cr_(cairo_create(target_)) {
    cairo_t* fill = cairo_create(image_);
    cairo_set_source_rgb(fill, 0.4, 0.3, 0.2);
    cairo_paint(fill);
    cairo_destroy(fill);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr_, image_, 0, 0);
  }
  ~Blit() {
    cairo_destroy(cr_);
    cairo_surface_destroy(target_);
    cairo_surface_destroy(image_);
  }
  void once() {
    cairo_paint(cr_);
    cairo_surface_flush(target_);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(target_)[0]);
  }
  // Median of a number of blits, in seconds.
  double median(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
      double start = cpuNow();
      once();
      times.push_back(seconds(start));
    }
    std::nth_element(times.begin(), times.begin() + count / 2, times.end());
    return times[static_cast<std::size_t>(count / 2)];
  }

 private:
  cairo_surface_t* image_;
  cairo_surface_t* target_;
  cairo_t* cr_;
};

// The whole game, headless on virtual time, in a data directory of its own.
class Game {
 public:
  Game() : dir_(makeDirectory()), app_(options(dir_), platform::Settings{}) {}
  ~Game() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Plays script lines; false (and the reason in error()) when one fails.
  bool play(const std::string& lines) {
    std::istringstream script(lines);
    std::ostringstream out;
    driver::ScriptDriver driver(app_, out);
    bool ok = driver.run(script, "bench") == 0;
    error_ = out.str();
    return ok;
  }
  const std::string& error() const { return error_; }

  engine::Engine& engine() { return app_.engine(); }
  platform::StagePresenter& presenter() { return presenter_; }
  // Runs a frame's time as the window would: input counts as recent, so the
  // idle watch does not pause the game.
  void frame() {
    engine().noteInput();
    app_.advance(kFrameMs);
  }
  const std::vector<engine::Rect>& draw() { return presenter_.update(engine()); }
  // The frame a benchmark measures: a function of its own, so a profile can
  // be limited to it (not left by a jump to the update, which would hide its
  // end from a profiler).
  [[gnu::noinline]] const std::vector<engine::Rect>& measuredDraw() {
    const auto& drawn = draw();
    benchmark::ClobberMemory();
    return drawn;
  }
  // A still screen a moment before the player acts: the window makes the
  // pictures of art that stayed between frames.
  void settle() {
    frame();
    draw();
    while (presenter_.prepare(engine())) {
    }
  }
  engine::DisplayObject* find(const std::string& path) { return engine().stage().findPath(path); }
  int level() { return app_.loadedLevelNumber(); }

 private:
  static std::filesystem::path makeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrowin-bench-XXXXXX");
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  static app::Options options(const std::filesystem::path& dir) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    return o;
  }

  std::filesystem::path dir_;
  app::App app_;
  platform::StagePresenter presenter_{kWidth, kHeight};
  std::string error_;
};

const char* const kToSets =
    "wait 5000\n"
    "tap Titlecontinue34\n"
    "tap Titlecontinue\n"
    "expect screen levelselect\n";

std::string newGame(int level) {
  std::string set = level == 1 ? "b1" : level == 41 ? "b2" : "b3";
  return std::string(kToSets) + "tap " + set + "\ntap L" + std::to_string(level) +
         "\nwait 3000\nexpect level " + std::to_string(level) +
         "\ntap playbtn\nwait 100\ntap backbtn\nwait 200\nexpect scene main1\n";
}

struct Scene {
  const char* name;
  int level;
  const char* road;  // from main1 of a new game
};

const Scene kScenes[] = {
    {"level1/main1", 1, ""},
    {"level1/zoom9", 1, "tap zoom1\nwait 200\ntap zoom9\nwait 200\nexpect scene zoom9\n"},
    {"level81/main1", 81, ""},
    {"level81/main2", 81, "tap main2\nwait 200\nexpect scene main2\n"},
    {"level81/main3", 81, "tap main2\nwait 200\ntap main3\nwait 200\nexpect scene main3\n"},
};

std::unique_ptr<Game> gameAt(benchmark::State& state, const Scene& scene) {
  auto game = std::make_unique<Game>();
  if (!game->play(newGame(scene.level) + scene.road)) {
    state.SkipWithError(game->error().c_str());
    return nullptr;
  }
  game->frame();
  game->draw();
  game->settle();
  return game;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Each iteration's time, set by hand so that setting up a frame is not counted,
// and its ratio to the reference measured right after it.
class Ratio {
 public:
  explicit Ratio(benchmark::State& state) : state_(state) {}
  ~Ratio() {
    state_.counters["blits"] = median(ratios_);
    state_.counters["blit_us"] = median(references_) * 1e6;
    if (pixels_ > 0)
      state_.counters["pixels"] = benchmark::Counter(pixels_, benchmark::Counter::kAvgIterations);
  }
  // The reference of this moment, in seconds.
  double reference() {
    double blit = blit_.median(21);
    references_.push_back(blit);
    return blit;
  }
  // An iteration's time; returns its reference.
  double add(double seconds, double pixels = 0) {
    state_.SetIterationTime(seconds);
    double blit = reference();
    ratios_.push_back(seconds / blit);
    pixels_ += pixels;
    return blit;
  }

 private:
  benchmark::State& state_;
  Blit blit_;
  std::vector<double> ratios_;
  std::vector<double> references_;
  double pixels_ = 0;
};

double area(const std::vector<engine::Rect>& rects) {
  double sum = 0;
  for (const auto& r : rects) sum += r.w * r.h;
  return sum;
}

// Nothing changed since the last frame drawn: the frame draws nothing.
void BM_StillFrame(benchmark::State& state, const Scene& scene) {
  auto game = gameAt(state, scene);
  if (!game) return;
  Ratio ratio(state);
  for (auto _ : state) {
    // The window looks at the stage every tick: the look before this one
    // came a tick earlier, not after the reference's blits.
    game->draw();
    double start = cpuNow();
    bool still = game->draw().empty();
    ratio.add(seconds(start));
    if (!still) {
      state.SkipWithError("a still stage drew something");
      return;
    }
  }
}

// One second on, the play clock shows the next second; nothing else moves.
// The window looks at the stage every tick, drawing nothing between: the
// frame a second after the last one, as on an idle desktop, is the measured
// one. "cold_blits" is the frame right after the reference's blits, which
// leave the core's cache without the drawing's code and data.
void BM_ClockFrame(benchmark::State& state, const Scene& scene) {
  auto game = gameAt(state, scene);
  if (!game) return;
  auto* clock = dynamic_cast<engine::TextField*>(game->find("timeText"));
  if (!clock) {
    state.SkipWithError("no play clock");
    return;
  }
  // The next second's frame: its time and the pixels drawn.
  auto nextSecond = [&] {
    std::string before = clock->text();
    for (int i = 0; i < 24 && clock->text() == before; ++i) {
      game->frame();
      if (clock->text() == before) game->draw();
    }
    double start = cpuNow();
    double pixels = area(game->measuredDraw());
    return std::pair{seconds(start), pixels};
  };
  std::vector<double> cold;
  Ratio ratio(state);
  for (auto _ : state) {
    double first = nextSecond().first;
    auto [time, pixels] = nextSecond();
    cold.push_back(first / ratio.add(time, pixels));
  }
  state.counters["cold_blits"] = median(cold);
}

// The first frame of a close-up never shown before: its art is drawn, the rest
// of the screen comes from the pictures of the room's frames. A close-up
// mostly shares its backdrop with others (the same wood, wall or vignette):
// "seen backdrop" is the first visit after another close-up with that
// backdrop, "first backdrop" the first close-up of the game.
struct Change {
  const char* name;
  int level;
  const char* room;     // road to the room (or close-up), from main1
  const char* closeUp;  // what to tap there
  bool firstBackdrop;
};

const Change kChanges[] = {
    {"level1/main1-zoom1/seen-backdrop", 1, "", "zoom1", false},
    {"level1/main1-zoom1/first-backdrop", 1, "", "zoom1", true},
    {"level1/zoom1-zoom9/seen-backdrop", 1, "tap zoom1\nwait 200\n", "zoom9", false},
    {"level1/main1-zoom3/seen-backdrop", 1, "", "zoom3", false},
    {"level81/main3-zoom3/seen-backdrop", 81, "tap main2\nwait 200\ntap main3\nwait 200\n", "zoom3",
     false},
    {"level81/main1-zoom4/seen-backdrop", 81, "", "zoom4", false},
    {"level81/main1-zoom4/first-backdrop", 81, "", "zoom4", true},
};

void BM_SceneChangeFrame(benchmark::State& state, const Change& change) {
  auto game = std::make_unique<Game>();
  if (!game->play(newGame(change.level))) {
    state.SkipWithError(game->error().c_str());
    return;
  }
  // Back from the close-up leads to the room it was opened from.
  if (!game->play(std::string(change.room))) {
    state.SkipWithError(game->error().c_str());
    return;
  }
  Ratio ratio(state);
  for (auto _ : state) {
    game->frame();
    game->draw();
    game->settle();
    auto before = game->presenter().mark();
    if (!game->play(std::string("tap ") + change.closeUp + "\nexpect scene " + change.closeUp +
                    "\n")) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    double start = cpuNow();
    const auto& drawn = game->measuredDraw();
    ratio.add(seconds(start), area(drawn));
    game->settle();
    // Back to the room, with the close-up as if never seen: its art and the
    // shapes it drew (the first close-up also without the back button's
    // picture and the backdrop's gradients).
    game->presenter().forgetShapesSince(before);
    if (change.firstBackdrop) {
      game->presenter().forgetArtSince(before);
      game->presenter().forgetGradients();
    } else if (auto* scene = game->find("gameMc/scene")) {
      game->presenter().forgetArt(*scene);
    }
    if (!game->play("tap downbtn\nwait 100\n")) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    game->frame();
    game->draw();
  }
}

// The first frame of a level's start screen, once its module has loaded:
// the level select drawn before it, nothing of the level cached.
void BM_StartScreenFrame(benchmark::State& state, int level) {
  Ratio ratio(state);
  std::string set = level == 1 ? "b1" : level == 41 ? "b2" : "b3";
  for (auto _ : state) {
    auto game = std::make_unique<Game>();
    if (!game->play(std::string(kToSets) + "tap " + set + "\n")) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    game->frame();
    game->draw();
    if (!game->play("tap L" + std::to_string(level) + "\n")) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    bool shown = false;
    for (int i = 0; i < 240 && !shown; ++i) {
      game->frame();
      shown = game->level() == level;
      double start = cpuNow();
      const auto& drawn = game->draw();
      if (shown) ratio.add(seconds(start), area(drawn));
    }
    if (!shown) {
      state.SkipWithError("the level did not start");
      return;
    }
  }
}

// A pick-up flies into the inventory and its slot grows: every frame of it
// drawn at the window's pace. Each iteration is one whole flight in a new game;
// its time is the mean frame's, and "worst_blits" the slowest frame's in blits
// (the median over the flights).
struct Flight {
  const char* name;
  int level;
  const char* road;  // to the scene with the pick-up
  const char* pickup;
};

const Flight kFlights[] = {
    {"level1/zoom2-bow", 1, "tap zoom2\nwait 200\n", "bow"},
    {"level81/zoom3-pt2", 81, "tap main2\nwait 200\ntap main3\nwait 200\ntap zoom3\nwait 200\n",
     "pt2"},
};

void BM_FlightFrames(benchmark::State& state, const Flight& flight) {
  std::vector<double> worst;
  Ratio ratio(state);
  for (auto _ : state) {
    auto game = std::make_unique<Game>();
    if (!game->play(newGame(flight.level) + flight.road)) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    game->frame();
    game->draw();
    game->settle();
    if (!game->play(std::string("tap ") + flight.pickup + "\n")) {
      state.SkipWithError(game->error().c_str());
      return;
    }
    std::vector<double> frames;
    for (int i = 0; i < 24; ++i) {  // 500 ms of flight and 200 ms of growing
      double start = cpuNow();
      const auto& drawn = game->measuredDraw();
      double t = seconds(start);
      if (!drawn.empty()) frames.push_back(t);
      game->frame();
    }
    if (frames.empty()) {
      state.SkipWithError("nothing flew");
      return;
    }
    double sum = 0;
    for (double t : frames) sum += t;
    double blit = ratio.add(sum / static_cast<double>(frames.size()));
    worst.push_back(*std::max_element(frames.begin(), frames.end()) / blit);
  }
  state.counters["worst_blits"] = median(worst);
}

// The same stage drawn whole, as every frame was drawn before: for context.
void BM_WholeFrame(benchmark::State& state, const Scene& scene) {
  auto game = gameAt(state, scene);
  if (!game) return;
  platform::Offscreen picture(kWidth, kHeight);
  picture.render(game->engine());
  Ratio ratio(state);
  for (auto _ : state) {
    double start = cpuNow();
    picture.render(game->engine());
    benchmark::DoNotOptimize(picture.pixel(240, 400));
    ratio.add(seconds(start));
  }
}

void BM_PlainBlit(benchmark::State& state) {
  Blit blit;
  for (auto _ : state) blit.once();
}
BENCHMARK(BM_PlainBlit)->Unit(benchmark::kMicrosecond);

int registerAll() {
  for (const Scene& scene : kScenes) {
    benchmark::RegisterBenchmark((std::string("BM_StillFrame/") + scene.name).c_str(),
                                 BM_StillFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(100);
    benchmark::RegisterBenchmark((std::string("BM_ClockFrame/") + scene.name).c_str(),
                                 BM_ClockFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(30);
    benchmark::RegisterBenchmark((std::string("BM_WholeFrame/") + scene.name).c_str(),
                                 BM_WholeFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(30);
  }
  for (const Change& change : kChanges)
    benchmark::RegisterBenchmark((std::string("BM_SceneChangeFrame/") + change.name).c_str(),
                                 BM_SceneChangeFrame, change)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(20);
  for (int level : {1, 41, 81})
    benchmark::RegisterBenchmark(("BM_StartScreenFrame/level" + std::to_string(level)).c_str(),
                                 BM_StartScreenFrame, level)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(5);
  for (const Flight& flight : kFlights)
    benchmark::RegisterBenchmark((std::string("BM_FlightFrames/") + flight.name).c_str(),
                                 BM_FlightFrames, flight)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(6);
  return 0;
}
const int kRegistered = registerAll();

}  // namespace

BENCHMARK_MAIN();
