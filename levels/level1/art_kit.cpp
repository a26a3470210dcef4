/*
 * Paints shaded shapes from which larger pictures are built, by laying gradients and outlines
 * straight onto the given canvas. The bigger shapes call the smaller ones: metal() takes its
 * rivets from sphere(), and keyhole() its plate from ellipse(). Nothing is kept between calls, and
 * later paint covers earlier paint, so the order of calls decides what stays visible.
 */
#include "levels/level1/art_kit.h"

#include <algorithm>
#include <cmath>

namespace level1::kit {

namespace {
constexpr double kTau = 6.283185307179586;
}

void ellipse(Canvas& c, const Rect& r, const Paint& paint) {
  c.beginPath();
  c.ellipse(r);
  c.fill(paint);
}

void sphere(Canvas& c, Point centre, double r, const Color& base) {
  c.beginPath();
  c.arc(centre.x, centre.y, r, 0, kTau);
  // The gradient starts up and to the left of the middle, which reads as light from that side. For
  // r = 20 the bright spot sits 7 left and 7 above the centre.
  Paint p = Paint::radial(centre.x - r * 0.35, centre.y - r * 0.35, r * 1.35,
                          {{0, lighter(base, 0.7)}, {0.45, base}, {1, darker(base, 0.55)}});
  c.fill(p);
}

void shadow(Canvas& c, const Rect& r, double alpha) {
  c.beginPath();
  c.ellipse(r);
  // The longer side sets the fade. A 300 x 40 shadow fades over a radius of 150, so its long edges
  // are still fairly dark where the ellipse ends.
  c.fill(Paint::radial(r.center().x, r.center().y, std::max(r.w, r.h) / 2,
                       {{0, Color{0, 0, 0, alpha}}, {1, Color{0, 0, 0, 0}}}));
}

void wood(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(r.x, r.y, r.right(), r.bottom(),
                     {{0, lighter(base, 0.18)}, {0.5, base}, {1, darker(base, 0.22)}}),
       radius);
  // A face 150 high gets int(5.77) = 5 planks, so four seams 30 apart. Below 26 the max() keeps
  // one plank and no seam is drawn.
  int planks = std::max(1, static_cast<int>(r.h / 26));
  for (int i = 1; i < planks; ++i) {
    double y = r.y + r.h * i / planks;
    line(c, {r.x + 3, y}, {r.right() - 3, y}, darker(base, 0.35), 1.2);
  }
  outline(c, r, darker(base, 0.5), 2, radius);
}

void metal(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(r.x, r.y, r.x, r.bottom(),
                     {{0, lighter(base, 0.45)}, {0.5, base}, {1, darker(base, 0.3)}}),
       radius);
  outline(c, r, darker(base, 0.5), 2, radius);
  for (Point p : {Point{r.x + 7, r.y + 7}, Point{r.right() - 7, r.y + 7},
                  Point{r.x + 7, r.bottom() - 7}, Point{r.right() - 7, r.bottom() - 7}})
    sphere(c, p, 2.6, darker(base, 0.1));
}

void keyhole(Canvas& c, Point centre, double size, const Color& plate) {
  ellipse(c, {centre.x - size * 0.55, centre.y - size * 0.8, size * 1.1, size * 1.6},
          Paint::linear(centre.x, centre.y - size, centre.x, centre.y + size,
                        {{0, lighter(plate, 0.5)}, {1, darker(plate, 0.3)}}));
  c.beginPath();
  c.ellipse({centre.x - size * 0.55, centre.y - size * 0.8, size * 1.1, size * 1.6});
  c.stroke(darker(plate, 0.5), 1.5);
  disc(c, {centre.x, centre.y - size * 0.2}, size * 0.22, rgb(0x111111));
  polygon(c,
          {{centre.x - size * 0.1, centre.y - size * 0.15},
           {centre.x + size * 0.1, centre.y - size * 0.15},
           {centre.x + size * 0.18, centre.y + size * 0.45},
           {centre.x - size * 0.18, centre.y + size * 0.45}},
          rgb(0x111111));
}

void frame(Canvas& c, const Rect& r, const Color& color, double width) {
  Rect outer{r.x - width, r.y - width, r.w + 2 * width, r.h + 2 * width};
  c.beginPath();
  c.rect(outer);
  // The fill covers the opening too, so whatever the frame holds has to be painted after this
  // call.
  c.fill(Paint::linear(outer.x, outer.y, outer.right(), outer.bottom(),
                       {{0, lighter(color, 0.35)}, {0.5, color}, {1, darker(color, 0.4)}}));
  outline(c, outer, darker(color, 0.55), 1.5);
  outline(c, r, darker(color, 0.55), 1.5);
}

void hole(Canvas& c, Point centre, double r) {
  c.beginPath();
  c.arc(centre.x, centre.y, r, 0, kTau);
  // Shifting the gradient up keeps the upper rim dark and lets the lower rim reach the lightest
  // stop, which makes the disc look sunk.
  c.fill(Paint::radial(centre.x, centre.y - r * 0.3, r * 1.1,
                       {{0, rgb(0x050505)}, {0.7, rgb(0x1d1a16)}, {1, rgb(0x4a4036)}}));
  ring(c, centre, r, rgb(0x2a241e), 1.5);
}

}  // namespace level1::kit
