/*
 * Draws an inventory item from its picture number into whatever box the caller gives. drawItem
 * wraps the box in a Space, which maps a 100 x 100 design grid onto it, and passes that to the
 * painter for the item. Symbol items share one painter and differ just in what symbolLook reports,
 * so that function decides how a symbol appears both here and wherever else it is asked. No state
 * is kept between calls.
 */
#include "levels/level41/item_art.h"

#include <cmath>

namespace level41 {

using namespace kit;
using engine::Canvas;
using engine::Rect;

// Writes shape and colour when it returns true; on false both keep the caller's values, so a
// caller that may pass other numbers has to test the result or set them first.
bool symbolLook(int picture, Shape& shape, engine::Color& colour) {
  switch (picture) {
    case 8:
      shape = Shape::Square;
      colour = rgb(0xd23a2a);
      return true;
    case 9:
      shape = Shape::Square;
      colour = rgb(0x2f6fd0);
      return true;
    case 10:
      shape = Shape::Star;
      colour = rgb(0xf2c14e);
      return true;
    // Two pictures, one look: 11 and 12 cannot be told apart by eye, and the same goes for 15 and
    // 16 below. The drop rules likewise group each pair on one receiver.
    case 11:
    case 12:
      shape = Shape::Triangle;
      colour = rgb(0x3fae4a);
      return true;
    case 13:
      shape = Shape::Triangle;
      colour = rgb(0x9b4fd0);
      return true;
    case 14:
      shape = Shape::Circle;
      colour = rgb(0xee8a1e);
      return true;
    case 15:
    case 16:
      shape = Shape::Diamond;
      colour = rgb(0x22b8b0);
      return true;
    case 17:
      shape = Shape::Diamond;
      colour = rgb(0xe8509a);
      return true;
    default:
      return false;
  }
}

namespace {

// The box maps a 100 x 100 design space.
struct Space {
  Rect b;
  double x(double v) const { return b.x + b.w * v / 100; }
  double y(double v) const { return b.y + b.h * v / 100; }
  Point p(double px, double py) const { return {x(px), y(py)}; }
  // Lengths without a direction, such as radii and stroke widths, follow the shorter side, so
  // discs stay round in a box that is not square. In a box 200 wide and 100 high, s(50) is 50
  // while x(50) lies 100 from the left edge.
  double s(double v) const { return std::min(b.w, b.h) * v / 100; }
  Rect r(double rx, double ry, double rw, double rh) const {
    return {x(rx), y(ry), b.w * rw / 100, b.h * rh / 100};
  }
};

void torch(Canvas& c, const Space& s) {
  // Handle, then a wrapped head with a flame.
  polygon(c, {s.p(44, 92), s.p(56, 92), s.p(60, 42), s.p(40, 42)},
          Paint::linear(s.x(40), 0, s.x(60), 0,
                        {{0, rgb(0x5a3818)}, {0.5, rgb(0x9a6a3b)}, {1, rgb(0x5a3818)}}));
  fill(c, s.r(34, 34, 32, 12), rgb(0x6b5a45), s.s(3));
  for (double yy : {36.0, 40.0}) line(c, s.p(35, yy), s.p(65, yy), rgb(0x3b2e22), s.s(1.5));
  c.beginPath();
  c.moveTo(s.x(50), s.y(4));
  c.curveTo(s.x(72), s.y(18), s.x(66), s.y(34), s.x(50), s.y(34));
  c.curveTo(s.x(34), s.y(34), s.x(28), s.y(18), s.x(50), s.y(4));
  c.fill(Paint::radial(s.x(50), s.y(28), s.s(26),
                       {{0, rgb(0xfff3a0)}, {0.5, rgb(0xf59a23)}, {1, rgb(0xc8401a)}}));
}

void magnifier(Canvas& c, const Space& s) {
  // The wide dark line goes first and the narrower one over it, leaving a dark edge of 2 units
  // along each side of the handle. The two discs below make the rim the same way: 30 less 24
  // leaves 6.
  line(c, s.p(60, 60), s.p(88, 88), rgb(0x3a2612), s.s(12));
  line(c, s.p(62, 62), s.p(86, 86), rgb(0x8a5a2b), s.s(8));
  disc(c, s.p(40, 40), s.s(30), rgb(0x6d6d6d));
  disc(c, s.p(40, 40), s.s(24),
       Paint::radial(s.x(32), s.y(32), s.s(26),
                     {{0, rgb(0xffffff, 0.95)}, {1, rgb(0x9fd3f0, 0.8)}}));
  c.beginPath();
  c.arc(s.x(40), s.y(40), s.s(17), 3.6, 4.6);
  c.stroke(rgb(0xffffff), s.s(3));
}

void pushButton(Canvas& c, const Space& s) {
  fill(c, s.r(14, 54, 72, 30),
       Paint::linear(0, s.y(54), 0, s.y(84), {{0, rgb(0x9a9a9a)}, {1, rgb(0x4a4a4a)}}), s.s(8));
  // The cap spans y 24 to 68 and the base starts at 54, so the cap has to be painted after the
  // base to sit on it.
  c.beginPath();
  c.ellipse(s.r(22, 24, 56, 44));
  c.fill(Paint::radial(s.x(42), s.y(36), s.s(32), {{0, rgb(0xff8a7a)}, {1, rgb(0xb0201a)}}), true);
  c.stroke(rgb(0x4a0e08), s.s(2.5));
}

void diamond(Canvas& c, const Space& s) {
  polygon(c, {s.p(28, 20), s.p(72, 20), s.p(92, 40), s.p(50, 92), s.p(8, 40)},
          Paint::linear(s.x(8), s.y(20), s.x(92), s.y(92),
                        {{0, rgb(0xe8fbff)}, {0.5, rgb(0x6fd6f2)}, {1, rgb(0x1b7fb0)}}));
  polygonStroke(c, {s.p(28, 20), s.p(72, 20), s.p(92, 40), s.p(50, 92), s.p(8, 40)}, rgb(0x0d3e57),
                s.s(2.5));
  line(c, s.p(8, 40), s.p(92, 40), rgb(0x0d3e57, 0.7), s.s(1.5));
  line(c, s.p(28, 20), s.p(40, 40), rgb(0x0d3e57, 0.7), s.s(1.5));
  line(c, s.p(72, 20), s.p(60, 40), rgb(0x0d3e57, 0.7), s.s(1.5));
  line(c, s.p(40, 40), s.p(50, 92), rgb(0x0d3e57, 0.6), s.s(1.5));
  line(c, s.p(60, 40), s.p(50, 92), rgb(0x0d3e57, 0.6), s.s(1.5));
  glow(c, s.p(34, 30), s.s(10), rgb(0xffffff, 0.9));
}

void symbolToken(Canvas& c, const Space& s, int picture) {
  Shape shape = Shape::Square;
  engine::Color colour;
  // The result can be ignored because drawItem lets in pictures 8 to 17 alone, and symbolLook
  // knows each of them.
  symbolLook(picture, shape, colour);
  // A round stone token with the symbol inlaid.
  disc(c, s.p(50, 52), s.s(44), rgb(0x000000, 0.25));
  disc(c, s.p(50, 50), s.s(44),
       Paint::radial(s.x(40), s.y(38), s.s(50), {{0, rgb(0xd8d2c4)}, {1, rgb(0x847a68)}}));
  ring(c, s.p(50, 50), s.s(44), rgb(0x4a4234), s.s(2.5));
  symbol(c, shape, s.r(22, 22, 56, 56),
         Paint::linear(s.x(22), s.y(22), s.x(78), s.y(78),
                       {{0, lighter(colour, 0.35)}, {1, darker(colour, 0.15)}}));
}

void cluePaper(Canvas& c, const Space& s, int which) {
  // A rolled paper tied with a ribbon; the ribbon colour tells the two apart.
  fill(c, s.r(16, 24, 68, 52),
       Paint::linear(0, s.y(24), 0, s.y(76),
                     {{0, rgb(0xf7e8c4)}, {0.5, rgb(0xe0c990)}, {1, rgb(0xc9ab6a)}}),
       s.s(10));
  // The rolled ends are ellipses 14 wide centred on the paper's left and right edges, at 16 and
  // 84, and are painted over its square sides.
  for (double xx : {16.0, 84.0}) {
    c.beginPath();
    c.ellipse(s.r(xx - 7, 24, 14, 52));
    c.fill(rgb(0xd8bd80), true);
    c.stroke(rgb(0x8a6a36), s.s(2));
  }
  // Any value other than 1 gives the second paper, with the blue ribbon and the II.
  fill(c, s.r(46, 22, 10, 56), which == 1 ? rgb(0xc0392b) : rgb(0x2e86c1), s.s(2));
  text(c, which == 1 ? "I" : "II", s.r(20, 30, 24, 40), s.s(22), rgb(0x5a3818));
}

}  // namespace

void drawItem(Canvas& c, int picture, const Rect& box) {
  const Space s{box};
  switch (picture) {
    // The four torches are separate items with their own flags but share one drawing.
    case 1:
    case 2:
    case 3:
    case 4:
      torch(c, s);
      break;
    case 5:
      magnifier(c, s);
      break;
    case 6:
      pushButton(c, s);
      break;
    case 7:
      diamond(c, s);
      break;
    case 18:
      cluePaper(c, s, 1);
      break;
    case 19:
      cluePaper(c, s, 2);
      break;
    default:
      // A number outside 1 to 19 draws nothing.
      if (picture >= 8 && picture <= 17) symbolToken(c, s, picture);
      break;
  }
}

}  // namespace level41
