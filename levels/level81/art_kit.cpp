/*
 * Draws the level's basic shapes, materials and lock marks on a canvas from gradients, polygons
 * and strokes. The functions keep no state: the caller gives position, size and usually a base
 * colour, from which highlights, shadows and outlines are derived with lighter() and darker().
 * Later strokes cover earlier ones, so the fill comes first and outlines, rivets or slots follow.
 * glyph() chooses among four families of marks, with glyphColour() supplying the colours of one of
 * them.
 */
#include "levels/level81/art_kit.h"

#include <algorithm>
#include <cmath>

namespace level81::kit {

namespace {
constexpr double kPi = 3.14159265358979;
}

void oval(Canvas& c, const Rect& r, const Paint& paint) {
  c.beginPath();
  c.ellipse(r);
  c.fill(paint);
}

// Moves to the arc's own first point before adding the arc, so no joining line leads into it; with
// a0 = 0 that point is r to the right of p.
void arcLine(Canvas& c, Point p, double r, double a0, double a1, const Color& color, double width) {
  c.beginPath();
  c.moveTo(p.x + r * std::cos(a0), p.y + r * std::sin(a0));
  c.arc(p.x, p.y, r, a0, a1);
  c.stroke(color, width);
}

// The highlight sits up and to the left of the centre: p (50, 50) with r 20 puts it at (43, 43),
// with a gradient radius of 26.
void sphere(Canvas& c, Point p, double r, const Color& base) {
  disc(c, p, r,
       Paint::radial(p.x - r * 0.35, p.y - r * 0.35, r * 1.3,
                     {{0, lighter(base, 0.55)}, {0.5, base}, {1, darker(base, 0.45)}}));
}

void wood(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(r.x, 0, r.right(), 0,
                     {{0, darker(base, 0.15)}, {0.5, lighter(base, 0.08)}, {1, darker(base, 0.2)}}),
       radius);
  // Grain lines start 14 below the top and repeat every 18: a height of 60 gets them at 14, 32 and
  // 50, and a height of 18 or less gets none.
  for (double y = r.y + 14; y < r.bottom() - 4; y += 18)
    line(c, {r.x + 4, y}, {r.right() - 4, y + 2}, withAlpha(darker(base, 0.35), 0.35), 1.2);
  outline(c, r, darker(base, 0.5), 2, radius);
}

void metal(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(0, r.y, 0, r.bottom(),
                     {{0, lighter(base, 0.35)}, {0.45, base}, {1, darker(base, 0.35)}}),
       radius);
  outline(c, r, darker(base, 0.55), 2, radius);
  for (Point p : {Point{r.x + 8, r.y + 8}, Point{r.right() - 8, r.y + 8},
                  Point{r.x + 8, r.bottom() - 8}, Point{r.right() - 8, r.bottom() - 8}})
    disc(c, p, 2.6, darker(base, 0.4));
}

// p is the centre of the round part, not of the whole hole: size 10 gives a disc of radius 4.2 and
// a slot reaching 10 below p.
void keyhole(Canvas& c, Point p, double size) {
  disc(c, p, size * 0.42, rgb(0x1a1208));
  polygon(c,
          {{p.x - size * 0.2, p.y},
           {p.x + size * 0.2, p.y},
           {p.x + size * 0.3, p.y + size},
           {p.x - size * 0.3, p.y + size}},
          rgb(0x1a1208));
}

void screwHead(Canvas& c, Point p, double r) {
  sphere(c, p, r, rgb(0xb8b8b0));
  line(c, {p.x - r * 0.7, p.y - r * 0.2}, {p.x + r * 0.7, p.y + r * 0.2}, rgb(0x3a3a36), 1.6);
}

// The factor 0.7 takes the gradient almost to the corners of a square: side 100 gives 70, against
// 70.7 to a corner.
void hollow(Canvas& c, const Rect& r, double radius) {
  fill(c, r,
       Paint::radial(r.center().x, r.center().y, std::max(r.w, r.h) * 0.7,
                     {{0, rgb(0x3b2a1a)}, {1, rgb(0x120b05)}}),
       radius);
}

void swingDoor(Canvas& c, const Rect& r, double t, const Color& base, bool hingeLeft) {
  // The door turns about its hinge: its far edge comes towards the viewer and
  // its face narrows.
  double w = r.w * std::cos(t * kPi * 0.48);
  // At t = 1 the angle is 86.4 degrees, so a door 100 wide still shows about 6 units and never
  // turns fully edge-on. At t = 0.5 a door of 100 by 200 is about 73 wide, and its free edge
  // extends about 11 beyond both top and bottom.
  double lift = r.h * 0.08 * std::sin(t * kPi * 0.48);
  double x0 = hingeLeft ? r.x : r.right();
  double x1 = hingeLeft ? r.x + w : r.right() - w;
  Color face = t > 0.02 ? darker(base, 0.2 * t) : base;
  polygon(c, {{x0, r.y}, {x1, r.y - lift}, {x1, r.bottom() + lift}, {x0, r.bottom()}},
          Paint::linear(x0, 0, x1 == x0 ? x0 + 1 : x1, 0, {{0, darker(face, 0.1)}, {1, face}}));
  polyline(c, {{x0, r.y}, {x1, r.y - lift}, {x1, r.bottom() + lift}, {x0, r.bottom()}},
           darker(base, 0.55), 2);
}

Color glyphColour(int value) {
  switch (value) {
    case 1:
      return rgb(0xd63a2f);  // red
    case 2:
      return rgb(0x3aa14a);  // green
    case 3:
      return rgb(0x2f68c8);  // blue
    default:
      return rgb(0xf0c419);  // yellow
  }
}

void glyph(Canvas& c, Glyphs kind, int value, const Rect& box, const Color& ink) {
  Point m = box.center();
  // Marks scale with the shorter side, which keeps them inside an oblong box; a side of 100 gives
  // s = 36.
  double s = std::min(box.w, box.h) * 0.36;
  switch (kind) {
    case Glyphs::Digits:
      text(c, std::to_string(value), box, std::min(box.w, box.h) * 0.62, ink);
      return;
    case Glyphs::Colours:
      disc(c, m, s * 1.05, glyphColour(value));
      ring(c, m, s * 1.05, darker(glyphColour(value), 0.4), 2);
      return;
    case Glyphs::Shapes:
      switch (value) {
        case 1:
          disc(c, m, s, ink);
          return;
        case 2:
          fill(c, {m.x - s * 0.9, m.y - s * 0.9, s * 1.8, s * 1.8}, ink);
          return;
        case 3:
          polygon(c, {{m.x, m.y - s}, {m.x + s, m.y + s * 0.8}, {m.x - s, m.y + s * 0.8}}, ink);
          return;
        default: {
          c.beginPath();
          for (int i = 0; i < 10; ++i) {
            // Ten points, 36 degrees apart from straight up, alternate between outer and inner
            // radius to make a five-pointed star.
            double a = -kPi / 2 + i * kPi / 5;
            double rr = i % 2 == 0 ? s * 1.1 : s * 0.45;
            double px = m.x + rr * std::cos(a), py = m.y + rr * std::sin(a);
            if (i == 0)
              c.moveTo(px, py);
            else
              c.lineTo(px, py);
          }
          c.closePath();
          c.fill(ink);
          return;
        }
      }
    case Glyphs::Arrows: {
      // 1 up, 2 right, 3 down, 4 left.
      int direction = (value - 1) % 4;
      engine::art::arrow(c, {m.x - s, m.y - s, 2 * s, 2 * s}, direction, ink);
      return;
    }
  }
}

}  // namespace level81::kit
