/*
 * Holds the pixels GradientPixels draws against those Cairo paints for the same paint, alpha,
 * matrix and device box, and lets each channel differ by one level at most. cairoPixels renders
 * the reference picture and largestDifference reduces two pictures to one number; a hand-picked
 * table and a seeded random run both go through that pair. The last test covers the other half of
 * the contract: make returns nothing for a paint it leaves to Cairo, so its result has to be
 * tested before draw is called.
 */
#include "platform/gradient_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/pixels.h"

namespace platform {
namespace {

using engine::Color;
using engine::GradientStop;
using engine::Paint;

struct Box {
  int x, y, w, h;
};

// Cairo's pixels of the paint over a device box, painted as the canvas sets
// a gradient source.
std::vector<std::uint32_t> cairoPixels(const Paint& paint, double alpha, const cairo_matrix_t& ctm,
                                       const Box& box) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
  cairo_t* cr = cairo_create(surface);
  // Cairo applies the transform added last to a point first, so a user point goes through ctm and
  // then through this shift, which puts the box's corner at surface pixel 0,0. With box.x 20,
  // device x 25 lands in column 5. In the other order ctm would scale the shift as well.
  cairo_translate(cr, -box.x, -box.y);
  cairo_transform(cr, &ctm);
  cairo_pattern_t* pattern =
      paint.kind == Paint::Kind::Linear
          ? cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1)
          : cairo_pattern_create_radial(paint.x0, paint.y0, paint.r0, paint.x1, paint.y1, paint.r1);
  // cairo_paint takes no alpha of its own, so the overall alpha is multiplied into each stop.
  for (const GradientStop& s : paint.stops)
    cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b,
                                      s.color.a * alpha);
  cairo_set_source(cr, pattern);
  // The context took its own reference in cairo_set_source, so this drops only ours.
  cairo_pattern_destroy(pattern);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Pending drawing must be flushed before the pixel memory is read directly.
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(box.w) * box.h);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // Rows are copied one by one because Cairo's stride may be longer than w * 4, while the result
  // is packed. The copy has to end before the surface is destroyed, since the surface owns the
  // data.
  for (int j = 0; j < box.h; ++j)
    std::memcpy(&out[static_cast<std::size_t>(j) * box.w], data + j * stride,
                static_cast<std::size_t>(box.w) * 4);
  cairo_surface_destroy(surface);
  return out;
}

// The largest difference of a channel between the two pictures.
int largestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  // Both pictures must have the same number of pixels: the size of a bounds the loop and b is read
  // at the same index.
  for (std::size_t i = 0; i < a.size(); ++i) {
    pixels::Argb p = pixels::argb(a[i]), q = pixels::argb(b[i]);
    most = std::max(
        {most, std::abs(p.a - q.a), std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
  }
  return most;
}

// The arguments go column by column, as in Cairo: x' = xx * x + xy * y + x0 and y' = yx * x + yy *
// y + y0.
cairo_matrix_t matrix(double xx, double yx, double xy, double yy, double x0, double y0) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, xx, yx, xy, yy, x0, y0);
  return m;
}

struct Case {
  std::string name;
  Paint paint;
  double alpha;
  cairo_matrix_t ctm;
  Box box;
};

std::vector<Case> cases() {
  const Color wall = Color::rgb(0xd9b779), dark = Color::rgb(0x3b2a1a);
  const cairo_matrix_t one = matrix(1, 0, 0, 1, 0, 0);
  const cairo_matrix_t window = matrix(1.35, 0, 0, 1.35, 0, 0);  // a larger window
  // The user origin lands at 3.25, -7.5, so the pixel grid is met off whole numbers; this is why
  // the "diagonal small" box starts at y -8.
  const cairo_matrix_t small = matrix(0.6, 0, 0, 0.6, 3.25, -7.5);
  const double c = std::cos(0.4), s = std::sin(0.4);
  // A turn by 0.4 radians about the user origin, which then lies at device 120, 30.
  const cairo_matrix_t turned = matrix(c, s, -s, c, 120, 30);
  std::vector<GradientStop> three{{0, Color::rgb(0xf2d9a0)}, {0.5, wall}, {1, dark}};
  std::vector<GradientStop> clear{{0, Color::rgb(0x000000, 0.45)}, {1, Color::rgb(0x000000, 0)}};
  std::vector<GradientStop> glass{{0, Color::rgb(0xffffff, 0.9)},
                                  {0.45, Color::rgb(0x8fc1ff, 0.6)},
                                  {1, Color::rgb(0x10305a, 0.95)}};
  // The boxes are in device pixels, after ctm. Some reach past both ends of the gradient, so the
  // colour held beyond the first and last stop is compared too: "vertical" runs from y 60 to 700
  // and its box covers rows 40 to 739.
  return {
      {"vertical", Paint::linear(0, 60, 0, 700, three), 1, one, {0, 40, 332, 700}},
      {"horizontal", Paint::linear(20, 0, 300, 0, three), 1, window, {0, 0, 420, 60}},
      {"diagonal", Paint::linear(30, 360, 302, 500, three), 1, one, {28, 358, 276, 144}},
      {"diagonal scaled",
       Paint::linear(30, 360, 302, 500, glass),
       0.8,
       window,
       {30, 480, 380, 200}},
      {"diagonal small", Paint::linear(0, 0, 40, 25, three), 1, small, {0, -8, 30, 24}},
      {"turned", Paint::linear(0, 0, 200, 0, glass), 1, turned, {0, 0, 260, 260}},
      {"backdrop", Paint::radial(166, 284, 457, {{0, wall}, {1, dark}}), 1, one, {0, 40, 332, 610}},
      {"backdrop scaled",
       Paint::radial(166, 284, 457, {{0, wall}, {1, dark}}),
       1,
       window,
       {0, 54, 449, 824}},
      {"shadow", Paint::radial(90, 300, 60, clear), 1, one, {20, 270, 141, 61}},
      // Rows the same on both sides of the centre, in part.
      {"centre near an edge", Paint::radial(180.5, 50, 90, three), 1, one, {0, 0, 200, 100}},
      {"glow", Paint::radial(200, 200, 80, glass), 0.5, small, {100, 100, 110, 110}},
      {"sphere", Paint::radial(50, 50, 30, three), 1, turned, {100, 50, 120, 120}},
      {"first stop late",
       Paint::linear(0, 0, 0, 200, {{0.3, wall}, {0.7, dark}}),
       1,
       one,
       {0, 0, 8, 220}},
  };
}

TEST(GradientPixels, PixelsAreCairosWithinALevel) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    auto gradient = GradientPixels::make(c.paint, c.alpha, c.ctm);
    ASSERT_TRUE(gradient);
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(c.box.w) * c.box.h);
    // The stride is in bytes, four per pixel, with no gap between rows. The buffer starts as
    // zeros, so a pixel left undrawn shows up as a difference wherever Cairo paints a visible
    // colour.
    gradient->draw(ours.data(), c.box.w * 4, c.box.x, c.box.y, c.box.w, c.box.h);
    EXPECT_LE(largestDifference(ours, cairoPixels(c.paint, c.alpha, c.ctm, c.box)), 1);
  }
}

TEST(GradientPixels, RandomGradientsAreCairosWithinALevel) {
  // The fixed seed gives the same cases on each run, so a reported case number can be looked into
  // again. An extra draw from it anywhere in the loop changes all the cases that follow.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(-50, 400), unit(0, 1);
  int drawn = 0;
  for (int n = 0; n < 200; ++n) {
    std::vector<GradientStop> stops;
    // unit stays below 1, so the product truncates to 0, 1 or 2 and a gradient gets two to four
    // stops. The outer ones are pinned to 0 and 1; the middle ones fall anywhere, at times very
    // close together.
    int count = 2 + static_cast<int>(unit(random) * 3);
    for (int i = 0; i < count; ++i)
      stops.push_back({i == 0           ? 0
                       : i == count - 1 ? 1
                                        : unit(random),
                       Color{unit(random), unit(random), unit(random), unit(random)}});
    Paint paint =
        n % 2 == 0
            ? Paint::linear(place(random), place(random), place(random), place(random), stops)
            : Paint::radial(place(random), place(random), 5 + unit(random) * 300, stops);
    double scale = 0.5 + unit(random);
    cairo_matrix_t ctm = matrix(scale, 0, 0, scale, place(random) / 10, place(random) / 10);
    Box box{static_cast<int>(place(random)), static_cast<int>(place(random)), 97, 61};
    auto gradient = GradientPixels::make(paint, 1, ctm);
    if (!gradient) continue;  // stops too close: Cairo draws it
    ++drawn;
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(box.w) * box.h);
    gradient->draw(ours.data(), box.w * 4, box.x, box.y, box.w, box.h);
    ASSERT_LE(largestDifference(ours, cairoPixels(paint, 1, ctm, box)), 1) << "case " << n;
  }
  // Cases that make declines are skipped, so this keeps the test from passing on too few pictures:
  // at most 49 of the 200 may be left out.
  EXPECT_GT(drawn, 150);
}

TEST(GradientPixels, LeavesToCairoWhatItDoesNotDraw) {
  std::vector<GradientStop> two{{0, Color::rgb(0xffffff)}, {1, Color::rgb(0x000000)}};
  cairo_matrix_t one = matrix(1, 0, 0, 1, 0, 0);
  // Moving one centre away from the other, or giving the inner circle a radius as ring does below,
  // turns a plain radial paint into a two-circle gradient.
  Paint twoCircles = Paint::radial(10, 10, 40, two);
  twoCircles.x1 = 20;
  Paint ring = Paint::radial(10, 10, 40, two);
  ring.r0 = 5;
  // Two stops share offset 0.5, which makes a hard edge with no width to blend over.
  Paint edge = Paint::linear(0, 0, 100, 0,
                             {{0, Color::rgb(0xffffff)},
                              {0.5, Color::rgb(0xffffff)},
                              {0.5, Color::rgb(0x000000)},
                              {1, Color::rgb(0x000000)}});
  // The first three are a plain colour, a line of no length and a gradient with a single stop.
  for (const Paint& paint : {Paint(Color::rgb(0x123456)), Paint::linear(0, 0, 0, 0, two),
                             Paint::linear(0, 0, 9, 9, {two[0]}), twoCircles, ring, edge})
    EXPECT_FALSE(GradientPixels::make(paint, 1, one));
  // The paint itself would do here, but an all-zero matrix has no inverse to lead from device
  // pixels back to the gradient.
  EXPECT_FALSE(GradientPixels::make(Paint::linear(0, 0, 9, 9, two), 1, matrix(0, 0, 0, 0, 0, 0)));
}

}  // namespace
}  // namespace platform
