/*
 * Wraps canvas calls into one-step drawing helpers. The shape helpers start a new path, so they do
 * not depend on a path left by an earlier call, and finish by filling or stroking it; path() alone
 * leaves that to its caller. Larger helpers are composed of smaller ones, as glow is of disc and
 * spotMark of outline, disc, ring and line.
 */
#include "level_runtime/art_kit.h"

#include <algorithm>
#include <cmath>

namespace level_runtime::kit {

namespace {
constexpr double kTau = 6.283185307179586;
}

// Alpha is blended like the colour channels. t is not clamped, so values outside 0..1 run past the
// two colours.
Color mix(const Color& a, const Color& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

double progress(int frame, int from, int to) {
  // An empty or reversed range has no length to divide by, so it acts as a step: 0 before `to`, 1
  // from `to` on.
  if (to <= from) return frame >= to ? 1 : 0;
  // The cast keeps the division from being a whole-number one: frame 15 between 10 and 20 gives
  // 0.5. Frames outside the range are held at 0 or 1.
  return std::clamp(static_cast<double>(frame - from) / (to - from), 0.0, 1.0);
}

void fill(Canvas& c, const Rect& r, const Paint& paint, double radius) {
  c.beginPath();
  if (radius > 0)
    c.roundedRect(r, radius);
  else
    c.rect(r);
  c.fill(paint);
}

void vgrad(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius) {
  fill(c, r, Paint::linear(r.x, r.y, r.x, r.bottom(), {{0, top}, {1, bottom}}), radius);
}

void hgrad(Canvas& c, const Rect& r, const Color& left, const Color& right, double radius) {
  fill(c, r, Paint::linear(r.x, r.y, r.right(), r.y, {{0, left}, {1, right}}), radius);
}

void outline(Canvas& c, const Rect& r, const Color& color, double width, double radius) {
  c.beginPath();
  if (radius > 0)
    c.roundedRect(r, radius);
  else
    c.rect(r);
  c.stroke(color, width);
}

void disc(Canvas& c, Point centre, double r, const Paint& paint) {
  c.beginPath();
  c.arc(centre.x, centre.y, r, 0, kTau);
  c.fill(paint);
}

void ring(Canvas& c, Point centre, double r, const Color& color, double width) {
  c.beginPath();
  c.arc(centre.x, centre.y, r, 0, kTau);
  c.stroke(color, width);
}

void line(Canvas& c, Point a, Point b, const Color& color, double width) {
  c.beginPath();
  c.moveTo(a.x, a.y);
  c.lineTo(b.x, b.y);
  c.stroke(color, width);
}

// The first point moves the pen and the others draw lines to it in turn. An empty list draws no
// segments.
void path(Canvas& c, std::initializer_list<Point> points, bool closed) {
  c.beginPath();
  bool first = true;
  for (Point p : points) {
    if (first)
      c.moveTo(p.x, p.y);
    else
      c.lineTo(p.x, p.y);
    first = false;
  }
  if (closed) c.closePath();
}

void polygon(Canvas& c, std::initializer_list<Point> points, const Paint& paint) {
  path(c, points, true);
  c.fill(paint);
}

void polyline(Canvas& c, std::initializer_list<Point> points, const Color& color, double width) {
  path(c, points, false);
  c.stroke(color, width);
}

void glow(Canvas& c, Point centre, double r, const Color& color) {
  // The outer stop is the same colour at alpha 0, so the light keeps its hue while it fades.
  disc(c, centre, r, Paint::radial(centre.x, centre.y, r, {{0, color}, {1, withAlpha(color, 0)}}));
}

void shadow(Canvas& c, const Rect& r, double alpha) {
  c.beginPath();
  c.ellipse(r);
  // The fade is measured on half the width, so the box's height shapes the ellipse but not the
  // gradient.
  c.fill(Paint::radial(r.center().x, r.center().y, r.w / 2,
                       {{0, rgb(0x000000, alpha)}, {1, rgb(0x000000, 0)}}));
}

void text(Canvas& c, const std::string& s, const Rect& box, double size, const Color& color,
          bool bold) {
  engine::TextStyle style = centredText(size, color, bold);
  // Overrides the wrapping that centredText turns on, keeping the label on one line.
  style.wrap = false;
  c.drawText(s, style, box);
}

void spotMark(Canvas& c, const Rect& r) {
  outline(c, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, rgb(0xfff4c0, 0.35), 2, 10);
  // The magnifier's centre is 14 in from the top and right edges; with a radius of 11 its dark
  // disc stays 3 clear of both. The lens sits up to the left and the handle runs down to the
  // right.
  Point m{r.right() - 14, r.y + 14};
  disc(c, m, 11, rgb(0x2b1d0e, 0.55));
  ring(c, {m.x - 2, m.y - 2}, 5.5, rgb(0xfff4c0), 2.2);
  line(c, {m.x + 2, m.y + 2}, {m.x + 7, m.y + 7}, rgb(0xfff4c0), 2.6);
}

}  // namespace level_runtime::kit

namespace level_runtime {

engine::TextStyle centredText(double size, engine::Color color, bool bold) {
  engine::TextStyle style;
  style.size = size;
  style.bold = bold;
  style.color = color;
  style.align = engine::TextAlign::Center;
  style.verticalCenter = true;
  style.wrap = true;
  return style;
}

}  // namespace level_runtime
