/*
 * Paints the backdrops of level 1's scenes in code, from fills, gradients and lines on a fixed 332
 * by 670 area. paintScene looks up a scene label in a table of painters, and the painter lays down
 * a surface such as wallpaper or stone first, then the objects on it, back to front. Game progress
 * comes in through named flags on the state, which the painters read and do not set. The same
 * helper can serve a room and a close-up at two sizes, so both views follow the same flags.
 * Scattered details come from fixed modular arithmetic rather than random numbers, so a repaint
 * puts them in the same places.
 */
#include "levels/level1/scene_art.h"

#include <cmath>
#include <functional>
#include <map>

#include "levels/level1/art_kit.h"
#include "levels/level1/item_art.h"
#include "levels/level1/names.h"

namespace level1 {

using namespace kit;
using State = level_runtime::LevelServices;

namespace {

// Logical scene size. Many coordinates below are literals chosen for it, such as the 332 in
// earth(), so changing these two values alone does not rescale the art.
constexpr double kW = 332, kH = 670;

// Runs `draw` with its 64 by 64 design square mapped onto `box`. A box 32 wide gives a scale of
// 0.5, and a box that isn't square stretches the drawing.
template <class Fn>
void inBox(Canvas& c, const Rect& box, Fn draw) {
  // The save and restore pair keeps the translation and scale from leaking into whatever is
  // painted next.
  c.save();
  c.translate(box.x, box.y);
  c.scale(box.w / 64.0, box.h / 64.0);
  draw();
  c.restore();
}

// ---- Surfaces ----------------------------------------------------------------

void wallpaper(Canvas& c, double bottom) {
  // The stripes start at x = 10 and repeat every 28, so the last one covers 318 to 326 and stays
  // inside the width. The skirting strip comes last because the stripes run down through its area.
  vgrad(c, {0, 0, kW, bottom}, rgb(0x7a5a48), rgb(0x5a3e30));
  for (double x = 10; x < kW; x += 28) fill(c, {x, 0, 8, bottom}, rgb(0xffffff, 0.05));
  fill(c, {0, bottom - 14, kW, 14}, rgb(0x3a2414));
}

// Fills from `top` to the scene's lower edge, with a seam every 34 units starting 30 below `top`.
void floorBoards(Canvas& c, double top) {
  vgrad(c, {0, top, kW, kH - top}, rgb(0x9a6a3a), rgb(0x5a3a1c));
  for (double y = top + 30; y < kH; y += 34) line(c, {0, y}, {kW, y}, rgb(0x3a2410, 0.6), 1.5);
  // Twelve short joints spread over seven board rows. For i = 4 the joint is in row 4 at x = 30 +
  // 332 % 300 = 62. The lowest one ends at top + 268, so a floor starting at 0 has no joints
  // further down, and one starting at 560 has some that fall below the scene.
  for (int i = 0; i < 12; ++i) {
    double y = top + 30 + (i % 7) * 34;
    double x = 30 + (i * 83) % 300;
    line(c, {x, y}, {x, y + 34}, rgb(0x3a2410, 0.5), 1.2);
  }
}

// Draws courses 40 high with joints every 70, odd rows shifted by 35 for a brick bond. The last
// course is drawn whole: with `bottom` at 450, row 11 starts at 440 and its joints reach 480.
// Paint whatever lies below the wall after this call, so that it covers the overrun.
void stoneWall(Canvas& c, double bottom, const Color& base) {
  vgrad(c, {0, 0, kW, bottom}, lighter(base, 0.08), darker(base, 0.2));
  for (int row = 0; row * 40 < bottom; ++row) {
    double y = row * 40;
    line(c, {0, y}, {kW, y}, darker(base, 0.4), 1.5);
    for (double x = (row % 2) * 35; x < kW; x += 70)
      line(c, {x, y}, {x, y + 40}, darker(base, 0.4), 1.5);
  }
}

// Scatters 40 pebbles by fixed arithmetic. With `top` at 450 the modulus is 210, so pebble 4 lands
// at x = 388 % 332 = 56 and y = 460 + 212 % 210 = 462, with radius 3. `top` must not exceed 659,
// or the modulus becomes zero or negative.
void earth(Canvas& c, double top) {
  vgrad(c, {0, top, kW, kH - top}, rgb(0x5a4630), rgb(0x2e2418));
  for (int i = 0; i < 40; ++i)
    disc(c,
         {static_cast<double>((i * 97) % 332),
          top + 10 + (i * 53) % static_cast<int>(kH - top - 10)},
         2 + i % 3, rgb(0x1a140c, 0.5));
}

// The comma operators make path and stroke one loop body, so each grain line is its own path. The
// control points, 12 below and 12 above the line, bend it into a shallow S.
void woodSurface(Canvas& c) {
  fill(c, {0, 0, kW, kH}, Paint::linear(0, 0, kW, kH, {{0, rgb(0x9a6a3a)}, {1, rgb(0x6a4418)}}));
  for (double y = 20; y < kH; y += 60)
    c.beginPath(), c.moveTo(0, y), c.curveTo(110, y + 12, 220, y - 12, kW, y + 4),
        c.stroke(rgb(0x4a2c12, 0.35), 2);
}

// The gradient's centre sits 40 above the middle. The bottom corners are about 410 away, just
// within the radius of 420, so the darkest tone is reached only near them.
void innerBackdrop(Canvas& c) {
  fill(c, {0, 0, kW, kH},
       Paint::radial(kW / 2, kH / 2 - 40, 420,
                     {{0, rgb(0x5a4a3a)}, {0.6, rgb(0x2a2018)}, {1, rgb(0x0e0a06)}}));
}

// The wall ends at 400, a multiple of the 40 unit course, so no joint overruns it. The floor lines
// lean 40 to the left on their way down to suggest depth.
void hallWall(Canvas& c) {
  stoneWall(c, 400, rgb(0x8a8478));
  vgrad(c, {0, 400, kW, kH - 400}, rgb(0x6a665e), rgb(0x3a3630));
  for (double x = 0; x < kW; x += 48) line(c, {x, 400}, {x - 40, kH}, rgb(0x2a2620, 0.5), 1.5);
}

// ---- Things shown in rooms and hubs ------------------------------------------

void targetOnWall(Canvas& c, const Rect& r, bool hit) {
  // The discs go from largest to smallest, each covering the middle of the one before. The factors
  // are 0.92, 0.74, 0.56, 0.38 and 0.20, so a target 84 wide has rings from about 38.6 down to 8.4
  // in radius.
  Point o = r.center();
  double rad = r.w / 2;
  shadow(c, {r.x + 4, r.y + 8, r.w, r.h}, 0.3);
  disc(c, o, rad, rgb(0x6a4418));
  Color rings[] = {rgb(0xf4efe0), rgb(0xc83a32), rgb(0xf4efe0), rgb(0xc83a32), rgb(0xf2c14e)};
  for (int i = 0; i < 5; ++i) disc(c, o, rad * (0.92 - i * 0.18), rings[i]);
  // The arrow is painted after the rings, its shaft ending exactly at the centre.
  if (hit) {
    line(c, {o.x - rad * 0.9, o.y + rad * 0.35}, o, rgb(0x6b4a2a), 3);
    polygon(c,
            {{o.x - rad * 0.9, o.y + rad * 0.35},
             {o.x - rad, o.y + rad * 0.2},
             {o.x - rad * 0.8, o.y + rad * 0.3}},
            rgb(0xc23b2d));
  }
}

// An empty `digit` leaves the landscape plain, as in the room views. The frame is 8% of the width
// but at least 4, so a picture 22 wide gets 4 instead of 1.76, and one 240 wide gets 19.2.
void painting(Canvas& c, const Rect& r, const Color& frameColour, const std::string& digit) {
  frame(c, r, frameColour, std::max(4.0, r.w * 0.08));
  vgrad(c, r, rgb(0xa8d0e8), rgb(0xe8e0b0));
  polygon(c,
          {{r.x, r.bottom()}, {r.x + r.w * 0.35, r.y + r.h * 0.45}, {r.x + r.w * 0.7, r.bottom()}},
          rgb(0x5a7a4a));
  polygon(c,
          {{r.x + r.w * 0.4, r.bottom()},
           {r.x + r.w * 0.75, r.y + r.h * 0.35},
           {r.right(), r.bottom()}},
          rgb(0x3a5a3a));
  if (!digit.empty()) text(c, digit, r, r.h * 0.7, rgb(0x1a1410));
}

// Draws a box with a row of `wheels` blank code windows. `open` adds a dark gap near the top,
// above the windows, which stay visible in both states.
void smallChest(Canvas& c, const Rect& r, const Color& base, bool metalBox, int wheels, bool open) {
  shadow(c, {r.x - 4, r.bottom() - 8, r.w + 8, 16}, 0.35);
  if (metalBox)
    metal(c, r, base, 6);
  else
    wood(c, r, base, 5);
  if (open) vgrad(c, {r.x + 6, r.y + 4, r.w - 12, r.h * 0.3}, rgb(0x140c06), rgb(0x3a2614), 3);
  // Each window takes a slot of ww + 4 and is capped at 18 wide. A chest 80 wide with 4 wheels
  // gives 60 / 4 - 4 = 11, a row of 60 starting 10 in; one 272 wide with 6 wheels would give 38
  // and is capped. The max() avoids a division by zero when there are no wheels.
  double ww = std::min(18.0, (r.w - 20) / std::max(1, wheels) - 4);
  double start = r.x + (r.w - wheels * (ww + 4)) / 2;
  for (int i = 0; i < wheels; ++i)
    fill(c, {start + i * (ww + 4), r.bottom() - r.h * 0.4, ww, r.h * 0.28}, rgb(0xf2eee2), 3);
}

// When open, the door leaf shrinks to 15% of the inner width against the left side, as if seen
// edge on, and the keyhole goes with the closed door.
void lampCupboard(Canvas& c, const Rect& r, bool open) {
  wood(c, r, rgb(0x5a3818), 5);
  if (open) {
    vgrad(c, {r.x + 8, r.y + 8, r.w - 16, r.h - 16}, rgb(0x140c06), rgb(0x3a2614), 3);
    wood(c, {r.x + 8, r.y + 8, (r.w - 16) * 0.15, r.h - 16}, rgb(0x8a5a2b), 3);
  } else {
    wood(c, {r.x + 8, r.y + 8, r.w - 16, r.h - 16}, rgb(0x8a5a2b), 3);
    keyhole(c, {r.right() - 26, r.center().y}, 12, rgb(0xd8a83a));
  }
}

// The body fills the lower 65% of the box. The closed lid reaches down to 38%, overlapping the
// body by 3% so no gap shows; the open lid ends at 20%, leaving the background visible between it
// and the body.
void silverLockChest(Canvas& c, const Rect& r, bool open) {
  shadow(c, {r.x - 4, r.bottom() - 8, r.w + 8, 18}, 0.35);
  wood(c, {r.x, r.y + r.h * 0.35, r.w, r.h * 0.65}, rgb(0x6a4a2a), 6);
  if (open) {
    vgrad(c, {r.x + 6, r.y + r.h * 0.35, r.w - 12, r.h * 0.25}, rgb(0x140c06), rgb(0x3a2614), 3);
    wood(c, {r.x, r.y, r.w, r.h * 0.2}, rgb(0x7a5a3a), 6);
  } else {
    wood(c, {r.x - 3, r.y, r.w + 6, r.h * 0.38}, rgb(0x7a5a3a), 8);
    metal(c, {r.center().x - 16, r.y + r.h * 0.3, 32, 36}, rgb(0xc8d0d8), 4);
    keyhole(c, {r.center().x, r.y + r.h * 0.3 + 18}, 10, rgb(0xc8d0d8));
  }
}

// All parts but the mantel's thickness and overhang scale with `r`, so one routine serves the room
// view at 110 wide and the close-up at 292. The glow is last because it tints the dark mouth
// already painted.
void fireplace(Canvas& c, const Rect& r) {
  fill(c, r,
       Paint::linear(r.x, 0, r.right(), 0,
                     {{0, rgb(0x8a8478)}, {0.5, rgb(0xb8b2a6)}, {1, rgb(0x7a746a)}}),
       6);
  outline(c, r, rgb(0x3a3630), 2, 6);
  Rect mouth{r.x + r.w * 0.18, r.y + r.h * 0.4, r.w * 0.64, r.h * 0.55};
  fill(c, mouth,
       Paint::linear(0, mouth.y, 0, mouth.bottom(), {{0, rgb(0x0a0604)}, {1, rgb(0x2a1a0c)}}), 8);
  fill(c, {r.x - 6, r.y + r.h * 0.3, r.w + 12, 14}, rgb(0x5a3818), 3);
  glow(c, {mouth.center().x, mouth.bottom() - 10}, mouth.w * 0.4, rgb(0xff8a30, 0.25));
}

// Four shelves of seven books, with sizes and colours derived from the indexes so the pattern
// varies but is the same on each repaint.
void bookshelf(Canvas& c, const Rect& r) {
  wood(c, r, rgb(0x5a3818), 4);
  Color books[] = {rgb(0xc83a32), rgb(0x2f6fb5), rgb(0x3f9b4f), rgb(0xd8a83a), rgb(0x7a3a8a)};
  for (int shelf = 0; shelf < 4; ++shelf) {
    double y = r.y + 10 + shelf * (r.h - 20) / 4;
    double h = (r.h - 20) / 4 - 8;
    fill(c, {r.x + 4, y + h, r.w - 8, 6}, rgb(0x3a2410));
    for (int b = 0; b < 7; ++b) {
      double bw = (r.w - 16) / 8;
      // The remainder runs from 0 to 4, giving heights from 70% to 100% of the shelf. Book 1 on
      // shelf 0 has 7 % 5 = 2, so it is 0.7 + 0.3 * 2 / 4 = 0.85 of the height. Books hang upward
      // from y + h, which keeps them standing on the board.
      double bh = h * (0.7 + 0.3 * ((b * 7 + shelf * 3) % 5) / 4.0);
      fill(c, {r.x + 8 + b * (bw + 1.5), y + h - bh, bw, bh}, books[(b + shelf) % 5], 1);
    }
  }
}

// The legs start at 24 below the top of `r` and the desk top covers down to 30, hiding their upper
// ends. The paper and the box on the desk rise above `r`, by up to 14.
void desk(Canvas& c, const Rect& r) {
  shadow(c, {r.x - 6, r.bottom() - 10, r.w + 12, 20}, 0.4);
  fill(c, {r.x + 6, r.y + 24, 10, r.h - 24}, rgb(0x4a2c12));
  fill(c, {r.right() - 16, r.y + 24, 10, r.h - 24}, rgb(0x4a2c12));
  wood(c, {r.x, r.y + 10, r.w, 20}, rgb(0x8a5a2b), 4);
  wood(c, {r.x + 20, r.y + 30, r.w * 0.45, r.h * 0.35}, rgb(0x7a4a22), 3);
  fill(c, {r.x + 20, r.y - 2, 34, 14}, rgb(0xf6ead0), 1);
  fill(c, {r.x + 70, r.y - 14, 40, 26}, rgb(0x8a5a2b), 3);
}

void dresser(Canvas& c, const Rect& r) {
  shadow(c, {r.x - 6, r.bottom() - 10, r.w + 12, 20}, 0.4);
  wood(c, r, rgb(0x6a4418), 5);
  for (int i = 0; i < 3; ++i) {
    // The drawers share the height less a margin of 20. At a height of 84 the pitch is 64 / 3,
    // about 21.3, and the drawer itself is 6 less.
    Rect d{r.x + 8, r.y + 10 + i * (r.h - 20) / 3, r.w - 16, (r.h - 20) / 3 - 6};
    wood(c, d, rgb(0x8a5a2b), 3);
    sphere(c, d.center(), 4, rgb(0xd8a83a));
  }
}

void cupboard(Canvas& c, const Rect& r) {
  shadow(c, {r.x - 6, r.bottom() - 10, r.w + 12, 20}, 0.4);
  wood(c, r, rgb(0x5a3818), 5);
  // Each door is half the width less 9, which leaves a margin of 6 outside and a gap of 6 in the
  // middle. At a width of 92 both doors are 37 wide, and the knobs sit 8 either side of the gap's
  // centre.
  wood(c, {r.x + 6, r.y + 8, r.w / 2 - 9, r.h - 16}, rgb(0x7a4a22), 3);
  wood(c, {r.center().x + 3, r.y + 8, r.w / 2 - 9, r.h - 16}, rgb(0x7a4a22), 3);
  sphere(c, {r.center().x - 8, r.center().y}, 4, rgb(0xd8a83a));
  sphere(c, {r.center().x + 8, r.center().y}, 4, rgb(0xd8a83a));
}

// `rope` matters only while the trapdoor is open; a closed one shows its ring and two slots
// whatever the rope's state.
void trapdoor(Canvas& c, const Rect& r, bool open, bool rope) {
  if (open) {
    fill(c, r, rgb(0x050302), 4);
    glow(c, r.center(), r.w * 0.5, rgb(0x6a9a5a, 0.35));
    if (rope) line(c, {r.center().x, r.y}, {r.center().x, r.bottom()}, rgb(0x9b6a35), 4);
  } else {
    wood(c, r, rgb(0x9a6a3a), 3);
    ring(c, r.center(), 7, rgb(0x5a5e66), 2.5);
    fill(c, {r.x + 6, r.center().y - 14, 6, 28}, rgb(0x0a0604), 1);
    fill(c, {r.right() - 12, r.center().y - 14, 6, 28}, rgb(0x0a0604), 1);
  }
}

void jar(Canvas& c, const Rect& r, bool broken) {
  shadow(c, {r.x - 4, r.bottom() - 10, r.w + 8, 20}, 0.4);
  // The broken jar is two low shards on the same shadow, and the early return keeps the whole body
  // from being painted over them.
  if (broken) {
    polygon(c,
            {{r.x, r.bottom()}, {r.x + r.w * 0.3, r.bottom() - 22}, {r.x + r.w * 0.45, r.bottom()}},
            rgb(0xb8643a));
    polygon(c,
            {{r.x + r.w * 0.5, r.bottom()},
             {r.x + r.w * 0.8, r.bottom() - 18},
             {r.right(), r.bottom()}},
            rgb(0x8a4a2a));
    return;
  }
  c.beginPath();
  c.moveTo(r.x + r.w * 0.3, r.y + 8);
  c.curveTo(r.x - r.w * 0.1, r.y + r.h * 0.3, r.x, r.bottom() - 10, r.x + r.w * 0.25, r.bottom());
  c.lineTo(r.x + r.w * 0.75, r.bottom());
  c.curveTo(r.right(), r.bottom() - 10, r.right() + r.w * 0.1, r.y + r.h * 0.3, r.x + r.w * 0.7,
            r.y + 8);
  c.closePath();
  c.fill(Paint::linear(r.x, 0, r.right(), 0,
                       {{0, rgb(0x7a3a1a)}, {0.4, rgb(0xd07a44)}, {1, rgb(0x5a2a10)}}));
  fill(c, {r.x + r.w * 0.26, r.y, r.w * 0.48, 12}, rgb(0xb8643a), 3);
}

// The glazing bars go last so that they cross in front of the sun and the cloud.
void window(Canvas& c, const Rect& r) {
  frame(c, r, rgb(0xe8e0d0), 6);
  vgrad(c, r, rgb(0x5aa8e0), rgb(0xd8eef8));
  disc(c, {r.x + r.w * 0.7, r.y + r.h * 0.3}, r.w * 0.1, rgb(0xfff4c0));
  ellipse(c, {r.x + r.w * 0.1, r.y + r.h * 0.55, r.w * 0.5, r.h * 0.15}, rgb(0xffffff, 0.8));
  line(c, {r.center().x, r.y}, {r.center().x, r.bottom()}, rgb(0xe8e0d0), 5);
  line(c, {r.x, r.center().y}, {r.right(), r.center().y}, rgb(0xe8e0d0), 5);
}

void ropeFromHole(Canvas& c, const Rect& r) {
  // The hole in the ceiling with daylight from the study, and the long rope.
  ellipse(c, {r.x - 10, -20, r.w + 20, 50}, rgb(0x050302));
  // The hole and the rope start from the scene's top edge, not from r.y, so `r` is expected to
  // begin at y = 0.
  glow(c, {r.center().x, 0}, r.w, rgb(0xfff0c0, 0.5));
  // The rope is stroked twice along the same points: dark at width 9, then lighter at width 6,
  // which leaves a dark edge of 1.5 on each side. Both passes must keep the same sway formula, or
  // the edge would come apart from the rope.
  for (auto [colour, width] : {std::pair{rgb(0x5a3a18), 9.0}, std::pair{rgb(0x9b6a35), 6.0}}) {
    c.beginPath();
    c.moveTo(r.center().x, 0);
    for (int i = 1; i <= 12; ++i)
      c.lineTo(r.center().x + std::sin(i * 0.8) * 5, r.bottom() * i / 12);
    c.stroke(colour, width);
  }
  ellipse(c, {r.center().x - 18, r.bottom() - 8, 36, 14}, rgb(0x9b6a35));
}

// The surround sticks out 6 at the sides and top but ends level with the door at the bottom, so
// the door stands on the floor.
void door(Canvas& c, const Rect& r, const Color& base) {
  shadow(c, {r.x - 4, r.bottom() - 8, r.w + 8, 16}, 0.4);
  fill(c, {r.x - 6, r.y - 6, r.w + 12, r.h + 6}, rgb(0x3a3630), 6);
  wood(c, r, base, 4);
  sphere(c, {r.right() - 14, r.center().y}, 5, rgb(0xd8a83a));
}

void flowerPots(Canvas& c, const Rect& r, const State& s) {
  wood(c, {r.x, r.bottom() - 16, r.w, 12}, rgb(0x6a4418), 3);
  const char* flags[] = {"knieflower1_taken", "knieflower2_taken"};
  for (int i = 0; i < 3; ++i) {
    double x = r.x + 10 + i * (r.w - 20) / 3;
    double w = (r.w - 20) / 3 - 6;
    // `flags` has two entries for three pots, so the i < 2 test must stay ahead of the lookup. A
    // flower is shown until its flag is set; the third pot has no flag and gets a bare stem
    // instead.
    if (i < 2 && !s.flag(flags[i]))
      inBox(c, {x - 4, r.y + 10, w + 8, w + 8}, [&c] { items::flower(c); });
    if (i == 2)
      line(c, {x + w / 2, r.bottom() - 40}, {x + w / 2, r.bottom() - 60}, rgb(0x3f9b3a), 3);
    polygon(c,
            {{x, r.bottom() - 44},
             {x + w, r.bottom() - 44},
             {x + w - 6, r.bottom() - 16},
             {x + 6, r.bottom() - 16}},
            rgb(0xb8643a));
  }
}

void vases(Canvas& c, const Rect& r, const State& s) {
  wood(c, {r.x, r.y + r.h * 0.6, r.w, 12}, rgb(0x8a5a2b), 3);
  fill(c, {r.x + 8, r.y + r.h * 0.6 + 12, 8, r.h * 0.4 - 12}, rgb(0x4a2c12));
  fill(c, {r.right() - 16, r.y + r.h * 0.6 + 12, 8, r.h * 0.4 - 12}, rgb(0x4a2c12));
  for (int i = 0; i < 2; ++i) {
    double x = r.x + 18 + i * 44;
    // Here the flag works the other way round from the pots: a flower appears once it is set. It
    // is painted before the vase, whose body then covers the lower end of the stalk.
    if (s.flag(i == 0 ? "i25_Hit" : "i26_Hit"))
      inBox(c, {x - 6, r.y, 36, 36}, [&c] { items::flower(c); });
    ellipse(c, {x, r.y + r.h * 0.3, 26, r.h * 0.3}, rgb(0x2f6fb5));
  }
}

// The digits are literals in the picture and are not read from the state.
void ironPanel(Canvas& c, const Rect& r, bool open) {
  if (open) {
    vgrad(c, r, rgb(0xe8dcc0), rgb(0xc8b890), 4);
    text(c, "2 9 4 6", r, 20, rgb(0x7a1a10));
  } else {
    metal(c, r, rgb(0x5a5e66), 6);
    keyhole(c, r.center(), 12, rgb(0x8a8e96));
  }
}

void swapBoardSmall(Canvas& c, const Rect& r) {
  wood(c, r, rgb(0x5a3818), 5);
  Color colours[] = {rgb(0xf6c21e), rgb(0x3a6fc8), rgb(0x3f9b3a), rgb(0xd8343a), rgb(0x8a3ac8)};
  for (int i = 0; i < 5; ++i) {
    double w = (r.w - 24) / 5;
    fill(c, {r.x + 6 + i * (w + 3), r.y + r.h * 0.3, w, w}, rgb(0xf4efe0), 2);
    // The index steps by 3 through five colours, and as 3 and 5 share no factor each colour
    // appears once: 3, 1, 4, 2, 0, which is red, blue, purple, green, yellow.
    disc(c, {r.x + 6 + i * (w + 3) + w / 2, r.y + r.h * 0.3 + w / 2}, w * 0.3,
         colours[(i * 3 + 3) % 5]);
  }
}

void crate(Canvas& c, const Rect& r) {
  shadow(c, {r.x - 4, r.bottom() - 8, r.w + 8, 16}, 0.4);
  wood(c, r, rgb(0xa87a4a), 3);
  line(c, {r.x, r.y}, {r.right(), r.bottom()}, rgb(0x6a4418), 5);
  outline(c, {r.x + 4, r.y + 4, r.w - 8, r.h - 8}, rgb(0x6a4418), 4, 2);
}

// The legs begin at 30 below the top of `r`, behind the bench top that spans 20 to 38, so the top
// has to be painted after them.
void workbench(Canvas& c, const Rect& r) {
  shadow(c, {r.x - 4, r.bottom() - 8, r.w + 8, 16}, 0.4);
  fill(c, {r.x + 6, r.y + 30, 10, r.h - 30}, rgb(0x4a2c12));
  fill(c, {r.right() - 16, r.y + 30, 10, r.h - 30}, rgb(0x4a2c12));
  wood(c, {r.x, r.y + 20, r.w, 18}, rgb(0x9a6a3a), 3);
  line(c, {r.x + 20, r.y + 18}, {r.x + 60, r.y + 6}, rgb(0x8a8e96), 4);
}

// Both earth shapes end at 70% of the height. Undug, the mound starts at 20% and rises above the
// box, whose rim is at 40%; dug, it starts level with the rim and gets a dark hollow.
void soil(Canvas& c, const Rect& r, bool dug) {
  wood(c, {r.x, r.y + r.h * 0.4, r.w, r.h * 0.6}, rgb(0x6a4418), 3);
  ellipse(c, {r.x + 8, r.y + (dug ? r.h * 0.4 : r.h * 0.2), r.w - 16, r.h * (dug ? 0.3 : 0.5)},
          rgb(0x4a2c14));
  if (dug) ellipse(c, {r.center().x - 20, r.y + r.h * 0.45, 40, 16}, rgb(0x140c06));
}

// Uses fixed scene coordinates. The post, beam and knob are all centred on x = 166, half of kW, so
// the three must be moved together.
void scaleStand(Canvas& c) {
  fill(c, {150, 600, 32, 20}, rgb(0x3a3a40), 4);
  fill(c, {162, 424, 8, 180},
       Paint::linear(162, 0, 170, 0,
                     {{0, rgb(0x8a6a2a)}, {0.5, rgb(0xf2c14e)}, {1, rgb(0x6a4a1a)}}));
  fill(c, {80, 416, 172, 8},
       Paint::linear(0, 416, 0, 424, {{0, rgb(0xf2c14e)}, {1, rgb(0x8a6a2a)}}), 3);
  sphere(c, {166, 420}, 8, rgb(0xd8a83a));
}

void notePaper(Canvas& c, const Rect& r, const std::string& code) {
  shadow(c, {r.x + 8, r.bottom() - 10, r.w, 24}, 0.35);
  vgrad(c, r, rgb(0xfbf3dc), rgb(0xe6d6ae), 3);
  outline(c, r, rgb(0xa08a5a), 1.5, 3);
  for (double y = r.y + 20; y < r.bottom() - 8; y += 22)
    line(c, {r.x + 10, y}, {r.right() - 10, y}, rgb(0x8aa8c8, 0.5), 1);
  // The smaller of the two limits keeps the code on the sheet: on one 272 by 300 that is min(120,
  // 43.5) = 43.5. An empty code leaves ruled paper.
  if (!code.empty()) text(c, code, r, std::min(r.h * 0.4, r.w * 0.16), rgb(0x1a2a6a));
}

// `big` selects the readable close-up with digits. The small version has only six rings on a
// similar grid, so the room view does not give the numbers away.
void calendar(Canvas& c, const Rect& r, bool big) {
  shadow(c, {r.x + 6, r.bottom() - 8, r.w, 20}, 0.35);
  fill(c, r, rgb(0xfbf8f0), 4);
  fill(c, {r.x, r.y, r.w, r.h * 0.2}, rgb(0xc83a32), 4);
  outline(c, r, rgb(0x7a6a4a), 1.5, 4);
  ring(c, {r.center().x, r.y + 4}, 4, rgb(0x3a3a40), 2);
  if (big) {
    // The days ringed in red give the six numbers in order.
    const char* nums[] = {"3", "1", "4", "1", "2", "3"};
    // Three columns by two rows, filled left to right and then down; i / 3 is meant as an integer
    // division. Entry 4 is in column 1, row 1, at 50% of the width and 71% of the height, and
    // carries the label "5.".
    for (int i = 0; i < 6; ++i) {
      double cx = r.x + r.w * (0.12 + (i % 3) * 0.38);
      double cy = r.y + r.h * (0.38 + (i / 3) * 0.33);
      text(c, nums[i], {cx - 40, cy - 40, 80, 80}, 56, rgb(0x1a1410));
      ring(c, {cx, cy}, 38, rgb(0xc83a32), 4);
      text(c, named("", i + 1, "."), {cx - 56, cy - 54, 30, 24}, 14, rgb(0x7a6a4a), false);
    }
  } else {
    for (int i = 0; i < 6; ++i)
      ring(c, {r.x + r.w * (0.2 + (i % 3) * 0.3), r.y + r.h * (0.45 + (i / 3) * 0.3)}, r.w * 0.08,
           rgb(0xc83a32), 1.5);
  }
}

void safeSmall(Canvas& c, const Rect& r) {
  metal(c, r, rgb(0x4a5058), 8);
  // Red, green and blue, in the same order and with the same values as the picture frames in
  // main1, zoom13 and zoom18 to zoom20. Change them together, or the dials no longer match the
  // pictures.
  Color rims[] = {rgb(0xc83a32), rgb(0x3f9b4f), rgb(0x2f6fb5)};
  for (int i = 0; i < 3; ++i) {
    Point p{r.x + r.w * (0.25 + i * 0.25), r.y + r.h * 0.65};
    disc(c, p, r.w * 0.09, rgb(0xf2eee2));
    ring(c, p, r.w * 0.09, rims[i], 3);
  }
}

// Holes 0 to 2 are filled when i22_Hit, i23_Hit and i24_Hit are set, independently of one another.
// The temporary name lives until the end of the full expression, so its c_str() stays valid during
// the flag call.
void buttonPanelSmall(Canvas& c, const Rect& r, const State& s) {
  wood(c, r, rgb(0x5a3818), 5);
  for (int i = 0; i < 3; ++i) {
    Point p{r.x + r.w * (0.22 + i * 0.28), r.y + r.h * 0.3};
    hole(c, p, r.w * 0.09);
    if (s.flag((named("i", 22 + i, "_Hit")).c_str())) sphere(c, p, r.w * 0.08, rgb(0xd8b04a));
  }
}

// The three hollows follow i28_Hit to i30_Hit. A stone is painted after its hollow and drawn into
// a box of 28 by 24, so it comes out slightly flattened.
void altarSmall(Canvas& c, const Rect& r, const State& s) {
  fill(c, r, Paint::linear(0, r.y, 0, r.bottom(), {{0, rgb(0xb8b2a6)}, {1, rgb(0x6a665e)}}), 8);
  outline(c, r, rgb(0x3a3630), 2, 8);
  for (int i = 0; i < 3; ++i) {
    Point p{r.x + r.w * (0.22 + i * 0.28), r.y + r.h * 0.3};
    ellipse(c, {p.x - r.w * 0.1, p.y - 6, r.w * 0.2, 14}, rgb(0x141210));
    if (s.flag((named("i", 28 + i, "_Hit")).c_str()))
      inBox(c, {p.x - 14, p.y - 22, 28, 24}, [&c] { items::stone(c); });
  }
}

// ---- Scenes ------------------------------------------------------------------

using Painter = std::function<void(Canvas&, const State&)>;

// The painters use fixed scene coordinates and rely on call order: what comes later covers what
// came before. Wall and floor must share the same edge, here 390.
void main1(Canvas& c, const State& s) {
  wallpaper(c, 390);
  floorBoards(c, 390);
  targetOnWall(c, {16, 38, 84, 84}, s.flag("i4_Hit"));
  painting(c, {116, 46, 22, 52}, rgb(0xc83a32), "");
  painting(c, {150, 46, 22, 52}, rgb(0x3f9b4f), "");
  painting(c, {184, 46, 22, 52}, rgb(0x2f6fb5), "");
  window(c, {226, 30, 90, 104});
  wood(c, {218, 142, 106, 26}, rgb(0x7a4a22), 4);
  cupboard(c, {10, 152, 92, 228});
  fireplace(c, {116, 212, 110, 172});
  buttonPanelSmall(c, {136, 170, 70, 34}, s);
  bookshelf(c, {238, 182, 88, 246});
  desk(c, {8, 410, 124, 90});
  // The trapdoor opens only when both i19_Hit and i20_Hit are set; i2_Hit then adds the rope.
  trapdoor(c, {132, 424, 88, 56}, s.flag("i19_Hit") && s.flag("i20_Hit"), s.flag("i2_Hit"));
  dresser(c, {224, 452, 100, 84});
  jar(c, {36, 540, 66, 86}, s.flag("i10_Hit"));
}

void main2(Canvas& c, const State& s) {
  stoneWall(c, 450, rgb(0x6a7260));
  // Must follow stoneWall, whose last course runs 30 past the edge at 450.
  earth(c, 450);
  ropeFromHole(c, {132, 0, 68, 156});
  wood(c, {8, 120, 112, 12}, rgb(0x5a3818), 2);
  flowerPots(c, {10, 30, 108, 100}, s);
  vases(c, {12, 168, 104, 96}, s);
  ironPanel(c, {140, 182, 76, 64}, s.flag("i13_Hit"));
  smallChest(c, {138, 270, 80, 96}, rgb(0x3a5a48), true, 4, s.flag("puzzlesolved7"));
  door(c, {244, 186, 78, 196}, rgb(0x5a3818));
  swapBoardSmall(c, {12, 288, 106, 68});
  wood(c, {14, 370, 102, 58}, rgb(0x5a3818), 4);
  // The door leaf narrows from 86 to 20 once Chit5 is set, uncovering the darker cupboard behind
  // it. The literals are doubles because a non-constant int inside the braces would be a narrowing
  // error.
  wood(c, {22, 376, s.flag("Chit5") ? 20.0 : 86.0, 46}, rgb(0x8a5a2b), 3);
  workbench(c, {10, 458, 104, 110});
  soil(c, {124, 470, 104, 76}, s.flag("i21_Hit"));
  crate(c, {240, 420, 84, 84});
}

// Nothing here depends on progress; the state parameter is there to fit the Painter signature.
void main3(Canvas& c, const State&) {
  hallWall(c);
  fill(c, {36, 106, 92, 92}, rgb(0x5a564e), 8);  // the closed hatch of the winch
  outline(c, {36, 106, 92, 92}, rgb(0x3a3630), 3, 8);
  door(c, {14, 240, 72, 164}, rgb(0x6a4418));
  scaleStand(c);
}

// A close-up of the study wall, of a desk top, etc.
void wallCloseUp(Canvas& c) { wallpaper(c, kH); }

// The note is left blank here; zoom8 paints the larger sheet with its code.
void zoom1(Canvas& c, const State& s) {
  woodSurface(c);
  notePaper(c, {34, 200, 112, 84}, "");
  smallChest(c, {186, 166, 120, 110}, rgb(0x8a5a2b), false, 4, s.flag("puzzlesolved1"));
  fill(c, {0, 560, kW, 110}, rgb(0x4a2c12));
}

void zoom2(Canvas& c, const State&) {
  wallpaper(c, kH);
  window(c, {60, 40, 212, 250});
  wood(c, {10, 320, 312, 40}, rgb(0x7a4a22), 6);
  vgrad(c, {20, 336, 292, 150}, rgb(0xb84a3a), rgb(0x7a2a1a), 10);
  wood(c, {10, 480, 312, 140}, rgb(0x6a3a1a), 6);
}

void zoom7(Canvas& c, const State& s) {
  wood(c, {0, 0, kW, kH}, rgb(0x4a2c12), 0);
  // Objects are placed to stand on these boards: the chests end at 196 and 386, just above 200 and
  // 390, and the books end exactly at 580. Moving a board means moving what stands on it.
  for (double y : {200.0, 390.0, 580.0}) wood(c, {0, y, kW, 16}, rgb(0x8a5a2b), 2);
  smallChest(c, {30, 96, 140, 100}, rgb(0x7a4a2a), false, 4, s.flag("puzzlesolved4"));
  calendar(c, {206, 62, 96, 126}, false);
  smallChest(c, {30, 286, 272, 100}, rgb(0x6a3a1a), false, 6, s.flag("puzzlesolved6"));
  Color books[] = {rgb(0xc83a32), rgb(0x2f6fb5), rgb(0x3f9b4f), rgb(0xd8a83a)};
  for (int i = 0; i < 8; ++i) fill(c, {190.0 + i * 17, 470, 14, 110}, books[i % 4], 2);
}

// Each of the two pieces opens on its own flag, so all four combinations can occur.
void zoom11(Canvas& c, const State& s) {
  wood(c, {0, 0, kW, kH}, rgb(0x5a3818), 0);
  lampCupboard(c, {22, 104, 128, 192}, s.flag("i11_Hit"));
  silverLockChest(c, {180, 146, 132, 140}, s.flag("i12_Hit"));
  wood(c, {0, 330, kW, 20}, rgb(0x8a5a2b), 2);
  wood(c, {10, 520, 312, 100}, rgb(0x7a4a22), 4);
}

void zoom13(Canvas& c, const State& s) {
  wallpaper(c, kH);
  painting(c, {22, 64, 76, 100}, rgb(0xc83a32), "");
  painting(c, {128, 64, 76, 100}, rgb(0x3f9b4f), "");
  painting(c, {234, 64, 76, 100}, rgb(0x2f6fb5), "");
  safeSmall(c, {92, 276, 148, 148});
  // The dark opening is laid over the finished safe and ends at y = 328, well above the dials,
  // which are centred near 372.
  if (s.flag("puzzlesolved5")) fill(c, {104, 288, 124, 40}, rgb(0x140c06), 4);
}

void zoom14(Canvas& c, const State& s) {
  wood(c, {0, 0, kW, kH}, rgb(0x3a2410), 0);
  wood(c, {0, 270, kW, 18}, rgb(0x8a5a2b), 2);
  // Both boxes read the same flag, so they open together.
  smallChest(c, {30, 130, 120, 130}, rgb(0x6a7a8a), true, 4, s.flag("puzzlesolved2"));
  smallChest(c, {182, 130, 120, 130}, rgb(0x6a7a8a), true, 4, s.flag("puzzlesolved2"));
  wood(c, {0, 580, kW, 18}, rgb(0x8a5a2b), 2);
}

void zoom18to20(Canvas& c, const Color& frameColour, const std::string& digit) {
  wallpaper(c, kH);
  painting(c, {46, 110, 240, 320}, frameColour, digit);
}

// Larger view of the fireplace from main1, sharing its button panel and flags. The altar comes
// after the fireplace because it stands across the top of the mouth, which also begins at 330.
void zoom21(Canvas& c, const State& s) {
  wallpaper(c, 560);
  floorBoards(c, 560);
  fireplace(c, {20, 170, 292, 400});
  buttonPanelSmall(c, {100, 40, 132, 100}, s);
  altarSmall(c, {60, 330, 212, 110}, s);
}

void hearth(Canvas& c) {
  fill(c, {0, 0, kW, kH}, Paint::linear(0, 0, 0, kH, {{0, rgb(0x2a1a0c)}, {1, rgb(0x0a0604)}}));
  // The glow is centred at 630, behind the slab that is painted next from 560 down, so only its
  // upper part shows above the stone.
  glow(c, {kW / 2, kH - 40}, 220, rgb(0xff8a30, 0.25));
  fill(c, {0, 560, kW, 110}, rgb(0x6a665e));
}

void floorCloseUp(Canvas& c) { floorBoards(c, 0); }

void zoom30(Canvas& c, const State&) {
  stoneWall(c, kH, rgb(0x6a7260));
  wood(c, {0, 350, kW, 24}, rgb(0x5a3818), 3);
  // Two tapered pots, 124 apart: their rims span 50 to 160 and 174 to 284. They are painted over
  // the shelf, as both start at y = 350.
  for (int i = 0; i < 2; ++i)
    polygon(c,
            {{50.0 + i * 124, 350},
             {160.0 + i * 124, 350},
             {146.0 + i * 124, 420},
             {64.0 + i * 124, 420}},
            rgb(0xb8643a));
}

void zoom35(Canvas& c, const State&) {
  fill(c, {0, 0, kW, kH}, rgb(0x0a0806));
  // A corner radius of 140 is half the width of 280, which turns the top and bottom into half
  // circles. The outline must use the same box and radius to follow the edge.
  vgrad(c, {26, 90, 280, 440}, rgb(0x8a8478), rgb(0x5a564e), 140);
  outline(c, {26, 90, 280, 440}, rgb(0xd8a83a), 8, 140);
}

void zoom38(Canvas& c, const State&) {
  earth(c, 0);
  wood(c, {20, 260, 292, 300}, rgb(0xa87a4a), 4);
  fill(c, {36, 276, 260, 120}, rgb(0x2a1a0c), 2);
}

void zoom42(Canvas& c, const State&) {
  stoneWall(c, 240, rgb(0x6a7260));
  wood(c, {0, 240, kW, kH - 240}, rgb(0x9a6a3a), 0);
  // Four bars at x = 40, 110, 180 and 250, ending 4 above the bench surface that starts at 240.
  for (int i = 0; i < 4; ++i) line(c, {40.0 + i * 70, 200}, {40.0 + i * 70, 236}, rgb(0x3a3a40), 3);
}

// The black layer at 25% darkens the whole hall and has to be painted last.
void mainHallFloor(Canvas& c) {
  hallWall(c);
  fill(c, {0, 0, kW, kH}, rgb(0x000000, 0.25));
}

// The table is built on the first call and then reused. Keys must equal the scene labels exactly,
// and painters with no use for the state are wrapped in lambdas to fit the common signature. A new
// scene needs an entry here, otherwise its backdrop stays empty.
const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> table = {
      {"main1", main1},
      {"main2", main2},
      {"main3", main3},
      {"zoom1", zoom1},
      {"zoom2", zoom2},
      {"zoom3", [](Canvas& c, const State&) { wallCloseUp(c); }},
      {"zoom4", [](Canvas& c, const State&) { wallCloseUp(c); }},
      {"zoom5",
       [](Canvas& c, const State&) {
         fill(c, {0, 0, kW, kH}, rgb(0x140c06));
         vgrad(c, {30, 120, 272, 420}, rgb(0x2a1a0c), rgb(0x5a3a1c), 10);
         wood(c, {30, 420, 272, 30}, rgb(0x8a5a2b), 4);
       }},
      {"zoom6",
       [](Canvas& c, const State&) {
         vgrad(c, {0, 0, kW, kH}, rgb(0x2a1a0c), rgb(0x5a3a1c));
         wood(c, {0, 430, kW, 40}, rgb(0x8a5a2b), 3);
       }},
      {"zoom7", zoom7},
      {"zoom8",
       [](Canvas& c, const State&) {
         woodSurface(c);
         notePaper(c, {30, 150, 272, 300}, "2 3 1 4");
       }},
      {"zoom9", [](Canvas& c, const State&) { woodSurface(c); }},
      {"zoom10",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x3a2410), 0);
       }},
      {"zoom11", zoom11},
      {"zoom12",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x3a2410), 0);
       }},
      {"zoom13", zoom13},
      {"zoom14", zoom14},
      {"zoom15",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x3a2410), 0);
       }},
      {"zoom16",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x3a2410), 0);
       }},
      {"zoom17",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x4a2c12), 0);
       }},
      {"zoom18", [](Canvas& c, const State&) { zoom18to20(c, rgb(0xc83a32), "6"); }},
      {"zoom19", [](Canvas& c, const State&) { zoom18to20(c, rgb(0x3f9b4f), "5"); }},
      {"zoom20", [](Canvas& c, const State&) { zoom18to20(c, rgb(0x2f6fb5), "7"); }},
      {"zoom21", zoom21},
      {"zoom22", [](Canvas& c, const State&) { wallCloseUp(c); }},
      {"zoom23", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x9a948a)); }},
      {"zoom24", [](Canvas& c, const State&) { floorCloseUp(c); }},
      {"zoom25",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x4a2c12), 0);
         calendar(c, {26, 110, 280, 400}, true);
       }},
      {"zoom26", [](Canvas& c, const State&) { hearth(c); }},
      {"zoom27",
       [](Canvas& c, const State&) {
         wood(c, {0, 0, kW, kH}, rgb(0x4a2c12), 0);
       }},
      {"zoom28", [](Canvas& c, const State&) { hearth(c); }},
      {"zoom29", [](Canvas& c, const State&) { floorCloseUp(c); }},
      {"zoom30", zoom30},
      {"zoom31", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x6a7260)); }},
      {"zoom32", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x6a7260)); }},
      {"zoom33", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x6a7260)); }},
      {"zoom34", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x6a7260)); }},
      {"zoom35", zoom35},
      {"zoom36", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x6a7260)); }},
      {"zoom37", [](Canvas& c, const State&) { earth(c, 0); }},
      {"zoom38", zoom38},
      {"zoom39", [](Canvas& c, const State&) { stoneWall(c, kH, rgb(0x8a8478)); }},
      {"zoom40", [](Canvas& c, const State&) { mainHallFloor(c); }},
      {"zoom41", [](Canvas& c, const State&) { mainHallFloor(c); }},
      {"zoom42", zoom42},
  };
  return table;
}

}  // namespace

// Labels starting with "iner" share one dark backdrop and are handled before the lookup, so a
// table entry with that prefix would never be used. A label that isn't in the table paints nothing
// and raises no error.
void paintScene(Canvas& c, const std::string& label, const State& state) {
  if (label.rfind("iner", 0) == 0) {
    innerBackdrop(c);
    return;
  }
  auto it = painters().find(label);
  if (it != painters().end()) it->second(c, state);
}

}  // namespace level1
