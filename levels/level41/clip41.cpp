/*
 * Provides the building blocks for level 41's clips: a base clip, animated parts, pick-up records
 * and shapes without a picture for clicks and drops. The helpers return unattached objects, which
 * addNamed then names, shifts and hands to a parent.
 */
#include "levels/level41/clip41.h"

#include "engine/shapes.h"
#include "levels/level41/item_art.h"

namespace level41 {

Clip41::Clip41(Services& services, int frames, engine::Rect area, Painter painter)
    : WorldClip(services, frames) {
  setArtRect(area);
  // An empty painter is replaced by one that draws nothing, so callers may omit the art.
  setPainter(painter ? std::move(painter) : [](engine::Canvas&, const engine::Clip&) {});
}

// Counts only listeners registered under kClickKey; those under other keys do not arm the target.
bool Clip41::armed(const engine::DisplayObject& target) {
  return target.hasListener(engine::EventType::Click, kClickKey) ||
         target.hasListener(engine::EventType::PointerDown, kClickKey);
}

std::shared_ptr<engine::Clip> partClip(int frames, engine::Rect area, Painter painter) {
  auto clip = engine::make<engine::Clip>(frames);
  clip->setArtRect(area);
  clip->setPainter(std::move(painter));
  // The clip stores this action, so capturing the shared pointer would make it own itself and
  // never be freed.
  engine::Clip* raw = clip.get();
  clip->setFrameAction(1, [raw] { raw->stop(); });
  return clip;
}

engine::DisplayObject* addNamed(engine::DisplayObject& parent, const std::string& name, Ptr child,
                                double x, double y) {
  child->setName(name);
  // Added to the child's own offset: a child at 5 placed at 100 ends at 105.
  child->x += x;
  child->y += y;
  return parent.addChild(std::move(child));
}

level_runtime::PickupItem pickupItem(int picture, const std::string& takenFlag, double size) {
  level_runtime::PickupItem item;
  item.picture = picture;
  item.takenFlag = takenFlag;
  item.art.area = {0, 0, size, size};
  // Captures by value because the painter runs after this function has returned.
  item.art.painter = [picture, size](engine::Canvas& c, const engine::Clip&) {
    kit::shadow(c, {size * 0.1, size * 0.78, size * 0.8, size * 0.22}, 0.35);
    drawItem(c, picture, {0, 0, size, size});
  };
  return item;
}

level_runtime::PickupOffer obj1Offer(int picture, const std::string& takenFlag, int frame,
                                     engine::Point at, double size) {
  level_runtime::PickupOffer offer;
  offer.child = "obj1";
  offer.frame = frame;
  offer.item = pickupItem(picture, takenFlag, size);
  offer.at = at;
  return offer;
}

Ptr hitArea(engine::Rect area) {
  auto shape = engine::make<engine::Shape>(area, nullptr);
  shape->handCursor = true;
  return shape;
}

Ptr dropArea(engine::Rect area) {
  auto shape = engine::make<engine::Shape>(area, nullptr);
  // Keeps the area from taking pointer input itself.
  shape->mouseEnabled = false;
  return shape;
}

}  // namespace level41
