/*
 * Builds the level's props and its way out as clips that run on frame numbers. Apart from the wall
 * switch and the oven, which have classes of their own, each factory fills a member struct with a
 * trigger, timed steps, pickups and drop areas, adds a painter and passes both to a runtime clip.
 * The painters derive the picture from the current frame, so their frame numbers repeat those of
 * the steps and have to change with them. Flags link the props to each other and to the locks: a
 * clue sets the flag that a lock in world_locks.cpp names as its gate.
 */
#include <cmath>

#include "engine/shapes.h"
#include "level_runtime/text_util.h"
#include "level_runtime/world_clips/click_reveal_clip.h"
#include "level_runtime/world_clips/reveal_clip.h"
#include "level_runtime/world_clips/slot_receiver_clip.h"
#include "levels/level81/art_kit.h"
#include "levels/level81/data_81.h"
#include "levels/level81/frame_steps.h"
#include "levels/level81/hooked_clip.h"
#include "levels/level81/item_art.h"
#include "levels/level81/oven_clip.h"
#include "levels/level81/toggle_switch_clip.h"
#include "levels/level81/world.h"

namespace level81::world {

using engine::Point;
using engine::Rect;
using level_runtime::ChildPlacement;
using level_runtime::ClickRevealClip;
using level_runtime::ClickRevealMember;
using level_runtime::ClipArt;
using level_runtime::FrameStep;
using level_runtime::RevealClip;
using level_runtime::RevealMember;
using namespace kit;
using namespace steps;

namespace {

using Reveal = HookedClip<RevealClip, RevealMember>;
using ClickReveal = HookedClip<ClickRevealClip, ClickRevealMember>;

// An area that takes a dropped item (or a tap), drawn by the clip around it.
ChildPlacement hitArea(std::string name, Rect area, int from, int to) {
  // The child exists on frames from to to. Most areas here use 1, 1, so the target is gone as soon
  // as the animation starts and the item cannot be dropped a second time. The area is copied
  // because the factory runs later.
  return {std::move(name), from, to, [area] {
            // Only dropped items are tested against it: taps reach what lies below.
            auto s = engine::make<engine::Shape>(area, nullptr);
            s->mouseEnabled = false;
            return s;
          }};
}

// For a button that needs an area to click but no picture of its own, because the clip around it
// already draws the object.
engine::Clip::Painter nothing() {
  return [](engine::Canvas&, const engine::Clip&) {};
}

// A clip that one click of its button opens: its "a2" is its last frame, and
// after the delay it shows frame 2 unless it plays on to its reveal frame.
struct ClickRow {
  // Also the target of the label "a2", so the two cannot drift apart. Every field has a default,
  // which lets a caller name just the ones it needs.
  int frames = 2;
  std::string button = {};
  Rect buttonArea = {};
  std::string flag = {};
  std::vector<FrameStep> steps = {};
  std::vector<level_runtime::PickupOffer> pickups = {};
  std::vector<ChildPlacement> children = {};
  // The defaults suit a clip with a closed and an open frame, like the paper and the scroll. The
  // elephant sets 9 and turns showRevealed off, so its slide is played through.
  int revealFrame = 2;
  bool showRevealed = true;
};

// Takes the row by value so that its strings and vectors can be moved out. The frame count is a
// plain int and can be read twice: the mirror's 125 becomes both totalFrames and the frame of
// "a2".
ClickRevealMember clickMember(ClickRow row) {
  ClickRevealMember m;
  m.totalFrames = row.frames;
  m.labels = {{"a2", row.frames}};
  m.button = std::move(row.button);
  m.buttonArt = {row.buttonArea, nothing()};
  m.clickFlag = std::move(row.flag);
  m.revealFrame = row.revealFrame;
  m.showRevealed = row.showRevealed;
  m.steps = std::move(row.steps);
  m.pickups = std::move(row.pickups);
  m.children = std::move(row.children);
  return m;
}

// ---- Sockets -----------------------------------------------------------------

const Rect kPanel{56, 176, 220, 320};
// Both the drop target and the centre of the drawn hole, (166, 236), come from this rectangle, so
// moving it moves the two together.
const Rect kSocket{136, 206, 60, 60};

// A wall panel with a round socket at the top and a slide below it; the
// button goes in, then the slide moves aside.
void socketPanel(engine::Canvas& c, int frame, const Color& button, int pressEnd, int slideFrom,
                 int slideTo) {
  shadow(c, {kPanel.x - 8, kPanel.bottom() - 16, kPanel.w + 16, 36}, 0.35);
  metal(c, kPanel, rgb(0x8c8c84), 12);
  disc(c, kSocket.center(), 34, rgb(0x4a4a44));
  disc(c, kSocket.center(), 27, rgb(0x141414));
  // The button starts 60 above the socket and 1.3 times its size, then sinks and shrinks as press
  // grows: the radius goes from 33.8 to 26 and y from 176 to 236. On frame 1 there is no button,
  // just the empty hole.
  double press = progress(frame, 2, pressEnd);
  if (frame >= 2) {
    double r = 26 * (1.3 - 0.3 * press);
    Point at{kSocket.center().x, kSocket.center().y - 60 * (1 - press)};
    sphere(c, at, r, button);
    ring(c, at, r * 0.6, darker(button, 0.3), 1.5);
  }
  Rect niche{86, 300, 160, 170};
  hollow(c, niche, 8);
  // The slide keeps its right edge and loses width from the left, as if it went into the wall:
  // with t at 0.5 it runs from x 166 to 246. The check on the width drops the last sliver.
  double t = progress(frame, slideFrom, slideTo);
  Rect slide{niche.x + niche.w * t, niche.y, niche.w * (1 - t), niche.h};
  if (slide.w > 1) {
    vgrad(c, slide, rgb(0xb0b0a8), rgb(0x6c6c66), 4);
    for (double y = slide.y + 20; y < slide.bottom(); y += 24)
      line(c, {slide.x + 8, y}, {slide.right() - 8, y}, rgb(0x55554f), 2);
  }
}

}  // namespace

Ptr socket4(Services& s) {
  // The timeline is: button pressed in on frames 2 to 20, slide moving on 30 to 42 with its sound
  // at 34, unlock on 42, and item 3 offered on 43. The last three arguments of socketPanel()
  // repeat those numbers, so shift them together with the steps.
  return engine::make<RevealClip>(
      s, RevealMember{.totalFrames = 43,
                      .labels = {{"a2", 43}},
                      .trigger = {"button_hitted1"},
                      .steps = {lockAt(2), soundAt(34, "slide"), unlockAt(42, {6})},
                      .pickups = {offer(3, 43, {122, 330, 90, 90})},
                      .children = {hitArea("bhit", kSocket, 1, 1)},
                      .art = {kPanel, [](engine::Canvas& c, const engine::Clip& self) {
                                socketPanel(c, self.currentFrame(), rgb(0xc2412d), 20, 30, 42);
                              }}});
}

Ptr socket8(Services& s) {
  // The clue flag waits for frame 13, after the slide has cleared the bars. It is the gate of lock
  // 3, so the lock is tied to the colours having been uncovered here.
  RevealMember m{.totalFrames = 13,
                 .labels = {{"a2", 13}},
                 .trigger = {"button_hitted2"},
                 .steps = {lockAt(2), unlockAt(12, {4}), flagAt(13, "clue_seen3")},
                 .children = {hitArea("bhit", kSocket, 1, 1)}};
  // socketPanel() has already drawn the slide when the bars are painted, so they would sit on top
  // of it. That is why nothing more is drawn before frame 6.
  m.art = {kPanel, [](engine::Canvas& c, const engine::Clip& self) {
             socketPanel(c, self.currentFrame(), rgb(0x2f6fb5), 6, 6, 12);
             if (self.currentFrame() < 6) return;
             // Behind the slide: four coloured bars, the code of the lock on zoom9.
             const int order[4] = {1, 3, 2, 4};
             for (int i = 0; i < 4; ++i) {
               Rect bar{98.0 + i * 36, 318, 28, 134};
               fill(c, bar, glyphColour(order[i]), 5);
               outline(c, bar, rgb(0x111111, 0.6), 1.5, 5);
             }
             // Draws the moving slide a second time, now over the bars. The niche and the range 6
             // to 12 are copies of what socketPanel() uses; if either changes in one place, the
             // two slides come apart.
             if (self.currentFrame() < 12) {
               double t = progress(self.currentFrame(), 6, 12);
               Rect niche{86, 300, 160, 170};
               Rect slide{niche.x + niche.w * t, niche.y, niche.w * (1 - t), niche.h};
               vgrad(c, slide, rgb(0xb0b0a8), rgb(0x6c6c66), 4);
             }
           }};
  return engine::make<RevealClip>(s, std::move(m));
}

// ---- Cupboards -----------------------------------------------------------------

namespace {

const Rect kCupboard{40, 160, 252, 380};
const Rect kCupboardDoor{56, 176, 220, 348};
const Rect kKeyhole{228, 326, 40, 56};

// The parameter ends in an underscore because a plain wood would hide the kit function wood() that
// this body calls. An open value of 0 is shut, and at 1 the door is no longer drawn.
void cupboardBody(engine::Canvas& c, const Color& wood_, double open, bool shelf) {
  shadow(c, {kCupboard.x - 10, kCupboard.bottom() - 18, kCupboard.w + 20, 40}, 0.4);
  wood(c, kCupboard, wood_, 10);
  hollow(c, kCupboardDoor, 6);
  if (shelf) {
    fill(c, {kCupboardDoor.x, kCupboardDoor.y + 200, kCupboardDoor.w, 10}, darker(wood_, 0.2));
  }
  if (open < 1) {
    swingDoor(c, kCupboardDoor, open, lighter(wood_, 0.1));
    // The panel, the brass plate and the keyhole are drawn flat, without following the swing, so
    // they are shown just while the door is practically shut.
    if (open < 0.05) {
      fill(c,
           {kCupboardDoor.x + 14, kCupboardDoor.y + 14, kCupboardDoor.w - 28, kCupboardDoor.h - 28},
           darker(wood_, 0.05), 8);
      outline(
          c,
          {kCupboardDoor.x + 14, kCupboardDoor.y + 14, kCupboardDoor.w - 28, kCupboardDoor.h - 28},
          darker(wood_, 0.4), 2, 8);
      // The plate is the keyhole area plus 4 at each side and 6 above and below: 40 by 56 becomes
      // 48 by 68. Those two sizes are written out and must follow kKeyhole.
      fill(c, {kKeyhole.x - 4, kKeyhole.y - 6, 48, 68}, rgb(0xc9a94a), 8);
      keyhole(c, {kKeyhole.center().x, kKeyhole.y + 14}, 22);
    }
  }
}

}  // namespace

Ptr cupboard5(Services& s) {
  // The shelf is drawn at y 376, so item 4, from 250 to 360, stands above it and item 5, from 380
  // to 490, below it. Both are offered on frame 25, one frame after the door has stopped and the
  // clip has unlocked.
  return engine::make<RevealClip>(
      s, RevealMember{
             .totalFrames = 25,
             .labels = {{"a2", 25}},
             .trigger = {"key_hitted1"},
             .steps = {lockAt(2), soundAt(17, "dopen"), unlockAt(24)},
             .pickups = {offer(4, 25, {76, 250, 110, 110}), offer(5, 25, {150, 380, 110, 110})},
             .children = {hitArea("khit", kKeyhole, 1, 1)},
             .art = {kCupboard, [](engine::Canvas& c, const engine::Clip& self) {
                       cupboardBody(c, rgb(0x9a6a3a), progress(self.currentFrame(), 6, 24), true);
                     }}});
}

Ptr cupboard10(Services& s) {
  // This clip has two stages. The key opens the door and the clip rests on frame 26 with the fish
  // on offer; taking the fish plays it on through 27 to 43, where the frost melts. Each stage has
  // its own lock and unlock, 2 with 25 and 27 with 42, so a change in length has to move both
  // pairs.
  auto fish = offer(10, 26, {86, 300, 160, 110});
  fish.playOnWhenTaken = true;
  RevealMember m{.totalFrames = 43,
                 .labels = {{"a2", 26}, {"a3", 43}},
                 .trigger = {"key_hitted2"},
                 .endFrame = 26,
                 .second = level_runtime::RevealSecondStage{{"fish_taken"}, 0, 43},
                 .steps = {lockAt(2), soundAt(18, "copen"), unlockAt(25), lockAt(27), unlockAt(42)},
                 .pickups = {fish},
                 .children = {hitArea("khit", kKeyhole, 1, 1)}};
  m.art = {kCupboard, [](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             cupboardBody(c, rgb(0x6a7a8a), progress(f, 4, 25), false);
             // An ice tray under the fish; once the fish is gone its frost melts.
             if (f >= 20) {
               // The tray is painted after the door and would show through it, so it waits until
               // frame 20, late in the swing. As melt goes from 0 to 1 the tray fades from full to
               // 0.3 opacity and the lumps shrink from radius 9 to nothing.
               double melt = progress(f, 27, 42);
               Rect tray{76, 400, 180, 26};
               fill(c, tray, rgb(0xdff2ff, 1 - 0.7 * melt), 6);
               for (int i = 0; i < 6; ++i)
                 disc(c, {88.0 + i * 31, 396}, 9 * (1 - melt), rgb(0xffffff, 0.9));
             }
           }};
  return engine::make<RevealClip>(s, std::move(m));
}

Ptr cupboard24(Services& s) {
  RevealMember m{.totalFrames = 28,
                 .labels = {{"a2", 28}},
                 .trigger = {"key_hitted3"},
                 .steps = {lockAt(2), soundAt(18, "copen"), unlockAt(27)}};
  Rect card{96, 280, 140, 100};
  // The card is a child with a painter of its own, not a pickup, and it exists on frame 28 alone,
  // so it cannot be touched while the door moves. The rectangle is copied into both lambdas, since
  // they run after this function has returned.
  m.children = {hitArea("khit", kKeyhole, 1, 1),
                {"zoom25", 28, 28, [card] {
                   auto b = engine::make<engine::Shape>(card, [card](engine::Canvas& c) {
                     shadow(c, {card.x, card.bottom() - 10, card.w, 24});
                     fill(c, card, rgb(0xfdf6e3), 6);
                     outline(c, card, rgb(0x9a8a66), 2, 6);
                     for (int i = 0; i < 3; ++i)
                       line(c, {card.x + 18, card.y + 30.0 + i * 20},
                            {card.right() - 18, card.y + 30.0 + i * 20}, rgb(0xb8a888), 3);
                   });
                   b->handCursor = true;
                   return b;
                 }}};
  m.art = {kCupboard, [](engine::Canvas& c, const engine::Clip& self) {
             cupboardBody(c, rgb(0x4a7a4a), progress(self.currentFrame(), 4, 27), true);
           }};
  return engine::make<RevealClip>(s, std::move(m));
}

// ---- Inner views -----------------------------------------------------------------

namespace {
const Rect kView{40, 190, 252, 360};
}

Ptr mirror(Services& s) {
  // A click turns the mirror to its back on frame 2, where the clip rests and the drop area "shit"
  // exists. The lock therefore comes on frame 3, when the unscrewing begins, and not on 2 as in
  // the other props: locking on 2 would shut the player out while the clip waits for the
  // screwdriver.
  ClickRevealMember m = clickMember({.frames = 125,
                                     .button = "mirror",
                                     .buttonArea = {76, 200, 180, 300},
                                     .flag = "mirror_click",
                                     .steps = {lockAt(3), unlockAt(124, {1})},
                                     .pickups = {offer(7, 125, {106, 300, 120, 120})},
                                     .children = {hitArea("shit", {86, 220, 160, 260}, 2, 2)}});
  m.art = {kView, [](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             Rect glass{86, 210, 160, 280};
             shadow(c, {glass.x - 10, glass.bottom() - 12, glass.w + 20, 40}, 0.35);
             if (f == 1) {
               oval(c, {glass.x - 12, glass.y - 12, glass.w + 24, glass.h + 24}, rgb(0x8a5a2b));
               oval(c, glass,
                    Paint::linear(glass.x, glass.y, glass.right(), glass.bottom(),
                                  {{0, rgb(0xe8f4ff)}, {0.5, rgb(0x9cc4e4)}, {1, rgb(0xdbeeff)}}));
               line(c, {120, 260}, {160, 236}, rgb(0xffffff, 0.9), 6);
               return;
             }
             // The back: a plate held by four screws that come out one by one.
             oval(c, {glass.x - 12, glass.y - 12, glass.w + 24, glass.h + 24}, rgb(0x6a4420));
             hollow(c, {glass.x + 10, glass.y + 20, glass.w - 20, glass.h - 40}, 30);
             double lift = progress(f, 100, 124);
             Rect plate{glass.x + 6 + lift * 180, glass.y + 14, glass.w - 12, glass.h - 28};
             if (lift < 1) {
               fill(c, plate, rgb(0x9a9a92, 1 - lift * 0.6), 24);
               outline(c, plate, rgb(0x55554f), 2, 24);
               // The positions come from the plate, so they stay on its corners. The last screw is
               // gone on frame 99, one frame before the plate starts to move.
               const Point screws[4] = {{plate.x + 22, plate.y + 22},
                                        {plate.right() - 22, plate.y + 22},
                                        {plate.x + 22, plate.bottom() - 22},
                                        {plate.right() - 22, plate.bottom() - 22}};
               for (int i = 0; i < 4; ++i) {
                 // Each screw takes 24 frames, so they vanish on frames 27, 51, 75 and 99.
                 bool out = f >= 3 + 24 * (i + 1);
                 if (!out) screwHead(c, screws[i], 9);
               }
               if (f >= 3 && f < 100) {
                 // The screwdriver at the screw it is turning.
                 int i = std::min(3, (f - 3) / 24);
                 Point at = screws[i];
                 line(c, at, {at.x + 60, at.y + 60}, rgb(0xb8860b), 12);
                 line(c, at, {at.x + 20, at.y + 20}, rgb(0xcccccc), 5);
               }
             }
           }};
  // Once the screwdriver has been used, a return to frame 2 goes straight to the last frame, so
  // the long unscrewing is not played again and item 7 is back in reach.
  std::vector<ClickReveal::Hook> hooks = {{2, [](ClickReveal& clip) {
                                             if (clip.services().flag("sd_hitted"))
                                               clip.gotoAndStop("a2");
                                           }}};
  return engine::make<ClickReveal>(s, std::move(m), std::move(hooks));
}

Ptr cluePaper(Services& s) {
  // Frame 1 is the folded sheet and frame 2 the open one. Reaching frame 2 sets clue_seen2, the
  // gate of lock 2.
  ClickRevealMember m = clickMember({.frames = 2,
                                     .button = "clue",
                                     .buttonArea = {96, 260, 140, 200},
                                     .flag = "clue_click",
                                     .steps = {flagAt(2, "clue_seen2")}});
  m.art = {kView, [](engine::Canvas& c, const engine::Clip& self) {
             if (self.currentFrame() == 1) {
               polygon(c, {{106, 270}, {226, 262}, {232, 450}, {100, 458}}, rgb(0xf4ecd2));
               line(c, {166, 266}, {166, 454}, rgb(0xc9bb94), 2);
               polygon(c, {{166, 266}, {226, 262}, {232, 450}, {166, 454}}, rgb(0xe6dcbe));
               return;
             }
             Rect paper{50, 250, 232, 220};
             polygon(c,
                     {{paper.x, paper.y + 6},
                      {paper.right(), paper.y},
                      {paper.right() + 4, paper.bottom()},
                      {paper.x - 2, paper.bottom() + 4}},
                     rgb(0xf4ecd2));
             line(c, {166, 252}, {166, 472}, rgb(0xd9cba4), 1.5);
             // Must equal the targets of lock 2, drawn from the same Shapes set that its wheels
             // use, or the paper shows a code that does not open it.
             const int code[4] = {2, 1, 2, 1};
             for (int i = 0; i < 4; ++i)
               glyph(c, Glyphs::Shapes, code[i], {64.0 + i * 52, 330, 48, 60}, rgb(0x3a2a1a));
           }};
  return engine::make<ClickRevealClip>(s, std::move(m));
}

Ptr fish(Services& s) {
  // The step for the last frame does two things at once, so it is built by hand from flagAt(): it
  // sets clue_seen4, the gate of lock 4, and also fills hideHints.
  FrameStep seen = flagAt(67, "clue_seen4");
  seen.hideHints = {2};
  const Rect body{40, 260, 252, 170};
  RevealMember m{
      .totalFrames = 67,
      .labels = {{"a2", 39}, {"a3", 67}},
      .trigger = {"knife_hitted"},
      .endFrame = 39,
      .second = level_runtime::RevealSecondStage{{"magnifier_hitted"}, 0, 67},
      .steps = {lockAt(2), unlockAt(38), lockAt(40), unlockAt(66), seen},
      .children = {hitArea("khit", body, 1, 1), hitArea("mhit", {96, 320, 140, 80}, 39, 39)}};
  // The frames fall into two runs with a rest between them. The knife cuts on 2 to 37, the clip
  // waits on 39 with the paper strip showing and the area "mhit" in place, and the magnifier comes
  // in on 40 to 66.
  m.art = {kView, [body](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             double cut = progress(f, 4, 36);
             drawFish(c, body, cut);
             if (f >= 2 && f < 38) {
               // The knife drawn along the belly.
               double x = lerp(90, 250, cut);
               polygon(c, {{x, 350}, {x + 70, 300}, {x + 78, 306}, {x + 8, 356}}, rgb(0xdedede));
               line(c, {x + 74, 303}, {x + 110, 278}, rgb(0x4a2c14), 10);
             }
             if (f >= 39) {
               // A tiny strip of paper inside the cut.
               fill(c, {130, 347, 70, 10}, rgb(0xfdf6e3), 2);
             }
             double look = progress(f, 42, 64);
             if (f >= 40) {
               // The lens travels from (280, 520) to (166, 352) while its radius grows from 30 to
               // 70, which brings it to rest over the strip in the belly.
               Point lens{lerp(280, 166, look), lerp(520, 352, look)};
               double r = lerp(30, 70, look);
               disc(c, lens, r, rgb(0xfdf6e3, 0.95));
               // The writing appears in the second half of the move. (look - 0.5) * 2 stretches
               // that half to the range 0 to 1, so a look of 0.75 gives a text size of 19. The
               // digits must match the targets of lock 4.
               if (look > 0.5) {
                 double size = lerp(8, 30, (look - 0.5) * 2);
                 text(c, "2 3 4 5", {lens.x - r, lens.y - r, 2 * r, 2 * r}, size, rgb(0x1e1e1e));
               }
               ring(c, lens, r, rgb(0x404040), 8);
               line(c, {lens.x + r * 0.7, lens.y + r * 0.7}, {lens.x + r * 1.4, lens.y + r * 1.4},
                    rgb(0x5a3818), 14);
             }
           }};
  // Runs on frame 38, the first frame on which the knife is no longer drawn. The bread makes the
  // same call near the end of its own cut.
  std::vector<Reveal::Hook> hooks = {{38, [](Reveal& clip) { knifecheckfun(clip.services()); }}};
  return engine::make<Reveal>(s, std::move(m), std::move(hooks));
}

// Builds one of four sharpeners; pair must be 1 to 4, as it selects the trigger flag, the place,
// the colour and the digit. The boxes start at x 22, 96, 170 and 244 and are 70 wide, which leaves
// a gap of 4.
Ptr sharpener(Services& s, int pair) {
  FrameStep done = at(34);
  done.unlock = true;
  // The rule names the flags of all four pencils and is the same in each sharpener, because the
  // player may use them in any order and whichever comes last has to carry it.
  done.hintRules = {{18, {"pencil_hitted1", "pencil_hitted2", "pencil_hitted3", "pencil_hitted4"}}};
  RevealMember m{.totalFrames = 35,
                 .labels = {{"a2", 35}},
                 .trigger = {level_runtime::numbered("pencil_hitted", pair)},
                 .steps = {lockAt(2), done}};
  const double x = 22 + (pair - 1) * 74.0;
  Rect box{x, 380, 70, 80};
  m.art = {box, [pair, box](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             Color colour = pairColour(pair);
             shadow(c, {box.x, box.bottom() - 10, box.w, 20});
             drawSharpener(c, {box.x, box.y + 10, box.w, box.w}, colour);
             if (f >= 2 && f < 35) {
               // The pencil turns in the sharpener; shavings fall.
               double t = progress(f, 2, 34);
               // Half a sine wave: the pencil goes in by up to 24 and comes back to where it
               // started. The drawing changes to the sharpened one past t = 0.5, when it is
               // deepest, so the switch is least visible.
               double depth = std::sin(t * 3.14159) * 24;
               drawPencil(c, {box.x - 30 + depth, box.y - 80 + depth, 90, 90}, colour, t > 0.5);
               for (int i = 0; i < 3; ++i)
                 disc(c, {box.x + 20.0 + i * 12, box.bottom() + 6 + (f % 5) * 2}, 3, rgb(0xd9b98a));
             }
             if (f == 35) {
               // The digits for pairs 1 to 4, one on each sharpener. Read from left to right they
               // must equal the targets of lock 7.
               static const int code[4] = {4, 1, 3, 2};
               drawPencil(c, {box.x - 6, box.y - 84, 80, 80}, colour, true);
               disc(c, {box.center().x, box.bottom() + 26}, 17, rgb(0xfdf6e3));
               ring(c, {box.center().x, box.bottom() + 26}, 17, darker(colour, 0.2), 3);
               text(c, std::to_string(code[pair - 1]), {box.x, box.bottom() + 8, box.w, 36}, 24,
                    rgb(0x1e1e1e));
             }
           }};
  std::vector<Reveal::Hook> hooks = {{2, [](Reveal& clip) { checkpencil(clip.services()); }}};
  return engine::make<Reveal>(s, std::move(m), std::move(hooks));
}

Ptr bread(Services& s) {
  const Rect loaf{40, 270, 252, 200};
  RevealMember m{.totalFrames = 58,
                 .labels = {{"a2", 58}},
                 .trigger = {"knife_hitted2"},
                 .steps = {lockAt(2), unlockAt(57, {3})},
                 .pickups = {offer(21, 58, {70, 330, 80, 80}), offer(22, 58, {182, 330, 80, 80})},
                 .children = {hitArea("khit", loaf, 1, 1)}};
  m.art = {kView, [loaf](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             shadow(c, {loaf.x, loaf.bottom() - 40, loaf.w, 40}, 0.35);
             // Up to frame 51 the loaf is drawn whole with the knife moving down it, and the
             // return keeps the halves below from being drawn as well. The cut ends on 48, before
             // the halves begin to part.
             if (f < 52) {
               drawBread(c, loaf, progress(f, 4, 48), true);
               if (f >= 2) {
                 double y = lerp(260, 420, progress(f, 4, 48));
                 polygon(c, {{160, y}, {172, y}, {172, y - 90}, {160, y - 80}}, rgb(0xdedede));
                 fill(c, {158, y - 140, 16, 50}, rgb(0x4a2c14), 4);
               }
               return;
             }
             // The two halves part.
             double t = progress(f, 52, 57);
             // Each crust is 20 wider than half a loaf, on the side of the cut. At t = 0 the two
             // overlap by 40 and look like one loaf; at t = 1 the left one ends and the right one
             // begins at x 166, so they just touch.
             Rect left{loaf.x - 20 * t, loaf.y, loaf.w / 2, loaf.h};
             Rect right{loaf.center().x + 20 * t, loaf.y, loaf.w / 2, loaf.h};
             oval(c, {left.x, left.y + 50, left.w + 20, left.h - 70}, rgb(0xb8732e));
             oval(c, {left.x + 14, left.y + 64, left.w - 10, left.h - 100}, rgb(0xfbeacb));
             oval(c, {right.x - 20, right.y + 50, right.w + 20, right.h - 70}, rgb(0xb8732e));
             oval(c, {right.x - 4, right.y + 64, right.w - 10, right.h - 100}, rgb(0xfbeacb));
           }};
  std::vector<Reveal::Hook> hooks = {{50, [](Reveal& clip) { knifecheckfun(clip.services()); }}};
  return engine::make<Reveal>(s, std::move(m), std::move(hooks));
}

Ptr scroll(Services& s) {
  // Opening the scroll on frame 2 sets clue_seen8, the gate of lock 8. The digits drawn below are
  // a separate copy of that lock's targets.
  ClickRevealMember m = clickMember({.frames = 2,
                                     .button = "scrl1",
                                     .buttonArea = {70, 300, 192, 120},
                                     .flag = "scrl1_click",
                                     .steps = {flagAt(2, "clue_seen8")}});
  m.art = {kView, [](engine::Canvas& c, const engine::Clip& self) {
             bool open = self.currentFrame() == 2;
             Rect sheet = open ? Rect{66, 230, 200, 300} : Rect{86, 320, 160, 80};
             vgrad(c, sheet, rgb(0xf3e4ba), rgb(0xd6bd84));
             // One rod at the top edge and one at the bottom. They follow the sheet, so the same
             // loop serves the rolled and the open scroll.
             for (double y : {sheet.y, sheet.bottom()}) {
               fill(c, {sheet.x - 12, y - 12, sheet.w + 24, 24}, rgb(0xc9a86a), 12);
               fill(c, {sheet.x - 20, y - 6, 10, 12}, rgb(0x7a5a2a), 4);
               fill(c, {sheet.right() + 10, y - 6, 10, 12}, rgb(0x7a5a2a), 4);
             }
             if (!open) {
               fill(c, {160, 320, 12, 80}, rgb(0xb03a2e));
               return;
             }
             text(c, "8  6  4", {sheet.x, sheet.y + 90, sheet.w, 90}, 52, rgb(0x5a2a12));
             line(c, {sheet.x + 30, sheet.y + 200}, {sheet.right() - 30, sheet.y + 200},
                  rgb(0x8a6a3a), 2);
           }};
  return engine::make<ClickRevealClip>(s, std::move(m));
}

Ptr mug(Services& s) {
  const Rect cup{86, 300, 160, 180};
  RevealMember m{.totalFrames = 14,
                 .labels = {{"a2", 14}},
                 .trigger = {"cup_hitted"},
                 .steps = {lockAt(2), unlockAt(13), flagAt(14, "clue_seen9")}};
  m.art = {cup, [cup](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             // One value drives both vessels: the mug is drawn at fillLevel and the cup above it
             // at 1 - fillLevel, so what leaves one arrives in the other. The cup is gone from
             // frame 13, and frame 14 sets clue_seen9, the gate of lock 9.
             double fillLevel = progress(f, 3, 12);
             shadow(c, {cup.x, cup.bottom() - 24, cup.w, 36}, 0.35);
             if (f >= 2 && f < 13) {
               // The full cup tips over the mug.
               drawCup(c, {170, 170, 110, 110}, 1 - fillLevel, false);
               line(c, {196, 230}, {166, 330}, rgb(0x8a4b1c), 10);
             }
             drawCup(c, cup, fillLevel, f == 14);
           }};
  return engine::make<RevealClip>(s, std::move(m));
}

// ---- Elephant, switch, oven, box -----------------------------------------------

Ptr elephant(Services& s) {
  // One click starts the whole slide, with the lock on frame 2 and the unlock on 8. The clip has
  // no drop area and no pickup; what it gives is the picture it uncovers.
  ClickRevealMember m = clickMember({.frames = 9,
                                     .button = "elephant",
                                     .buttonArea = {56, 262, 206, 190},
                                     .flag = "elephant_click",
                                     .steps = {lockAt(2, {"slide"}), unlockAt(8)},
                                     .revealFrame = 9,
                                     .showRevealed = false});
  m.art = {{40, 170, 252, 360}, [](engine::Canvas& c, const engine::Clip& self) {
             // The picture on the wall behind the elephant: switch on, then the oven.
             // Drawn small enough for the elephant to hide it whole.
             c.save();
             // Read from the last call back: the note's corner (92, 292) is moved to the origin,
             // scaled, then placed at (110, 296). Its 150 by 110 become 130 by 90, so it covers x
             // 110 to 240 and y 296 to 386, within the elephant's own rectangle. Changing the
             // order would scale the offset too.
             c.translate(110, 296);
             c.scale(130.0 / 150, 90.0 / 110);
             c.translate(-92, -292);
             Rect note{92, 292, 150, 110};
             fill(c, note, rgb(0xfdf6e3), 6);
             outline(c, note, rgb(0x9a8a66), 2, 6);
             fill(c, {104, 316, 32, 50}, rgb(0xe8e8e0), 4);
             outline(c, {104, 316, 32, 50}, rgb(0x555555), 2, 4);
             fill(c, {114, 320, 12, 20}, rgb(0x3f9b4f), 3);
             disc(c, {120, 356}, 4, rgb(0x3f9b4f));
             engine::art::arrow(c, {142, 328, 26, 24}, 1, rgb(0x5a3818));
             fill(c, {176, 312, 56, 62}, rgb(0x3a3a3a), 6);
             fill(c, {183, 334, 42, 32}, rgb(0xe07a2a), 4);
             disc(c, {190, 322}, 4, rgb(0x3f9b4f));
             disc(c, {204, 322}, 4, rgb(0xc2412d));
             disc(c, {218, 322}, 4, rgb(0x3f9b4f));
             c.restore();
             // The plinth and the elephant, which slides to the right.
             fill(c, {40, 450, 252, 30}, rgb(0x8a5a2b), 4);
             // At the end the elephant stands at x 246, just past the picture's right edge at 240.
             // A shorter slide than 190 would leave part of the picture covered.
             double t = progress(self.currentFrame(), 2, 9);
             drawElephant(c, {56 + 190 * t, 262, 206, 190});
           }};
  return engine::make<ClickRevealClip>(s, std::move(m));
}

Ptr wallSwitch(Services& s) {
  Rect plate{106, 240, 120, 200};
  ClipArt art{
      plate, [plate](engine::Canvas& c, const engine::Clip& self) {
        // The picture follows the frame and not the flag, so it changes when the switch clip
        // arrives on its new frame, after the short delay in turn().
        bool on = self.currentFrame() == 2;
        shadow(c, {plate.x - 6, plate.bottom() - 10, plate.w + 12, 24}, 0.35);
        vgrad(c, plate, rgb(0xf4f4ee), rgb(0xc8c8c0), 10);
        outline(c, plate, rgb(0x7a7a72), 2, 10);
        Rect slot{plate.center().x - 16, plate.y + 50, 32, 100};
        fill(c, slot, rgb(0x333333), 8);
        // The lever pokes 4 past the slot at either end: it spans y 286 to 336 when on and 344 to
        // 394 when off, against a slot from 290 to 390.
        Rect lever{slot.x - 6, on ? slot.y - 4 : slot.bottom() - 46, 44, 50};
        vgrad(c, lever, rgb(0xffffff), rgb(0xa8a8a0), 8);
        outline(c, lever, rgb(0x555555), 2, 8);
        Point lamp{plate.center().x, plate.y + 24};
        if (on) glow(c, lamp, 26, rgb(0x7dff8a, 0.7));
        disc(c, lamp, 10, on ? rgb(0x3fdc5a) : rgb(0x5a2a2a));
        // A cable runs from the switch towards the oven.
        line(c, {plate.center().x, plate.bottom()}, {plate.center().x, 560}, rgb(0x444444), 5);
      }};
  // The whole plate takes the click, and ToggleSwitchClip uses this one area for both of its
  // buttons.
  ClipArt button{plate, [](engine::Canvas&, const engine::Clip&) {}};
  return engine::make<ToggleSwitchClip>(s, art, button);
}

Ptr oven(Services& s) {
  OvenArt art;
  Rect body{34, 180, 264, 330};
  Rect door{58, 250, 216, 200};
  // The painter keeps this pointer and reads the flag each time it draws, so the lamp is right
  // whatever frame the oven is on. The services must outlive the clip.
  Services* services = &s;
  art.body = {
      body, [body, door, services](engine::Canvas& c, const engine::Clip& self) {
        int f = self.currentFrame();
        bool power = services->flag("swi1_click");
        shadow(c, {body.x - 10, body.bottom() - 18, body.w + 20, 40}, 0.4);
        metal(c, body, rgb(0x5a5f66), 14);
        fill(c, {body.x + 14, body.y + 12, body.w - 28, 50}, rgb(0x2a2d31), 8);
        // The power lamp follows the wall switch.
        Point lamp{body.x + 34, body.y + 37};
        if (power) glow(c, lamp, 18, rgb(0x7dff8a, 0.6));
        disc(c, lamp, 7, power ? rgb(0x3fdc5a) : rgb(0x402020));
        // The door: open during the stages 2-7, 8-22 (closing) and 50-76.
        double open = 0;
        if (f >= 2 && f <= 7) open = progress(f, 2, 6);
        // Stays at 1 until frame 14 and then falls, so the door remains open while the dough
        // travels in on frames 8 to 14. On frames outside the three ranges, such as 1 and 23 to
        // 49, open keeps its 0 and the door is shut.
        if (f >= 8 && f <= 22) open = 1 - progress(f, 14, 21);
        if (f >= 50) open = progress(f, 50, 75);
        hollow(c, door, 10);
        bool baking = f >= 23 && f < 50;
        if (baking || f >= 22) {
          // While baking, the sine makes heat swing between 0 and 1 and the glow between 0.35 and
          // 0.65 opacity. On frame 22 and from frame 50 on, heat is a steady 0.2, which gives
          // 0.41.
          double heat = baking ? 0.5 + 0.5 * std::sin(f * 0.7) : 0.2;
          glow(c, door.center(), 110, rgb(0xff6a1a, 0.35 + 0.3 * heat));
        }
        // The dough on its tray.
        if (f >= 8 && f < 50) {
          double in = progress(f, 8, 14);
          Rect dough{lerp(100, 110, in), lerp(470, 360, in), 110, 70};
          oval(c, dough, rgb(0xf0e0c0));
        }
        Rect glass{door.x + 30, door.y + 40, door.w - 60, door.h - 90};
        if (open < 0.98) {
          // The door opens downwards: its bottom edge stays at y 450 while the top sinks. With
          // open at 0.5 it starts at 340 and is 110 high. It is drawn after the dough and the
          // glow, so it hides them when shut.
          Rect face{door.x, door.y + door.h * open * 0.9, door.w, door.h * (1 - open * 0.9)};
          vgrad(c, face, rgb(0x3c4046), rgb(0x23262a), 10);
          if (open < 0.05) {
            fill(c, glass, rgb(0x111111, baking ? 0.35 : 0.7), 8);
            fill(c, {door.x + 40, door.y + 12, door.w - 80, 14}, rgb(0xb0b0b0), 7);
          }
        }
      }};
  // Copies the rectangle and the colour into each painter, as both are temporaries at the calls
  // below.
  auto knob = [](Rect r, Color col) {
    return ClipArt{r, [r, col](engine::Canvas& c, const engine::Clip&) {
                     sphere(c, r.center(), r.w / 2 - 2, col);
                     ring(c, r.center(), r.w / 2 - 2, darker(col, 0.5), 2);
                   }};
  };
  art.green1 = knob({180, 194, 36, 36}, rgb(0x3f9b4f));
  art.red = knob({220, 194, 36, 36}, rgb(0xc2412d));
  art.green2 = knob({260, 194, 36, 36}, rgb(0x3f9b4f));
  art.mouth = door;
  art.bread = itemArt(20, {106, 300, 120, 120});
  return engine::make<OvenClip>(s, art);
}

Ptr buttonBox(Services& s) {
  // The two sockets are parts with a 13 frame timeline of their own, separate from the 11 frames
  // of the box, whose steps open the lid and offer item 23. The parts differ in name, flag, colour
  // and place, all picked by the same index.
  level_runtime::SlotReceiverMember m;
  m.ordered = false;
  m.ownFlag = "allbtn_hitted";
  m.totalFrames = 11;
  m.labels = {{"a2", 11}};
  Rect chest{40, 250, 252, 250};
  for (int i = 0; i < 2; ++i) {
    level_runtime::ReceiverPartMember part;
    part.name = i == 0 ? "b1" : "b2";
    part.flag = i == 0 ? "button_hitted3" : "button_hitted4";
    part.totalFrames = 13;
    part.playOn = true;
    part.steps = {lockAt(2), unlockAt(12)};
    Color colour = i == 0 ? rgb(0x8e44ad) : rgb(0xe67e22);
    Point centre{i == 0 ? 116.0 : 216.0, 420};
    part.art = {{centre.x - 34, centre.y - 34, 68, 68},
                [centre, colour](engine::Canvas& c, const engine::Clip& self) {
                  int f = self.currentFrame();
                  disc(c, centre, 30, rgb(0x4a2c14));
                  disc(c, centre, 24, rgb(0x140b05));
                  // The socket's colour ring tells which button goes in.
                  ring(c, centre, 30, colour, 5);
                  if (f >= 2) {
                    double t = progress(f, 2, 12);
                    sphere(c, {centre.x, centre.y - 50 * (1 - t)}, 22, colour);
                  }
                }};
    m.parts.push_back(part);
  }
  m.steps = {lockAt(2, {"dopen"}), unlockAt(10, {14})};
  m.pickups = {offer(23, 11, {116, 190, 100, 100})};
  // One area spans both sockets and stays for all 11 frames, unlike the single-frame targets of
  // the sockets on the wall.
  m.children = {hitArea("bhit", {60, 370, 212, 100}, 1, 11)};
  m.art = {{40, 150, 252, 350}, [chest](engine::Canvas& c, const engine::Clip& self) {
             double t = progress(self.currentFrame(), 2, 10);
             shadow(c, {chest.x - 10, chest.bottom() - 18, chest.w + 20, 40}, 0.4);
             hollow(c, {chest.x + 10, chest.y - 10, chest.w - 20, 40}, 6);
             wood(c, chest, rgb(0x7a4a22), 10);
             fill(c, {chest.x, chest.y + 40, chest.w, 12}, rgb(0xc9a94a));
             // The lid rises and tips back.
             double h = lerp(60, 16, t);
             // The lid gets thinner as it rises: closed, it is 60 high and rests on the chest at y
             // 250; open, it is 16 high and ends at y 180, clear of item 23, whose box starts at
             // 190.
             Rect lid{chest.x - 6, chest.y - h - 70 * t, chest.w + 12, h};
             wood(c, lid, rgb(0x8a5a2b), 10);
           }};
  return engine::make<level_runtime::SlotReceiverClip>(s, std::move(m));
}

// ---- The way out ---------------------------------------------------------------

Ptr exitDoor(Services& s) {
  // The last frame switches to main2, where exitClip() carries on. The steps here lock on frame 2
  // and have no unlock; the one that follows is on the last frame of exitClip().
  FrameStep out = at(19);
  out.showScene = "main2";
  const Rect frame{46, 140, 240, 420};
  const Rect leaf{66, 160, 200, 400};
  const Rect lockPlate{220, 340, 40, 60};
  RevealMember m{.totalFrames = 19,
                 .labels = {{"a2", 19}},
                 .trigger = {"finalkey_hitted"},
                 .steps = {lockAt(2), soundAt(18, "door_open"), out},
                 .children = {hitArea("khit", lockPlate, 1, 1)}};
  m.art = {frame, [frame, leaf, lockPlate](engine::Canvas& c, const engine::Clip& self) {
             double t = progress(self.currentFrame(), 2, 18);
             fill(c, frame, rgb(0x4a2c14), 8);
             // Daylight outside.
             vgrad(c, leaf, rgb(0xbfe6ff), rgb(0xfff4c8));
             fill(c, {leaf.x, leaf.y + leaf.h * 0.7, leaf.w, leaf.h * 0.3}, rgb(0x6fbf5a));
             swingDoor(c, leaf, t, rgb(0x8a5a2b), false);
             // The panels and the lock plate are drawn flat on the leaf and cannot follow its
             // swing, so they disappear once it starts to open.
             if (t < 0.05) {
               for (double y : {leaf.y + 30, leaf.y + 220})
                 outline(c, {leaf.x + 24, y, leaf.w - 48, 150}, rgb(0x5a3818), 3, 6);
               fill(c, lockPlate, rgb(0xf2c14e), 6);
               keyhole(c, {lockPlate.center().x, lockPlate.y + 16}, 22);
             }
           }};
  return engine::make<RevealClip>(s, std::move(m));
}

Ptr exitClip(Services& s) {
  // The final frame stops the clip, unlocks and ends the level in a single step. Without the stop,
  // the clip would have no step of its own that holds it there.
  FrameStep end = at(49);
  end.stop = true;
  end.unlock = true;
  end.endLevel = true;
  // Shares the trigger flag of exitDoor() but needs no drop: it starts itself at frame 2. Frame 1
  // stays blank, so main2 looks normal until the key has been used.
  RevealMember m{.totalFrames = 49,
                 .labels = {{"aa", 2}},
                 .trigger = {"finalkey_hitted"},
                 .startsItself = true,
                 .startFrame = 2,
                 .steps = {lockAt(18), end}};
  m.art = {{0, 0, 0, 0}, [](engine::Canvas& c, const engine::Clip& self) {
             int f = self.currentFrame();
             if (f < 2) return;
             // Light pours in through the open door and fills the room.
             double t = progress(f, 2, 46);
             c.save();
             // The glow grows to a radius of 520 and would run over whatever lies outside this
             // area, so it is clipped; restore() then lifts the limit for later drawing.
             c.clipRect({0, 110, 332, 610});
             Point door{170, 270};
             glow(c, door, lerp(60, 520, t), rgb(0xfff6d0, std::min(1.0, 0.4 + t)));
             // Squaring t holds the white back at first: it is 0.225 opaque at t = 0.5 and 0.9 at
             // the end, so the glow is seen before the room fades out.
             fill(c, {0, 110, 332, 610}, rgb(0xffffff, t * t * 0.9));
             c.restore();
           }};
  auto clip = engine::make<RevealClip>(s, std::move(m));
  // The clip lies over the room as a pure effect, so it must not catch clicks meant for what is
  // below it.
  clip->mouseEnabled = false;
  return clip;
}

}  // namespace level81::world
