/*
 * Paints level 41's walls, plates, lamps, symbols, emblems and counting marks straight onto the
 * canvas passed in, using the shared kit's fills, lines and discs. Nothing is remembered between
 * calls: a picture depends only on its arguments, so a repaint gives the same result. Later
 * strokes cover earlier ones, which makes the order of base, detail and outline inside a function
 * part of the picture. Filled and outlined symbols take their contour from one common path
 * builder.
 */
#include "levels/level41/art_kit.h"

#include <algorithm>
#include <cmath>

namespace level41::kit {

namespace {
constexpr double kTau = 6.283185307179586;
}

void polygonStroke(Canvas& c, std::initializer_list<Point> points, const Color& color,
                   double width) {
  path(c, points, true);
  c.stroke(color, width);
}

void stoneWall(Canvas& c, const Rect& r, const Color& base) {
  fill(c, r, base);
  c.save();
  // Blocks start left of the wall on shifted rows and may overrun its right and bottom edges; the
  // clip cuts them off, and the restore after the loops lifts it again.
  c.clipRect(r);
  const double bh = 34, bw = 62;
  int row = 0;
  for (double y = r.y; y < r.bottom(); y += bh, ++row) {
    double shift = (row % 2) ? bw / 2 : 0;
    for (double x = r.x - shift; x < r.right(); x += bw) {
      // The tone comes from the block's position instead of a random number, so the wall does not
      // flicker between repaints. For a wall at 0,0 the first block gives 0 % 5 - 2 = -2, shade
      // -0.08; the next, at x = 62, gives 434 % 5 - 2 = 2, shade 0.08.
      double shade = 0.04 * (((static_cast<int>(x * 7 + y * 3)) % 5) - 2);
      // The inset of 2 on each side leaves joints 4 wide in which the base fill shows through.
      Rect block{x + 2, y + 2, bw - 4, bh - 4};
      Color tone = shade >= 0 ? lighter(base, shade) : darker(base, -shade);
      vgrad(c, block, lighter(tone, 0.08), darker(tone, 0.08), 4);
    }
  }
  c.restore();
}

void planks(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(r.x, r.y, r.right(), r.y,
                     {{0, darker(base, 0.15)}, {0.5, base}, {1, darker(base, 0.2)}}),
       radius);
  c.save();
  c.clipRect(r);
  // Seams begin one plank in, since the outline marks the left edge. A width of 100 gets seams at
  // 28, 56 and 84, so the last plank is narrower.
  for (double x = r.x + 28; x < r.right(); x += 28)
    line(c, {x, r.y}, {x, r.bottom()}, darker(base, 0.35), 2);
  c.restore();
  // Drawn after the restore, so the clip does not cut away the outer half of the stroke.
  outline(c, r, darker(base, 0.5), 3, radius);
}

void metal(Canvas& c, const Rect& r, const Color& base, double radius) {
  fill(c, r,
       Paint::linear(r.x, r.y, r.right(), r.bottom(),
                     {{0, lighter(base, 0.25)}, {0.5, base}, {1, darker(base, 0.25)}}),
       radius);
  outline(c, r, darker(base, 0.5), 2.5, radius);
  // Rivet centres sit 9 in from both edges, so the plate must be more than 18 wide and high for
  // them to stay apart.
  for (Point p : {Point{r.x + 9, r.y + 9}, Point{r.right() - 9, r.y + 9},
                  Point{r.x + 9, r.bottom() - 9}, Point{r.right() - 9, r.bottom() - 9}})
    disc(c, p, 3.5, darker(base, 0.4));
}

void lamp(Canvas& c, Point centre, double r, bool lit) {
  // The glow has to come first, so that the lamp's disc and ring lie on top of it.
  if (lit) glow(c, centre, r * 2.6, rgb(0x9dff7a, 0.6));
  disc(c, centre, r,
       Paint::radial(
           centre.x - r * 0.3, centre.y - r * 0.3, r,
           {{0, lit ? rgb(0xeaffd8) : rgb(0x6a6a6a)}, {1, lit ? rgb(0x3fbf3f) : rgb(0x2a2a2a)}}));
  ring(c, centre, r, rgb(0x1a1a1a), 2);
}

namespace {
// Only builds the path; the caller fills or strokes it. Sizes derive from the shorter side of the
// box, so shapes keep their proportions: a 100 x 60 box gives h = 30 and a centred square with
// side 48.
void shapePath(Canvas& c, Shape shape, const Rect& b) {
  const Point m = b.center();
  const double h = std::min(b.w, b.h) / 2;
  c.beginPath();
  switch (shape) {
    case Shape::Square:
      c.rect({m.x - h * 0.8, m.y - h * 0.8, h * 1.6, h * 1.6});
      break;
    case Shape::Circle:
      c.arc(m.x, m.y, h * 0.85, 0, kTau);
      break;
    case Shape::Triangle:
      c.moveTo(m.x, m.y - h * 0.9);
      c.lineTo(m.x + h * 0.95, m.y + h * 0.75);
      c.lineTo(m.x - h * 0.95, m.y + h * 0.75);
      c.closePath();
      break;
    case Shape::Diamond:
      c.moveTo(m.x, m.y - h * 0.95);
      c.lineTo(m.x + h * 0.65, m.y);
      c.lineTo(m.x, m.y + h * 0.95);
      c.lineTo(m.x - h * 0.65, m.y);
      c.closePath();
      break;
    case Shape::Star:
      for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up; even ones are tips and odd ones the
        // notches between them.
        double a = -kTau / 4 + i * kTau / 10;
        double rr = (i % 2 == 0) ? h * 0.95 : h * 0.42;
        double x = m.x + std::cos(a) * rr, y = m.y + std::sin(a) * rr;
        if (i == 0)
          c.moveTo(x, y);
        else
          c.lineTo(x, y);
      }
      c.closePath();
      break;
  }
}
}  // namespace

void symbol(Canvas& c, Shape shape, const Rect& box, const Paint& paint) {
  shapePath(c, shape, box);
  c.fill(paint, true);
  // The path is not rebuilt after the fill, so this stroke depends on the fill leaving it in
  // place.
  c.stroke(rgb(0x1c1208, 0.8), 2);
}

void symbolOutline(Canvas& c, Shape shape, const Rect& box, const Color& color, double width) {
  shapePath(c, shape, box);
  c.stroke(color, width);
}

void emblem(Canvas& c, int id, Point m, double r) {
  // A coloured disc with a white mark; the colour and mark name the lock.
  static const std::uint32_t colours[] = {0xc0392b, 0x2e86c1, 0x27ae60, 0x8e44ad, 0xd68910,
                                          0x17a589, 0xcb4335, 0x5d6d7e, 0xaf601a};
  // Colour and mark both repeat after nine ids: 10 gives the second colour and the wave. The
  // unsigned cast keeps the index within the table even for a negative id.
  Color base = rgb(colours[static_cast<unsigned>(id) % 9]);
  disc(c, m, r,
       Paint::radial(m.x - r * 0.3, m.y - r * 0.3, r, {{0, lighter(base, 0.3)}, {1, base}}));
  ring(c, m, r, rgb(0x1c1208), 2);
  const Color w = rgb(0xffffff);
  const double s = r * 0.5;
  switch (id % 9) {
    case 0:  // key
      ring(c, {m.x - s * 0.5, m.y}, s * 0.45, w, 2.5);
      line(c, {m.x, m.y}, {m.x + s, m.y}, w, 2.5);
      line(c, {m.x + s * 0.7, m.y}, {m.x + s * 0.7, m.y + s * 0.5}, w, 2.5);
      break;
    case 1:  // wave
      c.beginPath();
      c.moveTo(m.x - s, m.y);
      c.curveTo(m.x - s / 2, m.y - s, m.x, m.y + s, m.x + s, m.y - s * 0.2);
      c.stroke(w, 3);
      break;
    case 2:  // leaf
      polygon(c, {{m.x, m.y - s}, {m.x + s * 0.6, m.y}, {m.x, m.y + s}, {m.x - s * 0.6, m.y}}, w);
      break;
    case 3:  // crown
      polygon(c,
              {{m.x - s, m.y + s * 0.5},
               {m.x - s, m.y - s * 0.4},
               {m.x - s * 0.4, m.y},
               {m.x, m.y - s * 0.7},
               {m.x + s * 0.4, m.y},
               {m.x + s, m.y - s * 0.4},
               {m.x + s, m.y + s * 0.5}},
              w);
      break;
    case 4:  // sun
      disc(c, m, s * 0.45, w);
      for (int i = 0; i < 8; ++i) {
        double a = i * kTau / 8;
        line(c, {m.x + std::cos(a) * s * 0.6, m.y + std::sin(a) * s * 0.6},
             {m.x + std::cos(a) * s, m.y + std::sin(a) * s}, w, 2);
      }
      break;
    case 5:  // moon
      disc(c, m, s * 0.8, w);
      // A second disc in the base colour bites into the white one and leaves a crescent, so it
      // must be drawn after it.
      disc(c, {m.x + s * 0.35, m.y - s * 0.2}, s * 0.7, base);
      break;
    case 6:  // bolt
      polygon(c,
              {{m.x + s * 0.2, m.y - s},
               {m.x - s * 0.5, m.y + s * 0.1},
               {m.x, m.y + s * 0.1},
               {m.x - s * 0.2, m.y + s},
               {m.x + s * 0.5, m.y - s * 0.1},
               {m.x, m.y - s * 0.1}},
              w);
      break;
    case 7:  // eye
      c.beginPath();
      c.ellipse({m.x - s, m.y - s * 0.5, s * 2, s});
      c.stroke(w, 2.5);
      disc(c, m, s * 0.3, w);
      break;
    default:  // anchor
      line(c, {m.x, m.y - s}, {m.x, m.y + s}, w, 2.5);
      line(c, {m.x - s * 0.5, m.y - s * 0.5}, {m.x + s * 0.5, m.y - s * 0.5}, w, 2.5);
      c.beginPath();
      // Angles from 0.2 to just under half a turn run through the bottom, as y grows downwards,
      // and form the upturned arms.
      c.arc(m.x, m.y + s * 0.2, s * 0.75, 0.2, kTau / 2 - 0.2);
      c.stroke(w, 2.5);
      break;
  }
}

void pips(Canvas& c, const Rect& box, int count, const Color& color) {
  // Die layouts for 1..9 on a 3 x 3 grid (row-major cells).
  static const char* layouts[] = {"",          "....x....", "x.......x", "x...x...x", "x.x...x.x",
                                  "x.x.x.x.x", "x.xx.xx.x", "x.xxxxx.x", "xxxx.xxxx", "xxxxxxxxx"};
  // This check must precede the table lookup; slot 0 only fills the place that lets count serve
  // directly as the index.
  if (count < 1 || count > 9) return;
  const double cw = box.w / 3, ch = box.h / 3, r = std::min(cw, ch) * 0.28;
  // The remainder gives the column and the integer quotient the row: cell 5 is column 2, row 1,
  // centred at 2.5 cell widths and 1.5 cell heights.
  for (int i = 0; i < 9; ++i)
    if (layouts[count][i] == 'x')
      disc(c, {box.x + cw * (i % 3 + 0.5), box.y + ch * (i / 3 + 0.5)}, r, color);
}

void tally(Canvas& c, const Rect& box, int count, const Color& color) {
  // Each group of five takes six steps, the last being the gap. In a box 70 wide the step is 10,
  // so mark 6 stands at 60 and mark 7 at 70, on the right edge; higher counts continue beyond it.
  const double step = box.w / 7;
  for (int i = 0; i < count; ++i) {
    int group = i / 5, k = i % 5;
    double x0 = box.x + group * step * 6 + k * step;
    // The fifth mark is a slash across the previous four, reaching 0.4 of a step past them on
    // either side.
    if (k == 4) {
      line(c, {box.x + group * step * 6 - step * 0.4, box.bottom() - 4},
           {box.x + group * step * 6 + step * 3.4, box.y + 4}, color, 3);
    } else {
      line(c, {x0, box.y}, {x0, box.bottom()}, color, 3);
    }
  }
}

void paper(Canvas& c, const Rect& r) {
  // Laid down before the sheet, which then hides its upper part and leaves a strip visible below
  // and to the right.
  shadow(c, {r.x + 6, r.bottom() - 10, r.w, 24}, 0.35);
  vgrad(c, r, rgb(0xf4e4bc), rgb(0xdcc48e), 6);
  outline(c, r, rgb(0x9c7a44), 2, 6);
}

}  // namespace level41::kit
