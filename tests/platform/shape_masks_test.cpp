#include "platform/shape_masks.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

#include "platform/cairo_canvas.h"
#include "platform/offscreen.h"

namespace platform {
namespace {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Rect;

// Shapes of every kind, each drawn again on other whole pixels: translucent
// and opaque, filled and stroked, gradients, curves, arcs, sharp joins.
void shapes(Canvas& c, double dx, double dy) {
  c.save();
  c.translate(dx, dy);
  c.beginPath();
  c.moveTo(0, 20);
  c.curveTo(110, 32, 220, 8, 332, 24);
  c.stroke(Color::rgb(0x4a2c12, 0.35), 2);
  c.beginPath();
  c.arc(40.3, 60.7, 11, 0, 2 * std::numbers::pi);
  c.fill(Color::rgb(0x2b1d0e, 0.55));
  c.beginPath();
  c.roundedRect({70.5, 40.25, 126, 88}, 10);
  c.stroke(Color::rgb(0xfff4c0, 0.35), 2);
  c.beginPath();
  c.ellipse({210, 40, 112, 22});
  c.fill(Paint::radial(266, 51, 56, {{0, Color::rgb(0x000000, 0.4)}, {1, Color::rgb(0, 0)}}));
  c.beginPath();
  c.moveTo(230, 120);
  c.lineTo(260, 70);
  c.lineTo(266, 120);
  c.stroke(Color::rgb(0xc2412d), 4);  // a sharp miter
  c.beginPath();
  c.roundedRect({20, 100, 40, 30}, 6);
  c.fill(Paint::linear(20, 100, 60, 130, {{0, Color::rgb(0x9a6a3a)}, {1, Color::rgb(0x6a4418)}}),
         true);
  c.stroke(Color::rgb(0x000000, 0.5), 1.5);
  c.restore();
}

// A stage of shapes drawn at a scale, each shape several times, under a clip.
void scene(Canvas& c, double scale, const Rect& clip) {
  c.clear(Color::rgb(0x806040));
  c.save();
  c.clipRect(clip);
  c.scale(scale, scale);
  for (int i = 0; i < 4; ++i) shapes(c, 5 + 30 * i, 10 + 150 * i);
  c.restore();
}

int largestDifference(const Offscreen& a, const Offscreen& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((a.pixel(x, y) >> shift) & 0xff) -
                static_cast<int>((b.pixel(x, y) >> shift) & 0xff);
        most = std::max(most, std::abs(d));
      }
  return most;
}

// Shapes drawn through their kept coverage are the shapes Cairo draws, within
// two levels, whether the coverage was kept in this drawing or an earlier one;
// a clip through pixels leaves them to Cairo.
TEST(ShapeMasks, ShapesDrawnAgainThroughTheirCoverageAreCairosShapes) {
  struct Case {
    const char* what;
    double scale;
    Rect clip;
    bool kept;
  };
  const Case cases[] = {
      {"whole pixels", 1, {0, 0, 480, 800}, true},
      {"clipped on whole pixels", 1, {12, 30, 300, 500}, true},
      {"scaled by a whole factor", 2, {0, 0, 480, 800}, true},
      {"clipped through pixels", 1, {12.5, 30.25, 300, 500}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Offscreen cairo(480, 800), masked(480, 800);
    scene(cairo.canvas(), k.scale, k.clip);
    ShapeMasks masks(1 << 20);
    masked.canvas().keepShapes(&masks);
    for (int frame = 0; frame < 2; ++frame) {
      scene(masked.canvas(), k.scale, k.clip);
      cairo_surface_flush(masked.surface());
      EXPECT_LE(largestDifference(cairo, masked), 2) << "frame " << frame;
    }
    EXPECT_EQ(masks.count() > 0, k.kept);
  }
}

TEST(PathShape, ShapesMovedByWholePixelsAreTheSameShape) {
  auto key = [](double dx, double dy, double width) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, 0.91, dx, dy);
    PathShape path;
    path.moveTo(m, 0, 20);
    path.curveTo(m, 110, 32, 220, 8, 332, 24);
    path.arc(m, 40, 60, 11, 0, 2);
    return path.strokeKey(m, width);
  };
  EXPECT_EQ(key(3.25, 106.284, 2), key(17.25, 6.284, 2));
  EXPECT_NE(key(3.25, 106.284, 2), key(3.5, 106.284, 2));  // other pixels' shares
  EXPECT_NE(key(3.25, 106.284, 2), key(3.25, 106.284, 3));
  PathShape box;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  box.rect(identity, {10, 10, 20, 20});
  EXPECT_TRUE(box.loneRect());
  box.lineTo(identity, 5, 5);
  EXPECT_FALSE(box.loneRect());
}

}  // namespace
}  // namespace platform
