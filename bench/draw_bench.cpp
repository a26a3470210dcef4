/*
 * Times drawing and ticking of a fixed synthetic tree on a 480 x 800 offscreen surface, with a
 * bare clear of the same size to compare against. Scene builds the tree from makeObject, whose
 * choices depend on the index alone, so runs get the same tree. Both tree benchmarks build their
 * own Scene outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "platform/offscreen.h"

namespace {

// Keep this a multiple of kGroups: the per-group count is an integer division, so 1005 objects
// would build 1000 while the counter reported 1005.
constexpr int kObjects = 1000;
constexpr int kGroups = 10;

const char* const kTexts[] = {
    "Continue",
    "New game",
    "\u0645\u0631\u062d\u0628\u0627",
    "\u3053\u3093\u306b\u3061\u306f",
    "\u041f\u0440\u0438\u0432\u0435\u0442",
    "Hint",
    "Skip puzzle",
    "\uc548\ub155",
    "\u4f60\u597d",
    "Coins: 125",
};

engine::DisplayObjectPtr makeObject(int i) {
  // Keeps a 40 x 40 box on the surface: x + 40 is at most 479 and y + 40 at most 799.
  double x = (i * 37) % 440, y = (i * 53) % 760;
  engine::Rect box{x, y, 40, 40};
  // The unsigned product wraps, and the remainder keeps the sum at most 0xe0001e, within 24 bits.
  engine::Color colour =
      engine::Color::rgb(0x204060 + static_cast<std::uint32_t>(i * 2654435761u % 0xbfbfbf));
  switch (i % 10) {
    case 0: {
      engine::TextStyle style;
      style.size = 18;
      style.align = engine::TextAlign::Center;
      // Only multiples of 10 get here, so i / 10 walks through the texts: i = 30 takes entry 3.
      return engine::make<engine::TextField>(engine::Rect{x, y, 120, 30}, style,
                                             kTexts[(i / 10) % 10]);
    }
    case 1:
    case 2:
      return engine::make<engine::Shape>(box, [box](engine::Canvas& c) {
        c.beginPath();
        c.roundedRect(box, 8);
        c.fill(engine::Paint::linear(
            box.x, box.y, box.x, box.bottom(),
            {{0, engine::Color::rgb(0xf0d080)}, {1, engine::Color::rgb(0x806020)}}));
        c.stroke(engine::Color::rgb(0x000000), 2);
      });
    case 3:
      return engine::make<engine::Shape>(box, [box](engine::Canvas& c) {
        c.beginPath();
        c.ellipse(box);
        c.fill(engine::Paint::radial(
            box.center().x, box.center().y, 20,
            {{0, engine::Color::rgb(0xffffff)}, {1, engine::Color::rgb(0x3060a0)}}));
      });
    default:
      return engine::make<engine::Shape>(box, [box, colour](engine::Canvas& c) {
        c.beginPath();
        c.rect(box);
        c.fill(colour);
      });
  }
}

struct Scene {
  engine::Engine engine;
  platform::Offscreen surface{480, 800};
  Scene() {
    for (int g = 0; g < kGroups; ++g) {
      auto group = engine::make<engine::DisplayObject>();
      // Groups 0, 3, 6 and 9 are translucent, the other six opaque.
      group->alpha = g % 3 == 0 ? 0.8 : 1.0;
      for (int i = g * (kObjects / kGroups); i < (g + 1) * (kObjects / kGroups); ++i)
        group->addChild(makeObject(i));
      engine.stage().addChild(group);
    }
  }
};

void BM_DrawTree(benchmark::State& state) {
  Scene scene;
  scene.surface.render(scene.engine);  // lays the texts out once, as a running game has
  for (auto _ : state) {
    scene.surface.render(scene.engine);
    benchmark::DoNotOptimize(scene.surface.pixel(240, 400));
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_DrawTree)->Unit(benchmark::kMillisecond);

// One engine tick of the same tree: frame ticks, listeners and tweens, no drawing.
void BM_TickTree(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.engine.tickFrame();
    benchmark::DoNotOptimize(scene.engine.framesTicked());
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_TickTree)->Unit(benchmark::kMillisecond);

void BM_BlankFill(benchmark::State& state) {
  platform::Offscreen surface(480, 800);
  for (auto _ : state) {
    surface.canvas().clear(engine::Color::rgb(0x000000));
    // Cairo may hold drawing back; the flush finishes it inside the timed loop.
    cairo_surface_flush(surface.surface());
    benchmark::DoNotOptimize(surface.pixel(240, 400));
  }
}
BENCHMARK(BM_BlankFill)->Unit(benchmark::kMillisecond);

}  // namespace
