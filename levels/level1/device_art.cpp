/*
 * Builds the painters for the level's boxes, doors, locks and close-ups. Each function returns a
 * closure that holds its settings by value and paints one picture when it is called with a canvas
 * and a clip. The animated ones read the clip's current frame, turn spans of frames into fractions
 * with progress(), and derive positions, widths and fades from those. No painter stores anything
 * between calls, so a picture follows from the frame, the settings and, for the coin box, a
 * counter. Layers go from back to front, and moving parts are hidden by clips or by later layers.
 */
#include "levels/level1/device_art.h"

#include <algorithm>
#include <cmath>

#include "levels/level1/art_kit.h"
#include "levels/level1/item_art.h"
#include "levels/level1/names.h"

namespace level1::art {

using namespace kit;
using engine::Clip;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws a 64 x 64 item drawing into a box.
template <class Fn>
void inBox(Canvas& c, const Rect& box, Fn draw) {
  // The box's corner becomes the origin and 64 units span each side, so a box that isn't square
  // stretches the drawing: 60 x 48 scales by 0.9375 across and 0.75 down. The save and restore
  // pair keeps this scale from leaking into whatever is painted next.
  c.save();
  c.translate(box.x, box.y);
  c.scale(box.w / 64.0, box.h / 64.0);
  draw();
  c.restore();
}

// Matches on the clip's name. Any other name falls back to the same tan that wheel() uses for
// plain rims, so an unmatched wheel looks uncoloured.
Color wheelColour(const std::string& name) {
  if (name == "n1") return rgb(0xc83a32);
  if (name == "n2") return rgb(0x3f9b4f);
  if (name == "n3") return rgb(0x2f6fb5);
  return rgb(0x9a8a6a);
}

// Swap tile pictures 1..5: sun, moon, leaf, heart, drop.
void symbol(Canvas& c, int k, Point o, double r, double alpha) {
  switch (k) {
    case 1:
      for (int i = 0; i < 8; ++i) {
        // Eight rays stand 45 degrees apart and run from 0.6 r to r. The disc painted afterwards
        // has radius 0.5 r, which leaves a small gap before the rays begin.
        double a = i * kPi / 4;
        line(c, {o.x + std::cos(a) * r * 0.6, o.y + std::sin(a) * r * 0.6},
             {o.x + std::cos(a) * r, o.y + std::sin(a) * r}, rgb(0xe8a010, alpha), r * 0.14);
      }
      disc(c, o, r * 0.5, rgb(0xf6c21e, alpha));
      break;
    case 2:
      disc(c, o, r * 0.8, rgb(0x3a6fc8, alpha));
      // The crescent is a blue disc partly covered by a paper-coloured one, not a cut-out. Above
      // an alpha of 0.6 the cover turns fully opaque so that no blue shows through; at the 0.5
      // used by compartment() it stays as faint as the rest.
      disc(c, {o.x + r * 0.35, o.y - r * 0.2}, r * 0.7, rgb(0xf4efe0, alpha > 0.6 ? 1 : alpha));
      break;
    case 3:
      c.beginPath();
      // One curve runs from the stem at the lower left over the top to the tip at the upper right,
      // and the second returns underneath, closing the leaf at its starting point.
      c.moveTo(o.x - r * 0.8, o.y + r * 0.6);
      c.curveTo(o.x - r * 0.8, o.y - r * 0.6, o.x + r * 0.2, o.y - r, o.x + r * 0.8, o.y - r * 0.8);
      c.curveTo(o.x + r * 0.8, o.y, o.x, o.y + r * 0.8, o.x - r * 0.8, o.y + r * 0.6);
      c.fill(rgb(0x3f9b3a, alpha));
      line(c, {o.x - r * 0.8, o.y + r * 0.6}, {o.x + r * 0.5, o.y - r * 0.5}, rgb(0x1f5b1a, alpha),
           r * 0.08);
      break;
    case 4:
      c.beginPath();
      // Starts at the bottom point, goes up the left lobe to the notch, then down the right lobe
      // with mirrored control points. Change both curves together or the heart turns lopsided.
      c.moveTo(o.x, o.y + r * 0.8);
      c.curveTo(o.x - r * 1.2, o.y - r * 0.1, o.x - r * 0.5, o.y - r * 1.0, o.x, o.y - r * 0.35);
      c.curveTo(o.x + r * 0.5, o.y - r * 1.0, o.x + r * 1.2, o.y - r * 0.1, o.x, o.y + r * 0.8);
      c.fill(rgb(0xd8343a, alpha));
      break;
    // Picture 5 lands here, and so does any number outside 1 to 4, so a frame out of range still
    // paints a drop instead of nothing.
    default:
      c.beginPath();
      c.moveTo(o.x, o.y - r * 0.9);
      c.curveTo(o.x + r * 0.3, o.y - r * 0.3, o.x + r * 0.7, o.y + r * 0.1, o.x + r * 0.7,
                o.y + r * 0.35);
      c.curveTo(o.x + r * 0.7, o.y + r * 0.9, o.x - r * 0.7, o.y + r * 0.9, o.x - r * 0.7,
                o.y + r * 0.35);
      c.curveTo(o.x - r * 0.7, o.y + r * 0.1, o.x - r * 0.3, o.y - r * 0.3, o.x, o.y - r * 0.9);
      c.fill(rgb(0x8a3ac8, alpha));
      break;
  }
}

void paperSheet(Canvas& c, const Rect& r) {
  // Painted before the sheet, which then hides the shadow's upper part. What remains is a soft
  // edge below and to the right.
  shadow(c, {r.x + 6, r.bottom() - 8, r.w, 20}, 0.35);
  vgrad(c, r, rgb(0xfbf3dc), rgb(0xe6d6ae), 3);
  outline(c, r, rgb(0xa08a5a), 1.5, 3);
}

// Numbers written in a row, as on a note.
void numbers(Canvas& c, const std::string& s, const Rect& box, double size, const Color& ink) {
  text(c, s, box, size, ink, true);
}

}  // namespace

Painter wheel(double w, double h, bool coloured) {
  // The sizes are copied into the closure because it runs long after wheel() has returned;
  // capturing them by reference would leave it reading dead arguments.
  return [w, h, coloured](Canvas& c, const Clip& self) {
    Color rim = coloured ? wheelColour(self.name()) : rgb(0x9a8a6a);
    // Dark bands at the top and bottom with a flat light middle make the rectangle look like the
    // front of a round drum.
    fill(c, {0, 0, w, h},
         Paint::linear(
             0, 0, 0, h,
             {{0, rgb(0x3a3a3a)}, {0.2, rgb(0xf2eee2)}, {0.8, rgb(0xf2eee2)}, {1, rgb(0x3a3a3a)}}),
         6);
    outline(c, {0, 0, w, h}, rim, 4, 6);
    // Ribs that say "turns".
    for (double y : {h * 0.12, h * 0.88}) line(c, {4, y}, {w - 4, y}, rgb(0x000000, 0.25), 1);
    // The frame number itself is the number shown, with no offset: a wheel on frame 7 reads 7.
    // Anything that moves the clip therefore also changes the reading.
    text(c, std::to_string(self.currentFrame()), {0, 0, w, h}, h * 0.5, rgb(0x1a1410));
  };
}

Painter chest(ChestLook k) {
  // Copies the whole look, so later changes to the caller's ChestLook don't reach a painter that
  // already exists. Body, inside, lid and front plate follow in that order, each covering the one
  // before where they overlap.
  return [k](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, k.openFrom, k.openTo);
    shadow(c, {-6, k.h - 12, k.w + 12, 30}, 0.4);
    Rect body{0, k.lidH * 0.35, k.w, k.h - k.lidH * 0.35};
    if (k.metal)
      metal(c, body, k.body, 8);
    else
      wood(c, body, k.body, 6);
    // The opening at the top: dark inside once the lid lifts.
    Rect hollow{14, k.lidH * 0.35 + 10, k.w - 28, k.lidH - 20};
    if (open > 0) {
      vgrad(c, hollow, rgb(0x140c06), rgb(0x3a2614), 6);
      if (!k.note.empty() && (k.innerFrom == 0 || f >= k.innerTo || f < k.innerFrom)) {
        if (k.innerFrom == 0 || f < k.innerFrom) {
          Rect note{hollow.x + 30, hollow.y + 12, hollow.w - 60, hollow.h - 24};
          paperSheet(c, note);
          numbers(c, k.note, note, 30, rgb(0x2a1a0a));
        }
      }
      // An innerFrom of 0 means the chest has no inner door. Otherwise the door is painted from
      // the moment the lid starts to lift until innerTo, and from then on it is gone.
      if (k.innerFrom > 0 && f < k.innerTo) {
        // The inner door, with its own small wheels, slides down into the body.
        double down = progress(f, k.innerFrom, k.innerTo);
        c.save();
        // Cuts off the part of the sliding door that has passed the lower edge of the opening, so
        // it seems to sink into the body. The restore below must come before the lid is painted,
        // or the lid would be clipped as well.
        c.clipRect(hollow);
        Rect door{hollow.x + 4, hollow.y + 4 + down * hollow.h, hollow.w - 8, hollow.h - 8};
        metal(c, door, rgb(0x8a8f98), 6);
        c.restore();
      }
    }
    // The lid swings up and back: it shrinks to a strip at the top.
    double lidTop = -open * 36;
    // With lidH = 100 the shut lid is 100 * 0.45 + 14 = 59 high. Fully open it is 100 * 0.2 * 0.45
    // + 14 = 23 high and its top has risen by 36.
    Rect lid{-4, lidTop, k.w + 8, k.lidH * (1 - open * 0.8) * 0.45 + 14};
    if (k.metal)
      metal(c, lid, darker(k.body, 0.1), 8);
    else
      wood(c, lid, darker(k.body, 0.05), 8);
    // The front plate that carries the wheels.
    Rect plate{18, k.h - 110, k.w - 36, 96};
    // Painted last, so it stays in front of the body in each frame. Its lower edge is 14 above the
    // bottom of the chest.
    metal(c, plate, k.metal ? lighter(k.body, 0.15) : rgb(0xb89a5a), 8);
  };
}

Painter targetBoard() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // The spans follow one another: the arrow flies in frames 2 to 12, the board trembles in 12 to
    // 19, and the swing starts at 20, when the trembling has stopped.
    double swing = progress(f, 20, 34);
    // The compartment behind the board.
    fill(c, {20, 20, 200, 200}, rgb(0x1a0f08), 10);
    if (swing > 0) {
      vgrad(c, {28, 28, 184, 184}, rgb(0x2a1a0c), rgb(0x5a3a1c), 8);
      fill(c, {60, 120, 120, 70},
           Paint::linear(60, 120, 60, 190, {{0, rgb(0xb07a3a)}, {1, rgb(0x6a4418)}}), 6);
      outline(c, {60, 120, 120, 70}, rgb(0x3a2208), 2, 6);
      for (int i = 0; i < 3; ++i) fill(c, {80.0 + i * 28, 146, 18, 8}, rgb(0xc8ccd2), 3);
    }
    // The board, hinged on the left, narrows as it swings open.
    double width = 220 * (1 - swing * 0.86);
    // A sine of the frame number moves the board by at most 3 to either side, and the same frame
    // gives the same offset on each repaint.
    double shake = (f >= 12 && f < 20) ? std::sin(f * 2.1) * 3 : 0;
    c.save();
    c.translate(10 + shake, 10);
    // The origin has already been moved to the board's left edge, so squeezing the width leaves
    // that edge in place like a hinge. At full swing 220 shrinks to 30.8.
    c.scale(width / 220, 1);
    disc(c, {110, 110}, 108, rgb(0x6a4418));
    Color rings[] = {rgb(0xf4efe0), rgb(0xc83a32), rgb(0xf4efe0), rgb(0xc83a32), rgb(0xf2c14e)};
    // The radii run 100, 80, 60, 40, 20. The largest goes first, because each smaller disc has to
    // cover the middle of the one before.
    for (int i = 0; i < 5; ++i) disc(c, {110, 110}, 100 - i * 20, rings[i]);
    ring(c, {110, 110}, 100, rgb(0x3a2208), 3);
    c.restore();
    // The arrow flies in over frames 2..12 and stays in the board.
    if (f >= 2) {
      double t = progress(f, 2, 12);
      // Finds the squeezed board's centre in unsqueezed coordinates: 10 + 110 = 120 when shut, 10
      // + 110 * 0.14 = 25.4 when open. The arrow is painted outside the board's scale, so it
      // follows the centre without being flattened.
      double boardX = 10 + shake + 110 * (width / 220);
      Point tip{lerp(-120, boardX, t), lerp(260, 120, t)};
      if (t >= 1) tip = {boardX, 120};
      c.save();
      // The arrow is drawn towards negative x from here, so the origin is its tip and the tilt
      // turns it about the point that sticks in the board.
      c.translate(tip.x, tip.y);
      c.rotate(-0.35);
      line(c, {-90, 0}, {-4, 0}, rgb(0x6b4a2a), 5);
      polygon(c, {{-90, 0}, {-104, -10}, {-84, -3}}, rgb(0xc23b2d));
      polygon(c, {{-90, 0}, {-104, 10}, {-84, 3}}, rgb(0xc23b2d));
      c.restore();
    }
  };
}

Painter latchBox() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    shadow(c, {-10, 196, 280, 34}, 0.4);
    wood(c, {0, 60, 260, 150}, rgb(0x7a4a22), 8);
    if (f >= 4) {
      // Open: the lid stands up, a card with the numbers lies inside.
      vgrad(c, {14, 66, 232, 70}, rgb(0x1a0f08), rgb(0x3a2614), 6);
      wood(c, {-4, 0, 268, 40}, rgb(0x8a5a2b), 8);
      Rect card{40, 70, 180, 58};
      paperSheet(c, card);
      numbers(c, "10  2  5  8", card, 28, rgb(0x2a1a0a));
    } else {
      wood(c, {-4, 40, 268, 36}, rgb(0x8a5a2b), 8);
    }
    // Three bolts: each click slides one open (to the left).
    for (int i = 0; i < 3; ++i) {
      // Bolt 0 opens at frame 2, bolt 1 at frame 3 and bolt 2 at frame 4. Frame 4 is also where
      // the lid test above switches, so the third click and the raised lid appear together.
      bool open = f - 1 > i;
      double y = 144 + i * 22;
      fill(c, {150, y, 90, 18}, rgb(0x3a2a1a), 4);
      // The bolt is 110 long. Shut, it spans 130 to 240 and fills its keeper at 150 to 240; open,
      // it spans 40 to 150 and just clears it. The knob changes ends as well, from x = 230 to x =
      // 50.
      double x = open ? 40 : 130;
      fill(c, {x, y + 2, 110, 14},
           Paint::linear(0, y, 0, y + 16, {{0, rgb(0xe6e8ec)}, {1, rgb(0x6a6e76)}}), 5);
      sphere(c, {x + (open ? 10 : 100), y + 9}, 8, rgb(0xd8a83a));
    }
  };
}

Painter cupboardDoor() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // The door starts to move at frame 10, the same frame in which the key's turn ends, so the two
    // motions don't overlap.
    double open = progress(f, 10, 26);
    wood(c, {0, 0, 240, 340}, rgb(0x5a3818), 6);
    vgrad(c, {14, 14, 212, 312}, rgb(0x140c06), rgb(0x3a2614), 4);
    fill(c, {14, 200, 212, 10}, rgb(0x6a4418), 2);  // shelf
    // The left edge stays at 14 while the width falls from 212 to 31.8, which reads as a door
    // hinged on the left.
    double w = 212 * (1 - open * 0.85);
    wood(c, {14, 14, w, 312}, rgb(0x8a5a2b), 4);
    // Keyhole and key are placed from the door's moving right edge but keep their own size, so
    // they are dropped once the door has opened by a fifth instead of crowding the narrowing
    // panel.
    if (open < 0.2) {
      keyhole(c, {14 + w - 40, 170}, 26, rgb(0xd8a83a));
      if (f >= 2) {
        // The brass key turns in the keyhole.
        double turn = progress(f, 2, 10);
        c.save();
        c.translate(14 + w - 40, 166);
        // Squeezes the key sideways from full width to 0.2 to suggest a turn about its upright
        // axis. The added 0.2 keeps a thin sliver visible instead of letting the key vanish.
        // Moving the origin to the keyhole first makes it shrink around that point.
        c.scale(std::cos(turn * kPi / 2) * 0.8 + 0.2, 1);
        inBox(c, {-50, -24, 60, 48}, [&c] { items::key(c, rgb(0xd8a83a)); });
        c.restore();
      }
    }
  };
}

Painter silverChest() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 8, 24);
    shadow(c, {-8, 240, 296, 30}, 0.4);
    wood(c, {0, 90, 280, 170}, rgb(0x6a4a2a), 8);
    for (double x : {30.0, 240.0}) fill(c, {x, 90, 12, 170}, rgb(0x8a8e96), 2);
    if (open > 0) vgrad(c, {12, 96, 256, 70}, rgb(0x140c06), rgb(0x3a2614), 6);
    double lidH = 90 * (1 - open * 0.75);
    // The lid's lower edge is at 90 - 40 * open. Shut, the lid spans 0 to 90 and rests on the
    // body; open, it is 22.5 high and spans 27.5 to 50, leaving a gap above the chest.
    wood(c, {-4, 90 - lidH - open * 40, 288, lidH}, rgb(0x7a5a3a), 10);
    // The lock plate doesn't travel with the lid, so it goes as soon as the lid has visibly moved.
    // The key shows from frame 2, six frames before the lid starts.
    if (open < 0.1) {
      metal(c, {110, 120, 60, 70}, rgb(0xc8d0d8), 6);
      keyhole(c, {140, 156}, 20, rgb(0xc8d0d8));
      if (f >= 2) inBox(c, {112, 128, 56, 40}, [&c] { items::key(c, rgb(0xc8d0d8)); });
    }
  };
}

Painter buttonPanel() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 26);
    wood(c, {0, 0, 260, 320}, rgb(0x5a3818), 8);
    // Three holes along the top strip (the parts sit over them).
    fill(c, {16, 16, 228, 90}, rgb(0x7a5230), 8);
    // The lower panel slides down to show a niche.
    Rect niche{20, 124, 220, 180};
    vgrad(c, niche, rgb(0x140c06), rgb(0x3a2614), 6);
    c.save();
    c.clipRect(niche);
    // The panel is as high as the niche and moves by exactly that height, 180, so at full opening
    // it lies wholly below the clip and the niche is clear.
    wood(c, {20, 124 + open * 180, 220, 180}, rgb(0x8a5a2b), 6);
    c.restore();
  };
}

Painter buttonHole() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    hole(c, {30, 30}, 26);
    if (f >= 2) {
      double t = progress(f, 2, 14);
      c.save();
      c.translate(30, 30);
      // The button shrinks from 1.6 times its size to 1.0, as if dropped in from the viewer's
      // side. The origin is at the hole's centre, so it closes in on the hole without drifting
      // sideways.
      c.scale(1.6 - 0.6 * t, 1.6 - 0.6 * t);
      inBox(c, {-26, -28, 52, 52}, [&c] { items::button(c); });
      c.restore();
    }
  };
}

Painter clayJar() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // Cracks grow over frames 10 to 20, starting as the hammer finishes its swing. The collapse
    // begins at 20, once they have their full width.
    double crack = progress(f, 10, 20);
    double fall = progress(f, 20, 37);
    shadow(c, {0, 320, 200, 40}, 0.45);
    // When the collapse is complete the jar is no longer painted and the shards alone remain.
    // While it is still under way both are on screen, with the shards in front.
    if (fall < 1) {
      c.save();
      c.translate(0, fall * 120);
      c.scale(1, 1 - fall * 0.7);
      c.beginPath();
      c.moveTo(60, 40);
      c.curveTo(-20, 90, -10, 300, 50, 340);
      c.lineTo(150, 340);
      c.curveTo(210, 300, 220, 90, 140, 40);
      c.closePath();
      c.fill(Paint::linear(0, 0, 200, 0,
                           {{0, rgb(0x7a3a1a)}, {0.4, rgb(0xd07a44)}, {1, rgb(0x5a2a10)}}),
             true);
      // Strokes the outline that was just filled. No new path is begun in between, so anything
      // that starts its own path must stay out of the gap between these two calls.
      c.stroke(rgb(0x3a1a08), 2);
      fill(c, {52, 20, 96, 26}, rgb(0xb8643a), 6);
      for (int i = 0; i < 3; ++i)
        line(c, {10, 160.0 + i * 50}, {190, 160.0 + i * 50}, rgb(0xe8a070), 3);
      if (crack > 0) {
        polyline(c, {{100, 40}, {90, 110}, {120, 170}, {80, 240}, {110, 330}}, rgb(0x1a0a04),
                 2 + 3 * crack);
        // Both side cracks start at corners of the main one, (90, 110) and (120, 170). If the main
        // line is moved, these starting points have to follow.
        polyline(c, {{90, 110}, {40, 150}}, rgb(0x1a0a04), 2 * crack);
        polyline(c, {{120, 170}, {175, 200}}, rgb(0x1a0a04), 2 * crack);
      }
      c.restore();
    }
    if (fall > 0) {
      // Shards on the floor.
      Color shard = rgb(0xb8643a);
      polygon(c, {{0, 340}, {40, 300}, {60, 345}}, shard);
      polygon(c, {{150, 345}, {170, 296}, {205, 338}}, darker(shard, 0.2));
      polygon(c, {{70, 350}, {90, 320}, {130, 352}}, lighter(shard, 0.1));
    }
    // The hammer comes down over frames 2..10.
    if (f >= 2 && f < 14) {
      double t = progress(f, 2, 10);
      c.save();
      c.translate(170, 40);
      // The swing ends upright at frame 10. The hammer then rests in that position up to frame 13
      // while the cracks begin to spread.
      c.rotate(-1.2 + t * 1.2);
      fill(c, {-6, -10, 12, 120}, rgb(0x9a6a35), 4);
      fill(c, {-28, -30, 56, 26}, rgb(0x8a8e96), 4);
      c.restore();
    }
  };
}

Painter altar() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 21);
    shadow(c, {-10, 310, 300, 40}, 0.45);
    fill(c, {0, 40, 280, 120},
         Paint::linear(0, 40, 0, 160, {{0, rgb(0xb8b2a6)}, {1, rgb(0x6a665e)}}), 10);
    outline(c, {0, 40, 280, 120}, rgb(0x3a3630), 2, 10);
    fill(c, {20, 160, 240, 170},
         Paint::linear(0, 160, 0, 330, {{0, rgb(0x9a948a)}, {1, rgb(0x5a564e)}}), 6);
    // The drawer slides out towards the viewer: it grows downwards.
    Rect drawer{50, 190, 180, 70 + open * 60};
    vgrad(c, drawer, rgb(0x2a241e), rgb(0x4a443c), 4);
    // The front strip hangs from the drawer's lower edge, as does the knob, so both travel from
    // 260 down to 320 as the drawer grows from 70 to 130 high.
    fill(c, {drawer.x - 6, drawer.bottom() - 24, drawer.w + 12, 24}, rgb(0x8a847a), 4);
    outline(c, {drawer.x - 6, drawer.bottom() - 24, drawer.w + 12, 24}, rgb(0x3a3630), 2, 4);
    sphere(c, {140, drawer.bottom() - 12}, 6, rgb(0xd8a83a));
  };
}

Painter stoneCup() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    ellipse(c, {0, 10, 60, 36},
            Paint::radial(30, 22, 30, {{0, rgb(0x141210)}, {1, rgb(0x5a564e)}}));
    if (f >= 2) {
      double t = progress(f, 2, 14);
      // The stone falls 34, from y = -30 to y = 4, and is painted after the cup so that it lies on
      // top.
      inBox(c, {6, -30 + t * 34, 48, 40}, [&c] { items::stone(c); });
    }
  };
}

Painter hatch() {
  return [](Canvas& c, const Clip&) {
    // Floor boards around the trapdoor.
    wood(c, {0, 0, 260, 300}, rgb(0x7a5230), 4);
    // This opening is 180 x 220, the same size as the picture underground() paints. Resize the two
    // together so that the trapdoor still fits.
    fill(c, {40, 40, 180, 220}, rgb(0x1a0f08), 4);
  };
}

Painter knifeSlot() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    fill(c, {12, 20, 16, 90}, rgb(0x0a0604), 3);
    outline(c, {12, 20, 16, 90}, rgb(0xd8c8a0, 0.7), 2, 3);
    if (f >= 2) {
      double t = progress(f, 2, 15);
      c.save();
      // Set before the move and the turn, so the clip stays upright in the slot's own coordinates.
      // It ends at y = 100, just above the slot's lower end at 110, and the part of the knife that
      // has passed it disappears.
      c.clipRect({-20, -200, 80, 300});
      c.translate(20, -60 + t * 90);
      c.rotate(kPi / 4 + kPi / 2);
      // The box is centred on the origin, so the 135 degree turn spins the knife about its middle
      // instead of swinging it away from the slot.
      inBox(c, {-40, -40, 80, 80}, [&c] { items::knife(c); });
      c.restore();
    }
  };
}

Painter underground() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 14);
    Rect hole{0, 0, 180, 220};
    vgrad(c, hole, rgb(0x050302), rgb(0x1a120a), 4);
    if (open > 0) {
      // A glimpse of the cellar below.
      glow(c, {90, 200}, 90 * open, rgb(0x6a9a5a, 0.5));
      ellipse(c, {50, 170, 80, 30}, rgb(0x3a5a30, 0.6 * open));
    }
    // The trapdoor lifts up (shrinks towards the top edge).
    double h = 220 * (1 - open * 0.9);
    // The top edge stays at 0 while the height falls from 220 to 22. The rope doesn't appear
    // before frame 16, two frames after the trapdoor is fully open.
    wood(c, {0, 0, 180, h}, rgb(0x9a6a3a), 4);
    if (open < 0.1) {
      ring(c, {90, 110}, 14, rgb(0x5a5e66), 4);
    }
    // The long rope uncoils down into the hole.
    if (f >= 16) {
      double t = progress(f, 16, 29);
      fill(c, {70, 0, 40, 16}, rgb(0x5a3a18), 4);
      c.beginPath();
      c.moveTo(90, 8);
      // Ten points share the rope's length, 21 apart at full reach, ending at y = 218. The
      // sideways bend depends on the point's index and not on time, so the rope stretches
      // downwards without wriggling.
      for (int i = 1; i <= 10; ++i) c.lineTo(90 + std::sin(i * 0.9) * 6, 8 + t * 210 * i / 10);
      c.stroke(rgb(0x9b6a35), 7);
    }
  };
}

Painter vaseTable() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 29);
    shadow(c, {-10, 320, 300, 30}, 0.4);
    wood(c, {0, 180, 280, 40}, rgb(0x8a5a2b), 6);
    wood(c, {20, 220, 240, 110}, rgb(0x6a4418), 4);
    // The drawer slides out.
    Rect drawer{60, 236 + open * 14, 160, 60 + open * 40};
    if (open > 0) vgrad(c, {60, 236, 160, 100}, rgb(0x140c06), rgb(0x2a1a0c), 4);
    // The front keeps its height of 60 and hangs from the drawer's lower edge, sliding from y =
    // 236 to y = 290. The dark inside was painted first, so it shows just in the strip the front
    // has left.
    wood(c, {drawer.x, drawer.bottom() - 60, drawer.w, 60}, rgb(0x9a6a3a), 4);
    sphere(c, {140, drawer.bottom() - 30}, 7, rgb(0xd8a83a));
  };
}

Painter vase() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    if (f >= 2) {
      double t = progress(f, 2, 19);
      c.save();
      // The flower starts at y = 40, inside the vase, and the clip ends at 50 plus 10 * t, so at
      // first a narrow strip at the neck is visible. Without the clip the stem would show beside
      // the vase.
      c.clipRect({-20, -100, 110, 150 + t * 10});
      inBox(c, {0, 40 - t * 110, 70, 110}, [&c] { items::flower(c); });
      c.restore();
    }
    // The body comes after the flower so that it covers the lower stem and the flower seems to
    // grow out of the neck.
    c.beginPath();
    c.moveTo(20, 40);
    c.curveTo(-10, 80, 0, 140, 20, 150);
    c.lineTo(50, 150);
    c.curveTo(70, 140, 80, 80, 50, 40);
    c.closePath();
    c.fill(
        Paint::linear(0, 0, 70, 0, {{0, rgb(0x1f4f7a)}, {0.45, rgb(0x6aa8d8)}, {1, rgb(0x143a5a)}}),
        true);
    c.stroke(rgb(0x0a2038), 1.5);
    fill(c, {16, 32, 38, 12}, rgb(0x2f6fb5), 4);
    ellipse(c, {20, 34, 30, 7}, rgb(0x0a0a0a));
  };
}

Painter ironPanel() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 6, 24);
    fill(c, {0, 0, 220, 300}, rgb(0x2a2622), 8);
    Rect inside{14, 14, 192, 272};
    vgrad(c, inside, rgb(0xe8dcc0), rgb(0xc8b890), 4);
    // The digits are painted before the plate in each frame and are hidden purely by being
    // covered, so this block has to stay ahead of the plate.
    text(c, "2", {20, 30, 90, 120}, 70, rgb(0x7a1a10));
    text(c, "9", {110, 30, 90, 120}, 70, rgb(0x7a1a10));
    text(c, "4", {20, 150, 90, 120}, 70, rgb(0x7a1a10));
    text(c, "6", {110, 150, 90, 120}, 70, rgb(0x7a1a10));
    // The plate slides up out of view.
    c.save();
    c.clipRect({0, 0, 220, 300});
    Rect plate{4, 4 - open * 290, 212, 292};
    // At full opening the plate has moved up by 290 and its lower edge is at y = 6, well above the
    // digits, which begin at y = 30.
    metal(c, plate, rgb(0x5a5e66), 8);
    // The keyhole and key have fixed positions and don't rise with the plate, so they are removed
    // almost as soon as it moves.
    if (open < 0.05) {
      keyhole(c, {110, 150}, 30, rgb(0x8a8e96));
      if (f >= 2) inBox(c, {70, 126, 80, 50}, [&c] { items::key(c, rgb(0x5a5e66)); });
    }
    c.restore();
  };
}

Painter compartment() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 19);
    wood(c, {0, 0, 240, 300}, rgb(0x5a3818), 8);
    vgrad(c, {16, 16, 208, 268}, rgb(0x140c06), rgb(0x3a2614), 4);
    // The door swings open to the right.
    double w = 208 * (1 - open * 0.88);
    // Shifting the left edge by the lost width keeps the right edge at 16 + 208 = 224, so the door
    // folds towards that side, from 208 down to about 25.
    wood(c, {16 + 208 - w, 16, w, 268}, rgb(0x8a5a2b), 4);
    if (open < 0.1) {
      // Five sockets on the door show that the tile board opens it.
      for (int i = 0; i < 5; ++i) symbol(c, i + 1, {48.0 + i * 36, 150}, 14, 0.5);
    }
  };
}

Painter exitDoor(int openFrom, int openTo) {
  // The frame span comes from the caller, so the same picture can serve clips that open at
  // different times.
  return [openFrom, openTo](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, openFrom, openTo);
    double w = 170, h = 330;
    // Daylight behind the door.
    vgrad(c, {10, 40, w - 20, h - 50}, rgb(0xfff8d8), rgb(0xa8d8f0), 4);
    glow(c, {w / 2, h / 2}, 60 + 100 * open, rgb(0xffffff, 0.6 * open));
    // The door rises up into the lintel.
    c.save();
    c.clipRect({10, 40, w - 20, h - 50});
    Rect door{10, 40 - open * (h - 50), w - 20, h - 50};
    // The door is 280 high and climbs by 280, so its lower edge ends at y = 40, the top of the
    // clip, and nothing of it is left in the doorway.
    wood(c, door, rgb(0x5a3818), 4);
    for (int i = 1; i < 4; ++i)
      fill(c, {door.x, door.y + door.h * i / 4 - 5, door.w, 10}, rgb(0x3a3a40), 2);
    c.restore();
    // Stone frame and the winch drum on top.
    outline(c, {6, 36, w - 12, h - 42}, rgb(0x6a665e), 10, 6);
    fill(c, {0, 0, w, 40}, Paint::linear(0, 0, 0, 40, {{0, rgb(0xb8b2a6)}, {1, rgb(0x6a665e)}}), 6);
    disc(c, {w / 2, 20}, 16, rgb(0x5a5e66));
    for (int i = 0; i < 6; ++i) {
      // Tied to the same fraction as the door, so drum and door start and stop together. Over the
      // whole opening the spokes turn 12 radians, a little under two turns.
      double a = open * 12 + i * kPi / 3;
      line(c, {w / 2, 20}, {w / 2 + std::cos(a) * 16, 20 + std::sin(a) * 16}, rgb(0xa8acb4), 3);
    }
  };
}

Painter swapBoard() {
  return [](Canvas& c, const Clip&) {
    wood(c, {0, 0, 328, 120}, rgb(0x5a3818), 8);
    // Under each tile: the outline of the picture that belongs there.
    const int target[] = {3, 5, 1, 2, 4};
    // From left to right the targets ask for leaf, drop, sun, moon and heart, numbered as in
    // symbol().
    for (int i = 0; i < 5; ++i) {
      double x = 8 + i * 64;
      // Places are 64 apart. A tile from swapTile() is 56 wide, so the 60 wide recess leaves 2 on
      // each side, and x + 28 puts the hint under the tile's centre.
      fill(c, {x - 2, 26, 60, 60}, rgb(0x2a1a0c), 6);
      symbol(c, target[i], {x + 28, 104}, 9, 1);
    }
  };
}

Painter swapTile() {
  return [](Canvas& c, const Clip& self) {
    vgrad(c, {0, 0, 56, 56}, rgb(0xfbf3dc), rgb(0xd8c8a0), 6);
    outline(c, {0, 0, 56, 56}, rgb(0x7a6a4a), 2, 6);
    // The tile's frame is its picture number: frame 1 shows the sun, frame 4 the heart, frame 5
    // the drop.
    symbol(c, self.currentFrame(), {28, 28}, 20, 1);
  };
}

Painter soilBed() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // Digging fills frames 2 to 25 and clearing 25 to 44, so the mound keeps its full size until
    // the fork has finished its strokes.
    double dig = progress(f, 2, 25);
    double clear = progress(f, 25, 44);
    wood(c, {0, 120, 280, 180}, rgb(0x6a4418), 4);
    fill(c, {12, 130, 256, 160},
         Paint::linear(0, 130, 0, 290, {{0, rgb(0x5a3a1c)}, {1, rgb(0x3a240e)}}), 4);
    // The pot waits under the soil; the mound shrinks as the fork digs.
    if (clear > 0) {
      vgrad(c, {80, 170, 120, 100}, rgb(0x1a0f06), rgb(0x2a1a0c), 20);
    }
    double mound = 1 - clear;
    // As the mound factor drops from 1 to 0, the ellipse goes from 140 high at y = 100 to 20 high
    // at y = 150, which uncovers the hollow painted before it.
    ellipse(c, {40, 150 - 50 * mound, 200, 120 * mound + 20},
            Paint::radial(140, 170, 120, {{0, rgb(0x7a5230)}, {1, rgb(0x4a2c14)}}));
    for (int i = 0; i < 6; ++i)
      disc(c, {60.0 + i * 32, 180 - 30 * mound + (i % 2) * 10}, 4, rgb(0x2a1a0c, mound));
    if (clear > 0) {
      ellipse(c, {0, 240, 70, 40}, rgb(0x6a4418));
      ellipse(c, {210, 240, 70, 40}, rgb(0x6a4418));
    }
    if (f >= 2 && f < 44) {
      // Three half waves push the fork down, up and down again by 30. At dig = 1 the sine is back
      // at about zero, so the fork rests at y = 60 until it disappears at frame 44.
      double t = std::sin(dig * kPi * 3);
      c.save();
      c.translate(160, 60 + t * 30);
      c.rotate(0.3);
      fill(c, {-4, -80, 8, 120}, rgb(0x9a6a35), 3);
      for (int i = 0; i < 4; ++i) fill(c, {-14.0 + i * 8, 40, 4, 40}, rgb(0xa8acb4), 1);
      c.restore();
    }
  };
}

Painter winch() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // The crank starts at frame 6, when the chain has reached the hook.
    double turn = progress(f, 6, 19);
    fill(c, {0, 0, 240, 320}, Paint::linear(0, 0, 0, 320, {{0, rgb(0x8a847a)}, {1, rgb(0x5a564e)}}),
         10);
    outline(c, {0, 0, 240, 320}, rgb(0x3a3630), 3, 10);
    // The drum and its crank.
    fill(c, {40, 40, 160, 80},
         Paint::linear(0, 40, 0, 120,
                       {{0, rgb(0xa8acb4)}, {0.5, rgb(0xe6e8ec)}, {1, rgb(0x5a5e66)}}),
         10);
    for (int i = 0; i < 7; ++i)
      line(c, {50.0 + i * 23, 42}, {50.0 + i * 23, 118}, rgb(0x3a3a40, 0.5), 2);
    // Six times pi is three full turns, so the handle ends where it began.
    double a = turn * kPi * 6;
    disc(c, {210, 80}, 10, rgb(0x3a3a40));
    line(c, {210, 80}, {210 + std::cos(a) * 26, 80 + std::sin(a) * 26}, rgb(0x3a3a40), 7);
    sphere(c, {210 + std::cos(a) * 26, 80 + std::sin(a) * 26}, 7, rgb(0xc83a32));
    // The hook hangs below, waiting for the chain.
    double hookY = 230 - turn * 70;
    line(c, {120, 120}, {120, hookY - 20}, rgb(0x3a3a40), 3);
    c.beginPath();
    c.arc(120, hookY, 18, 0, kPi * 1.3);
    c.stroke(rgb(0x3a3a40), 7);
    // The same arc is traced twice, first 7 wide in dark and then 4 wide in light, which leaves a
    // border of 1.5 on each side. It stops at 1.3 pi so that the hook stays open.
    c.beginPath();
    c.arc(120, hookY, 18, 0, kPi * 1.3);
    c.stroke(rgb(0xa8acb4), 4);
    if (f >= 2) {
      double t = progress(f, 2, 6);
      c.save();
      c.translate(120, hookY + 10);
      // The chain comes up 80 to meet the hook. Its origin is tied to hookY, so afterwards it is
      // lifted together with the hook by another 70.
      inBox(c, {-40, -10 + (1 - t) * 80, 80, 90}, [&c] { items::chain(c); });
      c.restore();
    }
  };
}

Painter coinBox(const level_runtime::LevelServices* s, std::string counter) {
  // The services pointer is copied but not owned, so what it points to has to outlive the painter.
  // The counter's name is held as a separate string.
  return [s, counter](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    shadow(c, {-10, 250, 220, 40}, 0.45);
    metal(c, {0, 60, 200, 210}, rgb(0x8a6a3a), 12);
    fill(c, {60, 70, 80, 12}, rgb(0x0a0806), 4);  // slot
    // Read afresh on each paint, so the lamps follow the counter without a frame of their own. A
    // null pointer counts as zero. A count above four lights no more than the four lamps.
    int count = s ? s->counter(counter) : 0;
    for (int i = 0; i < 4; ++i) {
      Point lamp{40.0 + i * 40, 190};
      bool lit = i < count;
      if (lit) glow(c, lamp, 24, rgb(0xffd35a, 0.7));
      sphere(c, lamp, 12, lit ? rgb(0xffd35a) : rgb(0x4a3a2a));
    }
    text(c, named("", count, " / 4"), {0, 120, 200, 40}, 26, rgb(0xfff4c0));
    if (f >= 2 && f <= 18) {
      double t = progress(f, 2, 14);
      c.save();
      // The clip ends at y = 76, the middle of the slot, so the coin vanishes as it drops in. At
      // rest its top is at y = 70, and after frame 18 it isn't painted.
      c.clipRect({0, -100, 200, 176});
      inBox(c, {70, -40 + t * 110, 60, 60}, [&c] { items::coin(c); });
      c.restore();
    }
  };
}

Painter scalePan(int openTo) {
  return [openTo](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    // The pan settles at openTo - 1 and the weight lands at openTo - 4. With openTo = 20 those are
    // frames 19 and 16. The value must be above 6 for the weight's span to run forwards.
    double down = progress(f, 2, openTo - 1) * 30;
    // Chains from the beam to the pan.
    line(c, {70, 0}, {20, 70 + down}, rgb(0x6a6e76), 2);
    line(c, {70, 0}, {120, 70 + down}, rgb(0x6a6e76), 2);
    ellipse(c, {10, 64 + down, 120, 26},
            Paint::linear(0, 0, 140, 0,
                          {{0, rgb(0x8a6a2a)}, {0.5, rgb(0xf2c14e)}, {1, rgb(0x6a4a1a)}}));
    c.beginPath();
    c.ellipse({10, 64 + down, 120, 26});
    c.stroke(rgb(0x5a3a10), 1.5);
    if (f >= 2) {
      double t = progress(f, 2, openTo - 4);
      // The pan's own drop is part of the target, so the weight keeps riding down with the pan
      // after it has landed, ending at y = -40 + 60 + 30 = 50.
      inBox(c, {40, -40 + t * (60 + down), 60, 60}, [&c] { items::weight(c); });
    }
  };
}

Painter bowView() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    if (f >= 16) return;  // the loaded bow is the pick-up now
    bool strung = f >= 8;
    c.save();
    c.translate(20, 20);
    c.scale(260 / 64.0, 320 / 64.0);
    items::bow(c, false, false);
    c.restore();
    // The string is tied on over frames 2..8.
    if (f >= 2) {
      double t = strung ? 1 : progress(f, 2, 8);
      // Repeats the bow's scaling by hand, 260 / 64 across and 5 down, so the string starts at the
      // bow's point (40, 4), which is (182.5, 40) here. Drawing it outside the scale keeps its
      // thickness even. Fully tied, it reaches y = 320.
      line(c, {20 + 40 * 260 / 64.0, 20 + 4 * 5.0}, {20 + 40 * 260 / 64.0, 20 + 4 * 5.0 + t * 280},
           rgb(0xf2e6c8), 3);
    }
    if (f >= 9) {
      double t = progress(f, 9, 15);
      // Row 32 of the 64 is the middle of the bow, which gives y = 180. The arrow slides in from
      // the right along that height, starting one frame after the string is tied.
      double y = 20 + 32 * 5.0;
      double x = lerp(320, 60, t);
      line(c, {x, y}, {x + 200, y}, rgb(0x6b4a2a), 6);
      polygon(c, {{x + 214, y}, {x + 196, y - 12}, {x + 196, y + 12}}, rgb(0x9aa4ad));
    }
  };
}

Painter shoeView() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 29);
    c.save();
    c.translate(10, 20);
    // From here on the shoe is drawn in 64 unit coordinates, so a width of 1 comes out as more
    // than 4 on the canvas.
    c.scale(280 / 64.0, 260 / 64.0);
    // The shoe; its heel swings aside to show a hollow.
    shadow(c, {4, 50, 58, 12});
    c.beginPath();
    c.moveTo(8, 50);
    c.lineTo(8, 22);
    c.curveTo(8, 14, 26, 14, 28, 22);
    c.curveTo(30, 34, 44, 36, 56, 42);
    c.curveTo(62, 46, 60, 50, 56, 50);
    c.closePath();
    c.fill(Paint::linear(0, 16, 0, 54, {{0, rgb(0x9a5a30)}, {1, rgb(0x4a2410)}}), true);
    c.stroke(rgb(0x2a1408), 0.5);
    fill(c, {20, 50, 40, 5}, rgb(0x1a1410), 1);
    if (open > 0) fill(c, {6, 48, 14, 9}, rgb(0x0a0604), 1);
    // Tests for exactly zero, so the hint goes with the first movement, the same moment the hollow
    // appears.
    if (open == 0) {
      // The loose heel: a gap and a glint that invite a tap.
      line(c, {6, 48}, {20, 48}, rgb(0x0a0604), 1);
      engine::art::star(c, {13, 53}, 2.2, rgb(0xfff4c0));
    }
    c.save();
    c.translate(6, 57);
    // The origin is the heel's lower left corner. At angle 0 the heel covers the hollow exactly, 6
    // to 20 across and 48 to 57 down, and it then swings down by about 80 degrees.
    c.rotate(open * 1.4);
    fill(c, {0, -9, 14, 9}, rgb(0x2a1a10), 1);
    c.restore();
    c.restore();
  };
}

Painter matchboxView() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, 32);
    shadow(c, {20, 200, 280, 50}, 0.4);
    // The tray slides out to the right.
    Rect tray{40 + open * 120, 80, 200, 120};
    // Painted before the sleeve, which hides whatever hasn't slid out yet. Fully open, the tray
    // spans 160 to 360 and its first 80 are still inside the sleeve.
    fill(c, tray, rgb(0xe8d8b0), 4);
    fill(c, {tray.x + 10, tray.y + 10, tray.w - 20, tray.h - 20}, rgb(0xc8b890), 4);
    // The sleeve.
    Rect sleeve{40, 74, 200, 132};
    fill(c, sleeve, Paint::linear(0, 74, 0, 206, {{0, rgb(0xe0503e)}, {1, rgb(0x9a2a1e)}}), 6);
    outline(c, sleeve, rgb(0x5a1a10), 2, 6);
    fill(c, {40, 74, 200, 18}, rgb(0x3a1a0a), 4);
    text(c, "\xe2\x98\x85", {40, 92, 200, 110}, 60, rgb(0xf2c14e));
  };
}

Painter lampView() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double lit = progress(f, 2, 19);
    // Comes before the lamp so that the light lies behind it and doesn't wash out its drawing.
    if (lit > 0) glow(c, {100, 160}, 200 * lit, rgb(0xffd35a, 0.45 * lit));
    c.save();
    c.translate(0, 40);
    c.scale(200 / 64.0, 340 / 64.0);
    items::lamp(c, false);
    c.restore();
    if (lit > 0) {
      // The flame grows out of the point (100, 180). At full light it is 44 wide and runs from y =
      // 120 to y = 210, always centred on x = 100.
      ellipse(c, {100 - 22 * lit, 180 - 60 * lit, 44 * lit, 90 * lit},
              Paint::radial(100, 200, 50,
                            {{0, rgb(0xffffff)}, {0.5, rgb(0xffc830)}, {1, rgb(0xff7a10, 0.2)}}));
    }
    if (lit >= 1) {
      // Lit, the glass shows the numbers etched on it.
      text(c, "4  3  8  2", {0, 230, 200, 50}, 30, rgb(0x7a1a10));
    }
  };
}

Painter pressBox() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    shadow(c, {-10, 280, 320, 40}, 0.4);
    wood(c, {0, 0, 300, 300}, rgb(0x8a5a2b), 10);
    if (f >= 2) {
      // Press marks: two dots beside the left button, three beside the right.
      for (int i = 0; i < 2; ++i) disc(c, {52.0 + i * 16, 200}, 5, rgb(0xf2e6c8));
      for (int i = 0; i < 3; ++i) disc(c, {124.0 + i * 16, 200}, 5, rgb(0xf2e6c8));
    }
    // The door has no slide of its own: it is shut up to frame 2 and gone from frame 3, while the
    // press marks stay visible in both of the later states.
    if (f >= 3) {
      vgrad(c, {190, 100, 96, 180}, rgb(0x140c06), rgb(0x3a2614), 6);
    } else {
      fill(c, {190, 100, 96, 180}, rgb(0x6a4418), 6);
    }
  };
}

Painter pressButton(int) {
  return [](Canvas& c, const Clip&) {
    disc(c, {30, 30}, 28, rgb(0x3a2a1a));
    // The knob sits 2 higher than its dark base, so the rim is 4 wide above and 8 below, which
    // makes the button seem to stand out.
    sphere(c, {30, 28}, 22, rgb(0xd8a83a));
  };
}

Painter ballHole() {
  return [](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    hole(c, {25, 25}, 22);
    if (f >= 2) {
      double t = progress(f, 2, 12);
      // The ball is painted after the hole and ends at y = 4, which puts its centre within 1 of
      // the hole's.
      inBox(c, {3, -40 + t * 44, 44, 44}, [&c] { items::ball(c); });
    }
  };
}

Painter paperPiece(int quarter) {
  return [quarter](Canvas& c, const Clip&) {
    c.save();
    c.scale(130 / 64.0, 210 / 64.0);
    // Centre the piece's sheet on the join lines of the whole page.
    bool left = quarter == 1 || quarter == 3;
    bool top = quarter == 1 || quarter == 2;
    // Quarters run 1 and 2 along the top, 3 and 4 along the bottom. The shift comes after the
    // scale, so it counts in item units: 6 across is about 12 on the canvas. It moves each piece
    // towards the middle of the page.
    c.translate(left ? 6 : -6, top ? 4 : -4);
    items::paperPiece(c, quarter);
    c.restore();
  };
}

Painter assembledPaper() {
  return [](Canvas& c, const Clip& self) {
    // Before frame 2 nothing is painted, so the separate pieces can be seen without the joined
    // drawing over them.
    if (self.currentFrame() < 2) return;
    // The drawing across the joined page: the hatch with a knife in each slot,
    // the rope going down, and the numbers along the bottom.
    fill(c, {70, 60, 120, 150}, rgb(0x3a2a1a, 0.85), 4);
    for (double x : {86.0, 166.0}) {
      c.save();
      c.translate(x, 110);
      // The same 135 degree turn as in knifeSlot(), so the knives on the page point the way they
      // go into the slots.
      c.rotate(kPi * 0.75);
      inBox(c, {-30, -30, 60, 60}, [&c] { items::knife(c); });
      c.restore();
    }
    polyline(c, {{130, 60}, {126, 120}, {134, 170}, {130, 230}}, rgb(0x9b6a35), 5);
    polygon(c, {{120, 240}, {140, 240}, {130, 256}}, rgb(0x9b6a35));
    text(c, "2  9  4  6", {10, 300, 240, 70}, 44, rgb(0x7a1a10));
  };
}

Painter potView(bool clay, int openTo) {
  return [clay, openTo](Canvas& c, const Clip& self) {
    int f = self.currentFrame();
    double open = progress(f, 2, openTo - 1);
    c.save();
    c.translate(0, 20);
    c.scale(240 / 64.0, 300 / 64.0);
    // The pot's open flag flips at the halfway mark, the same point at which the lid below changes
    // from rising to lying aside. Keep the three tests on 0.5 together.
    items::pot(c, !clay, open > 0.5);
    c.restore();
    // In the first half the lid climbs by 80, from y = 76.25 to y = -3.75.
    if (open > 0 && open <= 0.5) {
      // The lid rises.
      fill(c, {60, 20 + 12 * 300 / 64.0 - open * 160, 120, 30},
           clay ? rgb(0xb8643a) : rgb(0x2f6fb5), 8);
    }
    // From here the lid no longer moves: it leans at a fixed tilt to the right of the pot for the
    // rest of the animation.
    if (open > 0.5) {
      Color lidColour = clay ? rgb(0xb8643a) : rgb(0x2f6fb5);
      c.save();
      c.translate(200, 20);
      c.rotate(0.6);
      fill(c, {-60, -12, 120, 30}, lidColour, 8);
      c.restore();
    }
  };
}

}  // namespace level1::art
