/*
 * Draws the night scene for the title page and the square game icon from the same moon and house.
 * Both shapes are drawn at fixed page coordinates; the title uses them as they are, and the icon
 * moves and scales them through the canvas transform. Moving either shape in its own function
 * therefore means adjusting the anchor points in drawGameIcon() too.
 */
#include "host/screens/title_art.h"

#include "engine/ui_art.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;

namespace {

const Color kSkyTop = Color::rgb(0x3a2a5c);
const Color kSkyBottom = Color::rgb(0x120c22);
const Color kOutline = Color::rgb(0x24110a);

void drawMoon(Canvas& c) {
  c.beginPath();
  c.ellipse({340, 60, 90, 90});
  // The gradient is centred 15 units up and left of the disc's centre at 385, 105, so the light
  // seems to come from that side.
  c.fill(
      engine::Paint::radial(370, 90, 60, {{0, Color::rgb(0xfff6d8)}, {1, Color::rgb(0xd8c27a)}}));
}

const Color kStarlight{1, 1, 0.8, 0.8};

// Roof, walls, the lit window and the door, standing on y 580 around x 240.
void drawCrookedHouse(Canvas& c) {
  c.beginPath();
  c.moveTo(90, 430);
  c.lineTo(240, 300);
  c.lineTo(390, 430);
  c.closePath();
  c.fill(
      engine::Paint::linear(0, 300, 0, 430, {{0, Color::rgb(0x6b3a2a)}, {1, Color::rgb(0x3d1e14)}}),
      true);
  c.stroke(kOutline, 4);
  // Drawn after the roof, the walls cover the inner half of its bottom outline. The roof overhangs
  // them by 25 on each side.
  c.beginPath();
  c.rect({115, 430, 250, 150});
  c.fill(
      engine::Paint::linear(115, 0, 365, 0, {{0, Color::rgb(0x8a6a4a)}, {1, Color::rgb(0x5a4030)}}),
      true);
  c.stroke(kOutline, 4);
  c.beginPath();
  c.rect({145, 460, 60, 60});
  c.fill(
      engine::Paint::radial(175, 490, 50, {{0, Color::rgb(0xfff2a0)}, {1, Color::rgb(0xe08a20)}}),
      true);
  c.stroke(kOutline, 3);
  c.beginPath();
  c.rect({270, 480, 60, 100});
  c.fill(art::palette::woodDark, true);
  c.stroke(kOutline, 3);
  c.beginPath();
  c.ellipse({315, 525, 9, 9});
  c.fill(art::palette::gold);
}

}  // namespace

void drawTitleArt(Canvas& c) {
  ui::screenBackground(c, {0, 0, 480, 800}, kSkyTop, kSkyBottom);
  drawMoon(c);
  // The multipliers scatter the stars without random numbers, so each repaint gives the same sky.
  // Star 1 is at 103, 87 with size 4; x stays below 460 and y below 200.
  for (int i = 0; i < 14; ++i)
    art::star(c, {30.0 + (i * 73) % 430, 40.0 + (i * 47) % 160}, 3 + (i % 3), kStarlight);
  drawCrookedHouse(c);
  engine::TextStyle logo = ui::textStyle(60, art::palette::gold);
  c.drawText("Quarrowin", logo, {0, 190, 480, 90});
}

void drawGameIcon(Canvas& c, double side) {
  constexpr double kTile = 512;
  c.save();
  // From here on one unit is 1/512 of the side, so a side of 256 halves everything.
  c.scale(side / kTile, side / kTile);
  c.beginPath();
  c.roundedRect({16, 16, kTile - 32, kTile - 32}, 88);
  c.fill(engine::Paint::linear(0, 16, 0, kTile - 16, {{0, kSkyTop}, {1, kSkyBottom}}), true);
  c.stroke(kOutline, 8);
  for (const engine::Point star : {engine::Point{92, 150}, {150, 84}, {236, 64}, {58, 98}})
    art::star(c, star, 9, kStarlight);
  // The moon top right, the house filling the lower part of the tile.
  c.save();
  c.translate(392, 112);
  c.scale(1.15, 1.15);
  // The moon's centre is brought to the origin, enlarged there and set down at 392, 112.
  c.translate(-385, -105);
  drawMoon(c);
  c.restore();
  c.translate(256, 468);
  c.scale(1.3, 1.3);
  // The same steps with the middle of the house's base, 240, 580, put it at 256, 468. The ridge,
  // 280 units higher, lands at 468 - 364 = 104, inside the tile.
  c.translate(-240, -580);
  drawCrookedHouse(c);
  c.restore();
}

}  // namespace host
