#include "platform/stage_presenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/engine.h"
#include "engine/shapes.h"
#include "platform/cairo_canvas.h"
#include "tests/platform/pixels.h"

namespace platform {
namespace {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Rect;

// Counts the times an object's art is really drawn, not measured.
struct DrawCounter {
  int draws = 0;
  void count(Canvas& c) {
    if (dynamic_cast<CairoCanvas*>(&c)) ++draws;
  }
};

// A stage with the kinds of art the game has: gradients, translucent shapes
// that overlap, strokes with sharp corners, texts, a picture, a masked
// scrolling panel and a clip whose art follows its frame.
struct Stage {
  engine::Engine engine{{24, 480, 800}};
  std::shared_ptr<engine::Shape> backdrop, badge, mover;
  std::shared_ptr<engine::TextField> clock;
  std::shared_ptr<engine::Clip> lamp;
  std::shared_ptr<engine::DisplayObject> panel, row;
  std::shared_ptr<engine::Bitmap> picture;
  int lampColour = 0;
  DrawCounter backdropDraws;

  Stage() {
    auto& stage = engine.stage();
    backdrop = engine::make<engine::Shape>(Rect{0, 0, 480, 800}, [this](Canvas& c) {
      backdropDraws.count(c);
      c.beginPath();
      c.rect({0, 0, 480, 800});
      c.fill(Paint::radial(240, 380, 520, {{0, Color::rgb(0xc8a070)}, {1, Color::rgb(0x3a2410)}}));
      for (int i = 0; i < 12; ++i) {
        c.beginPath();
        c.moveTo(0, 40 + i * 60.0);
        c.curveTo(160, 60 + i * 60.0, 320, 20 + i * 60.0, 480, 44 + i * 60.0);
        c.stroke(Color::rgb(0x2a1a0c, 0.35), 2);
      }
    });
    stage.addChild(backdrop);
    badge = engine::make<engine::Shape>(Rect{40, 120, 160, 120}, [](Canvas& c) {
      c.beginPath();
      c.roundedRect({40, 120, 160, 120}, 18);
      c.fill(Paint::linear(40, 120, 200, 240,
                           {{0, Color::rgb(0xffffff, 0.8)}, {1, Color::rgb(0x2f6fb5, 0.6)}}),
             true);
      c.stroke(Color::rgb(0x000000, 0.5), 3);
      c.beginPath();
      c.ellipse({70, 140, 90, 70});
      c.fill(Color::rgb(0xf2c14e, 0.5));
      c.beginPath();
      c.moveTo(60, 230);
      c.lineTo(120, 130);
      c.lineTo(125, 232);
      c.stroke(Color::rgb(0xc2412d), 4);  // a sharp miter
    });
    stage.addChild(badge);
    engine::TextStyle style;
    style.size = 22;
    style.bold = true;
    style.color = Color::rgb(0xffffff);
    clock = engine::make<engine::TextField>(Rect{260, 60, 120, 30}, style, "Time 0:01");
    stage.addChild(clock);
    lamp = engine::make<engine::Clip>(3);
    lamp->stop();
    lamp->x = 300.25;
    lamp->y = 400.5;
    lamp->setPainter([this](Canvas& c, const engine::Clip& self) {
      c.save();
      c.translate(30, 30);
      c.rotate(std::numbers::pi / 6 * self.currentFrame());
      c.beginPath();
      c.rect({-25, -25, 50, 50});
      c.fill(lampColour ? Color::rgb(0x3f9b4f, 0.7) : Color::rgb(0xc2412d, 0.7));
      c.restore();
    });
    stage.addChild(lamp);
    panel = engine::make<engine::DisplayObject>();
    panel->x = 20;
    panel->y = 560;
    panel->setMask(Rect{0, 0, 440, 90});
    row = engine::make<engine::DisplayObject>();
    for (int i = 0; i < 8; ++i) {
      Rect slot{i * 100.0, 5, 80, 80};
      row->addChild(engine::make<engine::Shape>(slot, [slot, i](Canvas& c) {
        c.beginPath();
        c.roundedRect(slot, 10);
        c.fill(Color::rgb(0x8a5a2b + static_cast<std::uint32_t>(i) * 0x0a0a0a));
      }));
    }
    panel->addChild(row);
    stage.addChild(panel);
    auto image = std::make_shared<engine::PixelImage>();
    image->width = image->height = 16;
    for (int i = 0; i < 256; ++i)
      image->pixels.push_back(i % 3 ? 0xff2060a0u : 0x80400000u);  // premultiplied
    picture = engine::make<engine::Bitmap>(image);
    picture->x = 400;
    picture->y = 700;
    picture->scaleX = picture->scaleY = 3;
    stage.addChild(picture);
    mover = engine::make<engine::Shape>(Rect{0, 0, 60, 60}, [](Canvas& c) {
      c.beginPath();
      c.arc(30, 30, 26, 0, 2 * std::numbers::pi);
      c.fill(
          Paint::radial(22, 22, 30, {{0, Color::rgb(0xffffff)}, {1, Color::rgb(0x800000, 0.8)}}));
    });
    mover->x = 100;
    mover->y = 300;
    stage.addChild(mover);
  }
};

// What the stage drawn whole looks like at this size.
std::unique_ptr<Offscreen> whole(const engine::Engine& engine, int w, int h) {
  auto shot = std::make_unique<Offscreen>(w, h);
  shot->render(engine);
  return shot;
}

// Changes made one after the other, as frames of a game.
struct Step {
  const char* what;
  std::function<void(Stage&)> apply;
};

const Step kSteps[] = {
    {"the clock's text", [](Stage& s) { s.clock->setText("Time 0:02"); }},
    {"a flight across the stage",
     [](Stage& s) {
       s.mover->x += 37.3;
       s.mover->y += 11.6;
       s.mover->scaleX = s.mover->scaleY = 0.8;
     }},
    {"on", [](Stage& s) { s.mover->x += 37.3; }},
    {"and landing on whole pixels", [](Stage& s) { s.mover->x = 260, s.mover->y = 320; }},
    {"a frame of a clip", [](Stage& s) { s.lamp->gotoAndStop(2); }},
    {"art following state of its own", [](Stage& s) { s.lampColour = 1; }},
    {"the panel scrolled", [](Stage& s) { s.row->x -= 45; }},
    {"hidden", [](Stage& s) { s.badge->visible = false; }},
    {"shown faded", [](Stage& s) { s.badge->visible = true, s.badge->alpha = 0.6; }},
    {"brought to the front", [](Stage& s) { s.engine.stage().bringToFront(s.badge.get()); }},
    {"removed", [](Stage& s) { s.engine.stage().removeChild(s.picture.get()); }},
    {"a new picture",
     [](Stage& s) {
       auto image = std::make_shared<engine::PixelImage>(*s.picture->image());
       for (auto& p : image->pixels) p = 0xff00ff00u;
       s.picture->setImage(image);
       s.engine.stage().addChild(s.picture);
     }},
    {"nothing", [](Stage&) {}},
};

// The picture kept up to date frame by frame is the stage drawn whole: the
// same pixels without cached art, and the same up to rounding with it, at the
// stage's size and at sizes that scale it by uneven factors.
TEST(StagePresenter, DrawingOnlyWhatChangedGivesTheWholeDrawing) {
  struct Size {
    int w, h;
  };
  // Pictures come from frames that need them or are made between frames.
  enum class Mode { Uncached, Cached, Prepared };
  for (Mode mode : {Mode::Uncached, Mode::Cached, Mode::Prepared})
    for (Size size : {Size{480, 800}, Size{333, 517}, Size{700, 900}}) {
      bool cached = mode != Mode::Uncached;
      SCOPED_TRACE(std::string(mode == Mode::Uncached ? "uncached"
                               : mode == Mode::Cached ? "cached"
                                                      : "prepared") +
                   " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      Stage s;
      StagePresenter::Options options;
      options.cacheArt = cached;
      StagePresenter presenter(size.w, size.h, options);
      presenter.update(s.engine);
      for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        step.apply(s);
        presenter.update(s.engine);
        if (mode == Mode::Prepared) {
          presenter.update(s.engine);
          while (presenter.prepare(s.engine)) {
          }
        }
        auto expected = whole(s.engine, size.w, size.h);
        // Uncached art at whole scales is drawn by the same calls on the same pixels.
        int tolerance = !cached && size.w == 480 ? 0 : 4;
        Rect wrong = differingPixels(presenter.picture(), *expected, tolerance);
        EXPECT_TRUE(wrong.empty())
            << wrong.w << "x" << wrong.h << " at " << wrong.x << "," << wrong.y;
      }
    }
}

TEST(StagePresenter, AStillStageDrawsNothing) {
  Stage s;
  StagePresenter presenter(480, 800);
  EXPECT_FALSE(presenter.update(s.engine).empty());  // the first picture
  for (int i = 0; i < 3; ++i) {
    s.engine.advanceBy(1000);
    EXPECT_TRUE(presenter.update(s.engine).empty());
    EXPECT_EQ(presenter.stats().drawn, 0u);
  }
}

TEST(StagePresenter, ASmallChangeRedrawsOnlyAroundIt) {
  Stage s;
  StagePresenter presenter(480, 800);
  presenter.update(s.engine);
  s.clock->setText("Time 0:02");
  const auto& damage = presenter.update(s.engine);
  ASSERT_FALSE(damage.empty());
  double area = 0;
  for (const Rect& r : damage) {
    EXPECT_GE(r.x, 250);
    EXPECT_LE(r.right(), 390);
    EXPECT_GE(r.y, 50);
    EXPECT_LE(r.bottom(), 100);
    area += r.w * r.h;
  }
  EXPECT_LT(area, 140 * 50);
}

TEST(StagePresenter, StaticArtIsPicturedOnceAndArtUnderOpaqueArtNotAtAll) {
  Stage s;
  StagePresenter presenter(480, 800);
  // A new scene's first frame draws its art straight; between the frames
  // that follow, its picture is made.
  presenter.update(s.engine);
  EXPECT_EQ(s.backdropDraws.draws, 1);
  EXPECT_EQ(presenter.cache().count(), 0u);
  presenter.update(s.engine);
  while (presenter.prepare(s.engine)) {
  }
  EXPECT_EQ(s.backdropDraws.draws, 2);
  EXPECT_FALSE(presenter.prepare(s.engine));
  // Something moves over the backdrop frame after frame: the backdrop comes
  // from its cached picture.
  for (int i = 0; i < 10; ++i) {
    s.mover->x += 7.25;
    presenter.update(s.engine);
    presenter.prepare(s.engine);
  }
  EXPECT_EQ(s.backdropDraws.draws, 2);
  // Without time between frames, the first frame that draws it again makes
  // the picture.
  s.backdropDraws.draws = 0;
  StagePresenter busy(480, 800);
  busy.update(s.engine);
  for (int i = 0; i < 10; ++i) {
    s.mover->x += 7.25;
    busy.update(s.engine);
  }
  EXPECT_EQ(s.backdropDraws.draws, 2);
  EXPECT_GT(presenter.stats().fromCache, 0u);
  // Without cached art the backdrop is drawn wherever the mover was.
  StagePresenter::Options uncached;
  uncached.cacheArt = false;
  StagePresenter direct(480, 800, uncached);
  direct.update(s.engine);
  s.backdropDraws.draws = 0;
  s.mover->x += 7.25;
  direct.update(s.engine);
  EXPECT_EQ(s.backdropDraws.draws, 1);

  // An opaque page over everything hides the backdrop: it is not drawn.
  auto page = engine::make<engine::Shape>(Rect{0, 0, 480, 800}, [](Canvas& c) {
    c.beginPath();
    c.rect({0, 0, 480, 800});
    c.fill(Paint::linear(0, 0, 0, 800, {{0, Color::rgb(0x101010)}, {1, Color::rgb(0x303030)}}));
  });
  s.engine.stage().addChild(page);
  s.backdropDraws.draws = 0;
  StagePresenter fresh(480, 800, uncached);
  fresh.update(s.engine);
  EXPECT_EQ(s.backdropDraws.draws, 0);
  EXPECT_TRUE(differingPixels(fresh.picture(), *whole(s.engine, 480, 800), 0).empty());
  // Nor is a picture made of it.
  s.backdropDraws.draws = 0;
  StagePresenter preparing(480, 800);
  preparing.update(s.engine);
  preparing.update(s.engine);
  while (preparing.prepare(s.engine)) {
  }
  EXPECT_EQ(s.backdropDraws.draws, 0);
  EXPECT_GT(preparing.cache().count(), 0u);
}

// Where a thing was and where it is now lie near each other as it moves on:
// they are drawn as one area, its art once a frame; far apart, each on its own.
TEST(StagePresenter, ChangesNearEachOtherAreDrawnTogether) {
  engine::Engine engine{{24, 480, 800}};
  DrawCounter moverDraws;
  auto mover = engine::make<engine::Shape>(Rect{0, 0, 60, 60}, [&](Canvas& c) {
    moverDraws.count(c);
    c.beginPath();
    c.arc(30, 30, 26, 0, 2 * std::numbers::pi);
    c.stroke(Color::rgb(0x800000), 3);
  });
  mover->x = 100;
  mover->y = 400;
  engine.stage().addChild(mover);
  StagePresenter::Options uncached;
  uncached.cacheArt = false;
  StagePresenter presenter(480, 800, uncached);
  presenter.update(engine);
  struct Move {
    double dx, dy;
    int draws;
  };
  for (Move move :
       {Move{70.5, -70.5, 1}, Move{70.5, 70.5, 1}, Move{-75.25, 60, 1}, Move{-200, -300, 1}}) {
    SCOPED_TRACE(std::to_string(move.dx) + "," + std::to_string(move.dy));
    moverDraws.draws = 0;
    mover->x += move.dx;
    mover->y += move.dy;
    presenter.update(engine);
    EXPECT_EQ(moverDraws.draws, move.draws);
    EXPECT_TRUE(differingPixels(presenter.picture(), *whole(engine, 480, 800), 0).empty());
  }
}

// Between frames the stage may have changed: objects drawn last may be gone.
// Nothing is pictured until a frame has drawn what the stage shows now.
TEST(StagePresenter, PicturesAreMadeOnlyOfTheStageLastDrawn) {
  Stage s;
  StagePresenter presenter(480, 800);
  presenter.update(s.engine);
  presenter.update(s.engine);
  s.engine.stage().removeChild(s.picture.get());
  s.picture.reset();  // freed
  s.badge->x += 10;
  EXPECT_FALSE(presenter.prepare(s.engine));
  EXPECT_EQ(presenter.cache().count(), 0u);
  presenter.update(s.engine);
  presenter.update(s.engine);
  while (presenter.prepare(s.engine)) {
  }
  EXPECT_GT(presenter.cache().count(), 0u);
  // Pictured art is copied when it shows again after a time away.
  s.badge->visible = false;
  presenter.update(s.engine);
  s.badge->visible = true;
  presenter.update(s.engine);
  EXPECT_GT(presenter.stats().fromCache, 0u);
  EXPECT_EQ(presenter.stats().cached, 0u);
  EXPECT_TRUE(differingPixels(presenter.picture(), *whole(s.engine, 480, 800), 4).empty());
}

TEST(StagePresenter, ANewSizeDrawsEverythingAgainAtThatSize) {
  Stage s;
  StagePresenter presenter(480, 800);
  presenter.update(s.engine);
  presenter.resize(240, 400);
  const auto& damage = presenter.update(s.engine);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].w, 240);
  EXPECT_EQ(damage[0].h, 400);
  EXPECT_TRUE(differingPixels(presenter.picture(), *whole(s.engine, 240, 400), 4).empty());
}

// The probe's box holds every pixel the art touches, and its opaque box only
// pixels the art decides whatever lay below, for each kind of drawing.
TEST(DrawProbe, BoundsHoldEveryPixelDrawnAndOpaqueBoxesHideWhatIsBelow) {
  struct Case {
    const char* what;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"sharp miter",
       [](Canvas& c) {
         c.beginPath();
         c.moveTo(20, 80);
         c.lineTo(50, 10);
         c.lineTo(56, 80);
         c.stroke(Color::rgb(0xffffff), 6);
       }},
      {"straight lines",
       [](Canvas& c) {
         c.beginPath();
         c.moveTo(30, 10);
         c.lineTo(30, 90);
         c.moveTo(40, 50);
         c.lineTo(90, 50);
         c.stroke(Color::rgb(0xffffff), 3);
       }},
      {"closed triangle",
       [](Canvas& c) {
         c.beginPath();
         c.moveTo(20, 20);
         c.lineTo(80, 25);
         c.lineTo(30, 30);
         c.closePath();
         c.stroke(Color::rgb(0xffffff), 5);
       }},
      {"curve",
       [](Canvas& c) {
         c.beginPath();
         c.moveTo(10, 50);
         c.curveTo(30, -20, 60, 120, 90, 50);
         c.stroke(Color::rgb(0xffffff), 3);
       }},
      {"arc after a line",
       [](Canvas& c) {
         c.beginPath();
         c.moveTo(10, 10);
         c.arc(50, 50, 20, 0, 3);
         c.stroke(Color::rgb(0xffffff), 4);
       }},
      {"rotated square",
       [](Canvas& c) {
         c.save();
         c.translate(50, 50);
         c.rotate(0.6);
         c.beginPath();
         c.rect({-30, -30, 60, 60});
         c.fill(Color::rgb(0xffffff));
         c.stroke(Color::rgb(0xff0000), 3);
         c.restore();
       }},
      {"clipped",
       [](Canvas& c) {
         c.clipRect({10, 10, 30, 30});
         c.beginPath();
         c.rect({0, 0, 100, 100});
         c.fill(Color::rgb(0xffffff));
       }},
      {"opaque gradient box",
       [](Canvas& c) {
         c.beginPath();
         c.rect({10.3, 12.7, 70.2, 60.4});
         c.fill(
             Paint::linear(0, 0, 100, 100, {{0, Color::rgb(0x102030)}, {1, Color::rgb(0xf0e0d0)}}));
       }},
      {"text",
       [](Canvas& c) {
         engine::TextStyle style;
         style.size = 30;
         style.wrap = false;
         c.drawText("Ljyg Время", style, {5, 5, 30, 20});  // wider than its box
       }},
      {"picture",
       [](Canvas& c) {
         engine::PixelImage image{2, 2, {0xffffffff, 0x80808080, 0x80808080, 0xffffffff}};
         c.drawImage(image, {20.5, 20.5, 41, 33});
       }},
  };
  for (const Case& k : cases)
    for (double scale : {1.0, 0.83, 1.7}) {
      SCOPED_TRACE(std::string(k.what) + " at " + std::to_string(scale));
      const int size = 200;
      Offscreen measuring(size, size);
      engine::DrawProbe probe(
          [&measuring](const std::string& t, const engine::TextStyle& st, const Rect& b) {
            return measuring.canvas().textExtent(t, st, b);
          });
      engine::Affine device;
      device.translate(13.4, 9.8);
      device.scale(scale, scale);
      probe.begin(device, 1, {0, 0, size, size}, {0, 0, size, size});
      k.draw(probe);
      Rect bounds = probe.bounds();
      Rect opaque = probe.opaque();
      // Drawn over two backgrounds: what differs from each is drawn; what
      // differs between them shows through.
      std::unique_ptr<Offscreen> over[2];
      for (int b = 0; b < 2; ++b) {
        over[b] = std::make_unique<Offscreen>(size, size);
        CairoCanvas& c = over[b]->canvas();
        c.clear(b ? Color::rgb(0x00ff00) : Color::rgb(0x0000ff));
        c.save();
        c.translate(13.4, 9.8);
        c.scale(scale, scale);
        k.draw(c);
        c.restore();
        cairo_surface_flush(over[b]->surface());
      }
      int outside = 0, showingThrough = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          bool touched = over[0]->pixel(x, y) != 0xff0000ffu || over[1]->pixel(x, y) != 0xff00ff00u;
          if (touched && !bounds.intersects({static_cast<double>(x), static_cast<double>(y), 1, 1}))
            ++outside;
          if (opaque.contains({x + 0.5, y + 0.5}) && over[0]->pixel(x, y) != over[1]->pixel(x, y))
            ++showingThrough;
        }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(showingThrough, 0);
      if (std::string(k.what) == "opaque gradient box") {
        EXPECT_GT(opaque.w * opaque.h, 0);
      }
    }
}

}  // namespace
}  // namespace platform
