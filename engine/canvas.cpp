/*
 * Builds gradient paints; color takes the first stop's colour, or stays opaque black when there
 * are no stops.
 */
#include "engine/canvas.h"

namespace engine {

Paint Paint::linear(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::Linear;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.stops = std::move(stops);
  if (!p.stops.empty()) p.color = p.stops.front().color;
  return p;
}

Paint Paint::radial(double cx, double cy, double r, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::Radial;
  // Both circles share one centre, so the gradient runs outward evenly from radius 0 to r.
  p.x0 = p.x1 = cx;
  p.y0 = p.y1 = cy;
  p.r0 = 0;
  p.r1 = r;
  p.stops = std::move(stops);
  if (!p.stops.empty()) p.color = p.stops.front().color;
  return p;
}

}  // namespace engine
