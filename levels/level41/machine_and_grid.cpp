/*
 * Builds two puzzle devices from frame-based clips whose current frame doubles as their state. In
 * the machine, a switch and a filled socket together arm a push; each push advances the wheel, the
 * holder copies its frame, and certain wheel frames raise the meter until it shows a code. In the
 * grid, pairs of clicks swap tile pictures until they match a target, and the board then slides
 * away. Flags in Services carry the solved states, while a half-made tile pair lives in the shared
 * puzzle fields.
 */
#include <algorithm>
#include <cmath>
#include <vector>
#include "level_runtime/text_util.h"

#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"
#include "levels/level41/item_art.h"
#include "levels/level41/puzzle_fields.h"
#include "levels/level41/scene_kit.h"

namespace level41::devices {

using namespace kit;

// ---- The charge meter machine on "zoom24" -------------------------------------

namespace {

// Frame 1 is the untouched wheel, so reaching frame 18 takes 17 pushes. The seventeen marks in
// paintHolder depend on this count.
constexpr int kWheelFrames = 18;
constexpr int kMeterFrames = 7;
constexpr int kSwitchFrames = 4;
constexpr int kSocketFrames = 6;

// The meter frame a wheel frame brings, or 0.
int meterFrameFor(int wheelFrame) {
  // Wheel frame 6 comes with the fifth push, and the next meter steps with the 9th, 13th and 17th.
  // The value 0 tells the caller to leave the meter as it is, which works because frames count
  // from 1.
  switch (wheelFrame) {
    case 6:
      return 4;
    case 10:
      return 5;
    case 14:
      return 6;
    case 18:
      return 7;
    default:
      return 0;
  }
}

void paintGear(Canvas& c, const engine::Clip& self) {
  const Point m{65, 65};
  double turn = (self.currentFrame() - 1) * 6.2832 / 12;
  c.save();
  c.translate(m.x, m.y);
  c.rotate(turn);
  for (int i = 0; i < 10; ++i) {
    c.save();
    c.rotate(i * 6.2832 / 10);
    fill(c, {-7, -52, 14, 14}, rgb(0x9a8a5a), 2);
    c.restore();
  }
  disc(c, {0, 0}, 42, Paint::radial(-10, -10, 50, {{0, rgb(0xe8d8a0)}, {1, rgb(0x8a7040)}}));
  for (int i = 0; i < 4; ++i) {
    c.save();
    c.rotate(i * 6.2832 / 4);
    fill(c, {-4, -34, 8, 26}, rgb(0x5a4420), 3);
    c.restore();
  }
  disc(c, {0, 0}, 9, rgb(0x3a2a10));
  c.restore();
}

void paintHolder(Canvas& c, const engine::Clip& self) {
  const Point m{65, 65};
  disc(c, m, 64, rgb(0x2a2a2e));
  ring(c, m, 64, rgb(0x101012), 3);
  // Seventeen marks round the gear light up as it turns.
  for (int i = 0; i < 17; ++i) {
    double a = -1.5708 + i * 6.2832 / 17;
    // No mark is lit on frame 1, five on frame 6 and all seventeen on frame 18, so the ring counts
    // the pushes made.
    bool lit = i < self.currentFrame() - 1;
    disc(c, {m.x + std::cos(a) * 58, m.y + std::sin(a) * 58}, 3.2,
         lit ? rgb(0x8cff6a) : rgb(0x4a4a4a));
  }
}

void paintMeter(Canvas& c, const engine::Clip& self) {
  const Rect r{0, 0, 260, 110};
  metal(c, r, rgb(0x5a5e66), 10);
  int f = self.currentFrame();
  bool on = f >= 3;
  Rect screen{14, 14, 232, 82};
  fill(c, screen, on ? rgb(0x0e2a12) : rgb(0x101010), 6);
  // The clamp keeps frames 1 and 2 from giving a negative count; frame 5 lights two bars and frame
  // 7 all four.
  int bars = std::max(0, f - 3);
  for (int i = 0; i < 4; ++i) {
    Rect bar{24.0 + i * 28, 24, 22, 62};
    fill(c, bar, i < bars ? rgb(0x8cff6a) : (on ? rgb(0x1e4a22) : rgb(0x1a1a1a)), 3);
  }
  if (f >= kMeterFrames) {
    // Full: the screen shows the code of the five-wheel lock.
    emblem(c, 7, {160, 35}, 14);
    text(c, "2 3 1 5 4", {132, 52, 110, 36}, 22, rgb(0xc8ffb0));
  } else if (on) {
    text(c, "ON", {140, 30, 90, 50}, 24, rgb(0x8cff6a));
  }
}

void paintSwitch(Canvas& c, const engine::Clip& self) {
  bool on = self.currentFrame() == kSwitchFrames;
  metal(c, {0, 0, 100, 120}, rgb(0x6a6e76), 10);
  fill(c, {38, 20, 24, 80}, rgb(0x1a1a1a), 10);
  double y = on ? 28 : 72;
  line(c, {50, 60}, {50, y}, rgb(0xc8c8c8), 10);
  disc(c, {50, y}, 13, on ? rgb(0x3fbf3f) : rgb(0xc0392b));
  text(c, on ? "I" : "O", {70, 44, 26, 30}, 18, rgb(0xffffff));
}

void paintSocket(Canvas& c, const engine::Clip& self) {
  metal(c, {0, 0, 120, 110}, rgb(0x5a5e66), 10);
  disc(c, {60, 55}, 38, rgb(0x0a0a0a));
  // An empty socket ends here, which also keeps frame 1 out of the progress range that starts at
  // 2.
  if (self.currentFrame() == 1) return;
  double p = progress(self.currentFrame(), 2, kSocketFrames);
  drawItem(c, 6, {20, 15 + (1 - p) * 30, 80, 80});
}

}  // namespace

// The machine itself has one frame; its state lives in the child clips and the flags. The handlers
// hold raw pointers to those clips and the address of s, so these must outlive any call to them.
Ptr chargeMachine(Services& s) {
  auto machine = engine::make<Clip41>(s, 1, kBox, [](Canvas& c, const engine::Clip&) {
    planks(c, {0, 10, 300, 420}, rgb(0x4a3a2a), 14);
    fill(c, {8, 18, 284, 404}, rgb(0x3a3e44), 10);
    line(c, {150, 300}, {150, 330}, rgb(0x1a1a1a), 6);
  });
  machine->setName("m2zoom24");
  Services* sv = &s;
  auto holder = engine::make<Clip41>(s, kWheelFrames, engine::Rect{0, 0, 130, 130}, paintHolder);
  auto wheel = engine::make<Clip41>(s, kWheelFrames, engine::Rect{0, 0, 130, 130}, paintGear);
  wheel->mouseEnabled = false;
  Clip41* wheelRaw = wheel.get();
  Clip41* holderRaw = holder.get();
  auto meter = engine::make<Clip41>(s, kMeterFrames, engine::Rect{0, 0, 260, 110}, paintMeter);
  Clip41* meterRaw = meter.get();
  auto sw = engine::make<Clip41>(s, kSwitchFrames, engine::Rect{0, 0, 100, 120}, paintSwitch);
  Clip41* switchRaw = sw.get();
  auto socket = engine::make<Clip41>(s, kSocketFrames, engine::Rect{0, 0, 120, 110}, paintSocket);
  Clip41* socketRaw = socket.get();
  // The push is placed for the last socket frame alone, which is why armPush looks it up by name
  // instead of keeping a pointer.
  socket->place("oc", kSocketFrames, kSocketFrames, [] {
    // The hand comes with the push's handler: a spent or unpowered push takes no taps.
    auto push = hitArea({20, 15, 80, 80});
    push->handCursor = false;
    return push;
  });

  // Shared by the switch and the socket, because the player may turn the switch on before or after
  // filling the socket. Whichever comes second arms the push.
  auto armPush = [sv, socketRaw, wheelRaw, holderRaw, meterRaw] {
    auto* oc = socketRaw->childByName("oc");
    if (!oc) return;
    socketRaw->arm(*oc, [sv, socketRaw, wheelRaw, holderRaw, meterRaw] {
      sv->playsound("Dunmarrow _click");
      if (wheelRaw->currentFrame() < wheelRaw->totalFrames()) {
        wheelRaw->gotoAndStop(wheelRaw->currentFrame() + 1);
        holderRaw->gotoAndStop(wheelRaw->currentFrame());
      }
      if (int m = meterFrameFor(wheelRaw->currentFrame())) meterRaw->gotoAndStop(m);
      // A full meter ends the puzzle: the flag keeps the result for later visits, and the push is
      // unarmed so that the wheel takes no more clicks.
      if (meterRaw->currentFrame() == kMeterFrames) {
        sv->setFlag("num13_Corrected", true);
        if (sv->currentScene() == "zoom24") sv->setHintVisible(15, false);
        if (auto* push = socketRaw->childByName("oc")) socketRaw->unarm(*push);
      }
    });
  };

  // 1. Holder and wheel.
  holder->onFirst([sv, holderRaw, wheelRaw] {
    holderRaw->stop();
    wheelRaw->stop();
    // The holder's step also sets up the wheel, which has no step of its own. No flag records a
    // partial count of pushes.
    if (sv->flag("num13_Corrected")) {
      holderRaw->gotoAndStop(kWheelFrames);
      wheelRaw->gotoAndStop(kWheelFrames);
    }
  });
  holder->onLast([holderRaw, wheelRaw] {
    holderRaw->stop();
    wheelRaw->stop();
  });
  // 2. Meter.
  meter->onFirst([sv, meterRaw] {
    meterRaw->stop();
    // The solved flag is tested first because switch_on is set by then too and would bring back
    // the scale without bars.
    if (sv->flag("num13_Corrected"))
      meterRaw->gotoAndStop(kMeterFrames);
    else if (sv->flag("switch_on"))
      meterRaw->gotoAndStop(3);
  });
  meter->onLast([meterRaw] { meterRaw->stop(); });
  // 3. Switch.
  sw->onFirst([sv, switchRaw, meterRaw, socketRaw, armPush] {
    switchRaw->stop();
    if (sv->flag("switch_on")) {
      switchRaw->gotoAndStop(kSwitchFrames);
      return;
    }
    switchRaw->arm(*switchRaw, [sv, switchRaw, meterRaw, socketRaw, armPush] {
      sv->playsound("Dunmarrow _click");
      sv->setFlag("switch_on", true);
      switchRaw->unarm(*switchRaw);
      switchRaw->gotoAndStop(kSwitchFrames);
      meterRaw->gotoAndStop(3);
      // Covers a socket filled before the switch was turned on: its last-frame step found
      // switch_on unset and left the push unarmed. If the socket is still empty, that step arms
      // the push later.
      if (socketRaw->currentFrame() == kSocketFrames && sv->flag("i6_hit")) armPush();
    });
  });
  sw->onLast([switchRaw] { switchRaw->stop(); });
  // 4. Socket and its push button.
  socket->onFirst([sv, socketRaw] {
    socketRaw->stop();
    if (sv->flag("i6_hit")) socketRaw->gotoAndStop(kSocketFrames);
  });
  socket->onLast([sv, socketRaw, armPush] {
    socketRaw->stop();
    // Covers the other order, with the switch turned on first, and a return to a machine whose
    // meter isn't full yet.
    if (!sv->flag("num13_Corrected") && sv->flag("switch_on") && sv->flag("i6_hit")) armPush();
  });
  // The parts take their steps before they enter their first frame.
  addNamed(*holder, "m2zoom24A1", wheel);
  addNamed(*machine, "m2zoom24A", holder, 22, 30);
  addNamed(*machine, "m2zoom24B", meter, 20, 180);
  addNamed(*machine, "m2zoom24C", sw, 180, 36);
  addNamed(*machine, "m2zoom24D", socket, 90, 310);
  return machine;
}

// ---- The swap grid on "zoom9" ---------------------------------------------------

namespace {

constexpr int kGridFrames = 8;
constexpr int kTilePictures = 7;
const int kStart[9] = {1, 2, 3, 7, 7, 7, 4, 5, 6};
const int kTarget[9] = {4, 5, 6, 7, 7, 7, 1, 2, 3};
// Entry n - 1 lists the tiles that tile n may swap with: its diagonal neighbours, plus 4-5 and 5-6
// along the middle row. Each link is entered on both sides, so the order of the two clicks doesn't
// matter; keep that when editing.
const std::vector<int> kLinks[9] = {{5},       {4, 6}, {5},    {2, 5, 8}, {1, 3, 7, 9, 4, 6},
                                    {2, 8, 5}, {5},    {6, 4}, {5}};

}  // namespace

// The seven tile pictures: sun, moon, star, tree, fish, bird and a plain stone.
void paintTilePicture(Canvas& c, int picture, const engine::Rect& b) {
  vgrad(c, b, rgb(0xcfc2a8), rgb(0x8f826a), 8);
  outline(c, b, rgb(0x4a4234), 2.5, 8);
  const Point m = b.center();
  const double r = b.w * 0.3;
  switch (picture) {
    case 1:
      for (int i = 0; i < 8; ++i) {
        double a = i * 6.2832 / 8;
        line(c, {m.x + std::cos(a) * r * 0.9, m.y + std::sin(a) * r * 0.9},
             {m.x + std::cos(a) * r * 1.35, m.y + std::sin(a) * r * 1.35}, rgb(0xe08a10), 3);
      }
      disc(c, m, r * 0.75, rgb(0xf2b820));
      break;
    case 2:
      disc(c, m, r, rgb(0xe8e4c8));
      disc(c, {m.x + r * 0.45, m.y - r * 0.25}, r * 0.85, rgb(0xb4a88e));
      break;
    case 3:
      symbol(c, Shape::Star, {m.x - r * 1.2, m.y - r * 1.2, r * 2.4, r * 2.4}, rgb(0x3a6ad0));
      break;
    case 4:
      fill(c, {m.x - 4, m.y + r * 0.2, 8, r}, rgb(0x6a4422));
      disc(c, {m.x, m.y - r * 0.2}, r * 0.85, rgb(0x3f8a3a));
      break;
    case 5:
      c.beginPath();
      c.ellipse({m.x - r, m.y - r * 0.5, r * 1.6, r});
      c.fill(rgb(0xd0503a));
      polygon(
          c, {{m.x + r * 0.5, m.y}, {m.x + r * 1.2, m.y - r * 0.5}, {m.x + r * 1.2, m.y + r * 0.5}},
          rgb(0xd0503a));
      disc(c, {m.x - r * 0.6, m.y - r * 0.1}, 2.5, rgb(0x1a1a1a));
      break;
    case 6:
      c.beginPath();
      c.moveTo(m.x - r * 1.2, m.y - r * 0.2);
      c.curveTo(m.x - r * 0.6, m.y - r, m.x - r * 0.2, m.y - r * 0.4, m.x, m.y);
      c.curveTo(m.x + r * 0.2, m.y - r * 0.4, m.x + r * 0.6, m.y - r, m.x + r * 1.2, m.y - r * 0.2);
      c.stroke(rgb(0x2a2a3a), 4);
      break;
    default:
      break;  // the plain stone
  }
}

Ptr swapGrid(Services& s) {
  auto clip = engine::make<Clip41>(s, kGridFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kGridFrames);
    stoneWall(c, {0, 0, 300, 440}, rgb(0x6a6052));
    // The niche behind the grid.
    fill(c, {24, 40, 252, 252}, rgb(0x1a120c), 10);
    // The top edge drops as the height shrinks, so the bottom stays at 292: at p = 0.5 the board
    // starts at 166 and is 126 high.
    Rect board{24, 40 + p * 252, 252, 252 * (1 - p)};
    if (board.h > 1) vgrad(c, board, rgb(0x7a6a54), rgb(0x4a3e30), 10);
  });
  clip->setName("m1zoom9");
  std::vector<engine::Clip*> tiles;
  for (int i = 0; i < 9; ++i) {
    auto t = partClip(kTilePictures, {0, 0, 76, 76}, [](Canvas& c, const engine::Clip& self) {
      paintTilePicture(c, self.currentFrame(), {0, 0, 76, 76});
    });
    // Tiles stand 80 apart and are 76 wide; i = 5 lands in column 2, row 1, at {194, 130}.
    // skipAnswered finds them by the same numbered names.
    tiles.push_back(static_cast<engine::Clip*>(addNamed(*clip, level_runtime::numbered("i", i + 1),
                                                        t, 34 + (i % 3) * 80, 50 + (i / 3) * 80)));
  }
  clip->offer({obj1Offer(4, "tarch4_taken", kGridFrames, {95, 110}, 110)});
  Clip41* raw = clip.get();
  Services* sv = &s;
  auto solved = [raw, sv, tiles] {
    for (auto* t : tiles) raw->unarm(*t);
    sv->setFlag("num10_Corrected", true);
    if (auto* skip = sv->sceneObject("skip")) skip->visible = false;
  };
  auto clicked = [raw, sv, tiles, solved](int n) {
    PuzzleFields& f = puzzleFields();
    engine::Clip* tile = tiles[static_cast<std::size_t>(n - 1)];
    sv->playsound("Dunmarrow _click");
    // The first click remembers the tile and its picture, because the swap overwrites that tile's
    // frame before the picture is needed.
    if (f.cout == 0) {
      f.str1 = n;
      f.st1 = tile->currentFrame();
      f.cout = 1;
      return;
    }
    const auto& links = kLinks[n - 1];
    // From the start position, clicking 1 and then 5 leaves picture 7 on tile 1 and picture 1 on
    // tile 5. An unlinked tile, or the same tile twice, changes nothing but still ends the pair.
    if (std::find(links.begin(), links.end(), f.str1) != links.end()) {
      tiles[static_cast<std::size_t>(f.str1 - 1)]->gotoAndStop(tile->currentFrame());
      tile->gotoAndStop(f.st1);
    }
    f.cout = 0;
    // Swaps work without the clue, but the target isn't checked until Clue3_Saw is set. From then
    // on any completed pair runs the check, even one that swapped nothing.
    if (!sv->flag("Clue3_Saw")) return;
    for (int i = 0; i < 9; ++i)
      if (tiles[static_cast<std::size_t>(i)]->currentFrame() != kTarget[i]) return;
    solved();
    sv->playsound("Dunmarrow _sliding");
    raw->gotoAndPlay(2);
  };
  clip->onFirst([raw, sv, tiles, clicked] {
    raw->stop();
    // Every visit starts the grid afresh, also the half-made pair.
    puzzleFields().cout = 0;
    if (sv->flag("num10_Corrected")) {
      raw->gotoAndStop(kGridFrames);
      return;
    }
    for (int i = 0; i < 9; ++i) {
      engine::Clip* t = tiles[static_cast<std::size_t>(i)];
      t->gotoAndStop(kStart[i]);
      raw->arm(*t, [clicked, i] { clicked(i + 1); });
    }
  });
  // The pictures vanish as the slide starts, since the tiles are separate clips that don't move
  // with the painted board.
  clip->onFrame(2, [tiles] {
    for (auto* t : tiles) t->visible = false;
  });
  clip->onLast([raw, sv, tiles] {
    raw->stop();
    // Repeated here because a jump straight to the last frame passes frame 2 by.
    for (auto* t : tiles) t->visible = false;
    if (sv->currentScene() == "zoom9") sv->setHintVisible(4, false);
  });
  return clip;
}

// An unpaid answer leaves the puzzle as it is, but enabletrue and updateCoins run for both
// answers.
void skipAnswered(Services& s, bool paid) {
  s.enabletrue();
  if (paid) {
    auto* grid = dynamic_cast<Clip41*>(s.sceneObject("m1zoom9"));
    // The cast gives null when the scene holds no such grid. The flag is still set then, so a grid
    // entered later starts on its last frame.
    if (grid)
      for (int i = 1; i <= 9; ++i)
        if (auto* t = grid->childByName(level_runtime::numbered("i", i))) grid->unarm(*t);
    s.setFlag("num10_Corrected", true);
    if (auto* skip = s.sceneObject("skip")) skip->visible = false;
    if (grid) grid->later(100, [grid] { grid->gotoAndPlay(2); });
  }
  s.updateCoins();
}

}  // namespace level41::devices
