/*
 * Draws the inventory pictures with vector shapes on a 64 by 64 grid. drawItem() maps that grid
 * onto the wanted box and picks the drawing by picture number, so the item functions work in fixed
 * coordinates and know nothing of size or place. The functions in `items` are shared with the
 * scenes, while those in the unnamed namespace serve drawItem() alone. Shapes are layered from
 * back to front, so the order of calls within a function decides what covers what.
 */
#include "levels/level1/item_art.h"

#include <cmath>

#include "levels/level1/art_kit.h"

namespace level1 {

using namespace kit;

namespace items {

// The coil is a set of flattened rings around (32, 34), drawn from the largest inwards so that
// each smaller ring lies over the last. A thick rope has radii 28, 22.5, 17 and 11.5, a thin one
// 24, 18 and 12.
void rope(Canvas& c, bool thick) {
  Color base = thick ? rgb(0x9b6a35) : rgb(0xd9b77a);
  double w = thick ? 7 : 3.5;
  int turns = thick ? 4 : 3;
  shadow(c, {10, 46, 44, 12});
  for (int i = turns; i >= 1; --i) {
    double r = 6 + i * (thick ? 5.5 : 6);
    c.beginPath();
    c.ellipse({32 - r, 34 - r * 0.62, 2 * r, 2 * r * 0.62});
    // A wider, darker stroke under the base colour leaves a rim of 0.75 units on both sides of the
    // strand.
    c.stroke(darker(base, 0.35), w + 1.5);
    c.beginPath();
    c.ellipse({32 - r, 34 - r * 0.62, 2 * r, 2 * r * 0.62});
    c.stroke(base, w);
  }
  // The loose end.
  polyline(c, {{32 + 6 + turns * 5.5, 34}, {56, 50}, {60, 58}}, darker(base, 0.3), w + 1);
  polyline(c, {{32 + 6 + turns * 5.5, 34}, {56, 50}, {60, 58}}, base, w);
}

void bow(Canvas& c, bool strung, bool withArrow) {
  // The limb: a curve from top to bottom bulging left.
  c.beginPath();
  c.moveTo(40, 4);
  c.curveTo(8, 16, 8, 48, 40, 60);
  c.stroke(rgb(0x4a2c12), 8);
  c.beginPath();
  c.moveTo(40, 4);
  c.curveTo(8, 16, 8, 48, 40, 60);
  c.stroke(rgb(0xa8692e), 5);
  fill(c, {14, 27, 8, 10}, rgb(0x3b2a1a), 2);  // grip
  if (strung) line(c, {40, 4}, {40, 60}, rgb(0xf2e6c8), 1.6);
  if (withArrow) {
    line(c, {10, 32}, {58, 32}, rgb(0x6b4a2a), 2.5);
    polygon(c, {{62, 32}, {54, 27}, {54, 37}}, rgb(0x9aa4ad));
    polygon(c, {{10, 32}, {4, 27}, {14, 30}}, rgb(0xc23b2d));
    polygon(c, {{10, 32}, {4, 37}, {14, 34}}, rgb(0xc23b2d));
  }
}

void arrow(Canvas& c) {
  line(c, {8, 56}, {54, 10}, rgb(0x3e2a16), 4);
  line(c, {8, 56}, {54, 10}, rgb(0x8a5a2b), 2.4);
  polygon(c, {{60, 4}, {48, 9}, {55, 16}}, rgb(0x9aa4ad));
  polygon(c, {{8, 56}, {4, 46}, {14, 50}}, rgb(0xc23b2d));
  polygon(c, {{8, 56}, {18, 60}, {14, 50}}, rgb(0xe0503e));
}

// The metal colour `m` is the only input: the other tones are lighter or darker mixes of it, so
// one drawing serves the brass, silver and iron keys.
void key(Canvas& c, const Color& m) {
  ring(c, {18, 22}, 11, darker(m, 0.45), 7);
  ring(c, {18, 22}, 11, m, 4.5);
  fill(c, {26, 19, 32, 6}, Paint::linear(0, 19, 0, 25, {{0, lighter(m, 0.4)}, {1, darker(m, 0.3)}}),
       2);
  fill(c, {46, 25, 5, 10}, darker(m, 0.1));
  fill(c, {53, 25, 5, 14}, darker(m, 0.1));
  outline(c, {26, 19, 32, 6}, darker(m, 0.5), 1, 2);
}

void lamp(Canvas& c, bool lit) {
  shadow(c, {12, 52, 40, 10});
  // The glow goes down before the glass so that it shines from behind. The flame is drawn after
  // the glass, which would otherwise dim it.
  if (lit) glow(c, {32, 22}, 30, rgb(0xffd35a, 0.6));
  fill(c, {14, 44, 36, 12},
       Paint::linear(14, 0, 50, 0, {{0, rgb(0x8a6a2a)}, {0.5, rgb(0xe5c060)}, {1, rgb(0x6a4a1a)}}),
       5);
  // Glass chimney.
  c.beginPath();
  c.moveTo(24, 44);
  c.curveTo(14, 34, 20, 18, 26, 10);
  c.lineTo(38, 10);
  c.curveTo(44, 18, 50, 34, 40, 44);
  c.closePath();
  c.fill(lit ? Paint(rgb(0xfff1b8, 0.85)) : Paint(rgb(0xd8e6ee, 0.6)), true);
  c.stroke(rgb(0x6a7a84), 1.5);
  if (lit) {
    ellipse(
        c, {28, 22, 8, 16},
        Paint::radial(32, 32, 10, {{0, rgb(0xffffff)}, {0.5, rgb(0xffc830)}, {1, rgb(0xff7a10)}}));
  } else {
    line(c, {32, 36}, {32, 30}, rgb(0x333333), 2);
  }
  fill(c, {24, 6, 16, 5}, rgb(0x6a4a1a), 2);
  c.beginPath();
  c.arc(32, 6, 8, 3.14159, 6.28318);
  c.stroke(rgb(0x6a4a1a), 2);
}

void knife(Canvas& c) {
  polygon(c, {{6, 54}, {40, 18}, {48, 10}, {46, 22}, {14, 60}},
          Paint::linear(6, 54, 48, 10, {{0, rgb(0xb9c4cc)}, {1, rgb(0xf4f8fa)}}));
  polyline(c, {{6, 54}, {40, 18}, {48, 10}}, rgb(0x6b7780), 1.2);
  // Handle.
  c.save();
  c.translate(10, 57);
  // The turn of -0.82 radians lines the handle up with the blade, whose back runs from (6, 54) to
  // (48, 10): atan(-44 / 42) is about -0.81.
  c.rotate(-0.82);
  fill(c, {-16, -4, 18, 8}, rgb(0x5a3418), 3);
  c.restore();
  line(c, {4, 52}, {16, 62}, rgb(0x3a2a1a), 2.5);
}

void button(Canvas& c) {
  shadow(c, {10, 44, 44, 14});
  disc(c, {32, 34}, 22, Paint::radial(32, 40, 24, {{0, rgb(0x9a7a30)}, {1, rgb(0x4a3610)}}));
  sphere(c, {32, 30}, 16, rgb(0xd8b04a));
  ring(c, {32, 30}, 16, rgb(0x6a4a10), 1.5);
  disc(c, {32, 30}, 5, rgb(0x8a6a20, 0.6));
}

void flower(Canvas& c) {
  c.beginPath();
  c.moveTo(32, 62);
  c.curveTo(30, 48, 34, 36, 32, 26);
  c.stroke(rgb(0x2f7a2a), 3);
  ellipse(c, {33, 42, 14, 7}, rgb(0x3f9b3a));
  ellipse(c, {17, 48, 14, 7}, rgb(0x3f9b3a));
  // Six petals sit 60 degrees apart on a circle of radius 10. Their centres are then 10 apart too,
  // less than two petal radii of 8, so neighbours overlap. The yellow centre, drawn last, covers
  // the small hole left in the middle.
  for (int i = 0; i < 6; ++i) {
    double a = i * 6.28318 / 6;
    disc(c, {32 + std::cos(a) * 10, 18 + std::sin(a) * 10}, 8, rgb(0xd8343a));
  }
  sphere(c, {32, 18}, 6, rgb(0xf2c14e));
}

void stone(Canvas& c) {
  shadow(c, {8, 46, 48, 14});
  c.beginPath();
  c.moveTo(12, 40);
  c.curveTo(8, 22, 26, 10, 40, 14);
  c.curveTo(58, 18, 60, 38, 50, 48);
  c.curveTo(40, 56, 16, 54, 12, 40);
  c.closePath();
  c.fill(Paint::radial(26, 24, 40, {{0, rgb(0xc8c4bc)}, {0.6, rgb(0x8a867e)}, {1, rgb(0x4a4640)}}),
         true);
  c.stroke(rgb(0x3a3630), 1.5);
  line(c, {26, 30}, {36, 36}, rgb(0x6a665e), 1.2);
}

void ball(Canvas& c) {
  shadow(c, {12, 48, 40, 12});
  sphere(c, {32, 32}, 20, rgb(0x3a78c8));
  disc(c, {25, 24}, 5, rgb(0xffffff, 0.7));
}

void weight(Canvas& c) {
  shadow(c, {6, 50, 52, 12});
  polygon(
      c, {{14, 56}, {50, 56}, {44, 22}, {20, 22}},
      Paint::linear(14, 0, 50, 0, {{0, rgb(0x4a4a50)}, {0.45, rgb(0x9a9aa2)}, {1, rgb(0x3a3a40)}}));
  c.beginPath();
  c.arc(32, 20, 10, 3.14159, 6.28318);
  c.stroke(rgb(0x2a2a30), 6);
  c.beginPath();
  c.arc(32, 20, 10, 3.14159, 6.28318);
  c.stroke(rgb(0x7a7a82), 3);
  text(c, "5", {20, 30, 24, 22}, 16, rgb(0xf2f2f2));
}

void coin(Canvas& c) {
  shadow(c, {10, 48, 44, 12});
  disc(c, {32, 32}, 22,
       Paint::linear(10, 10, 54, 54,
                     {{0, rgb(0xfff0a0)}, {0.5, rgb(0xf2c14e)}, {1, rgb(0xa87a10)}}));
  ring(c, {32, 32}, 22, rgb(0x7a5a08), 2);
  ring(c, {32, 32}, 16, rgb(0xc8961e), 1.5);
  engine::art::star(c, {32, 32}, 8, rgb(0xfff4c0));
}

// `open` swaps the lid and its knob for a dark mouth. drawItem() passes false for both pots, so
// the inventory shows them closed.
void pot(Canvas& c, bool blue, bool open) {
  Color base = blue ? rgb(0x2f6fb5) : rgb(0xb8643a);
  shadow(c, {8, 52, 48, 12});
  c.beginPath();
  c.moveTo(20, 18);
  c.curveTo(4, 26, 6, 52, 20, 58);
  c.lineTo(44, 58);
  c.curveTo(58, 52, 60, 26, 44, 18);
  c.closePath();
  c.fill(
      Paint::linear(6, 0, 58, 0,
                    {{0, darker(base, 0.35)}, {0.4, lighter(base, 0.25)}, {1, darker(base, 0.45)}}),
      true);
  c.stroke(darker(base, 0.6), 1.5);
  line(c, {12, 38}, {52, 38}, lighter(base, 0.45), 2);
  if (open) {
    ellipse(c, {18, 13, 28, 9}, rgb(0x1a1008));
  } else {
    fill(c, {16, 12, 32, 8},
         Paint::linear(0, 12, 0, 20, {{0, lighter(base, 0.3)}, {1, darker(base, 0.3)}}), 3);
    sphere(c, {32, 10}, 4, lighter(base, 0.1));
  }
}

// Quarters count row by row: 1 top left, 2 top right, 3 bottom left, 4 bottom right. The outline
// runs clockwise from the top left corner, choosing a straight or a zigzag line for each edge. Any
// other number fails both tests below and draws as quarter 4.
void paperPiece(Canvas& c, int quarter) {
  // Each piece is one quarter of a sheet: the torn edges face the other pieces.
  bool left = quarter == 1 || quarter == 3;
  bool top = quarter == 1 || quarter == 2;
  double x0 = 10, x1 = 54, y0 = 8, y1 = 56;
  c.beginPath();
  c.moveTo(x0, y0);
  if (top) {
    c.lineTo(x1, y0);
  } else {
    // Nine points give eight steps of 44 / 8 = 5.5 units, and each odd point dips 4 units into the
    // sheet. The first and last index are even, so the corners stay in place and the edge meets
    // its neighbours. The other torn edges follow the same pattern.
    for (int i = 0; i <= 8; ++i) c.lineTo(x0 + (x1 - x0) * i / 8, y0 + (i % 2 ? 4 : 0));
  }
  if (left) {
    for (int i = 0; i <= 8; ++i) c.lineTo(x1 - (i % 2 ? 4 : 0), y0 + (y1 - y0) * i / 8);
  } else {
    c.lineTo(x1, y1);
  }
  if (top) {
    for (int i = 0; i <= 8; ++i) c.lineTo(x1 - (x1 - x0) * i / 8, y1 - (i % 2 ? 4 : 0));
  } else {
    c.lineTo(x0, y1);
  }
  // A left piece needs no step here, as closePath() draws its straight left edge back to the
  // start.
  if (!left) {
    for (int i = 0; i <= 8; ++i) c.lineTo(x0 + (i % 2 ? 4 : 0), y1 - (y1 - y0) * i / 8);
  }
  c.closePath();
  c.fill(Paint::linear(x0, y0, x1, y1, {{0, rgb(0xfbf3dc)}, {1, rgb(0xe2d2a8)}}), true);
  c.stroke(rgb(0x9a8458), 1.2);
  for (int i = 0; i < 4; ++i)
    line(c, {x0 + 8, y0 + 12 + i * 9}, {x1 - 10, y0 + 12 + i * 9}, rgb(0x7a6a4a, 0.5), 1.5);
  // Which quarter it is: dots in its outer corner.
  Point corner{left ? x0 + 8 : x1 - 8, top ? y0 + 8 : y1 - 8};
  // Quarter 1 gets its dot at (18, 16), quarter 4 at (46, 48).
  disc(c, corner, 3.5, rgb(0xc2412d));
}

void chain(Canvas& c) {
  for (int i = 0; i < 6; ++i) {
    double cx = 10 + i * 8.5, cy = 14 + i * 7.5;
    c.save();
    c.translate(cx, cy);
    // An angle of 0.72 radians is the slope of the chain itself, atan(7.5 / 8.5), so even links
    // lie along it. Odd ones get a further quarter turn and seem to interlock. Saving and
    // restoring around each link keeps the turns from adding up.
    c.rotate(0.72 + (i % 2 ? 1.5708 : 0));
    c.beginPath();
    c.ellipse({-8, -4.5, 16, 9});
    c.stroke(rgb(0x3a3a40), 4.5);
    c.beginPath();
    c.ellipse({-8, -4.5, 16, 9});
    c.stroke(rgb(0xa8aab2), 2.5);
    c.restore();
  }
}

void match(Canvas& c, bool burning) {
  line(c, {12, 54}, {48, 18}, rgb(0x8a6a3a), 5);
  line(c, {12, 54}, {48, 18}, rgb(0xe8cf98), 3);
  disc(c, {50, 15}, 5.5, rgb(0xc2312d));
  if (burning) {
    glow(c, {52, 11}, 14, rgb(0xffb020, 0.7));
    ellipse(c, {47, 0, 10, 14},
            Paint::radial(52, 10, 8,
                          {{0, rgb(0xffffff)}, {0.5, rgb(0xffc830)}, {1, rgb(0xff6a10, 0.2)}}));
  }
}

}  // namespace items

namespace {

void hammer(Canvas& c) {
  c.save();
  // The tool is laid out upright around the origin, then moved to the middle of the grid and
  // tilted there. The order matters, since rotating first would swing the offset as well.
  c.translate(32, 32);
  c.rotate(-0.7);
  fill(c, {-4, -6, 8, 36},
       Paint::linear(-4, 0, 4, 0, {{0, rgb(0x6a3a18)}, {0.5, rgb(0xb07a3a)}, {1, rgb(0x5a3010)}}),
       3);
  fill(c, {-16, -18, 32, 13},
       Paint::linear(0, -18, 0, -5, {{0, rgb(0xc8ccd2)}, {1, rgb(0x5a5e66)}}), 3);
  outline(c, {-16, -18, 32, 13}, rgb(0x2a2e36), 1.5, 3);
  c.restore();
}

void shoe(Canvas& c) {
  shadow(c, {4, 50, 58, 12});
  c.beginPath();
  c.moveTo(8, 54);
  c.lineTo(8, 22);
  c.curveTo(8, 14, 26, 14, 28, 22);
  c.curveTo(30, 34, 44, 36, 56, 42);
  c.curveTo(62, 46, 60, 54, 56, 54);
  c.closePath();
  c.fill(Paint::linear(0, 16, 0, 54, {{0, rgb(0x9a5a30)}, {1, rgb(0x4a2410)}}), true);
  c.stroke(rgb(0x2a1408), 1.5);
  fill(c, {6, 52, 54, 5}, rgb(0x1a1410), 2);
  for (int i = 0; i < 3; ++i)
    line(c, {14 + i * 4.0, 26 + i * 4.0}, {24 + i * 4.0, 24 + i * 4.0}, rgb(0xf2e6c8), 1.5);
}

void matchbox(Canvas& c) {
  shadow(c, {6, 46, 52, 12});
  polygon(c, {{8, 30}, {40, 20}, {58, 28}, {26, 38}}, rgb(0xf2c14e));
  polygon(c, {{8, 30}, {26, 38}, {26, 52}, {8, 44}}, rgb(0x8a3a1a));
  polygon(c, {{26, 38}, {58, 28}, {58, 42}, {26, 52}}, rgb(0xc2412d));
  for (int i = 0; i < 5; ++i) line(c, {10, 33 + i * 2.2}, {24, 40 + i * 2.2}, rgb(0x3a1a0a), 0.9);
  polygon(c, {{22, 28}, {40, 23}, {46, 26}, {28, 31}}, rgb(0xc2412d));
}

void littleBox(Canvas& c) {
  shadow(c, {4, 48, 56, 12});
  polygon(c, {{6, 26}, {34, 16}, {60, 24}, {32, 34}}, rgb(0xb07a3a));
  polygon(c, {{6, 26}, {32, 34}, {32, 56}, {6, 46}}, rgb(0x6a4418));
  polygon(c, {{32, 34}, {60, 24}, {60, 44}, {32, 56}}, rgb(0x8a5a28));
  // Two dark openings in the top face: examineTable() leads from this box to iner5, where
  // dropRules() takes the two balls.
  ellipse(c, {18, 21, 8, 4}, rgb(0x1a1008));
  ellipse(c, {38, 21, 8, 4}, rgb(0x1a1008));
  line(c, {32, 34}, {32, 56}, rgb(0x3a2208), 1);
}

void gardenFork(Canvas& c) {
  c.save();
  c.translate(32, 32);
  c.rotate(0.65);
  fill(c, {-3, -2, 6, 32}, rgb(0x9a6a35), 2);
  fill(c, {-8, 28, 16, 4}, rgb(0x5a3a18), 2);
  fill(c, {-11, -8, 22, 6}, rgb(0x7a7e86), 2);
  for (int i = 0; i < 4; ++i) {
    double x = -10 + i * 6.3;
    polygon(c, {{x, -8}, {x + 3.5, -8}, {x + 2.4, -30}, {x + 1.2, -30}}, rgb(0xa8acb4));
  }
  c.restore();
}

}  // namespace

// The numbers must agree with itemTable(), and items that come in several copies share a drawing.
// A number outside 1 to 44 draws nothing, and the canvas state is still restored, because the
// cases end in break and not in return.
void drawItem(Canvas& c, int picture, const Rect& box) {
  c.save();
  c.translate(box.x, box.y);
  // The move comes before the scaling so that box.x and box.y stay in the caller's units. A 32 by
  // 32 box gives a factor of 0.5, and grid point (64, 64) lands on the box's far corner. A box
  // that isn't square stretches the picture.
  c.scale(box.w / 64.0, box.h / 64.0);
  switch (picture) {
    case 1:
      items::rope(c, false);
      break;
    case 2:
      items::rope(c, true);
      break;
    case 3:
      items::bow(c, false, false);
      break;
    case 4:
      items::bow(c, true, true);
      break;
    case 5:
      items::arrow(c);
      break;
    case 6:
    case 7:
    case 8:
    case 9:
      // Pictures 6 to 9 become quarters 1 to 4.
      items::paperPiece(c, picture - 5);
      break;
    case 10:
      hammer(c);
      break;
    case 11:
      items::key(c, rgb(0xd8a83a));
      break;
    case 12:
      items::key(c, rgb(0xc8d0d8));
      break;
    case 13:
      items::key(c, rgb(0x5a5e66));
      break;
    case 14:
      items::lamp(c, false);
      break;
    case 15:
      shoe(c);
      break;
    case 16:
      matchbox(c);
      break;
    case 17:
      items::chain(c);
      break;
    case 18:
      littleBox(c);
      break;
    case 19:
    case 20:
      items::knife(c);
      break;
    case 21:
      gardenFork(c);
      break;
    case 22:
    case 23:
    case 24:
      items::button(c);
      break;
    case 25:
    case 26:
      items::flower(c);
      break;
    case 27:
      items::match(c, false);
      break;
    case 28:
    case 29:
    case 30:
      items::stone(c);
      break;
    case 31:
      items::pot(c, true, false);
      break;
    case 32:
      items::pot(c, false, false);
      break;
    case 33:
    case 34:
      items::ball(c);
      break;
    case 35:
    case 36:
      items::weight(c);
      break;
    default:
      if (picture >= 37 && picture <= 44) items::coin(c);
      break;
  }
  c.restore();
}

}  // namespace level1
