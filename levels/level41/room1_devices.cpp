/*
 * Builds the clips for loose items, a sliding wall stone, a painting, a torch rack and a door. The
 * painting, the rack and the door follow one pattern: the first-frame step reads flags and picks
 * where to rest, and the last-frame step stores what the player has now seen or opened. Painters
 * derive their picture from the current frame, so a jump and a played animation end alike.
 * receiverPart supplies the flag-driven pieces that sit inside a larger holder.
 */
#include "level_runtime/world_clips/click_reveal_clip.h"
#include "level_runtime/world_clips/pickup_clip.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"
#include "levels/level41/item_art.h"
#include "levels/level41/scene_kit.h"

namespace level41::devices {

using namespace kit;

namespace {

// Four digits with the emblem of their lock, carved or written.
void codePlate(Canvas& c, const Rect& r, int emblemId, const std::string& digits,
               const Color& ink) {
  // The emblem's centre sits 30 in from the left edge, and the digits start at 56 and stop 6 short
  // of the right edge: a plate 200 wide leaves 138 for the text.
  emblem(c, emblemId, {r.x + 30, r.center().y}, 20);
  text(c, digits, {r.x + 56, r.y, r.w - 62, r.h}, r.h * 0.55, ink);
}

// Keeps the magnifier in the inventory until the lock it opens is solved.
void settleMagnifier(Services& s) {
  // Called when the painting is entered and again on its last frame, so the inventory follows
  // num2_Corrected at both points.
  if (s.flag("num2_Corrected"))
    s.visiblefalse(5);
  else
    s.visibletrue(5);
}

}  // namespace

Ptr freeItem(Services& s, int picture, const std::string& takenFlag) {
  level_runtime::PickupMember m;
  m.item = pickupItem(picture, takenFlag, 120);
  m.ownClip = true;
  return engine::make<level_runtime::PickupClip>(s, std::move(m));
}

Ptr wallButton(Services& s) {
  level_runtime::ClickRevealMember m;
  m.totalFrames = 10;
  m.button = "obj1";
  // The button paints nothing because the clip's art draws it. Its 100 by 100 area at {100, 110}
  // is centred on {150, 160}, where that art puts the disc before the stone moves.
  m.buttonArt = {{0, 0, 100, 100}, [](Canvas&, const engine::Clip&) {}};
  m.buttonAt = {100, 110};
  m.clickFlag = "button_clicked";
  // The lock taken on the click is given back by the step for frame 10 below, so the two settings
  // belong together.
  m.lockOnClick = true;
  m.extraSounds = {"Dunmarrow _sliding"};
  level_runtime::FrameStep end;
  end.frame = 10;
  end.stop = true;
  end.unlock = true;
  m.steps = {end};
  m.art = {kBox, [](Canvas& c, const engine::Clip& self) {
             double p = progress(self.currentFrame(), 1, 10);
             stoneWall(c, {0, 0, 300, 440}, rgb(0x7a6a58));
             // Behind the sliding stone: the code of the first lock.
             fill(c, {40, 60, 220, 210}, rgb(0x3a2e24), 10);
             codePlate(c, {50, 130, 200, 70}, 0, "4 2 3 5", rgb(0xf2d890));
             // The stone with the button slides down as the button goes in.
             double drop = p * 200;
             Rect stone{40, 60 + drop, 220, 210};
             // The stone's top goes from 60 to 260. The code plate ends at y = 200, so it's fully
             // clear once drop reaches 140.
             vgrad(c, stone, rgb(0x9a8a74), rgb(0x6a5a48), 10);
             outline(c, stone, rgb(0x3a2e24), 3, 10);
             Point m{150, 160 + drop};
             disc(c, m, 46, rgb(0x4a3a2a));
             double depth = self.currentFrame() > 1 ? 0.6 : 1;
             disc(c, m, 38 * depth + 4,
                  Paint::radial(m.x - 10, m.y - 12, 44, {{0, rgb(0xffe7a0)}, {1, rgb(0xa87a20)}}));
             ring(c, m, 38 * depth + 4, rgb(0x5a3a10), 3);
           }};
  auto made = engine::make<level_runtime::ClickRevealClip>(s, std::move(m));
  made->setName("m1zoom2");
  return made;
}

Ptr hiddenPicture(Services& s) {
  constexpr int kFrames = 10;
  auto clip = engine::make<Clip41>(s, kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kFrames);
    // A framed painting of hills under a moon; tiny marks lie in the grass.
    fill(c, {10, 40, 280, 360}, rgb(0x6a4a22), 10);
    Rect canvas{26, 56, 248, 328};
    vgrad(c, {canvas.x, canvas.y, canvas.w, 180}, rgb(0x203a6a), rgb(0x8aa6c8));
    disc(c, {210, 110}, 24, rgb(0xf4f0d8));
    polygon(c, {{canvas.x, 260}, {110, 190}, {190, 250}, {274, 200}, {274, 384}, {26, 384}},
            rgb(0x3a6a2a));
    fill(c, {canvas.x, 300, canvas.w, 84}, rgb(0x2f5a22));
    for (int i = 0; i < 4; ++i) disc(c, {120.0 + i * 9, 330}, 1.6, rgb(0x101010));
    outline(c, canvas, rgb(0x3a2a12), 4);
    // Frame 1 shows the painting alone. Later frames carry the lens from {300, 420} to {140, 330},
    // where it covers the four marks at x 120 to 147.
    if (self.currentFrame() == 1) return;
    // The magnifier glides in from the corner over the marks.
    Point lens{300 - p * 160, 420 - p * 90};
    line(c, {lens.x + 40, lens.y + 40}, {lens.x + 96, lens.y + 96}, rgb(0x6a4a22), 16);
    disc(c, lens, 66, rgb(0x5a5a5a));
    c.save();
    c.beginPath();
    c.arc(lens.x, lens.y, 58, 0, 6.2832);
    c.fill(rgb(0x2f5a22));
    c.restore();
    // The digits wait for the end of the glide, so no code shows while the lens is still moving.
    if (p >= 0.99) codePlate(c, {lens.x - 58, lens.y - 24, 116, 48}, 1, "1432", rgb(0xfff4c0));
    disc(c, lens, 58, rgb(0xffffff, 0.12));
    ring(c, lens, 60, rgb(0x2a2a2a), 6);
  });
  clip->setName("m1zoom4");
  clip->labels({{"s1", 1}});
  Clip41* raw = clip.get();
  Services* sv = &s;
  clip->onFirst([raw, sv] {
    raw->stop();
    settleMagnifier(*sv);
    if (sv->flag("i5_hit")) raw->gotoAndStop(kFrames);
  });
  clip->onLast([raw, sv] {
    raw->stop();
    sv->enabletrue();
    if (sv->currentScene() == "zoom4") sv->setHintVisible(1, !sv->flag("i5_hit"));
    settleMagnifier(*sv);
    sv->setFlag("Clue1_Saw", true);
  });
  return clip;
}

// The part rests on frame 1 while its flag is unset and jumps to its last frame once it's set, so
// a filled holder looks filled on a later visit. It takes no mouse input itself. The holders in
// room2_devices.cpp use it too, so a change here reaches both rooms.
Ptr receiverPart(Services& s, const std::string& flag, Rect area, Painter painter, int frames) {
  auto part = engine::make<Clip41>(s, frames, area, std::move(painter));
  part->mouseEnabled = false;
  Clip41* raw = part.get();
  Services* sv = &s;
  part->onFirst([raw, sv, flag, frames] {
    raw->stop();
    if (sv->flag(flag)) raw->gotoAndStop(frames);
  });
  part->onLast([raw] { raw->stop(); });
  return part;
}

Ptr torchHolder(Services& s) {
  constexpr int kFrames = 10;
  auto clip = engine::make<Clip41>(s, kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kFrames);
    stoneWall(c, {0, 0, 300, 440}, rgb(0x6a5e52));
    for (int i = 0; i < 4; ++i) {
      double x = 45 + i * 70;
      fill(c, {x - 20, 170, 40, 16}, rgb(0x2a2a2a), 4);  // the sconce's cup
      polygon(c, {{x - 20, 186}, {x + 20, 186}, {x + 6, 210}, {x - 6, 210}}, rgb(0x3a3a3a));
    }
    // The slab below hides the code until all four torches burn.
    fill(c, {30, 250, 240, 150}, rgb(0x2a2018), 10);
    codePlate(c, {40, 290, 220, 70}, 3, "2 1 3 4", rgb(0xf2d890));
    // The slab sinks into the floor.
    Rect slab{30, 250 + p * 150, 240, 150 * (1 - p)};
    // The slab's top drops as its height shrinks, which keeps the bottom at 400: at p = 0.5 it
    // spans 325 to 400.
    if (slab.h > 1) {
      vgrad(c, slab, rgb(0x8a7c6a), rgb(0x5a4e40), 10);
      outline(c, slab, rgb(0x2a2018), 3, 10);
    }
  });
  clip->setName("m1zoom8");
  clip->labels({{"s1", 1}});
  addNamed(*clip, "m1zoom81", dropArea({10, 40, 280, 190}));
  const char* names[] = {"m1zoom8a", "m1zoom8b", "m1zoom8c", "m1zoom8d"};
  const char* flags[] = {"i1_hit", "i2_hit", "i3_hit", "i4_hit"};
  for (int i = 0; i < 4; ++i) {
    // The parts are added without an offset, so their area and painter both use the rack's
    // coordinates, and the painter captures x by value. For i = 2 the torch stands at x = 185.
    double x = 45 + i * 70;
    addNamed(
        *clip, names[i],
        receiverPart(s, flags[i], {x - 30, 40, 60, 150}, [x](Canvas& c, const engine::Clip& self) {
          if (self.currentFrame() == 1) return;
          double p = progress(self.currentFrame(), 2, self.totalFrames());
          Rect box{x - 30, 60 + (1 - p) * 40, 60, 120};
          if (p >= 1) glow(c, {x, 80}, 50, rgb(0xffc040, 0.5));
          drawItem(c, 1, box);
        }));
  }
  Clip41* raw = clip.get();
  Services* sv = &s;
  clip->onFirst([raw, sv] {
    raw->stop();
    if (sv->flag("i1_hit") && sv->flag("i2_hit") && sv->flag("i3_hit") && sv->flag("i4_hit"))
      raw->gotoAndStop(kFrames);
  });
  clip->onLast([raw, sv] {
    raw->stop();
    sv->enabletrue();
    if (sv->currentScene() == "zoom10") sv->setHintVisible(5, false);
    sv->setFlag("Clue4_Saw", true);
  });
  return clip;
}

// The miniature shows the door open once door1_open is set and never plays the opening. The full
// door plays it when num6_Corrected is set and door1_open isn't; the last frame then sets
// door1_open, so later visits jump to the end.
Ptr roomDoor(Services& s, bool miniature) {
  constexpr int kFrames = 12;
  auto clip = engine::make<Clip41>(s, kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kFrames);
    stoneWall(c, {0, 0, 300, 440}, rgb(0x6e6254));
    fill(c, {40, 30, 220, 400}, rgb(0x2a2018), 12);
    // The passage beyond, lit from the second room.
    fill(c, {52, 42, 196, 388},
         Paint::radial(150, 240, 200, {{0, rgb(0xffe6a8)}, {1, rgb(0x6a4a2a)}}), 8);
    // At p = 1 the leaf keeps 15 percent of its width, 29.4 units, so a strip of the open door
    // stays in view at the left.
    double w = 196 * (1 - p * 0.85);
    Rect door{52, 42, w, 388};
    planks(c, door, rgb(0x7a4a22), 8);
    if (p < 0.6) {
      disc(c, {door.right() - 26, 240}, 9, rgb(0xd8b040));
      fill(c, {door.right() - 34, 256, 16, 22}, rgb(0x1a1a1a), 3);
    }
  });
  clip->setName("m1zoom18");
  engine::Clip* self = clip.get();
  clip->place("main2", kFrames, kFrames, [] { return navArea({60, 60, 180, 360}, false); });
  Clip41* raw = clip.get();
  Services* sv = &s;
  clip->onFirst([raw, sv, miniature] {
    raw->stop();
    bool solved = sv->flag("num6_Corrected"), open = sv->flag("door1_open");
    if (miniature) {
      if (open) raw->gotoAndStop(kFrames);
      return;
    }
    if (solved && open) {
      raw->gotoAndStop(kFrames);
    } else if (solved) {
      sv->playsound("dooropen");
      raw->gotoAndPlay(2);
    }
  });
  clip->onLast([raw, sv, self] {
    raw->stop();
    sv->setFlag("door1_open", true);
    if (auto* way = self->childByName("main2")) way->handCursor = true;
  });
  return clip;
}

}  // namespace level41::devices
