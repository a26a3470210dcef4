/*
 * Draws onto offscreen surfaces and reads single pixels back. The Offscreen tests render a whole
 * engine stage, which is stretched to the surface; the CanvasTest ones mostly call the cairo
 * canvas directly, where one unit is one pixel. Opaque areas are compared exactly and blended ones
 * with a tolerance of 2, and the sampled points keep clear of edges, where smoothing would blur
 * the value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "platform/cairo_canvas.h"
#include "platform/offscreen.h"
#include "tests/platform/pixels.h"

namespace platform {
namespace {

using pixels::argb;
using pixels::Argb;
using pixels::countDiffering;

constexpr std::uint32_t kBlack = 0xff000000;

// The rectangle and the paint are captured by value because the drawing function runs later, at
// render time, when the arguments are gone.
std::shared_ptr<engine::Shape> filledRect(engine::Rect r, engine::Paint paint) {
  return engine::make<engine::Shape>(r, [r, paint](engine::Canvas& c) {
    c.beginPath();
    c.rect(r);
    c.fill(paint);
  });
}

TEST(Offscreen, StageIsStretchedToTheSurfaceInBothDirections) {
  engine::Engine engine;
  engine.stage().addChild(filledRect({100, 200, 40, 40}, engine::Color::rgb(0xffffff)));
  // Twice as wide, half as tall as the stage.
  Offscreen surface(960, 400);
  // The scale is 2 across and 0.5 down, so the 40 x 40 rectangle at (100, 200) covers x 200 to 279
  // and y 100 to 119. The points below lie just inside and just outside that area, and the count
  // of 80 x 20 shows that nothing else was drawn.
  surface.render(engine);
  EXPECT_EQ(surface.pixel(200 + 2, 100 + 2), 0xffffffffu);
  EXPECT_EQ(surface.pixel(200 + 77, 100 + 17), 0xffffffffu);
  EXPECT_EQ(surface.pixel(200 + 82, 100 + 10), kBlack);  // right of the rect
  EXPECT_EQ(surface.pixel(200 + 10, 100 + 22), kBlack);  // below it
  EXPECT_EQ(countDiffering(surface, 0, 0, 960, 400, kBlack), 80 * 20);
}

TEST(Offscreen, RenderClearsTheLastFrame) {
  engine::Engine engine;
  auto rect = filledRect({0, 0, 100, 100}, engine::Color::rgb(0xff0000));
  engine.stage().addChild(rect);
  Offscreen surface(480, 800);
  surface.render(engine);
  EXPECT_EQ(surface.pixel(50, 50), 0xffff0000u);
  // The object is hidden, not removed, and the second background is green, so a red pixel could
  // only be left from the first frame.
  rect->visible = false;
  surface.render(engine, engine::Color::rgb(0x00ff00));
  EXPECT_EQ(surface.pixel(50, 50), 0xff00ff00u);
}

TEST(Offscreen, WritesAPngThatReadsBackTheSamePixels) {
  engine::Engine engine;
  engine.stage().addChild(filledRect({10, 10, 30, 20}, engine::Color::rgb(0x336699)));
  Offscreen surface(120, 200);
  surface.render(engine);
  // The process id in the name keeps test runs at the same time from overwriting each other's
  // file.
  auto path = std::filesystem::temp_directory_path() /
              ("quarrowin_offscreen_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(surface.writePng(path.string()));
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), 120);
  ASSERT_EQ(cairo_image_surface_get_height(read), 200);
  const unsigned char* data = cairo_image_surface_get_data(read);
  // The stride is in bytes and may be larger than the width times 4, so a row's address is worked
  // out in bytes before the cast to 32-bit pixels.
  int stride = cairo_image_surface_get_stride(read);
  int mismatches = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 120; ++x)
      if (reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] != surface.pixel(x, y))
        ++mismatches;
  EXPECT_EQ(mismatches, 0);
  cairo_surface_destroy(read);
  std::filesystem::remove(path);
  // A path that cannot be written must give false.
  EXPECT_FALSE(surface.writePng("/nonexistent-dir/shot.png"));
}

// Direct drawing on a 100 x 100 surface.
class CanvasTest : public ::testing::Test {
 protected:
  // The black ground lets a test read the strength of white paint straight from one channel.
  CanvasTest() : surface(100, 100) { canvas().clear(engine::Color::rgb(0x000000)); }
  CairoCanvas& canvas() { return surface.canvas(); }
  void fillWhite(engine::Rect r) {
    canvas().beginPath();
    canvas().rect(r);
    canvas().fill(engine::Color::rgb(0xffffff));
  }
  int red(int x, int y) { return argb(surface.pixel(x, y)).r; }
  Offscreen surface;
};

// White at 0.5 x 0.5 gives 255 x 0.25, about 64. One restore brings back 0.5, about 128, and the
// second full white.
TEST_F(CanvasTest, AlphaMultipliesThroughNestedSavesAndIsRestored) {
  CairoCanvas& c = canvas();
  c.save();
  c.multiplyAlpha(0.5);
  c.save();
  c.multiplyAlpha(0.5);
  fillWhite({0, 0, 10, 10});
  EXPECT_DOUBLE_EQ(c.currentAlpha(), 0.25);
  c.restore();
  fillWhite({20, 0, 10, 10});
  c.restore();
  fillWhite({40, 0, 10, 10});
  EXPECT_NEAR(red(5, 5), 64, 2);
  EXPECT_NEAR(red(25, 5), 128, 2);
  EXPECT_EQ(red(45, 5), 255);
  // An unmatched restore changes nothing.
  c.restore();
  EXPECT_DOUBLE_EQ(c.currentAlpha(), 1.0);
}

// Each way of painting passes through its own code, so each must apply the alpha. Both gradient
// stops are white, which leaves the alpha as the only cause of the 128.
TEST_F(CanvasTest, AlphaReachesGradientsStrokesAndImages) {
  CairoCanvas& c = canvas();
  c.save();
  c.multiplyAlpha(0.5);
  c.beginPath();
  c.rect({0, 0, 10, 10});
  c.fill(engine::Paint::linear(
      0, 0, 10, 0, {{0, engine::Color::rgb(0xffffff)}, {1, engine::Color::rgb(0xffffff)}}));
  c.beginPath();
  c.moveTo(20, 5);
  c.lineTo(40, 5);
  c.stroke(engine::Color::rgb(0xffffff), 4);
  engine::PixelImage image{2, 2, {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff}};
  c.drawImage(image, {60, 0, 10, 10});
  c.restore();
  EXPECT_NEAR(red(5, 5), 128, 2);
  EXPECT_NEAR(red(30, 5), 128, 2);
  EXPECT_NEAR(red(65, 5), 128, 2);
}

TEST_F(CanvasTest, DisplayTreeAlphaStacksFromParentToChild) {
  // The stage is as large as the surface, so the rectangles keep their coordinates when rendered.
  engine::Engine engine({24, 100, 100});
  auto parent = engine::make<engine::DisplayObject>();
  parent->alpha = 0.5;
  auto child = filledRect({0, 0, 10, 10}, engine::Color::rgb(0xffffff));
  child->alpha = 0.5;
  parent->addChild(child);
  auto sibling = filledRect({20, 0, 10, 10}, engine::Color::rgb(0xffffff));
  engine.stage().addChild(parent);
  // Added after the half-transparent parent, so it also shows that the parent's alpha does not
  // leak to what is drawn next.
  engine.stage().addChild(sibling);
  surface.render(engine);
  EXPECT_NEAR(red(5, 5), 64, 2);
  EXPECT_EQ(red(25, 5), 255);
}

TEST_F(CanvasTest, LinearAndRadialGradientsRunBetweenTheirStops) {
  CairoCanvas& c = canvas();
  c.beginPath();
  c.rect({0, 0, 100, 50});
  c.fill(engine::Paint::linear(
      0, 0, 100, 0, {{0, engine::Color::rgb(0xff0000)}, {1, engine::Color::rgb(0x0000ff)}}));
  c.beginPath();
  c.rect({0, 50, 100, 50});
  c.fill(engine::Paint::radial(
      50, 75, 25, {{0, engine::Color::rgb(0xffffff)}, {1, engine::Color::rgb(0x000000)}}));
  // Sampled a little inside each end, where the colour is almost but not quite that of the stop;
  // hence limits and not exact values.
  Argb left = argb(surface.pixel(1, 25)), right = argb(surface.pixel(98, 25));
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.b, 15);
  EXPECT_LT(right.r, 15);
  EXPECT_GT(right.b, 240);
  EXPECT_GT(red(50, 75), 240);      // centre
  EXPECT_LT(red(50 + 24, 75), 30);  // near the rim
  EXPECT_EQ(red(2, 52), 0);         // outside the circle: last stop
}

// Clipping in cairo uses up the current path, so clipRect has to preserve the one already begun.
// The path covers the whole surface and the clip x and y from 10 to 29: (15, 15) is painted, while
// (5, 5) is in the path but outside the clip.
TEST_F(CanvasTest, ClipLimitsDrawingUntilRestoreAndKeepsAPathBeingBuilt) {
  CairoCanvas& c = canvas();
  c.save();
  c.beginPath();
  c.rect({0, 0, 100, 100});  // path started before the clip
  c.clipRect({10, 10, 20, 20});
  c.fill(engine::Color::rgb(0xffffff));
  c.restore();
  EXPECT_EQ(red(15, 15), 255);
  EXPECT_EQ(red(5, 5), 0);
  EXPECT_EQ(red(50, 50), 0);
  // The same kind of fill outside the old clip shows that restore lifted it.
  fillWhite({40, 40, 10, 10});
  EXPECT_EQ(red(45, 45), 255);
}

TEST_F(CanvasTest, RoundedRectsAndEllipsesLeaveTheirCornersEmpty) {
  CairoCanvas& c = canvas();
  c.beginPath();
  c.roundedRect({0, 0, 40, 40}, 15);
  c.fill(engine::Color::rgb(0xffffff));
  c.beginPath();
  c.ellipse({50, 0, 50, 20});
  c.fill(engine::Color::rgb(0xffffff));
  // The corner's arc is centred on (15, 15) with radius 15, and this pixel lies about 19 away from
  // it.
  EXPECT_EQ(red(1, 1), 0);
  EXPECT_EQ(red(20, 20), 255);
  EXPECT_EQ(red(20, 1), 255);
  EXPECT_EQ(red(51, 1), 0);
  EXPECT_EQ(red(75, 10), 255);
  EXPECT_EQ(red(97, 10), 255);  // wide: the ellipse reaches its box's sides
  EXPECT_EQ(red(75, 30), 0);
}

TEST_F(CanvasTest, ImagesAreScaledToTheirDestination) {
  // 2 x 1: red then half-transparent green (premultiplied).
  engine::PixelImage image{2, 1, {0xffff0000, 0x80008000}};
  canvas().drawImage(image, {0, 0, 40, 20});
  // Each source pixel becomes a block 20 wide. Both samples are far from the seam at x = 20, where
  // scaling may mix the two colours.
  Argb left = argb(surface.pixel(5, 10)), right = argb(surface.pixel(35, 10));
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(right.r, 0);
  // The green is premultiplied, so over black it stays at 128; multiplying by the alpha again
  // would give about 64.
  EXPECT_NEAR(right.g, 128, 2);
  EXPECT_EQ(red(60, 10), 0);
  // A picture whose pixels do not fill it draws nothing rather than read past them.
  engine::PixelImage broken{10, 10, {0xffffffff}};
  canvas().drawImage(broken, {50, 50, 20, 20});
  EXPECT_EQ(red(55, 55), 0);
}

// A zero scale gives a matrix that cannot be inverted. Cairo answers that with an error that stays
// on the context even after a restore, and later drawing would then do nothing, so the status is
// checked as well as the next fill.
TEST_F(CanvasTest, ZeroScaleDrawsNothingAndLeavesTheCanvasUsable) {
  CairoCanvas& c = canvas();
  c.save();
  c.scale(0, 0);
  fillWhite({0, 0, 100, 100});
  c.restore();
  EXPECT_EQ(cairo_status(c.context()), CAIRO_STATUS_SUCCESS);
  fillWhite({0, 0, 10, 10});
  EXPECT_EQ(red(5, 5), 255);
  EXPECT_EQ(red(50, 50), 0);
}

}  // namespace
}  // namespace platform
