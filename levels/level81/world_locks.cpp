/*
 * Builds the ten locks from data. For nine of them lock() takes a row from specOf(), turns it into
 * a code wheel member (wheels, gate flag, timed steps, pickups, art) and hands that to a
 * WheelLock; number 6 becomes the sliding tile puzzle instead. The painters hold no state: they
 * work out the picture from the clip's current frame, so the frame numbers in a row drive both the
 * steps and the drawing. itemArt() and offer() also serve the props.
 */
#include <algorithm>
#include <cmath>

#include "engine/shapes.h"
#include "level_runtime/text_util.h"
#include "level_runtime/world_clips/code_wheel_puzzle.h"
#include "levels/level81/art_kit.h"
#include "levels/level81/frame_steps.h"
#include "levels/level81/item_art.h"
#include "levels/level81/item_table.h"
#include "levels/level81/sliding_tile_puzzle.h"
#include "levels/level81/world.h"

namespace level81::world {

using engine::Point;
using engine::Rect;
using level_runtime::ClipArt;
using level_runtime::CodeWheelMember;
using level_runtime::CodeWheelPuzzle;
using level_runtime::FrameStep;
using level_runtime::PickupOffer;
using namespace kit;

// Captures the picture number and box by value, since the painter runs long after this call. The
// shadow scales with the box, so the same item can be offered at different sizes.
ClipArt itemArt(int picture, const Rect& box) {
  return {box, [picture, box](engine::Canvas& c, const engine::Clip&) {
            shadow(c, {box.x + box.w * 0.1, box.bottom() - box.h * 0.16, box.w * 0.8, box.h * 0.2});
            drawItem(c, picture, box);
          }};
}

// One picture number selects the child name, the taken flag and the art, which keeps the three in
// step. It must be a valid index into takenFlags().
PickupOffer offer(int picture, int frame, const Rect& box) {
  PickupOffer o;
  o.child = level_runtime::numbered("pt", picture);
  o.frame = frame;
  o.item.picture = picture;
  o.item.takenFlag = takenFlags()[static_cast<std::size_t>(picture)];
  o.item.art = itemArt(picture, box);
  return o;
}

namespace {

// What makes one lock: its wheels, its code, its box and what it gives.
struct LockSpec {
  int number = 0;
  Glyphs glyphs = Glyphs::Digits;
  int wheelFrames = 9;
  std::vector<int> targets;
  std::string gate;
  std::vector<int> removes;
  // The last frame, where the gifts are offered. In each row it is one more than unlock: the door
  // finishes moving on unlock, and the items appear on the frame after it.
  int total = 11;
  int unlock = 10;
  std::string sound = "dopen";
  int soundFrame = 2;
  int hint = 0;
  std::vector<int> gives;
  Color body;
  bool drawer = false;  // the compartment slides out instead of swinging open
};

const Rect kBox{46, 168, 240, 344};
const Rect kCompartment{70, 292, 192, 196};

// The solved lock shows its code again on every visit.
class WheelLock : public CodeWheelPuzzle {
 public:
  WheelLock(Services& s, CodeWheelMember m) : CodeWheelPuzzle(s, std::move(m)) {
    // Runs on the last frame, where a wheel's own frame could otherwise differ from the code.
    // Targets pair with wheels by index, and a wheel that is not there is skipped.
    addWork(totalFrames(), [this] {
      const auto& stage = member().outer;
      for (std::size_t i = 0; i < stage.targets.size(); ++i)
        if (engine::Clip* w = wheel(stage, i)) w->gotoAndStop(stage.targets[i]);
    });
  }
};

// The wheel's current frame is the symbol it shows, so a target of 3 means the third glyph of the
// set. The area is local to the wheel; lock() positions each one separately.
engine::Clip::Painter wheelPainter(Glyphs glyphs, Rect area) {
  return [glyphs, area](engine::Canvas& c, const engine::Clip& w) {
    fill(c, area,
         Paint::linear(0, area.y, 0, area.bottom(),
                       {{0, rgb(0x9a9a9a)}, {0.5, rgb(0xf8f8f4)}, {1, rgb(0x9a9a9a)}}),
         6);
    outline(c, area, rgb(0x2b2b2b), 2, 6);
    Color ink = glyphs == Glyphs::Arrows ? rgb(0x2f6fb5) : rgb(0x1e1e1e);
    glyph(c, glyphs, w.currentFrame(), {area.x + 4, area.y + 10, area.w - 8, area.h - 20}, ink);
    // Little notches that tell a wheel turns.
    polygon(c,
            {{area.center().x - 5, area.y + 6},
             {area.center().x + 5, area.y + 6},
             {area.center().x, area.y + 1}},
            rgb(0x555555));
  };
}

// Takes the row by value and copies it into the painter, because the row in lock() is gone by the
// time the clip draws.
engine::Clip::Painter lockPainter(LockSpec row) {
  return [row](engine::Canvas& c, const engine::Clip& self) {
    shadow(c, {kBox.x - 10, kBox.bottom() - 18, kBox.w + 20, 40}, 0.4);
    metal(c, kBox, row.body, 14);
    // The plate the wheels sit on.
    fill(c, {kBox.x + 14, kBox.y + 16, kBox.w - 28, 92}, darker(row.body, 0.45), 10);
    outline(c, {kBox.x + 14, kBox.y + 16, kBox.w - 28, 92}, lighter(row.body, 0.3), 2, 10);
    double t = progress(self.currentFrame(), 2, row.unlock);
    hollow(c, kCompartment, 8);
    // The cover keeps its top edge and loses height: with t at 0.5 it is 98 of 196 high, so the
    // lower half of the compartment is open. At a height of 1 or less it is left out.
    if (row.drawer) {
      // A cover sliding up into the box.
      Rect cover{kCompartment.x, kCompartment.y, kCompartment.w, kCompartment.h * (1 - t)};
      if (cover.h > 1) {
        vgrad(c, cover, lighter(row.body, 0.15), darker(row.body, 0.2), 6);
        for (double y = cover.y + 18; y < cover.bottom() - 6; y += 22)
          line(c, {cover.x + 12, y}, {cover.right() - 12, y}, darker(row.body, 0.4), 2);
      }
    } else {
      swingDoor(c, kCompartment, t, lighter(row.body, 0.1));
      if (t < 0.05) {
        fill(c, {kCompartment.right() - 30, kCompartment.center().y - 22, 12, 44}, rgb(0xd8c070),
             5);
      }
    }
  };
}

// The rows are filled by position, so a field added to LockSpec in the middle shifts the values
// after it. Codes that the player reads elsewhere are drawn separately in world_props.cpp: locks
// 2, 3, 4, 7 and 8 must keep the same targets as the paper, the coloured bars, the fish, the
// sharpeners and the scroll. A number without a case gets the row of lock 10.
LockSpec specOf(int number) {
  LockSpec s;
  switch (number) {
    case 1:
      s = {1,   Glyphs::Digits, 9,    {8, 8, 6, 7}, "clue_seen1", {}, 11, 10, "dopen", 2, 5,
           {1}, rgb(0x8a5a2b),  false};
      break;
    case 2:
      s = {2,   Glyphs::Shapes, 4,   {2, 1, 2, 1}, "clue_seen2", {7}, 9, 8, "slide", 2, 7,
           {8}, rgb(0x6d7f8c),  true};
      break;
    case 3:
      s = {3,   Glyphs::Colours, 4,    {1, 3, 2, 4}, "clue_seen3", {}, 12, 11, "dopen", 2, 8,
           {9}, rgb(0x5a6e4a),   false};
      break;
    case 4:
      s = {4,  Glyphs::Digits, 9, {2, 3, 4, 5}, "clue_seen4", {10},          11,
           10, "dopen",        2, 11,           {11, 12},     rgb(0x4a7fa0), false};
      break;
    case 5:
      s = {5,    Glyphs::Arrows, 4,    {4, 2, 4, 2}, "clue_seen5", {}, 12, 11, "dopen", 2, 10,
           {14}, rgb(0x9a4a3a),  false};
      break;
    case 7:
      s = {7, Glyphs::Digits, 9, {4, 1, 3, 2}, "clue_seen7", {13, 16, 17, 18}, 9,
           8, "slide",        2, 12,           {19},         rgb(0x7a5a9a),    true};
      break;
    case 8:
      s = {8, Glyphs::Digits, 9, {8, 6, 4}, "clue_seen8", {23},          8,
           7, "copen",        3, 15,        {24},         rgb(0xa07a3a), false};
      break;
    case 9:
      s = {9, Glyphs::Digits, 9, {5}, "clue_seen9", {24},          10,
           9, "dopen",        2, 16,  {26},         rgb(0x3a8a7a), false};
      break;
    case 10:
    default:
      s = {10,   Glyphs::Digits, 9,    {2, 5, 7, 6}, "clue_seen10", {}, 10, 9, "dopen", 2, 17,
           {27}, rgb(0x8a3a5a),  false};
      break;
  }
  return s;
}

Ptr slidingTiles(Services& services) {
  SlidingTileArt art;
  // The five places: four corners round a middle, joined by grooves.
  const double size = 78;
  // The order is i1 to i5, the same as kStart, kSolution and neighbours(); the third place is the
  // middle one.
  const Point centres[5] = {{96, 250}, {236, 250}, {166, 340}, {96, 430}, {236, 430}};
  for (std::size_t i = 0; i < 5; ++i)
    art.tiles[i] = {centres[i].x - size / 2, centres[i].y - size / 2, size, size};
  art.board = {Rect{30, 170, 272, 340}, [centres](engine::Canvas& c, const engine::Clip& self) {
                 Rect board{30, 170, 272, 340};
                 shadow(c, {board.x - 8, board.bottom() - 16, board.w + 16, 36}, 0.4);
                 wood(c, board, rgb(0x6b4423), 16);
                 // A compartment under the board opens once the ring is whole.
                 double t = progress(self.currentFrame(), 2, 8);
                 Rect well{80, 270, 172, 140};
                 // Once the opening starts, the lid rises by up to 200 and fades with the same t,
                 // and the return leaves out the grooves and pockets.
                 if (t > 0) {
                   hollow(c, well, 10);
                   fill(c, {well.x, well.y - 200 * t, well.w, well.h}, rgb(0x8a5a2b, 1 - t), 10);
                   return;
                 }
                 // The same eight links as SlidingTilePuzzle::neighbours(), counted from 0 here
                 // and from 1 there: {1, 4} joins i2 and i5. Change both together, or the grooves
                 // will show moves that do not work.
                 static const int edges[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2},
                                                {1, 4}, {2, 3}, {2, 4}, {3, 4}};
                 for (const auto& e : edges)
                   line(c, centres[e[0]], centres[e[1]], rgb(0x2e1c0c), 16);
                 for (const Point& p : centres)
                   fill(c, {p.x - 44, p.y - 44, 88, 88}, rgb(0x2e1c0c), 12);
               }};
  // Frame 1 is the empty place; frames 3, 4, 5 and 2 are the quarters of a
  // sun, top left, top right, bottom left and bottom right.
  art.tilePainter = [](engine::Canvas& c, const engine::Clip& t) {
    Rect b = t.artRect();
    int f = t.currentFrame();
    if (f == 1) return;
    vgrad(c, b, rgb(0x8fc3e8), rgb(0x3f7fb8), 10);
    outline(c, b, rgb(0x1d3f5c), 2, 10);
    // The quarter's corner that meets the middle of the ring.
    Point corner;
    switch (f) {
      case 3:
        corner = {b.right(), b.bottom()};
        break;
      case 4:
        corner = {b.x, b.bottom()};
        break;
      case 5:
        corner = {b.right(), b.y};
        break;
      default:
        corner = {b.x, b.y};
        break;
    }
    c.save();
    // The discs are centred on a corner of the tile, so three quarters of each would spill
    // outside; the clip keeps the one quarter that belongs to this tile.
    c.clipRect(b);
    disc(c, corner, b.w * 0.85, rgb(0xf6b92e));
    disc(c, corner, b.w * 0.55, rgb(0xfbe07a));
    ring(c, corner, b.w * 1.0, rgb(0xffffff, 0.8), 4);
    c.restore();
  };
  art.magnifier = itemArt(15, {116, 290, 100, 100});
  return engine::make<SlidingTilePuzzle>(services, art);
}

}  // namespace

Ptr lock(Services& services, int number) {
  // Must come before specOf(), which has no row for 6 and would return that of lock 10.
  if (number == 6) return slidingTiles(services);
  LockSpec row = specOf(number);
  CodeWheelMember m;
  m.totalFrames = row.total;
  m.outer.prefix = "N";
  m.outer.targets = row.targets;
  m.outer.wheelFrames = row.wheelFrames;
  m.outer.gate = {row.gate};
  m.outer.solvedFlag = level_runtime::numbered("puzzlesolved", number);
  m.outer.removes = row.removes;
  const double w = 46, h = 64, gap = 8;
  // Centres the row in the box. Four wheels take 4 * 46 + 3 * 8 = 208 and start at x 62, just
  // inside the 212 wide plate, so a fifth would not fit. There must be at least one target, as
  // size() - 1 is unsigned.
  double rowWidth = row.targets.size() * w + (row.targets.size() - 1) * gap;
  m.outer.wheelArt = {{0, 0, w, h}, wheelPainter(row.glyphs, {0, 0, w, h})};
  for (std::size_t i = 0; i < row.targets.size(); ++i)
    m.outer.wheelPositions.push_back(
        {kBox.center().x - rowWidth / 2 + static_cast<double>(i) * (w + gap), kBox.y + 30});
  m.steps = {steps::lockAt(2), steps::soundAt(row.soundFrame, row.sound),
             steps::unlockAt(row.unlock, {row.hint})};
  const std::size_t n = row.gives.size();
  for (std::size_t i = 0; i < n; ++i) {
    // One gift is drawn at 110 in the middle. Two are drawn at 84, centred at x 120 and 212, which
    // leaves 8 between them; a third would land on top of the second.
    double size = n == 1 ? 110 : 84;
    double cx = kCompartment.center().x + (n == 1 ? 0 : (i == 0 ? -46.0 : 46.0));
    m.pickups.push_back(offer(row.gives[i], row.total,
                              {cx - size / 2, kCompartment.center().y - size / 2, size, size}));
  }
  m.art = {kBox, lockPainter(row)};
  return engine::make<WheelLock>(services, std::move(m));
}

}  // namespace level81::world
