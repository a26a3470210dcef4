/*
 * Makes the interactive things of the level: pick-ups, code locks, receivers of dropped items,
 * scene buttons and the views of examined items. The makers describe frames, trigger flags,
 * timeline steps, offered pick-ups and art, and hand this to runtime clip classes that play it;
 * coin boxes, the underground and the wheel locks add frame work of their own. Finished objects
 * meet through the level state: a flag from one is the trigger or gate of another, as
 * puzzlesolved10 of the latch box is the gate of lock4(). Pick-ups, steps and art name frames by
 * number, so a changed length must be carried through all three.
 */
#include "levels/level1/world_objects.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "level_runtime/world_clips/click_reveal_clip.h"
#include "level_runtime/world_clips/code_wheel_puzzle.h"
#include "level_runtime/world_clips/flag_visible_clip.h"
#include "level_runtime/world_clips/pickup_clip.h"
#include "level_runtime/world_clips/press_count_puzzle.h"
#include "level_runtime/world_clips/reveal_clip.h"
#include "level_runtime/world_clips/slot_receiver_clip.h"
#include "level_runtime/world_clips/swap_puzzle.h"
#include "levels/level1/art_kit.h"
#include "levels/level1/device_art.h"
#include "levels/level1/item_art.h"
#include "levels/level1/item_table.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/names.h"

namespace level1::world {

using engine::Point;
using engine::Rect;
using level_runtime::ClipArt;
using level_runtime::FrameStep;
using level_runtime::PickupOffer;

namespace {

// Starts a stretch without player input. Each timeline here that uses it has a later step that
// unlocks; without one the player could do nothing more. exitDoor() leaves the unlocking to its
// final stopAt().
FrameStep lockAt(int frame) {
  FrameStep s;
  s.frame = frame;
  s.lock = true;
  return s;
}

// Gives control back and takes down finished hints in the same frame, so the player does not meet
// a hint for something already done. The default empty list hides nothing.
FrameStep unlockAt(int frame, std::vector<int> hideHints = {}) {
  FrameStep s;
  s.frame = frame;
  s.unlock = true;
  s.hideHints = std::move(hideHints);
  return s;
}

// Unlocks by default, even where an earlier step has done so already, as in openedByDrop(). The
// callers that pass false have either released input a frame earlier or never locked it in their
// steps.
FrameStep stopAt(int frame, bool unlock = true) {
  FrameStep s;
  s.frame = frame;
  s.stop = true;
  s.unlock = unlock;
  return s;
}

// Leaves the input lock as it is, for timelines whose steps set no lock of their own.
FrameStep hideAt(int frame, std::vector<int> hints) {
  FrameStep s;
  s.frame = frame;
  s.hideHints = std::move(hints);
  return s;
}

// The description is moved into the clip, so a caller that still needs something from it must read
// it before this call or ask the clip.
template <class T, class M>
Ptr made(Services& s, M member) {
  return engine::make<T>(s, std::move(member));
}

// A code-wheel stage laid out on a chest's front plate.
level_runtime::WheelStage wheels(std::string prefix, std::vector<int> targets, int frames,
                                 std::vector<std::string> gate, std::string solved, double plateX,
                                 double plateW, double y, double w, double h,
                                 bool coloured = false) {
  // Targets are wheel frames counted from 1, so each must lie between 1 and the frame count: {10,
  // 2, 5, 8} needs wheels of 10 frames. Their number also sets how many wheels are laid out.
  level_runtime::WheelStage st;
  st.prefix = std::move(prefix);
  st.targets = std::move(targets);
  st.wheelFrames = frames;
  st.gate = std::move(gate);
  st.solvedFlag = std::move(solved);
  st.wheelArt = {{0, 0, w, h}, art::wheel(w, h, coloured)};
  const double n = static_cast<double>(st.targets.size());
  // Wheels stand 12 apart if there is room, closer if not. Four wheels of 50 on a plate of 244
  // leave 44 / 3 = 14.7, so the gap is 12; six of 40 on 264 leave 24 / 5 = 4.8. The max() avoids a
  // division by zero for a single wheel.
  const double gap = std::min(12.0, (plateW - n * w) / std::max(1.0, n - 1));
  // Half of the space left over goes on each side. For the four wheels with plateX 18 that is (244
  // - 200 - 36) / 2 = 4, so they start at x 22, 84, 146 and 208 and the last ends at 258, 4 short
  // of the plate's edge.
  const double start = plateX + (plateW - n * w - (n - 1) * gap) / 2;
  for (std::size_t i = 0; i < st.targets.size(); ++i)
    st.wheelPositions.push_back({start + static_cast<double>(i) * (w + gap), y});
  return st;
}

// A box that shows how many coins its counter holds. Frame 1 is its rest; each run through the 20
// frames refreshes the hint and ends back at rest, ready for the next run.
class CoinBoxClip : public level_runtime::WorldClip {
 public:
  // A box number other than 1 selects cont2 and hint 9. The hint numbers must match the rows of
  // zoom40 and zoom41.
  CoinBoxClip(Services& s, int box)
      : WorldClip(s, 20), counter_(box == 1 ? "cont1" : "cont2"), hint_(box == 1 ? 8 : 9) {
    level_runtime::applyArt(*this, {{0, 0, 200, 280}, art::coinBox(&s, counter_)});
    addWork(1, [this] { stop(); });
    // Done near the end of the run, after the counter has had time to change. At 3 coins the hint
    // stays, at 4 it goes.
    addWork(19, [this] { services().setHintVisible(hint_, services().counter(counter_) != 4); });
    addWork(20, [this] { gotoAndStop(1); });
  }

 private:
  std::string counter_;
  int hint_;
};

// The underground of the hatch: as it starts to open, the four clue papers
// leave the inventory one after the other.
class Underground : public level_runtime::RevealClip {
 public:
  Underground(Services& s, level_runtime::RevealMember m) : RevealClip(s, std::move(m)) {
    addWork(2, [this] {
      // Slots change their frames only once a frame action has returned, so
      // the removals run just after it; each then finds the slots compacted.
      Services* services = &this->services();
      // The callback holds the services and not this clip, so it does not depend on the clip still
      // being there when the timer fires.
      engine::Engine::current().timers().setTimeout(0, [services] {
        for (int picture : {6, 7, 8, 9}) services->visiblefalse(picture);
      });
    });
  }
};

// A lock whose wheels show their combination once it is open, also when the
// open lock is seen again.
class WheelLock : public level_runtime::CodeWheelPuzzle {
 public:
  WheelLock(Services& s, level_runtime::CodeWheelMember m) : CodeWheelPuzzle(s, std::move(m)) {
    // Reads the stages through member(), because the argument m was moved into the base class on
    // the line above and is no longer usable.
    showTargetsAt(member().outer);
    if (member().inner) showTargetsAt(*member().inner);
  }

 private:
  void showTargetsAt(const level_runtime::WheelStage& stage) {
    int end = stage.endFrame > 0 ? stage.endFrame : totalFrames();
    // The stage is captured by reference, so it has to be the one stored in the clip, which lives
    // as long as this frame work. A stage without a positive endFrame uses the last frame of the
    // clip. Since the work runs on reaching the end frame, it does not matter whether the lock was
    // just solved or is being shown open again.
    addWork(end, [this, &stage] {
      for (std::size_t i = 0; i < stage.targets.size(); ++i)
        if (engine::Clip* w = wheel(stage, i)) w->gotoAndStop(stage.targets[i]);
    });
  }
};

// Shown while the condition holds, which is a list of flags plus a list of counters with their
// values. {{"i4_Hit"}, {}} needs one flag and no counter; winchHatchButton() uses the second list
// alone.
Ptr flagShown(Services& s, level_runtime::FlagCondition when, bool clickable, Rect area,
              engine::Clip::Painter painter) {
  level_runtime::FlagVisibleMember m;
  m.shownWhile = std::move(when);
  m.clickable = clickable;
  m.art = {area, std::move(painter)};
  return made<level_runtime::FlagVisibleClip>(s, std::move(m));
}

engine::Clip::Painter navPainter(Rect area) {
  return [area](engine::Canvas& c, const engine::Clip&) { level_runtime::kit::spotMark(c, area); };
}

}  // namespace

// One picture number gives both the drawing and the flag that records the taking, so the same
// thing looks and counts alike wherever it is offered.
level_runtime::PickupItem item(int picture, double size, std::string clickArea) {
  level_runtime::PickupItem it;
  it.picture = picture;
  it.takenFlag = takenFlag(picture);
  it.clickArea = std::move(clickArea);
  it.art = {{0, 0, size, size}, [picture, size](engine::Canvas& c, const engine::Clip&) {
              drawItem(c, picture, {0, 0, size, size});
            }};
  return it;
}

// The frame must be one that the owning timeline reaches, normally its last, or the thing would
// never be on offer. The position is in the owner's coordinates, not the scene's.
PickupOffer offer(std::string child, int frame, int picture, double size, Point at,
                  std::string clickArea) {
  PickupOffer o;
  o.child = std::move(child);
  o.frame = frame;
  o.item = item(picture, size, std::move(clickArea));
  o.at = at;
  return o;
}

// A thing an item dropped on it opens: it plays from frame 2 to `total`, the
// player held off until the frame before the end, where these hints go.
Ptr openedByDrop(Services& s, int total, const char* trigger, std::vector<int> hideHints,
                 std::vector<PickupOffer> pickups, ClipArt art) {
  level_runtime::RevealMember m;
  m.totalFrames = total;
  m.trigger = {trigger};
  // With a total of 27, input is locked on frame 2, released on 26 and the clip stops on 27, where
  // the callers place their pick-ups. Starting at 2 leaves frame 1 as the shut state that waits
  // for the trigger.
  m.steps = {lockAt(2), unlockAt(total - 1, std::move(hideHints)), stopAt(total)};
  m.pickups = std::move(pickups);
  m.art = std::move(art);
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr pickup(Services& s, int picture, double size) {
  level_runtime::PickupMember m;
  m.item = item(picture, size);
  // This thing lies in the scene as a clip of its own; things offered inside a chest or jar come
  // through offer() and leave this unset.
  m.ownClip = true;
  return made<level_runtime::PickupClip>(s, std::move(m));
}

// The shape has no name yet. The caller supplies the scene label, either through setName() as
// content() does or through the name of the child entry.
Ptr navArea(const Rect& area) {
  auto shape = engine::make<engine::Shape>(
      area, [area](engine::Canvas& c) { level_runtime::kit::spotMark(c, area); });
  shape->handCursor = true;
  return shape;
}

// ---- Room 1 -------------------------------------------------------------------

Ptr targetBoard(Services& s, bool copy) {
  level_runtime::RevealMember m;
  m.totalFrames = 35;
  m.trigger = {"i4_Hit"};
  // Both boards run on the same flag and lead to zoom5 on frame 34, but the copy hides no hint
  // because its scene, zoom3, has none.
  FrameStep shot = unlockAt(34, copy ? std::vector<int>{} : std::vector<int>{1});
  shot.showScene = "zoom5";
  m.steps = {lockAt(2), shot, stopAt(35, false)};
  m.art = {{0, 0, 240, 240}, art::targetBoard()};
  auto clip = made<level_runtime::RevealClip>(s, std::move(m));
  if (copy) clip->scaleX = clip->scaleY = 0.62;
  return clip;
}

Ptr shotCompartmentButton(Services& s) {
  Rect area{60, 180, 220, 220};
  return flagShown(s, {{"i4_Hit"}, {}}, true, area, navPainter(area));
}

Ptr arrowShot(Services& s) {
  Rect area{20, 140, 120, 220};
  return flagShown(s, {{"i4_Hit"}, {}}, false, area, [](engine::Canvas& c, const engine::Clip&) {
    // The swung-open board on the left with the arrow in its centre.
    c.save();
    // Squeezing x to 0.35 makes the round board look swung open. Its centre (110, 110) lands at x
    // 40 + 0.35 * 110 = 78.5 and y 140 + 110 = 250, which is where the arrow's line begins. The
    // arrow is drawn after restore(), or it would be squeezed too.
    c.translate(40, 140);
    c.scale(0.35, 1);
    kit::disc(c, {110, 110}, 108, kit::rgb(0x6a4418));
    kit::disc(c, {110, 110}, 100, kit::rgb(0xf4efe0));
    kit::disc(c, {110, 110}, 60, kit::rgb(0xc83a32));
    kit::disc(c, {110, 110}, 20, kit::rgb(0xf2c14e));
    c.restore();
    kit::line(c, {78, 250}, {138, 228}, kit::rgb(0x6b4a2a), 5);
    kit::polygon(c, {{138, 228}, {152, 214}, {148, 232}}, kit::rgb(0xc23b2d));
  });
}

Ptr latchBoxButton(Services& s) {
  Rect area{96, 300, 170, 130};
  return flagShown(s, {{"i4_Hit"}, {}}, true, area, [area](engine::Canvas& c, const engine::Clip&) {
    kit::wood(c, {area.x + 10, area.y + 40, area.w - 20, area.h - 50}, kit::rgb(0x7a4a22), 6);
    kit::wood(c, {area.x + 6, area.y + 26, area.w - 12, 24}, kit::rgb(0x8a5a2b), 6);
    for (int i = 0; i < 3; ++i)
      kit::fill(c, {area.x + 80, area.y + 60 + i * 18.0, 60, 10}, kit::rgb(0xc8ccd2), 3);
    level_runtime::kit::spotMark(c, area);
  });
}

Ptr latchLock(Services& s) {
  level_runtime::CodeWheelMember m;
  m.totalFrames = 4;
  m.labels = {{"end", 4}};
  // The lock has no separate wheels: the clip itself is turned through its four frames and the
  // fourth is the solution. Its outer stage carries just the solved flag, so the frame work that
  // WheelLock adds has no targets to show.
  m.oneClipTarget = 4;
  m.outer.solvedFlag = "puzzlesolved10";
  m.art = {{0, 0, 260, 230}, art::latchBox()};
  return made<WheelLock>(s, std::move(m));
}

namespace {

// A lock chest of the level: wheels on the front plate, the lid over the
// opening, pick-ups offered in the opening at the end frame.
level_runtime::CodeWheelMember chestLock(art::ChestLook look, level_runtime::WheelStage outer,
                                         int total, int hintFrame, int hint,
                                         std::vector<PickupOffer> pickups) {
  // Sets the timing the chests share. For lock1() with a total of 20 and hint frame 19, the lid
  // moves from frame 2 to 19, hint 10 goes on 19, and on 20 the clip stops with the pick-ups on
  // offer. The callers must give that same total as the frame of each offer.
  level_runtime::CodeWheelMember m;
  m.totalFrames = total;
  m.labels = {{"end", total}};
  outer.openFrom = 2;
  outer.endFrame = total;
  m.outer = std::move(outer);
  m.steps = {hideAt(hintFrame, {hint}), stopAt(total)};
  m.pickups = std::move(pickups);
  // The lid is fully open one frame before the end, so the pick-ups do not appear under a lid that
  // is still moving.
  look.openFrom = 2;
  look.openTo = total - 1;
  m.art = {{0, 0, look.w, look.h}, art::chest(look)};
  return m;
}

}  // namespace

Ptr lock1(Services& s) {
  art::ChestLook look;
  look.w = 280;
  look.h = 300;
  look.lidH = 130;
  look.body = kit::rgb(0x8a5a2b);
  // The targets are the digits of the note in zoom8, and Bhit1 is that note's flag.
  auto st = wheels("n", {2, 3, 1, 4}, 6, {"Bhit1"}, "puzzlesolved1", 18, 244, 204, 50, 66);
  return made<WheelLock>(s, chestLock(look, st, 20, 19, 10, {offer("mc", 20, 11, 80, {100, 60})}));
}

Ptr lampCupboard(Services& s) {
  // The last argument names mc1 as the click area of the key's find, where the other offers leave
  // the default.
  return openedByDrop(s, 27, "i11_Hit", {}, {offer("mc", 27, 14, 110, {64, 84}, "mc1")},
                      {{0, 0, 240, 340}, art::cupboardDoor()});
}

Ptr silverChest(Services& s) {
  return openedByDrop(s, 25, "i12_Hit", {},
                      {offer("mc", 25, 30, 70, {50, 92}), offer("mc2", 25, 33, 66, {164, 94})},
                      {{0, 0, 280, 260}, art::silverChest()});
}

Ptr lock2(Services& s, bool twin) {
  level_runtime::CodeWheelMember m;
  m.totalFrames = 28;
  m.labels = {{"end", 13}, {"end1", 28}};
  m.outer = wheels("n", {4, 3, 8, 2}, 10, {"i27_Hit"}, "puzzlesolved2", 18, 244, 234, 50, 66);
  // Frame 14 is the first after the outer stage's end at 13 and also where the inner stage begins,
  // so the outer wheels are out of the way when the inner ones are used.
  m.outer.removes = {14};
  m.outer.openFrom = 2;
  m.outer.endFrame = 13;
  art::ChestLook look;
  look.w = 280;
  look.h = 330;
  look.lidH = 150;
  look.metal = true;
  look.body = twin ? kit::rgb(0x6a7a8a) : kit::rgb(0x6a7a8a);
  look.openFrom = 2;
  look.openTo = 12;
  // The twin has no inner lock; its note shows 2 4 1, the targets of the inner wheels in the
  // branch below. A new inner code has to be written in both places.
  if (twin) {
    look.note = "2  4  1";
    m.steps = {stopAt(13, false), stopAt(28)};
  } else {
    level_runtime::WheelStage inner =
        wheels("s", {2, 4, 1}, 6, {}, "puzzlesolved3", 14, 252, 84, 44, 58);
    inner.openFrom = 14;
    inner.endFrame = 28;
    m.inner = inner;
    look.innerFrom = 14;
    look.innerTo = 27;
    // Hint 17 goes near the end of the inner stage and not at frame 13, because it is about the
    // inner code.
    m.steps = {hideAt(27, {17}), stopAt(28)};
  }
  m.pickups = {offer("mc", 28, 22, 80, {100, 64})};
  m.art = {{0, 0, look.w, look.h}, art::chest(look)};
  return made<WheelLock>(s, std::move(m));
}

Ptr lock4(Services& s) {
  art::ChestLook look;
  look.lidH = 130;
  look.body = kit::rgb(0x7a4a2a);
  // The first target, 10, is the last frame of a wheel with ten frames. The gate is the latch
  // box's solved flag, so the code cannot be tried before that box is open.
  auto st =
      wheels("n", {10, 2, 5, 8}, 10, {"puzzlesolved10"}, "puzzlesolved4", 18, 244, 204, 50, 66);
  return made<WheelLock>(
      s, chestLock(look, st, 20, 19, 11,
                   {offer("mc", 20, 23, 70, {50, 60}), offer("mc2", 20, 17, 80, {150, 54})}));
}

Ptr lock5(Services& s) {
  art::ChestLook look;
  look.w = 260;
  look.lidH = 130;
  look.metal = true;
  look.body = kit::rgb(0x4a5058);
  // Targets and gate follow the paintings in the same order: 6 with Bhit2, 5 with Bhit3, 7 with
  // Bhit4. The last argument turns on the coloured wheels that tell the player which number
  // belongs where.
  auto st = wheels("n", {6, 5, 7}, 10, {"Bhit2", "Bhit3", "Bhit4"}, "puzzlesolved5", 18, 224, 204,
                   54, 66, true);
  return made<WheelLock>(
      s, chestLock(look, st, 20, 19, 12,
                   {offer("mc", 20, 24, 70, {44, 60}), offer("mc2", 20, 28, 70, {146, 60})}));
}

// Parts b1, b2, ... of a receiver, one a flag: each is drawn by the same art
// at its place and, when it locks, locks input from frame 2 to the frame
// before its last (the ball holes take no lock).
std::vector<level_runtime::ReceiverPartMember> receiverParts(std::vector<std::string> flags,
                                                             int totalFrames, bool locks,
                                                             ClipArt art,
                                                             std::vector<Point> places) {
  std::vector<level_runtime::ReceiverPartMember> parts;
  // The flags set the number of parts and places is read with the same index, so it must have at
  // least as many entries. Names count from 1: the first flag belongs to b1.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    level_runtime::ReceiverPartMember p;
    p.name = named("b", static_cast<int>(i) + 1);
    p.flag = flags[i];
    p.totalFrames = totalFrames;
    // Without the lock a part gets no steps at all, not even a stop, so its owner has to manage
    // it; boxView() uses it that way.
    if (locks) p.steps = {lockAt(2), unlockAt(totalFrames - 1), stopAt(totalFrames)};
    p.art = art;
    p.at = places[i];
    parts.push_back(p);
  }
  return parts;
}

Ptr buttonPanel(Services& s) {
  level_runtime::SlotReceiverMember m;
  m.ordered = true;
  // Two levels of timeline: each hole runs 15 frames with input locked from 2 to 14, and the panel
  // runs 27 with input locked from 2 to 26. Hint 13 belongs to the panel and goes when the whole
  // is done, not with a single button.
  m.parts = receiverParts({"i22_Hit", "i23_Hit", "i24_Hit"}, 15, true,
                          {{0, 0, 60, 60}, art::buttonHole()}, {{30, 30}, {100, 30}, {170, 30}});
  m.totalFrames = 27;
  m.steps = {lockAt(2), unlockAt(26, {13}), stopAt(27)};
  m.pickups = {offer("mc", 27, 34, 70, {44, 180}), offer("mc2", 27, 8, 76, {146, 176})};
  m.art = {{0, 0, 260, 320}, art::buttonPanel()};
  return made<level_runtime::SlotReceiverClip>(s, std::move(m));
}

Ptr clayJar(Services& s) {
  return openedByDrop(s, 38, "i10_Hit", {18}, {offer("mc", 38, 18, 90, {56, 250})},
                      {{0, 0, 200, 360}, art::clayJar()});
}

Ptr lock6(Services& s) {
  art::ChestLook look;
  look.w = 300;
  look.h = 260;
  look.lidH = 110;
  look.body = kit::rgb(0x6a3a1a);
  auto st = wheels("n", {3, 1, 4, 1, 2, 3}, 6, {"Bhit5"}, "puzzlesolved6", 18, 264, 166, 40, 58);
  return made<WheelLock>(
      s, chestLock(look, st, 21, 20, 14,
                   {offer("mc", 21, 29, 64, {70, 44}), offer("mc2", 21, 7, 64, {170, 44})}));
}

Ptr stoneAltar(Services& s, bool display) {
  level_runtime::SlotReceiverMember m;
  m.ordered = true;
  m.partsHolder = "A1";
  m.parts = receiverParts({"i28_Hit", "i29_Hit", "i30_Hit"}, 15, true,
                          {{0, 0, 60, 50}, art::stoneCup()}, {{30, 70}, {110, 70}, {190, 70}});
  m.totalFrames = 22;
  // The timing is the same for both altars, since both follow the same flags. Only the one in
  // zoom28 takes down hint 3.
  m.steps = {lockAt(2), unlockAt(21, display ? std::vector<int>{} : std::vector<int>{3}),
             stopAt(22)};
  m.pickups = {offer("mc", 22, 19, 80, {56, 214}), offer("mc2", 22, 20, 80, {146, 214})};
  m.art = {{0, 0, 280, 340}, art::altar()};
  auto clip = made<level_runtime::SlotReceiverClip>(s, std::move(m));
  if (display) {
    clip->scaleX = clip->scaleY = 0.85;
    clip->x = 20;
  }
  return clip;
}

Ptr floorHatch(Services& s) {
  level_runtime::SlotReceiverMember m;
  // The other receivers here set this to true; the hatch does not, as either knife may come first.
  m.ordered = false;
  m.parts = receiverParts({"i19_Hit", "i20_Hit"}, 17, true, {{0, 0, 40, 120}, art::knifeSlot()},
                          {{0, 90}, {220, 90}});
  m.totalFrames = 1;
  // Frame 16 is the one before a knife slot's last, so the underground starts as the slots finish.
  // It starts from frame 2, where Underground has its work of removing the clue papers; a later
  // start would skip it.
  m.completionFrame = 16;
  m.completionChild = "uground";
  m.completionFrom = 2;
  Services* services = &s;
  // The factory keeps a pointer to the services, because the parameter s is gone by the time it
  // may run.
  m.children = {{"uground", 1, 1, [services]() -> engine::DisplayObjectPtr {
                   level_runtime::RevealMember u;
                   u.totalFrames = 30;
                   u.labels = {{"end", 15}};
                   u.trigger = {"i19_Hit", "i20_Hit"};
                   u.endFrame = 15;
                   // The first stage ends on frame 15 once both knives are in. The second waits
                   // there for i2_Hit, the long rope, and runs from 16 to 30, so the hatch can
                   // stand open without a way down.
                   u.second = level_runtime::RevealSecondStage{{"i2_Hit"}, 16, 30};
                   u.steps = {hideAt(16, {4}), stopAt(30, false)};
                   Rect down{30, 40, 120, 150};
                   // Present on frame 30 alone, so there is no way down before the rope hangs.
                   // With the clip moved by 40, the area {30, 40, 120, 150} covers x 70 to 190 and
                   // y 80 to 230 of the hatch.
                   u.children = {{"main2", 30, 30, [down] { return navArea(down); }}};
                   u.art = {{0, 0, 180, 220}, art::underground()};
                   auto clip = engine::make<Underground>(*services, std::move(u));
                   clip->x = 40;
                   clip->y = 40;
                   return clip;
                 }}};
  m.art = {{0, 0, 260, 300}, art::hatch()};
  return made<level_runtime::SlotReceiverClip>(s, std::move(m));
}

// ---- Room 2 -------------------------------------------------------------------

Ptr vaseTable(Services& s) {
  level_runtime::SlotReceiverMember m;
  m.ordered = true;
  m.parts = receiverParts({"i25_Hit", "i26_Hit"}, 20, true, {{0, 0, 70, 150}, art::vase()},
                          {{40, 30}, {170, 30}});
  m.totalFrames = 30;
  // Each vase has a 20-frame timeline of its own; these steps are for the table, which then brings
  // out the key on frame 30.
  m.steps = {lockAt(2), unlockAt(29, {6}), stopAt(30)};
  m.pickups = {offer("mc", 30, 13, 70, {105, 262})};
  m.art = {{0, 0, 280, 340}, art::vaseTable()};
  return made<level_runtime::SlotReceiverClip>(s, std::move(m));
}

Ptr ironPanel(Services& s) {
  return openedByDrop(s, 25, "i13_Hit", {}, {}, {{0, 0, 220, 300}, art::ironPanel()});
}

Ptr lock7(Services& s) {
  art::ChestLook look;
  look.lidH = 130;
  look.metal = true;
  look.body = kit::rgb(0x3a5a48);
  // The gate is the trigger of the iron panel, so the wheels wait until the panel that shows their
  // code has been opened.
  auto st = wheels("n", {2, 9, 4, 6}, 10, {"i13_Hit"}, "puzzlesolved7", 18, 244, 204, 50, 66);
  return made<WheelLock>(s, chestLock(look, st, 20, 19, 15, {offer("mc", 20, 31, 90, {94, 44})}));
}

Ptr coinCompartment(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 20;
  m.trigger = {"Chit4"};
  // No item is dropped here: the clip starts by itself once Chit4 is set. Its end step sets Chit5,
  // which is also its done flag, so the opening is not played again on a later visit.
  m.startsItself = true;
  m.doneFlag = "Chit5";
  FrameStep end = stopAt(20);
  end.setFlags = {"Chit5"};
  m.steps = {end};
  m.pickups = {offer("mc", 20, 37, 70, {40, 60}), offer("mc2", 20, 38, 70, {130, 60})};
  Rect peephole{80, 170, 80, 80};
  // The peephole is a child of the end frame, so zoom35 cannot be reached while the compartment is
  // shut or still opening.
  m.children = {{"zoom35", 20, 20, [peephole] {
                   auto shape =
                       engine::make<engine::Shape>(peephole, [peephole](engine::Canvas& c) {
                         kit::disc(c, peephole.center(), 30, kit::rgb(0x0a0806));
                         kit::ring(c, peephole.center(), 30, kit::rgb(0xd8a83a), 5);
                         kit::glow(c, peephole.center(), 22, kit::rgb(0xfff8d8, 0.7));
                         level_runtime::kit::spotMark(c, peephole);
                       });
                   shape->handCursor = true;
                   return shape;
                 }}};
  m.art = {{0, 0, 240, 300}, art::compartment()};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr exitView(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 70;
  m.steps = {stopAt(70)};
  // Seen through the peephole, the exit stays shut.
  m.art = {{0, 0, 170, 330}, art::exitDoor(71, 72)};
  auto clip = made<level_runtime::RevealClip>(s, std::move(m));
  clip->scaleX = clip->scaleY = 1.2;
  clip->x = 48;
  return clip;
}

Ptr swapBoard(Services& s) {
  level_runtime::SwapMember m;
  m.art = {{0, 0, 328, 120}, art::swapBoard()};
  m.tileArt = {{0, 0, 56, 56}, art::swapTile()};
  return made<level_runtime::SwapPuzzle>(s, std::move(m));
}

Ptr soilBed(Services& s) {
  return openedByDrop(s, 45, "i21_Hit", {5}, {offer("mc", 45, 32, 90, {96, 160})},
                      {{0, 0, 280, 300}, art::soilBed()});
}

// ---- Room 3 -------------------------------------------------------------------

Ptr winch(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 20;
  m.trigger = {"i17_Hit"};
  // Input is released, hint 18 hidden and main3 shown in one step, so no lock is carried over into
  // the exit hall. There i17_Hit, the flag that turned the winch, also starts the exit door.
  FrameStep pulled = unlockAt(19, {18});
  pulled.showScene = "main3";
  m.steps = {lockAt(2), pulled, stopAt(20)};
  m.art = {{0, 0, 240, 320}, art::winch()};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr coinBox(Services& s, int box) { return engine::make<CoinBoxClip>(s, box); }

Ptr scalePan(Services& s, bool second) {
  level_runtime::RevealMember m;
  // The second pan takes ten frames longer. This number sets the length, the steps, the drawer's
  // frame and the art, so all of them stay together when it changes.
  const int end = second ? 35 : 25;
  m.totalFrames = end;
  m.trigger = {second ? "i36_Hit" : "i35_Hit"};
  FrameStep rest = stopAt(end, false);
  // Hint 7 is about both pans, so the rule names both flags and the first pan to come to rest does
  // not end it by itself.
  rest.hintRules = {{7, {"i35_Hit", "i36_Hit"}}};
  m.steps = {lockAt(2), unlockAt(end - 1), rest};
  Rect drawer{26, 116, 88, 50};
  // The drawer is the button to the coin box and exists on the end frame alone, so the box cannot
  // be opened before its weight is on the pan. It reaches from y 116 to 166, below the 120-high
  // art of the pan.
  m.children = {{second ? "zoom41" : "zoom40", end, end, [drawer] {
                   auto shape = engine::make<engine::Shape>(drawer, [drawer](engine::Canvas& c) {
                     kit::metal(c, {drawer.x + 6, drawer.y + 8, drawer.w - 12, drawer.h - 12},
                                kit::rgb(0x8a6a3a), 6);
                     kit::fill(c, {drawer.x + 30, drawer.y + 14, 28, 6}, kit::rgb(0x0a0806), 2);
                     level_runtime::kit::spotMark(c, drawer);
                   });
                   shape->handCursor = true;
                   return shape;
                 }}};
  m.art = {{0, 0, 140, 120}, art::scalePan(end)};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr exitDoor(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 96;
  m.trigger = {"i17_Hit"};
  m.startsItself = true;
  FrameStep end = stopAt(96);
  end.endLevel = true;
  // Input stays locked from frame 2 to the end, so nothing can interrupt the way out. The door
  // moves from frame 6 to 70 and stands open until 96, where the level ends.
  m.steps = {lockAt(2), end};
  m.art = {{0, 0, 170, 330}, art::exitDoor(6, 70)};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr winchHatchButton(Services& s) {
  // The flag list is empty and both counters must be 4, so 4 and 3 coins still leave the hatch
  // hidden.
  Rect area{40, 110, 84, 84};
  return flagShown(s, {{}, {{"cont1", 4}, {"cont2", 4}}}, true, area,
                   [area](engine::Canvas& c, const engine::Clip&) {
                     kit::fill(c, area, kit::rgb(0x1a120a), 8);
                     kit::outline(c, area, kit::rgb(0xd8a83a), 3, 8);
                     kit::disc(c, area.center(), 22, kit::rgb(0x8a8e96));
                     kit::ring(c, area.center(), 22, kit::rgb(0x3a3a40), 3);
                     for (int i = 0; i < 4; ++i) {
                       // 1.5708 is a quarter turn in radians. The centre is (82, 152), so the four
                       // spokes end near (102, 152), (82, 172), (62, 152) and (82, 132), just
                       // inside the ring of radius 22.
                       double a = i * 1.5708;
                       kit::line(
                           c, area.center(),
                           {area.center().x + std::cos(a) * 20, area.center().y + std::sin(a) * 20},
                           kit::rgb(0x3a3a40), 3);
                     }
                     level_runtime::kit::spotMark(c, area);
                   });
}

// ---- Inner views ------------------------------------------------------------------

Ptr bowView(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 16;
  m.labels = {{"end", 8}, {"end1", 16}};
  m.trigger = {"i1_Hit"};
  m.endFrame = 8;
  // The rope plays the clip to frame 8, where it waits; i5_Hit then plays 9 to 16. The arrow has a
  // stage of its own, so the bow shows its string before it is loaded.
  m.second = level_runtime::RevealSecondStage{{"i5_Hit"}, 9, 16};
  m.steps = {stopAt(8, false), hideAt(15, {19}), stopAt(16)};
  // The loaded bow is picture 4, and targetBoard() waits for i4_Hit.
  m.pickups = {offer("mc", 16, 4, 260, {20, 50})};
  m.art = {{0, 0, 300, 360}, art::bowView()};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

namespace {

Ptr clickOpen(Services& s, int total, std::string flag, std::vector<PickupOffer> pickups, Rect area,
              engine::Clip::Painter painter) {
  level_runtime::ClickRevealMember m;
  m.totalFrames = total;
  m.labels = {{"end", total}};
  m.clickFlag = std::move(flag);
  // The total serves as label, reveal frame and stop, and the offers must name it too. No step
  // locks input while the thing opens.
  m.revealFrame = total;
  m.steps = {stopAt(total)};
  m.pickups = std::move(pickups);
  m.art = {area, std::move(painter)};
  return made<level_runtime::ClickRevealClip>(s, std::move(m));
}

}  // namespace

Ptr shoeView(Services& s) {
  return clickOpen(s, 30, "Ahit1", {offer("mc", 30, 12, 70, {16, 180})}, {0, 0, 300, 300},
                   art::shoeView());
}

Ptr matchboxView(Services& s) {
  return clickOpen(s, 33, "Ahit2", {offer("mc", 33, 27, 90, {190, 96})}, {0, 0, 300, 260},
                   art::matchboxView());
}

Ptr lampView(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 20;
  m.trigger = {"i27_Hit"};
  // Shows the lit lamp on frame 20 and takes hint 2 down there. i27_Hit is also the gate of the
  // outer wheels in lock2(), whose code the lamp gives.
  FrameStep lit = stopAt(20, false);
  lit.hideHints = {2};
  m.steps = {lit};
  m.art = {{0, 0, 200, 400}, art::lampView()};
  return made<level_runtime::RevealClip>(s, std::move(m));
}

Ptr boxView(Services& s) {
  level_runtime::PressCountMember m;
  // The holes run 13 frames and take no steps, because the last argument but two of
  // receiverParts() is false here; the puzzle clip is in charge of them.
  m.holes = receiverParts({"i33_Hit", "i34_Hit"}, 13, false, {{0, 0, 50, 50}, art::ballHole()},
                          {{60, 30}, {190, 30}});
  m.pickup = offer("mc", 3, 9, 76, {200, 150});
  m.art = {{0, 0, 300, 300}, art::pressBox()};
  m.buttonArt = {{0, 0, 60, 60}, art::pressButton(0)};
  return made<level_runtime::PressCountPuzzle>(s, std::move(m));
}

Ptr paperPiece(Services& s, int quarter) {
  std::string flag = named("cluepaper", quarter, "_taken");
  return flagShown(s, {{flag}, {}}, false, {0, 0, 130, 210}, art::paperPiece(quarter));
}

Ptr assembledPaper(Services& s) {
  level_runtime::RevealMember m;
  m.totalFrames = 2;
  // All four pieces are needed, in whatever order they were taken; three leave the clip on frame
  // 1. Frame 2 sets Bhit6, which the hint of the floor hatch waits for.
  m.trigger = {"cluepaper1_taken", "cluepaper2_taken", "cluepaper3_taken", "cluepaper4_taken"};
  FrameStep seen = stopAt(2, false);
  seen.setFlags = {"Bhit6"};
  m.steps = {seen};
  m.art = {{0, 0, 260, 420}, art::assembledPaper()};
  auto clip = made<level_runtime::RevealClip>(s, std::move(m));
  // The sheet lies over the same area as the pieces and must not take mouse input.
  clip->mouseEnabled = false;
  return clip;
}

Ptr potView(Services& s, bool second) {
  const int total = second ? 26 : 24;
  const int first = second ? 42 : 39;
  // Three pictures in a row from the first number: 39 to 41 in the first pot, 42 to 44 in the
  // second. With 37 and 38 from the wall compartment that makes eight coins, which matches the two
  // boxes of four.
  std::vector<PickupOffer> coins = {offer("mc", total, first, 60, {20, 0}),
                                    offer("mc2", total, first + 1, 60, {90, -14}),
                                    offer("mc3", total, first + 2, 60, {160, 0})};
  return clickOpen(s, total, second ? "Ahit4" : "Ahit3", std::move(coins), {0, 0, 240, 320},
                   art::potView(second, total));
}

}  // namespace level1::world
