/*
 * Draws the inventory pictures and the larger props from vector shapes. Coordinates are fractions
 * of a box, turned into canvas units by Unit, so one drawing serves any size. drawItem() squares
 * the box, then picks a drawing by picture number; pairOf() and pairColour() give a pencil and its
 * sharpener the same paint. The exported draw functions use their box as given and take states
 * such as sharp, cut or fill as arguments. Shapes are painted back to front, so the order of calls
 * within a drawing matters.
 */
#include "levels/level81/item_art.h"

#include <cmath>

#include "levels/level81/art_kit.h"

namespace level81 {

using namespace kit;

namespace {

// Maps the unit square onto the box.
struct Unit {
  Rect b;
  double x(double u) const { return b.x + u * b.w; }
  double y(double v) const { return b.y + v * b.h; }
  Point p(double u, double v) const { return {x(u), y(v)}; }
  Rect r(double u, double v, double w, double h) const { return {x(u), y(v), w * b.w, h * b.h}; }
  // Radii and stroke widths follow the shorter side, so circles stay round in an oblong box, while
  // positions stretch with it.
  double s(double k) const { return k * std::min(b.w, b.h); }
};

// Centres the largest square that fits: a box of 120 by 80 gives a side of 80, set in by 20 at
// left and right.
Rect square(const Rect& box) {
  double s = std::min(box.w, box.h);
  return {box.center().x - s / 2, box.center().y - s / 2, s, s};
}

// The parts meet end to end: the handle stops at 0.08 + 0.42 = 0.5, where the shaft begins, and
// the shaft stops at 0.86, where the tip begins. Moving one means moving the next.
void screwdriver(Canvas& c, Unit u) {
  fill(c, u.r(0.08, 0.38, 0.42, 0.24),
       Paint::linear(0, u.y(0.38), 0, u.y(0.62), {{0, rgb(0xf2c14e)}, {1, rgb(0xb8860b)}}),
       u.s(0.1));
  for (double k : {0.16, 0.26, 0.36}) line(c, u.p(k, 0.42), u.p(k, 0.58), rgb(0x8a6508), 1.5);
  fill(c, u.r(0.5, 0.46, 0.36, 0.08),
       Paint::linear(0, u.y(0.46), 0, u.y(0.54), {{0, rgb(0xe6e6e6)}, {1, rgb(0x8c8c8c)}}));
  polygon(c, {u.p(0.86, 0.46), u.p(0.94, 0.48), u.p(0.94, 0.52), u.p(0.86, 0.54)}, rgb(0x9a9a9a));
}

// The handle comes first and starts at 0.6, inside the frame that reaches down to 0.66, so the
// frame hides the joint. The glass is inset by 0.06 on each side.
void mirror(Canvas& c, Unit u) {
  fill(c, u.r(0.44, 0.6, 0.12, 0.34), rgb(0x7a4a1e), u.s(0.04));
  oval(c, u.r(0.18, 0.06, 0.64, 0.6), rgb(0x8a5a2b));
  oval(c, u.r(0.24, 0.12, 0.52, 0.48),
       Paint::linear(u.x(0.24), u.y(0.12), u.x(0.76), u.y(0.6),
                     {{0, rgb(0xe8f4ff)}, {0.5, rgb(0x9cc4e4)}, {1, rgb(0xdbeeff)}}));
  line(c, u.p(0.34, 0.24), u.p(0.44, 0.18), rgb(0xffffff, 0.9), u.s(0.03));
}

// The fold at 0.5 splits the sheet: lines of writing on the left half, the question mark on the
// right.
void cluePaper(Canvas& c, Unit u) {
  polygon(c, {u.p(0.16, 0.2), u.p(0.84, 0.14), u.p(0.86, 0.84), u.p(0.14, 0.88)}, rgb(0xf4ecd2));
  line(c, u.p(0.5, 0.17), u.p(0.5, 0.86), rgb(0xc9bb94), 1.5);
  for (double v : {0.34, 0.48, 0.62})
    line(c, u.p(0.22, v), u.p(0.44, v - 0.01), rgb(0x9a8a66), 1.4);
  text(c, "?", u.r(0.5, 0.3, 0.34, 0.4), u.s(0.36), rgb(0xa0463a));
}

void knife(Canvas& c, Unit u) {
  fill(c, u.r(0.06, 0.44, 0.34, 0.14), rgb(0x4a2c14), u.s(0.05));
  for (double k : {0.14, 0.3}) disc(c, u.p(k, 0.51), u.s(0.025), rgb(0xd8d8d0));
  polygon(c, {u.p(0.4, 0.42), u.p(0.92, 0.46), u.p(0.96, 0.5), u.p(0.4, 0.6)},
          Paint::linear(0, u.y(0.42), 0, u.y(0.6), {{0, rgb(0xf4f4f4)}, {1, rgb(0x9aa0a6)}}));
}

void magnifier(Canvas& c, Unit u) {
  line(c, u.p(0.6, 0.6), u.p(0.88, 0.88), rgb(0x5a3818), u.s(0.12));
  disc(c, u.p(0.4, 0.4), u.s(0.3), rgb(0xcfe8ff, 0.7));
  ring(c, u.p(0.4, 0.4), u.s(0.3), rgb(0x404040), u.s(0.07));
  line(c, u.p(0.28, 0.3), u.p(0.36, 0.24), rgb(0xffffff, 0.9), u.s(0.03));
}

// Bowl, then its dark opening, then the dough, which must come last to bulge over the rim.
void dough(Canvas& c, Unit u) {
  oval(c, u.r(0.1, 0.5, 0.8, 0.36), rgb(0x8a8f99));
  oval(c, u.r(0.14, 0.46, 0.72, 0.16), rgb(0x5b606a));
  oval(c, u.r(0.2, 0.3, 0.6, 0.34),
       Paint::radial(u.x(0.42), u.y(0.38), u.s(0.4), {{0, rgb(0xfff6e0)}, {1, rgb(0xe8d2a6)}}));
}

void scroll(Canvas& c, Unit u) {
  fill(c, u.r(0.2, 0.3, 0.6, 0.4),
       Paint::linear(0, u.y(0.3), 0, u.y(0.7), {{0, rgb(0xf1dfb0)}, {1, rgb(0xc9ad72)}}));
  // Each roll is centred on k and spans 0.07 to either side, so the two cover the sheet's ends at
  // 0.2 and 0.8.
  for (double k : {0.18, 0.82}) {
    oval(c, u.r(k - 0.07, 0.26, 0.14, 0.48), rgb(0xd9c08a));
    oval(c, u.r(k - 0.04, 0.46, 0.08, 0.08), rgb(0x7a5a2a));
  }
  fill(c, u.r(0.46, 0.3, 0.08, 0.4), rgb(0xb03a2e));
}

}  // namespace

// The order differs from glyphColour(): here 2 is blue and 3 is green, so the two tables cannot
// stand in for each other. Anything outside 1 to 3, including pairOf()'s 0, gives yellow.
Color pairColour(int pair) {
  switch (pair) {
    case 1:
      return rgb(0xd63a2f);
    case 2:
      return rgb(0x2f68c8);
    case 3:
      return rgb(0x3aa14a);
    default:
      return rgb(0xf0c419);
  }
}

// Each pair lists the pencil first and the sharpener second: 11 and 16 both give 2, so both are
// painted blue. drawItem() groups the same numbers, and a new pair has to be entered in both.
int pairOf(int picture) {
  switch (picture) {
    case 1:
    case 13:
      return 1;
    case 11:
    case 16:
      return 2;
    case 5:
    case 17:
      return 3;
    case 12:
    case 18:
      return 4;
    default:
      return 0;
  }
}

void drawPencil(Canvas& c, const Rect& box, const Color& body, bool sharp) {
  Unit u{box};
  // Lying diagonally: rubber at the lower left, point at the upper right.
  double tip = sharp ? 0.06 : 0.14;
  c.save();
  polygon(c, {u.p(0.14, 0.78), u.p(0.22, 0.86), u.p(0.74, 0.34), u.p(0.66, 0.26)},
          Paint::linear(u.x(0.14), u.y(0.86), u.x(0.22), u.y(0.78),
                        {{0, darker(body, 0.25)}, {0.5, lighter(body, 0.2)}, {1, body}}));
  polygon(c, {u.p(0.08, 0.84), u.p(0.16, 0.92), u.p(0.22, 0.86), u.p(0.14, 0.78)}, rgb(0xf0a0a0));
  // The tip value pulls the point back along the diagonal: sharp ends at (0.88, 0.12), blunt at
  // (0.80, 0.20). The lead triangle for a sharp pencil ends on the same (0.88, 0.12), so the two
  // must change together.
  polygon(c, {u.p(0.66, 0.26), u.p(0.74, 0.34), u.p(0.94 - tip, 0.06 + tip)}, rgb(0xf0d6a8));
  if (sharp)
    polygon(c, {u.p(0.8, 0.16), u.p(0.84, 0.2), u.p(0.88, 0.12)}, rgb(0x2a2a2a));
  else
    line(c, u.p(0.77, 0.2), u.p(0.8, 0.23), rgb(0x2a2a2a), 2.5);
  c.restore();
}

// Legs go first so that the body overlaps their tops, and the trunk precedes the head, which
// covers its root. Ear, tusk and eye lie on top of the head. The box is not squared, so the figure
// stretches with it.
void drawElephant(Canvas& c, const Rect& box) {
  Unit u{box};
  const Color bronze = rgb(0xa8743c);
  const Color shade = darker(bronze, 0.35);
  for (double x : {0.23, 0.44, 0.68, 0.85})
    fill(c, u.r(x, 0.72, 0.11, 0.28),
         Paint::linear(0, u.y(0.72), 0, u.y(1), {{0, shade}, {1, bronze}}), u.s(0.03));
  Rect body = u.r(0.15, 0.04, 0.85, 0.8);
  oval(c, body,
       Paint::radial(body.x + body.w * 0.4, body.y + body.h * 0.3, body.w * 0.7,
                     {{0, lighter(bronze, 0.35)}, {0.6, bronze}, {1, shade}}));
  line(c, u.p(0.06, 0.3), u.p(0.02, 0.78), bronze, u.s(0.09));
  line(c, u.p(0.02, 0.78), u.p(0.08, 0.82), bronze, u.s(0.07));
  Rect head = u.r(0, 0, 0.41, 0.44);
  oval(c, head,
       Paint::radial(head.x + head.w * 0.4, head.y + head.h * 0.35, head.w * 0.7,
                     {{0, lighter(bronze, 0.4)}, {1, bronze}}));
  oval(c, u.r(0.16, 0.07, 0.2, 0.32), shade);
  line(c, u.p(0.08, 0.34), u.p(0.0, 0.44), rgb(0xf6eedc), u.s(0.035));
  disc(c, u.p(0.12, 0.16), u.s(0.028), rgb(0x1a1a1a));
}

void drawSharpener(Canvas& c, const Rect& box, const Color& body) {
  Unit u{box};
  shadow(c, u.r(0.06, 0.8, 0.88, 0.12));
  // A block that narrows to the top, with the cone the pencil turns in, its
  // steel blade screwed on over the cone's edge, and a curl of shaving
  // coming out edged with a pencil's paint.
  polygon(c, {u.p(0.14, 0.3), u.p(0.78, 0.3), u.p(0.86, 0.84), u.p(0.06, 0.84)},
          Paint::linear(0, u.y(0.3), 0, u.y(0.84),
                        {{0, lighter(body, 0.35)}, {0.5, body}, {1, darker(body, 0.3)}}));
  path(c, {u.p(0.14, 0.3), u.p(0.78, 0.3), u.p(0.86, 0.84), u.p(0.06, 0.84)}, true);
  c.stroke(darker(body, 0.55), 1.5);
  const Point cone = u.p(0.36, 0.6);
  const double r = u.s(0.16);
  disc(c, cone, r,
       Paint::radial(cone.x, cone.y, r,
                     {{0, rgb(0x140c06)}, {0.5, rgb(0x4a2e16)}, {1, rgb(0xd8b07a)}}));
  // The blade follows the cone because it has to cover the cone's upper part.
  polygon(c, {u.p(0.14, 0.36), u.p(0.76, 0.36), u.p(0.76, 0.5), u.p(0.14, 0.54)},
          Paint::linear(0, u.y(0.36), 0, u.y(0.54), {{0, rgb(0xf4f6f8)}, {1, rgb(0x8a9096)}}));
  line(c, u.p(0.14, 0.54), u.p(0.76, 0.5), rgb(0x5a6066), 1.2);
  screwHead(c, u.p(0.64, 0.43), u.s(0.045));
  c.beginPath();
  // Starting at the cone's centre and closing the path turns the arc into a wedge. In a box of
  // 100, r is 16 and the wedge reaches 33.6.
  c.moveTo(cone.x, cone.y);
  c.arc(cone.x, cone.y, r * 2.1, -0.35, 0.75);
  c.closePath();
  c.fill(rgb(0xf0d6a8));
  // In a box of 100 these radii are about 18.5, 26.9 and 35.3. The last lies just past the wedge,
  // where the 5-wide painted edge, drawn afterwards, covers it.
  for (double k : {0.55, 0.8, 1.05}) {
    c.beginPath();
    c.arc(cone.x, cone.y, r * 2.1 * k, -0.3, 0.7);
    c.stroke(rgb(0xc8945a, 0.7), 1);
  }
  c.beginPath();
  c.arc(cone.x, cone.y, r * 2.1, -0.35, 0.75);
  c.stroke(darker(body, 0.15), u.s(0.05));
}

void drawKey(Canvas& c, const Rect& box, const Color& metalColour, bool big) {
  Unit u{box};
  Color dark = darker(metalColour, 0.45);
  // A big key has a wider bow, a longer second tooth and a red centre; shaft and first tooth are
  // the same for both.
  double bow = big ? 0.2 : 0.16;
  ring(c, u.p(0.26, 0.5), u.s(bow), metalColour, u.s(big ? 0.09 : 0.07));
  // The offset 0.045 is half the big bow's stroke of 0.09, which puts the dark line on its outer
  // edge.
  ring(c, u.p(0.26, 0.5), u.s(bow + 0.045), dark, 1);
  fill(c, u.r(0.4, 0.46, 0.5, 0.08), metalColour);
  fill(c, u.r(0.72, 0.54, 0.06, 0.14), metalColour);
  fill(c, u.r(0.82, 0.54, 0.06, big ? 0.18 : 0.1), metalColour);
  outline(c, u.r(0.4, 0.46, 0.5, 0.08), dark, 1);
  if (big) disc(c, u.p(0.26, 0.5), u.s(0.05), rgb(0xc2412d));
}

void drawButton(Canvas& c, const Rect& box, const Color& body) {
  Unit u{box};
  Point m = u.p(0.5, 0.5);
  shadow(c, u.r(0.16, 0.7, 0.7, 0.16));
  sphere(c, m, u.s(0.34), body);
  ring(c, m, u.s(0.22), darker(body, 0.3), 1.5);
  for (Point p : {u.p(0.43, 0.43), u.p(0.57, 0.43), u.p(0.43, 0.57), u.p(0.57, 0.57)})
    disc(c, p, u.s(0.035), darker(body, 0.55));
}

// The handle is drawn first, so the cup's side hides the part of the ring that would show inside
// it.
void drawCup(Canvas& c, const Rect& box, double fillLevel, bool showsFive) {
  Unit u{box};
  ring(c, u.p(0.78, 0.52), u.s(0.12), rgb(0xe8e8e8), u.s(0.05));
  polygon(c, {u.p(0.2, 0.28), u.p(0.76, 0.28), u.p(0.68, 0.82), u.p(0.28, 0.82)},
          Paint::linear(u.x(0.2), 0, u.x(0.76), 0,
                        {{0, rgb(0xd8d8d8)}, {0.4, rgb(0xffffff)}, {1, rgb(0xc4c4c4)}}));
  oval(c, u.r(0.2, 0.22, 0.56, 0.12), rgb(0x9a9a9a));
  // Nothing is drawn at level 0. Above that the surface's lower edge stays at 0.34 while its top
  // rises from 0.26 to 0.24 at level 1, so the oval widens upwards only.
  if (fillLevel > 0)
    oval(c, u.r(0.23, 0.24 + 0.02 * (1 - fillLevel), 0.5, 0.08 + 0.02 * fillLevel), rgb(0x8a4b1c));
  if (showsFive) text(c, "5", u.r(0.28, 0.38, 0.4, 0.4), u.s(0.34), rgb(0xc2412d));
  fill(c, u.r(0.2, 0.76, 0.56, 0.06), rgb(0x3f9b4f));
}

void drawFish(Canvas& c, const Rect& box, double cut) {
  Unit u{box};
  polygon(c, {u.p(0.74, 0.5), u.p(0.96, 0.3), u.p(0.92, 0.5), u.p(0.96, 0.7)}, rgb(0x4f8fb8));
  oval(c, u.r(0.06, 0.28, 0.74, 0.44),
       Paint::linear(0, u.y(0.28), 0, u.y(0.72),
                     {{0, rgb(0x7fb8d8)}, {0.6, rgb(0xbfe0f0)}, {1, rgb(0xe8f4fa)}}));
  for (double k : {0.36, 0.46, 0.56})
    arcLine(c, u.p(k, 0.5), u.s(0.1), -1.2, 1.2, rgb(0x4f8fb8, 0.6), 1.2);
  disc(c, u.p(0.18, 0.44), u.s(0.04), rgb(0x1a1a1a));
  if (cut > 0) {
    // The cut opens along the belly.
    double w = 0.5 * cut;
    // The opening grows from its middle at 0.46: cut 0.5 spans 0.335 to 0.585, and cut 1 spans
    // 0.21 to 0.71. The extra 0.01 keeps a narrow cut visible.
    oval(c, u.r(0.46 - w / 2, 0.52, w, 0.1 * cut + 0.01), rgb(0xd0504a));
  }
}

void drawBread(Canvas& c, const Rect& box, double cut, bool baked) {
  Unit u{box};
  Color crust = baked ? rgb(0xb8732e) : rgb(0xf0e0c0);
  oval(c, u.r(0.08, 0.3, 0.84, 0.5),
       Paint::radial(u.x(0.4), u.y(0.4), u.s(0.6), {{0, lighter(crust, 0.25)}, {1, crust}}));
  if (baked)
    for (double k : {0.3, 0.5, 0.7})
      line(c, u.p(k - 0.06, 0.42), u.p(k + 0.06, 0.36), darker(crust, 0.35), u.s(0.03));
  // The loaf spans 0.3 to 0.8 from top to bottom, so a cut of 1 divides it completely and 0.5
  // stops at 0.55.
  if (cut > 0) line(c, u.p(0.5, 0.3), u.p(0.5, 0.3 + 0.5 * cut), rgb(0x5a3818), u.s(0.02));
}

void drawItem(Canvas& c, int picture, const Rect& box0) {
  Rect box = square(box0);
  Unit u{box};
  // The result is 0 for pictures outside the pairs, and only the pencil and sharpener cases below
  // use it.
  int pair = pairOf(picture);
  switch (picture) {
    case 1:
    case 5:
    case 11:
    case 12:
      // Pencils are always shown blunt here; callers that need a sharp one use drawPencil()
      // directly.
      drawPencil(c, box, pairColour(pair), false);
      return;
    case 13:
    case 16:
    case 17:
    case 18:
      drawSharpener(c, box, pairColour(pair));
      return;
    case 2:
      drawButton(c, box, rgb(0xc2412d));
      return;
    case 8:
      drawButton(c, box, rgb(0x2f6fb5));
      return;
    case 21:
      drawButton(c, box, rgb(0x8e44ad));
      return;
    case 22:
      drawButton(c, box, rgb(0xe67e22));
      return;
    case 3:
      drawKey(c, box, rgb(0xc0c0c8), false);
      return;
    case 9:
      drawKey(c, box, rgb(0xcd7f32), false);
      return;
    case 26:
      drawKey(c, box, rgb(0x4aa88a), false);
      return;
    case 27:
      drawKey(c, box, rgb(0xf2c14e), true);
      return;
    case 4:
      screwdriver(c, u);
      return;
    case 6:
      mirror(c, u);
      return;
    case 7:
      cluePaper(c, u);
      return;
    case 10:
      drawFish(c, box, 0);
      return;
    case 14:
      knife(c, u);
      return;
    case 15:
      magnifier(c, u);
      return;
    case 19:
      dough(c, u);
      return;
    case 20:
      drawBread(c, box, 0, true);
      return;
    case 23:
      scroll(c, u);
      return;
    case 24:
      drawCup(c, box, 0, false);
      return;
    case 25: {
      // A blue tea cup, full and steaming: the one that is poured.
      ring(c, u.p(0.76, 0.58), u.s(0.1), rgb(0x2f6fb5), u.s(0.05));
      polygon(c, {u.p(0.2, 0.42), u.p(0.74, 0.42), u.p(0.64, 0.82), u.p(0.3, 0.82)},
              Paint::linear(u.x(0.2), 0, u.x(0.74), 0,
                            {{0, rgb(0x1f4f8a)}, {0.4, rgb(0x5a9ae0)}, {1, rgb(0x1f4f8a)}}));
      oval(c, u.r(0.2, 0.37, 0.54, 0.1), rgb(0x8a4b1c));
      oval(c, u.r(0.14, 0.8, 0.66, 0.1), rgb(0xdfe8f4));
      for (double k : {0.36, 0.5})
        polyline(c, {u.p(k, 0.32), u.p(k + 0.04, 0.24), u.p(k, 0.16), u.p(k + 0.04, 0.08)},
                 rgb(0xbbbbbb), u.s(0.025));
      return;
    }
    // An unknown picture number draws nothing, leaving the canvas as it was.
    default:
      return;
  }
}

}  // namespace level81
