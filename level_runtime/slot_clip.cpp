/*
 * Stopped clips that paint themselves through a drawing function handed in at construction. The
 * painter of the slot and of the hint reads the current frame at paint time, so sending such a
 * clip to another frame is all it takes to change its picture. The flying picture has a single
 * frame and keeps its picture number instead.
 */
#include "level_runtime/slot_clip.h"

#include <algorithm>

#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "level_runtime/screen_art.h"

namespace level_runtime {

namespace palette = engine::art::palette;

// At least one frame, even for a count of 0. The item is drawn 4 units inside the slot on each
// side, hence 8 off width and height; without a drawer the slot stays blank.
SlotClip::SlotClip(int frames, ItemDrawer drawer) : Clip(std::max(1, frames)) {
  stop();
  setArtRect(layout::kSlotArt);
  setPainter([drawer = std::move(drawer)](engine::Canvas& c, const engine::Clip& self) {
    const engine::Rect box = layout::kSlotArt;
    c.beginPath();
    c.roundedRect(box, 10);
    c.fill(engine::Paint::linear(
               box.x, box.y, box.x, box.bottom(),
               {{0, palette::paper}, {1, engine::art::darker(palette::paper, 0.15)}}),
           true);
    c.stroke(palette::wood, 2);
    if (drawer) drawer(c, self.currentFrame(), {box.x + 4, box.y + 4, box.w - 8, box.h - 8});
  });
}

FlyClip::FlyClip(int picture, ItemDrawer drawer) : Clip(1) {
  stop();
  mouseEnabled = false;
  mouseChildren = false;
  const engine::Rect box{-32, -32, 64, 64};
  setArtRect(box);
  setPainter([picture, box, drawer = std::move(drawer)](engine::Canvas& c, const engine::Clip&) {
    if (drawer) drawer(c, picture, box);
  });
}

HintClip::HintClip(engine::Rect icon, HintArt openArt, int price) : Clip(2) {
  stop();
  handCursor = true;
  setArtRect(icon);
  setPainter([icon, openArt = std::move(openArt)](engine::Canvas& c, const engine::Clip& self) {
    if (self.currentFrame() == 2) {
      if (openArt) openArt(c);
      return;
    }
    // A glowing bulb.
    engine::Point centre = icon.center();
    double r = std::min(icon.w, icon.h) * 0.36;
    c.beginPath();
    c.arc(centre.x, centre.y - r * 0.2, r, 0, 6.2832);
    c.fill(engine::Paint::radial(centre.x, centre.y - r * 0.4, r,
                                 {{0, palette::white}, {1, palette::gold}}),
           true);
    c.stroke(palette::ink, 2);
    c.beginPath();
    c.rect({centre.x - r * 0.45, centre.y + r * 0.75, r * 0.9, r * 0.5});
    c.fill(engine::Color::rgb(0x888888));
  });
  // The badge is a child, not part of the painter, so it is drawn on both frames. Its circle fills
  // its rectangle: centre right-18+11 = right-7, radius 11.
  auto badge = engine::make<engine::Shape>(
      engine::Rect{icon.right() - 18, icon.y - 4, 22, 22}, [icon, price](engine::Canvas& c) {
        engine::art::badge(c, {icon.right() - 7, icon.y + 7}, 11, std::to_string(price));
      });
  badge->setName("reduced");
  badge->mouseEnabled = false;
  addChild(badge);
}

}  // namespace level_runtime
