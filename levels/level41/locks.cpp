/*
 * Builds the code-wheel locks from one table, keyed by clip name. lock() copies a row into a
 * CodeWheelMember, adds the painters, the wheel positions and the step for the last frame, and
 * hands it to a CodeWheelPuzzle, which runs the wheels. Painting depends on the current frame:
 * paintWheel shows it as the digit, and paintLock turns it into how far the compartment is open. A
 * new lock is a new row, unless it needs behaviour the row cannot express.
 */
#include <map>
#include <vector>

#include "level_runtime/world_clips/code_wheel_puzzle.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"

namespace level41::devices {

using namespace kit;
using level_runtime::CodeWheelMember;
using level_runtime::CodeWheelPuzzle;
using level_runtime::FrameStep;

namespace {

constexpr int kFrames = 8;        // 1 shut, 2 to 8 the compartment opens
// One frame more than the digits shown; the level's clip style sets wheelSkipsLastFrame to match.
constexpr int kWheelFrames = 10;  // a wheel shows 1 to 9

// A row names only what differs from these defaults.
struct LockSpec {
  // Rows use designated initialisers, which have to follow the order of these fields, so moving a
  // field means reordering the rows.
  std::string scene = {};
  // One entry per wheel from left to right; its length also sets how many wheels are made and how
  // wide their bed is.
  std::vector<int> targets = {};
  // Flags that all have to be set before the lamp lights. m1zoom14 lists two, as its code is split
  // over two clues.
  std::vector<std::string> gate = {};
  std::string solvedFlag = {};
  std::string sound = {};
  std::vector<int> removes = {};
  int picture = 0;  // 0: a door latch, no item
  std::string takenFlag = {};
  int hint = 0;
  int emblem = 0;
  std::uint32_t colour = 0x7a7f86;
  // The part of the lock that holds the item; empty: the lock itself.
  std::string itemPart = {};
};

// The keys are clip names, and .scene is stored apart because it can differ: m1zoom6 belongs to
// scene zoom7.
const std::map<std::string, LockSpec>& lockTable() {
  static const std::map<std::string, LockSpec> table = {
      {"m1zoom3",
       {.scene = "zoom3",
        .targets = {4, 2, 3, 5},
        .gate = {"button_clicked"},
        .solvedFlag = "num1_Corrected",
        .sound = "Dunmarrow _draw",
        .picture = 5,
        .takenFlag = "magnifier_taken",
        .hint = 15,
        .colour = 0x8d6e4a}},
      {"m1zoom5",
       {.scene = "zoom5",
        .targets = {1, 4, 3, 2},
        .gate = {"Clue1_Saw"},
        .solvedFlag = "num2_Corrected",
        .sound = "Dunmarrow _sliding",
        .removes = {5},
        .picture = 2,
        .takenFlag = "tarch2_taken",
        .hint = 2,
        .emblem = 1,
        .colour = 0x5f7f9a}},
      {"m1zoom6",
       {.scene = "zoom7",
        .targets = {4, 3, 5, 2},
        .gate = {"Clue2_Saw"},
        .solvedFlag = "num3_Corrected",
        .sound = "Dunmarrow _sliding",
        .picture = 3,
        .takenFlag = "tarch3_taken",
        .hint = 3,
        .emblem = 2,
        .colour = 0x6a8a5a}},
      {"m1zoom11",
       {.scene = "zoom11",
        .targets = {2, 1, 3, 4},
        .gate = {"Clue4_Saw"},
        .solvedFlag = "num4_Corrected",
        .sound = "Dunmarrow _sliding",
        .picture = 8,
        .takenFlag = "square1_taken",
        .hint = 6,
        .emblem = 3,
        .colour = 0x7d6a92}},
      {"m1zoom14",
       {.scene = "zoom14",
        .targets = {7, 9, 6, 9},
        .gate = {"Clue5_Saw", "Clue6_Saw"},
        .solvedFlag = "num5_Corrected",
        .sound = "Dunmarrow _sliding",
        .picture = 9,
        .takenFlag = "square2_taken",
        .hint = 7,
        .emblem = 4,
        .colour = 0xa07a3a}},
      {"m1zoom17",
       {.scene = "zoom17",
        .targets = {4, 4, 4, 3},
        .gate = {"Clue9_Saw"},
        .solvedFlag = "num6_Corrected",
        .removes = {18},
        .hint = 8,
        .emblem = 5,
        .colour = 0x5a6a6a}},
      {"m2zoom20",
       {.scene = "zoom20",
        .targets = {9, 4, 7, 5},
        .gate = {"Clue11_Saw"},
        .solvedFlag = "num7_Corrected",
        .sound = "Dunmarrow _draw",
        .picture = 10,
        .takenFlag = "star_taken",
        .hint = 9,
        .emblem = 6,
        .colour = 0x9a5a4a,
        .itemPart = "m2zoom20a"}},
      {"m2zoom25",
       {.scene = "zoom25",
        .targets = {2, 3, 1, 5, 4},
        .gate = {"num13_Corrected"},
        .solvedFlag = "num8_Corrected",
        .sound = "Dunmarrow _draw",
        .picture = 14,
        .takenFlag = "circle_taken",
        .hint = 11,
        .emblem = 7,
        .colour = 0x6a7288,
        .itemPart = "m2zoom25a"}},
      {"m2zoom30",
       {.scene = "zoom30",
        .targets = {1, 2, 4, 3},
        .gate = {"Clue8_Saw"},
        .solvedFlag = "num9_Corrected",
        .sound = "Dunmarrow _sliding",
        .picture = 13,
        .takenFlag = "traiangle3_taken",
        .hint = 14,
        .emblem = 8,
        .colour = 0x8a6a58}},
  };
  return table;
}

const Rect kBody{10, 10, 280, 420};
const Rect kCompartment{40, 196, 220, 210};
constexpr double kWheelW = 48, kWheelH = 70, kWheelY = 92;

void paintWheel(Canvas& c, const engine::Clip& wheel) {
  const Rect r{0, 0, kWheelW, kWheelH};
  vgrad(c, r, rgb(0x1b1b1b), rgb(0x3a3a3a), 6);
  // The drum's curve: lighter in the middle.
  fill(c, {4, 10, kWheelW - 8, kWheelH - 20},
       Paint::linear(0, 10, 0, kWheelH - 10,
                     {{0, rgb(0x9a9a9a)}, {0.5, rgb(0xf4f4f4)}, {1, rgb(0x9a9a9a)}}),
       4);
  // The frame number is the digit, so a wheel on frame 4 reads 4 and matches a target of 4.
  text(c, std::to_string(wheel.currentFrame()), {4, 10, kWheelW - 8, kWheelH - 20}, 34,
       rgb(0x1a1a1a));
  outline(c, r, rgb(0x0a0a0a), 2, 6);
}

void paintLock(Canvas& c, const engine::Clip& self, const LockSpec& row, bool ready) {
  const Color base = rgb(row.colour);
  shadow(c, {kBody.x + 10, kBody.bottom() - 14, kBody.w - 20, 30}, 0.4);
  metal(c, kBody, base, 14);
  // The emblem names the clue that opens this lock; the lamp shows whether
  // the lock takes its code yet.
  fill(c, {30, 24, 240, 50}, darker(base, 0.25), 10);
  emblem(c, row.emblem, {76, 49}, 19);
  lamp(c, {232, 49}, 11, ready);
  // The wheels' bed.
  double width = row.targets.size() * (kWheelW + 8) - 8;
  // For four wheels, width is 4 * 56 - 8 = 216, since the last wheel has no gap after it; the bed
  // then starts at 150 - 108 - 10 = 32. lock() repeats this formula to place the wheels, so the
  // two have to change together.
  fill(c, {150 - width / 2 - 10, kWheelY - 10, width + 20, kWheelH + 20}, darker(base, 0.4), 10);
  // p is the share opened, from shut at 0 to fully open at 1.
  double p = progress(self.currentFrame(), 1, self.totalFrames());
  // The compartment: dark inside, its door swinging open.
  fill(c, kCompartment, rgb(0x1a120c), 8);
  // The bolt's left end goes from x 150 when shut to 60 when open. Being 150 long, it first
  // reaches x 300, past the body's edge at 290, and ends at 210, inside its slot.
  if (row.picture == 0) {
    // A door latch: the bolt slides back into the box as it opens.
    double boltX = kCompartment.x + 20 + (1 - p) * 90;
    fill(c, {kCompartment.x + 10, 270, 200, 60}, rgb(0x2a211a), 6);
    fill(c, {boltX, 280, 150, 40},
         Paint::linear(0, 280, 0, 320, {{0, rgb(0xd8d8d8)}, {1, rgb(0x6a6a6a)}}), 8);
    line(c, {boltX + 20, 300}, {boltX + 130, 300}, rgb(0x4a4a4a), 3);
    return;
  }
  fill(c, {kCompartment.x + 8, kCompartment.y + 8, kCompartment.w - 16, kCompartment.h - 16},
       Paint::radial(kCompartment.center().x, kCompartment.center().y, 150,
                     {{0, rgb(0x4a3a2c)}, {1, rgb(0x120c08)}}),
       6);
  // The left edge stays put while the width shrinks: at p = 0.5 the door is 110 wide. It keeps at
  // least 6 until p reaches 1, when it is no longer drawn, and loses its handle at a width of 40
  // or less.
  if (p < 1) {
    double w = kCompartment.w * (1 - p);
    Rect door{kCompartment.x, kCompartment.y, std::max(w, 6.0), kCompartment.h};
    vgrad(c, door, lighter(base, 0.1), darker(base, 0.2), 8);
    outline(c, door, darker(base, 0.5), 3, 8);
    if (w > 40) {
      fill(c, {door.right() - 30, door.center().y - 25, 14, 50}, rgb(0x2a2a2a), 6);
    }
  }
}

}  // namespace

Ptr lock(Services& s, const std::string& clip) {
  // at() throws std::out_of_range for a name that is not in the table, so a mistyped clip name
  // fails here and not later.
  const LockSpec& row = lockTable().at(clip);
  CodeWheelMember m;
  m.totalFrames = kFrames;
  m.outer.targets = row.targets;
  m.outer.wheelFrames = kWheelFrames;
  m.outer.gate = row.gate;
  m.outer.solvedFlag = row.solvedFlag;
  m.outer.removes = row.removes;
  m.outer.solveSound = row.sound;
  m.outer.wheelArt = {{0, 0, kWheelW, kWheelH}, paintWheel};
  double width = row.targets.size() * (kWheelW + 8) - 8;
  for (std::size_t i = 0; i < row.targets.size(); ++i)
    m.outer.wheelPositions.push_back({150 - width / 2 + i * (kWheelW + 8), kWheelY});
  // The painter runs long after this function has returned, so it holds its own copy of the row
  // and a pointer to the services, which have to outlive the clip.
  Services* services = &s;
  m.art = {kBody, [row, services](Canvas& c, const engine::Clip& self) {
             // Asked again at each paint, so the lamp follows the flags without the lock being
             // rebuilt.
             bool ready = true;
             for (const auto& f : row.gate) ready = ready && services->flag(f);
             paintLock(c, self, row, ready);
           }};
  // What happens once the compartment is fully open, at frame 8: the clip stops, input is unlocked
  // and the row's hint is withdrawn.
  FrameStep end;
  end.frame = kFrames;
  end.stop = true;
  end.unlock = true;
  end.hideHints = {row.hint};
  end.hintScene = row.scene;
  if (row.picture == 0) {
    // The door's latch: while the door is shut, the solved lock leads on to it.
    end.showScene = "zoom18";
    end.showSceneUnless = "door1_open";
  }
  m.steps = {end};
  if (row.picture != 0) {
    // A square of 90 with its corner at (105, 256) has its centre at (150, 301), which is also the
    // centre of kCompartment. Moving the compartment means moving this point. The offer is tied to
    // the last frame, when the door is out of the way.
    level_runtime::PickupOffer item =
        obj1Offer(row.picture, row.takenFlag, kFrames, {105, 256}, 90);
    item.part = row.itemPart;
    m.pickups = {item};
  }
  // m is moved from here, so it has to be complete by this line.
  auto made = engine::make<CodeWheelPuzzle>(s, std::move(m));
  made->setName(clip);
  return made;
}

}  // namespace level41::devices
