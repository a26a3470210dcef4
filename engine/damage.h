#pragma once

#include <cstddef>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace engine {

// The whole device pixels of a surface to draw again, kept as a few
// rectangles: overlapping ones merge, and many or large ones become the whole
// surface.
class DamageRegion {
 public:
  explicit DamageRegion(const Rect& surface) : surface_(surface) {}

  void add(const Rect& deviceBox);
  void addAll();
  bool empty() const { return rects_.empty(); }
  bool whole() const;
  const std::vector<Rect>& rects() const { return rects_; }
  double area() const;
  bool intersects(const Rect& r) const;
  const Rect& surface() const { return surface_; }

 private:
  Rect surface_;
  std::vector<Rect> rects_;
};

// What differs between the picture of `before` (the list last drawn) and of
// `after`: the old and new pixels of every object that appeared, went, or draws
// anything else anywhere else. Sets each node's changedRuns in `after`.
DamageRegion damageBetween(const DrawList& before, DrawList& after);

// The first node whose art can show in the region: opaque art of that node and
// the ones after it covers every pixel of the region, so everything drawn
// before it is hidden. 0 when nothing covers the region.
std::size_t firstShownNode(const DrawList& list, const DamageRegion& region);

// Whether opaque art of the nodes after `index` covers every pixel its own art
// can touch.
bool hiddenAbove(const DrawList& list, std::size_t index);

}  // namespace engine
