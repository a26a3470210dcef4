/*
 * Builds the pieces shared by the level's scenes: the painted content clip, tap areas, hint icons
 * and the shrunken devices of the room overviews. Each function returns a display object that its
 * caller adds to a scene. The content clip carries the offset to the scene area, so whatever is
 * added to it uses scene coordinates.
 */
#include "levels/level41/scene_kit.h"

#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "level_runtime/hint_icon.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/slot_clip.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/level41_strings.h"

namespace level41 {

using engine::Rect;

std::shared_ptr<engine::Clip> sceneClip(std::function<void(engine::Canvas&)> background) {
  auto scene = engine::make<engine::Clip>(1);
  scene->stop();
  scene->x = level_runtime::layout::kSceneArea.x;
  scene->y = level_runtime::layout::kSceneArea.y;
  scene->setArtRect({0, 0, kSceneW, kSceneH});
  // The clip owns the background function because it paints after this call has returned. Clipping
  // cuts off art that runs past the scene, such as room floor boards that end at x -80.
  scene->setPainter([background = std::move(background)](engine::Canvas& c, const engine::Clip&) {
    c.save();
    c.clipRect({0, 0, kSceneW, kSceneH});
    background(c);
    c.restore();
  });
  return scene;
}

Ptr navArea(Rect area, bool framed) {
  auto shape = engine::make<engine::Shape>(area, [area, framed](engine::Canvas& c) {
    if (!framed) return;
    kit::outline(c, {area.x + 1, area.y + 1, area.w - 2, area.h - 2}, kit::rgb(0xffe9a8, 0.35), 2,
                 8);
  });
  shape->handCursor = true;
  return shape;
}

Ptr hintIcon(const std::string& textKey, const std::string& language, engine::Rect panel) {
  level_runtime::HintLook look;
  look.icon = {10, 552, 46, 46};
  look.panel = panel;
  look.openArt = [icon = look.icon, panel](engine::Canvas& c) {
    engine::art::roundedPanel(c, panel, engine::art::palette::paper, engine::art::palette::wood,
                              14);
    kit::glow(c, icon.center(), 26, kit::rgb(0xffe680, 0.8));
    kit::disc(c, icon.center(), 15, kit::rgb(0xf2c14e));
  };
  look.text = level_runtime::centredText(18, engine::art::palette::ink);
  return level_runtime::hintIcon(look, text(textKey), language);
}

Ptr miniature(const std::shared_ptr<MiniatureServices>& services, const DeviceFactory& make,
              engine::Point at, double scale) {
  // The holder keeps the services alive as long as the device.
  struct Holder : engine::DisplayObject {
    // Members are destroyed before the base class that holds the children, so without this loop
    // the services would be released first.
    ~Holder() override {
      // The device goes before the services it refers to.
      while (!children().empty()) removeChild(children().back().get());
    }
    std::shared_ptr<MiniatureServices> services;
  };
  auto holder = engine::make<Holder>();
  holder->services = services;
  // The device keeps its own position inside the holder. For zoom1 the scale is 62 / 120, about
  // 0.517, and at.x is about 215.5, so an item at x 90 shows at 262.
  holder->x = at.x;
  holder->y = at.y;
  holder->scaleX = scale;
  holder->scaleY = scale;
  holder->mouseEnabled = false;
  holder->mouseChildren = false;
  Ptr device = make(*services);
  holder->addChild(device);
  return holder;
}

}  // namespace level41
