#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/draw_probe.h"
#include "engine/geometry.h"
#include "platform/picture_cache.h"

namespace platform {

// A path as it is built, as its shape on the device: a fingerprint of its
// points in Cairo's fixed-point device coordinates taken from the whole pixel
// it starts at, so a shape moved by whole pixels has the same fingerprint,
// and the device box its points lie in.
class PathShape {
 public:
  void clear();
  void moveTo(const cairo_matrix_t& m, double x, double y);
  void lineTo(const cairo_matrix_t& m, double x, double y);
  void curveTo(const cairo_matrix_t& m, double x1, double y1, double x2, double y2, double x3,
               double y3);
  void arc(const cairo_matrix_t& m, double cx, double cy, double r, double a0, double a1);
  void closePath();
  void rect(const cairo_matrix_t& m, const engine::Rect& r);
  void roundedRect(const cairo_matrix_t& m, const engine::Rect& r, double radius);
  void ellipse(const cairo_matrix_t& m, const engine::Rect& r);

  bool empty() const { return !any_; }
  // One rectangle and nothing else: Cairo fills it fast as it is.
  bool loneRect() const { return parts_ == 1 && rect_; }
  // The whole pixel the fingerprint is taken from.
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  // Device box of the points (a Bezier curve lies in the hull of its own).
  engine::Rect box() const { return {left_, top_, right_ - left_, bottom_ - top_}; }
  // The fingerprint of filling the path, and of stroking it this wide.
  std::uint64_t fillKey() const;
  std::uint64_t strokeKey(const cairo_matrix_t& m, double width) const;

 private:
  void start(const cairo_matrix_t& m, double x, double y);
  void point(const cairo_matrix_t& m, double x, double y);
  void linear(const cairo_matrix_t& m);
  void extend(double x, double y);

  engine::Fingerprint print_;
  bool any_ = false;
  bool rect_ = false;
  int parts_ = 0;
  int originX_ = 0, originY_ = 0;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Coverage of antialiased shapes that are drawn again, the same shape on
// other whole pixels or in a later frame (the grain lines of a board, the
// magnifier of every spot that opens a close-up): kept as 8-bit masks by the
// shape's fingerprint, so drawing it again is one composite of its paint
// through the mask instead of rasterising it. A shape is kept the second
// time it is drawn; bounded in bytes, the mask used longest ago goes first.
class ShapeMasks {
 public:
  explicit ShapeMasks(std::size_t budgetBytes) : masks_(budgetBytes) {}

  // The mask of this shape, or null; a shape not seen before is noted, and
  // `repeated` says whether it was.
  const PictureCache::Picture* find(std::uint64_t key, bool& repeated);
  // Keeps a mask (the cache takes the surface); its top-left pixel lies at
  // (dx, dy) from the shape's origin.
  const PictureCache::Picture* insert(std::uint64_t key, cairo_surface_t* mask, int dx, int dy) {
    return masks_.insert(key, mask, dx, dy);
  }
  void clear();
  void setBudget(std::size_t budgetBytes) { masks_.setBudget(budgetBytes); }
  // What was seen and kept so far, and forgetting what came after (for
  // measuring first frames).
  struct Mark {
    std::uint64_t masks = 0, seen = 0;
  };
  Mark mark() const { return {masks_.stamp(), seenCount_}; }
  void forgetSince(const Mark& mark);
  std::size_t count() const { return masks_.count(); }

 private:
  PictureCache masks_;
  std::unordered_map<std::uint64_t, std::uint64_t> seen_;  // and when
  std::uint64_t seenCount_ = 0;
};

}  // namespace platform
