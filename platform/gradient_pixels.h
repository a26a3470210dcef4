#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/canvas.h"

namespace platform {

// The pixels of a linear gradient, or of a radial one from a centre point,
// as Cairo fills them (through pixman), within a level per channel and at a
// fraction of the cost. pixman works out each pixel's place on the gradient
// and its colour between the two stops around it. Here a row is cut where it
// passes a stop, and between the cuts it is drawn in pieces whose colour
// follows the line (or, where the alpha changes or the circles of a radial
// gradient bend it, the parabola) through exact colours at their ends and
// middle; a radial piece is as long as its colour keeps within a fifth of a
// level of that parabola, and pixels right by the centre are worked out one
// by one. A row of a vertical gradient is one colour; the rows of a
// horizontal one are the same.
class GradientPixels {
 public:
  struct Channels {
    float a, r, g, b;  // premultiplied, 0..255, before rounding
  };

  // Null for a paint this does not draw (a solid colour, one stop, two
  // circles, two stops at one place with different colours): Cairo draws it.
  static std::optional<GradientPixels> make(const engine::Paint& paint, double alpha,
                                            const cairo_matrix_t& userToDevice);

  // Writes the premultiplied pixels of the device pixels from (x, y), w wide
  // and h high, into rows `stride` bytes apart.
  void draw(std::uint32_t* pixels, int stride, int x, int y, int w, int h) const;

 private:
  GradientPixels() = default;
  std::uint32_t colourAt(std::int64_t t) const;
  // The colour of the stops around `segment` (0: before the first stop) at t.
  Channels channelsAt(std::size_t segment, double t) const;
  std::size_t segmentOf(double t) const;
  void drawLinearRow(std::uint32_t* out, int w, double start, double step) const;
  void drawLinear(std::uint32_t* pixels, int stride, int x, int y, int w, int h) const;
  void drawRadial(std::uint32_t* pixels, int stride, int x, int y, int w, int h) const;
  void drawRadialRow(std::uint32_t* out, int w, double u, double v, double du, double dv) const;

  // A stop as pixman keeps it: a 16.16 place and 16-bit straight colours
  // scaled to 0..255.
  struct Stop {
    std::int64_t x;
    float a, r, g, b;
  };
  // The colour between two stops, as pixman's walker has it: alpha
  // as y + ab, a colour channel alpha (cs y + cb); and how fast and how curved
  // the premultiplied channels are in t, in levels.
  struct Segment {
    float as = 0, ab = 0, rs = 0, rb = 0, gs = 0, gb = 0, bs = 0, bb = 0;
    double slope = 0, bend = 0;
  };
  void makeSegments();
  // How near the centre pieces of 128, 64 ... 4 pixels may come, before the
  // distance of a row from it: kPieceSizes a segment.
  void makeReaches();
  static constexpr int kPieceSizes = 6;
  std::vector<double> reaches_;
  std::vector<Stop> stops_;
  std::vector<Segment> segments_;  // before the first stop, between each two, after the last
  bool radial_ = false;
  // Device pixel centre to the place on the gradient (1 = the last stop):
  // linear t = ax px + bx py + c; radial t = |(au px + bu py + cu,
  // av px + bv py + cv)|.
  double ax_ = 0, bx_ = 0, c_ = 0;
  double au_ = 0, bu_ = 0, cu_ = 0, av_ = 0, bv_ = 0, cv_ = 0;
};

}  // namespace platform
