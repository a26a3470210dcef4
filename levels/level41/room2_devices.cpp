/*
 * Builds holders that open once their tokens are in, a book with something hidden in it, and the
 * exit door with its small copy. The holders use receiverPart for their tokens; flags decide on
 * entry whether a clip jumps to its last frame, and the last-frame step does what follows, such as
 * hiding a hint, noting a clue or changing the scene. Items found inside are offered on the last
 * frame, once the cover has moved away. Lids, boards and covers are painted after their contents,
 * so drawing order does the hiding.
 */
#include "level_runtime/world_clips/click_reveal_clip.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"
#include "levels/level41/item_art.h"
#include "levels/level41/scene_kit.h"

namespace level41::devices {

using namespace kit;

namespace {

constexpr int kReceiverFrames = 10;

// A token settling into its recess.
Painter tokenPart(int picture, Rect box) {
  // picture and box are captured by value because the painter runs after this call has returned.
  // The token drops 50 units into place as p goes from 0 to 1; halfway it's 25 above its box.
  return [picture, box](Canvas& c, const engine::Clip& self) {
    if (self.currentFrame() == 1) return;
    double p = progress(self.currentFrame(), 2, self.totalFrames());
    Rect at{box.x, box.y - (1 - p) * 50, box.w, box.h};
    drawItem(c, picture, at);
  };
}

// A pedestal with two recesses of one shape; its lid slides open once both
// are filled.
Ptr pairReceiver(Services& s, const std::string& name, Shape shape, const Color& colour,
                 std::vector<std::string> flags, int picture, Painter inside,
                 std::function<void(Services&)> onOpen) {
  auto clip = engine::make<Clip41>(
      s, kReceiverFrames, kBox, [shape, colour, inside](Canvas& c, const engine::Clip& self) {
        double p = progress(self.currentFrame(), 1, kReceiverFrames);
        stoneWall(c, {0, 0, 300, 440}, rgb(0x5a5448));
        vgrad(c, {30, 60, 240, 360}, rgb(0x9a8c78), rgb(0x5e5244), 12);
        outline(c, {30, 60, 240, 360}, rgb(0x2a2218), 3, 12);
        for (int i = 0; i < 2; ++i) {
          // Recesses start at x 52 and 164 and are 84 wide. The token boxes below start at 60 and
          // 172 and are 68 wide, an inset of 8 on each side, so both formulas must change
          // together.
          Rect recess{52.0 + i * 112, 86, 84, 84};
          fill(c, recess, rgb(0x2a2218), 10);
          symbolOutline(c, shape, {recess.x + 10, recess.y + 10, 64, 64}, colour, 4);
        }
        // The compartment under the lid.
        Rect well{60, 210, 180, 180};
        fill(c, well, rgb(0x1a120c), 10);
        // inside may be empty, as triangleReceiver passes nullptr. It's painted before the lid so
        // that the lid covers it.
        if (inside) inside(c, self);
        Rect lid{60, 210 + p * 176, 180, 180 * (1 - p)};
        if (lid.h > 1) {
          vgrad(c, lid, rgb(0x8a7c68), rgb(0x4e4236), 10);
          outline(c, lid, rgb(0x2a2218), 3, 10);
        }
      });
  clip->setName(name);
  clip->labels({{"s1", 1}});
  for (int i = 0; i < 2; ++i) {
    Rect box{60.0 + i * 112, 94, 68, 68};
    addNamed(*clip, name + (i == 0 ? "a" : "b"),
             receiverPart(s, flags[static_cast<std::size_t>(i)], box, tokenPart(picture, box)));
  }
  Clip41* raw = clip.get();
  Services* sv = &s;
  clip->onFirst([raw, sv, flags] {
    raw->stop();
    // Indexes 0 and 1 are read without a check, so callers must pass at least two flags, in the
    // order of parts a and b.
    if (sv->flag(flags[0]) && sv->flag(flags[1])) raw->gotoAndStop(kReceiverFrames);
  });
  clip->onLast([raw, sv, onOpen] {
    raw->stop();
    // A return visit jumps to this frame too, so the callback has to bear repeats. It must not be
    // empty: unlike inside, it's called without a test.
    onOpen(*sv);
  });
  return clip;
}

}  // namespace

Ptr triangleReceiver(Services& s) {
  auto clip = pairReceiver(s, "m2zoom23", Shape::Triangle, rgb(0x3fae4a), {"i11_hit", "i12_hit"},
                           11, nullptr, [](Services& sv) {
                             if (sv.currentScene() == "zoom23") sv.setHintVisible(10, false);
                           });
  // pairReceiver hands its clip back as a Ptr, and the cast is valid because it builds a Clip41.
  // Should it ever build another type, this line must change as well.
  static_cast<Clip41&>(*clip).offer(
      {obj1Offer(6, "button_taken", kReceiverFrames, {105, 250}, 90)});
  return clip;
}

Ptr symbolReceiver(Services& s) {
  return pairReceiver(
      s, "m2zoom29", Shape::Diamond, rgb(0x22b8b0), {"i15_hit", "i16_hit"}, 15,
      [](Canvas& c, const engine::Clip& self) {
        if (self.currentFrame() < kReceiverFrames) return;
        emblem(c, 8, {150, 250}, 22);
        text(c, "1 2 4 3", {70, 290, 160, 70}, 34, rgb(0xf2d890));
      },
      [](Services& sv) {
        if (sv.currentScene() == "zoom29") sv.setHintVisible(13, false);
        sv.setFlag("Clue8_Saw", true);
      });
}

Ptr keyedSlots(Services& s) {
  struct Slot {
    const char* name;
    int picture;
    const char* flag;
  };
  // Static storage matters: the painter and the frame steps read this table without capturing it,
  // after the function has returned. The row order gives the place on the board, two per row, so C
  // with i = 2 sits at the left of the middle row.
  static const Slot slots[] = {{"A", 10, "i10_hit"}, {"B", 8, "i8_hit"},   {"C", 13, "i13_hit"},
                               {"D", 9, "i9_hit"},   {"E", 17, "i17_hit"}, {"F", 14, "i14_hit"}};
  auto clip =
      engine::make<Clip41>(s, kReceiverFrames, kBox, [](Canvas& c, const engine::Clip& self) {
        double p = progress(self.currentFrame(), 1, kReceiverFrames);
        stoneWall(c, {0, 0, 300, 440}, rgb(0x4e4a50));
        // The diamond's niche behind the two halves of the board.
        fill(c, {30, 30, 240, 380}, rgb(0x120c10), 12);
        // The halves slide apart into the wall.
        double shift = p * 118;
        // Each 120-wide half moves by up to 118 units, which leaves 2 units showing at either
        // edge. The clip rectangle cuts off what slides past the niche.
        c.save();
        c.clipRect({30, 30, 240, 380});
        for (int half = 0; half < 2; ++half) {
          Rect r{half == 0 ? 30 - shift : 150 + shift, 30, 120, 380};
          vgrad(c, r, rgb(0x8a8290), rgb(0x4a4452), 12);
          outline(c, r, rgb(0x1a161e), 3, 12);
        }
        c.restore();
        if (self.currentFrame() > 1) return;
        for (int i = 0; i < 6; ++i) {
          Rect recess{50.0 + (i % 2) * 120, 50.0 + (i / 2) * 120, 80, 80};
          fill(c, recess, rgb(0x1a161e), 10);
          Shape shape = Shape::Square;
          Color colour;
          symbolLook(slots[i].picture, shape, colour);
          symbolOutline(c, shape, {recess.x + 10, recess.y + 10, 60, 60}, colour, 4);
        }
      });
  clip->setName("m2zoom32");
  clip->labels({{"s1", 1}});
  addNamed(*clip, "m2zoom32a", dropArea({30, 30, 240, 380}));
  for (int i = 0; i < 6; ++i) {
    Rect box{56.0 + (i % 2) * 120, 56.0 + (i / 2) * 120, 68, 68};
    auto part = receiverPart(s, slots[i].flag, box, tokenPart(slots[i].picture, box));
    addNamed(*clip, slots[i].name, part);
  }
  clip->offer({obj1Offer(7, "diamond_taken", kReceiverFrames, {100, 160}, 100)});
  Clip41* raw = clip.get();
  Services* sv = &s;
  clip->onFirst([raw, sv] {
    raw->stop();
    for (const Slot& slot : slots)
      if (!sv->flag(slot.flag)) return;
    raw->gotoAndStop(kReceiverFrames);
  });
  // The tokens are clips of their own and don't move with the painted halves, so they vanish as
  // the slide begins. The last-frame step repeats this for a jump that skips frame 2.
  clip->onFrame(2, [raw] {
    for (const Slot& slot : slots)
      if (auto* part = raw->childByName(slot.name)) part->visible = false;
  });
  clip->onLast([raw] {
    raw->stop();
    for (const Slot& slot : slots)
      if (auto* part = raw->childByName(slot.name)) part->visible = false;
  });
  return clip;
}

Ptr book(Services& s) {
  level_runtime::ClickRevealMember m;
  m.totalFrames = 10;
  m.button = "oc";
  m.buttonArt = {{0, 0, 220, 300}, [](Canvas&, const engine::Clip&) {}};
  // The unpainted button covers the closed book exactly: 220 by 300 at {40, 70}, the same area as
  // the cover and the pages.
  m.buttonAt = {40, 70};
  m.clickFlag = "book_click";
  m.extraSounds = {"Dunmarrow _book"};
  m.pickups = {obj1Offer(17, "diamondsymble3_taken", 10, {105, 170}, 90)};
  m.art = {kBox, [](Canvas& c, const engine::Clip& self) {
             double p = progress(self.currentFrame(), 1, 10);
             planks(c, {0, 320, 300, 120}, rgb(0x6a4424));  // the table
             shadow(c, {40, 350, 220, 40}, 0.4);
             // The pages, cut out in the middle where something is hidden.
             fill(c, {40, 70, 220, 300}, rgb(0xf0e4c8), 8);
             fill(c, {90, 150, 120, 140}, rgb(0x8a6a44), 6);
             outline(c, {90, 150, 120, 140}, rgb(0x5a4424), 3, 6);
             // The cover swings open to the left.
             double w = 220 * (1 - p);
             if (w > 2) {
               // The right edge stays at 260 while the left edge moves: at p = 0.5 the cover
               // starts at x = 150 and is 110 wide, too narrow for the gilt frame, which needs
               // more than 120.
               Rect cover{40 + (220 - w), 70, w, 300};
               vgrad(c, cover, rgb(0x8a2a2a), rgb(0x4a1010), 8);
               outline(c, cover, rgb(0x2a0808), 3, 8);
               if (w > 120) {
                 outline(c, {cover.x + 20, 100, w - 40, 240}, rgb(0xd8b040), 2, 6);
                 symbol(c, Shape::Diamond, {cover.center().x - 24, 190, 48, 60}, rgb(0xd8b040));
               }
             }
           }};
  auto made = engine::make<level_runtime::ClickRevealClip>(s, std::move(m));
  made->setName("m2zoom31");
  return made;
}

// The door has one frame; the lock is a 12-frame clip of its own, and its last frame shows main2.
// With i7_hit already set, the lock jumps to that frame on entry, so the door leads on without
// another drop.
Ptr exitDoor(Services& s) {
  auto door = engine::make<Clip41>(s, 1, kBox, [](Canvas& c, const engine::Clip&) {
    stoneWall(c, {0, 0, 300, 440}, rgb(0x5e5648));
    fill(c, {30, 20, 240, 420}, rgb(0x1a140e), 14);
    Rect leaf{42, 32, 216, 408};
    vgrad(c, leaf, rgb(0x5a6a72), rgb(0x2e3a40), 10);
    for (double y = 70; y < 440; y += 80) line(c, {42, y}, {258, y}, rgb(0x1e262a), 4);
    outline(c, leaf, rgb(0x101418), 4, 10);
  });
  door->setName("m2zoom33");
  door->labels({{"s1", 1}});
  constexpr int kLockFrames = 12;
  auto lockAnimation = engine::make<
      Clip41>(s, kLockFrames, Rect{0, 0, 120, 140}, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kLockFrames);
    disc(c, {60, 70}, 56, rgb(0x8a7a4a));
    ring(c, {60, 70}, 56, rgb(0x3a2e10), 4);
    disc(c, {60, 70}, 44, rgb(0x2a2418));
    if (self.currentFrame() == 1) {
      // The socket shows the shape it wants.
      polygonStroke(c, {{38, 52}, {82, 52}, {96, 66}, {60, 112}, {24, 66}}, rgb(0x6fd6f2, 0.8), 3);
      return;
    }
    drawItem(c, 7, {22, 30, 76, 76});
    glow(c, {60, 70}, 30 + p * 40, rgb(0x9fe8ff, 0.3 + 0.5 * p));
    // The bolts draw back.
    c.save();
    c.translate(60, 70);
    c.rotate(p * 1.57);
    line(c, {-54, 0}, {54, 0}, rgb(0xd8c890), 5);
    c.restore();
  });
  Clip41* lockRaw = lockAnimation.get();
  Services* sv = &s;
  lockAnimation->onFirst([lockRaw, sv] {
    lockRaw->stop();
    if (sv->flag("i7_hit")) lockRaw->gotoAndStop(kLockFrames);
  });
  lockAnimation->onLast([lockRaw, sv] {
    lockRaw->stop();
    sv->showScene("main2");
  });
  addNamed(*door, "A", lockAnimation, 90, 150);
  addNamed(*door, "m2zoom33a", dropArea({0, 0, 120, 140}), 90, 150);
  return door;
}

Ptr exitDoorMiniature() {
  constexpr int kFrames = 24;
  auto clip = partClip(kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 2, kFrames);
    // The progress range starts at frame 2, so frame 1 lies outside it and is set to fully closed
    // by hand.
    if (self.currentFrame() == 1) p = 0;
    stoneWall(c, {0, 0, 300, 440}, rgb(0x5e5648));
    fill(c, {30, 20, 240, 420},
         Paint::radial(150, 230, 260, {{0, rgb(0xfff6d8)}, {1, rgb(0xd8b060)}}), 14);
    double w = 216 * (1 - p);
    if (w > 1) {
      Rect leaf{42, 32, w, 408};
      vgrad(c, leaf, rgb(0x5a6a72), rgb(0x2e3a40), 10);
      outline(c, leaf, rgb(0x101418), 4, 10);
      if (w > 110) {
        disc(c, {leaf.x + 150, 220}, 40, rgb(0x8a7a4a));
        disc(c, {leaf.x + 150, 220}, 28, rgb(0x2a2418));
      }
    }
  });
  clip->setName("m2zoom33");
  // s1 is the closed door and s2 the first frame of the opening. Played from s2, the clip runs to
  // frame 24, where the action below stops it.
  clip->addLabel("s1", 1);
  clip->addLabel("s2", 2);
  engine::Clip* raw = clip.get();
  clip->setFrameAction(kFrames, [raw] { raw->stop(); });
  return clip;
}

}  // namespace level41::devices
