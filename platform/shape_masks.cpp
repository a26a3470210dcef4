/*
 * Turns a path into a key under which its rasterised mask can be found again, and remembers which
 * keys have come up. Path calls mix their kind and points into a running fingerprint, measured
 * from the whole pixel of the first point. The fill or stroke key taken from it goes to
 * ShapeMasks::find(), which looks among the kept masks, then among the seen keys.
 * PathShape::clear() must come between two paths, or they run together.
 */
#include "platform/shape_masks.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

enum Op : std::uint64_t { kMove = 1, kLine, kCurve, kArc, kClose, kRect, kRounded, kEllipse };

// Seen shapes are forgotten past this many: a long game draws many once.
constexpr std::size_t kMaxSeen = 4096;

engine::Point device(const cairo_matrix_t& m, double x, double y) {
  return {m.xx * x + m.xy * y + m.x0, m.yx * x + m.yy * y + m.y0};
}

// An upper bound on how far the matrix lengthens a vector. With rotation or skew it may be too
// large but not too small: a quarter turn gives about 1.41 instead of 1.
double stretch(const cairo_matrix_t& m) {
  if (m.yx == 0 && m.xy == 0) return std::max(std::abs(m.xx), std::abs(m.yy));
  return std::sqrt(m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy);
}

}  // namespace

// The old box and origin stay until start() sets them for the next path.
void PathShape::clear() {
  print_ = {};
  any_ = rect_ = false;
  parts_ = 0;
}

void PathShape::extend(double x, double y) {
  left_ = std::min(left_, x);
  right_ = std::max(right_, x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

void PathShape::start(const cairo_matrix_t& m, double x, double y) {
  if (any_) return;
  engine::Point p = device(m, x, y);
  originX_ = static_cast<int>(std::floor(p.x));
  originY_ = static_cast<int>(std::floor(p.y));
  left_ = right_ = p.x;
  top_ = bottom_ = p.y;
  any_ = true;
}

// A point at x 10.25 with origin 10 adds 64; the same shape three pixels on has 13.25 and origin
// 13, and adds 64 again.
void PathShape::point(const cairo_matrix_t& m, double x, double y) {
  engine::Point p = device(m, x, y);
  extend(p.x, p.y);
  // Cairo keeps device coordinates in 24.8 fixed point.
  print_.add(static_cast<std::uint64_t>(std::llround((p.x - originX_) * 256)));
  print_.add(static_cast<std::uint64_t>(std::llround((p.y - originY_) * 256)));
}

void PathShape::linear(const cairo_matrix_t& m) {
  for (double v : {m.xx, m.yx, m.xy, m.yy}) print_.add(v);
}

void PathShape::moveTo(const cairo_matrix_t& m, double x, double y) {
  start(m, x, y);
  ++parts_;
  print_.add(kMove);
  point(m, x, y);
}

void PathShape::lineTo(const cairo_matrix_t& m, double x, double y) {
  start(m, x, y);
  ++parts_;
  print_.add(kLine);
  point(m, x, y);
}

void PathShape::curveTo(const cairo_matrix_t& m, double x1, double y1, double x2, double y2,
                        double x3, double y3) {
  start(m, x1, y1);
  ++parts_;
  print_.add(kCurve);
  point(m, x1, y1);
  point(m, x2, y2);
  point(m, x3, y3);
}

void PathShape::arc(const cairo_matrix_t& m, double cx, double cy, double r, double a0, double a1) {
  start(m, cx, cy);
  ++parts_;
  print_.add(kArc);
  point(m, cx, cy);
  // How an arc is split into curves depends on its size on the device.
  linear(m);
  for (double v : {r, a0, a1}) print_.add(v);
  // The box takes in the whole circle whatever the angles, so it may be larger than the arc.
  engine::Point c = device(m, cx, cy);
  double reach = std::abs(r) * stretch(m);
  extend(c.x - reach, c.y - reach);
  extend(c.x + reach, c.y + reach);
}

void PathShape::closePath() {
  ++parts_;
  print_.add(kClose);
}

void PathShape::rect(const cairo_matrix_t& m, const engine::Rect& r) {
  start(m, r.x, r.y);
  // Read before the count goes up: only a rectangle that opens the path can be the lone one.
  rect_ = parts_ == 0;
  ++parts_;
  print_.add(kRect);
  point(m, r.x, r.y);
  point(m, r.right(), r.y);
  point(m, r.right(), r.bottom());
  point(m, r.x, r.bottom());
}

void PathShape::roundedRect(const cairo_matrix_t& m, const engine::Rect& r, double radius) {
  start(m, r.x, r.y);
  ++parts_;
  print_.add(kRounded);
  point(m, r.x, r.y);
  point(m, r.right(), r.bottom());
  linear(m);
  print_.add(radius);
}

void PathShape::ellipse(const cairo_matrix_t& m, const engine::Rect& r) {
  start(m, r.x, r.y);
  ++parts_;
  print_.add(kEllipse);
  point(m, r.x, r.y);
  point(m, r.right(), r.bottom());
  point(m, r.x, r.bottom());
  point(m, r.right(), r.y);
  linear(m);
}

std::uint64_t PathShape::fillKey() const {
  engine::Fingerprint key = print_;
  key.add(std::uint64_t{'F'});
  return key.value();
}

// The matrix in force at the stroke shapes the pen and may differ from the one the points went
// through. Its translation is left out, as it doesn't affect the pen.
std::uint64_t PathShape::strokeKey(const cairo_matrix_t& m, double width) const {
  engine::Fingerprint key = print_;
  key.add(std::uint64_t{'S'});
  key.add(width);
  for (double v : {m.xx, m.yx, m.xy, m.yy}) key.add(v);
  return key.value();
}

const PictureCache::Picture* ShapeMasks::find(std::uint64_t key, bool& repeated) {
  if (const PictureCache::Picture* mask = masks_.find(key)) {
    repeated = true;
    return mask;
  }
  // Kept masks are untouched by this; a shape without one must be drawn once more before it counts
  // as repeated.
  if (seen_.size() >= kMaxSeen) seen_.clear();
  repeated = !seen_.emplace(key, seenCount_).second;
  if (!repeated) ++seenCount_;
  return nullptr;
}

void ShapeMasks::forgetSince(const Mark& mark) {
  masks_.eraseSince(mark.masks);
  // A mark holds the number the next new key will get: with mark.seen at 7, keys numbered 0 to 6
  // stay and those from 7 go.
  std::erase_if(seen_, [&mark](const auto& entry) { return entry.second >= mark.seen; });
}

// The counters run on, so marks taken earlier still sort before whatever comes later.
void ShapeMasks::clear() {
  masks_.clear();
  seen_.clear();
}

}  // namespace platform
