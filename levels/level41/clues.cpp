/*
 * Paints the clue pictures, one function for each, without reading the level's state. A puzzle's
 * answer is a literal array inside its function, turned into dice, digits, tally marks or bells.
 * Several arrays repeat codes held in the lock table, so a change has to be made on both sides:
 * dice pairs with m1zoom6, the two halves with m1zoom14, tallies with m1zoom17 and starChart with
 * m2zoom20.
 */
#include "levels/level41/clues.h"

#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"

namespace level41::clues {

using namespace kit;

namespace {

void board(Canvas& c, int emblemId) {
  planks(c, {10, 20, 280, 400}, rgb(0x7a5230), 12);
  emblem(c, emblemId, {150, 62}, 24);
}

void dieFace(Canvas& c, const Rect& r, int count) {
  shadow(c, {r.x + 4, r.bottom() - 6, r.w, 16}, 0.35);
  vgrad(c, r, rgb(0xfaf6ea), rgb(0xd8d0bc), 12);
  outline(c, r, rgb(0x5a5040), 2.5, 12);
  pips(c, {r.x + 10, r.y + 10, r.w - 20, r.h - 20}, count, rgb(0x1a1a1a));
}

// A row of four wheel windows; 0 shows an empty window.
void windows(Canvas& c, const int (&digits)[4], double y) {
  for (int i = 0; i < 4; ++i) {
    Rect r{36.0 + i * 60, y, 50, 70};
    vgrad(c, r, rgb(0x1b1b1b), rgb(0x3a3a3a), 6);
    fill(c, {r.x + 4, r.y + 10, r.w - 8, r.h - 20}, digits[i] ? rgb(0xf0f0f0) : rgb(0x5a5a5a), 4);
    if (digits[i])
      text(c, std::to_string(digits[i]), {r.x, r.y + 10, r.w, r.h - 20}, 32, rgb(0x1a1a1a));
    else
      text(c, "?", {r.x, r.y + 10, r.w, r.h - 20}, 28, rgb(0x9a9a9a));
  }
}

}  // namespace

void dice(Canvas& c) {
  board(c, 2);
  const int counts[] = {4, 3, 5, 2};
  // i % 2 picks the column and i / 2 the row, so the third die (i = 2, count 5) lands at x 30, y
  // 260 and the code reads across, then down: 4, 3, 5, 2.
  for (int i = 0; i < 4; ++i)
    dieFace(c, {30.0 + (i % 2) * 130, 120.0 + (i / 2) * 140, 110, 110}, counts[i]);
  // Arrows give the reading order.
  line(c, {145, 175}, {155, 175}, rgb(0xf2d890), 4);
  line(c, {145, 315}, {155, 315}, rgb(0xf2d890), 4);
}

void gridPainting(Canvas& c) {
  fill(c, {14, 40, 272, 330}, rgb(0x6a4a22), 10);
  fill(c, {26, 52, 248, 306}, rgb(0xe8dcc0), 6);
  const int target[9] = {4, 5, 6, 7, 7, 7, 1, 2, 3};
  // Picture 7 fills the whole middle row, which is how seven pictures cover nine cells.
  for (int i = 0; i < 9; ++i)
    devices::paintTilePicture(c, target[i], {44.0 + (i % 3) * 72, 70.0 + (i / 3) * 72, 66, 66});
  // Under the picture: the grid it shows.
  symbolOutline(c, Shape::Square, {120, 296, 60, 60}, rgb(0x5a4424), 3);
  line(c, {130, 316}, {170, 316}, rgb(0x5a4424), 2);
  line(c, {130, 336}, {170, 336}, rgb(0x5a4424), 2);
}

void leftHalf(Canvas& c) {
  paper(c, {20, 60, 260, 300});
  emblem(c, 4, {150, 110}, 24);
  const int digits[4] = {7, 9, 0, 0};
  windows(c, digits, 170);
  text(c, "1 / 2", {100, 270, 100, 50}, 26, rgb(0x5a3818));
}

void rightHalf(Canvas& c) {
  paper(c, {20, 60, 260, 300});
  emblem(c, 4, {150, 110}, 24);
  // Zero marks a wheel this half does not tell and is drawn as a question mark, so it cannot serve
  // as a digit. Together with the left half's 7, 9 the code is 7, 9, 6, 9.
  const int digits[4] = {0, 0, 6, 9};
  windows(c, digits, 170);
  text(c, "2 / 2", {100, 270, 100, 50}, 26, rgb(0x5a3818));
}

void rainbow(Canvas& c) {
  stoneWall(c, {0, 0, 300, 440}, rgb(0x6a6052));
  fill(c, {20, 40, 260, 360}, rgb(0x2a2018, 0.85), 12);
  // A rainbow over six numbered colour drops.
  const std::uint32_t colours[] = {0xd83a2a, 0xf08a1e, 0xf2d03a, 0x3fae4a, 0x2f6fd0, 0x8e44ad};
  // Radii shrink by 12 from 110 to 50 under a stroke of 11, which leaves a thin gap between bands.
  // The drops below read the same array, so the outermost band is drop 1.
  for (int i = 0; i < 6; ++i) {
    c.beginPath();
    c.arc(150, 220, 110 - i * 12, 3.1416, 6.2832);
    c.stroke(rgb(colours[i]), 11);
  }
  for (int i = 0; i < 6; ++i) {
    Point m{45.0 + i * 42, 300};
    disc(c, m, 17, rgb(colours[i]));
    ring(c, m, 17, rgb(0x1a1a1a), 2);
    text(c, std::to_string(i + 1), {m.x - 20, m.y + 20, 40, 34}, 24, rgb(0xf6ead0));
  }
}

void tallies(Canvas& c) {
  paper(c, {20, 30, 260, 380});
  emblem(c, 5, {150, 80}, 24);
  const int counts[] = {4, 4, 4, 3};
  for (int i = 0; i < 4; ++i) {
    text(c, std::to_string(i + 1) + ".", {40, 130.0 + i * 62, 40, 44}, 22, rgb(0x5a3818));
    tally(c, {100, 134.0 + i * 62, 150, 40}, counts[i], rgb(0x3a2410));
  }
}

void bellTune(Canvas& c) {
  paper(c, {10, 30, 280, 380});
  // The tune: which bell rings, in order. A bell is known by its colour and
  // the number of bands on it.
  const int tune[] = {2, 2, 3, 1, 3, 4, 4};
  const std::uint32_t bells[] = {0xc8a040, 0x9aa0a8, 0xb8734a, 0x6a8aa0};
  for (int i = 0; i < 7; ++i) {
    // The tune counts bells from 1, the colour array from 0. A 3 gives b = 2: the third colour,
    // and three bands from the loop over k.
    int b = tune[i] - 1;
    double x = 30.0 + (i % 4) * 62, y = 120.0 + (i / 4) * 130;
    Color base = rgb(bells[b]);
    polygon(c, {{x + 25, y}, {x + 42, y + 40}, {x + 48, y + 56}, {x + 2, y + 56}, {x + 8, y + 40}},
            base);
    for (int k = 0; k <= b; ++k)
      line(c, {x + 12, y + 26.0 + k * 7}, {x + 38, y + 26.0 + k * 7}, darker(base, 0.55), 2);
    text(c, std::to_string(i + 1), {x, y + 62, 50, 30}, 18, rgb(0x5a3818));
  }
}

void starChart(Canvas& c) {
  fill(c, {10, 30, 280, 390}, rgb(0x0e1630), 14);
  outline(c, {10, 30, 280, 390}, rgb(0xc8a040), 4, 14);
  emblem(c, 6, {150, 76}, 24);
  const int counts[] = {9, 4, 7, 5};
  for (int i = 0; i < 4; ++i) {
    Rect r{30.0 + (i % 2) * 130, 120.0 + (i / 2) * 140, 110, 110};
    ring(c, r.center(), 52, rgb(0x3a4a7a), 2);
    pips(c, {r.x + 12, r.y + 12, r.w - 24, r.h - 24}, counts[i], rgb(0xfff0a8));
    // The corner number gives the reading order of the star groups: 9, 4, 7, 5.
    text(c, std::to_string(i + 1), {r.x - 6, r.y - 8, 24, 24}, 14, rgb(0x8a9ac8));
  }
}

}  // namespace level41::clues
