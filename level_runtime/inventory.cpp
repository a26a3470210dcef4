#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace {

amf3::Value filledEntry(int picture, const std::string& code) {
  return amf3::makeArray({true, true, picture, code});
}

// An entry is a filled slot only with at least four elements.
bool readEntry(const amf3::Value& v, bool& placed, bool& shown, int& picture, std::string& code) {
  auto list = v.asArray();
  if (!list || list->dense.size() < 4) return false;
  placed = list->dense[0].asBool();
  shown = list->dense[1].asBool();
  picture = static_cast<int>(list->dense[2].asInt());
  code = list->dense[3].asString();
  return true;
}

}  // namespace

SlotClip* LevelController::slot(int number) const {
  if (content_.expired() || number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(number - 1)];
}

SlotClip* LevelController::slotNamed(const std::string& name) const {
  if (name.size() < 2 || name[0] != 'i') return nullptr;
  int n = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return nullptr;
    n = n * 10 + (name[i] - '0');
    if (n > kSlotCount) return nullptr;
  }
  return slot(n);
}

int LevelController::checkEmpyplace() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (auto* s = slot(n); s && !s->placed) return n;
  return 0;
}

void LevelController::clickFunction(int picture, const std::string& takenFlag) {
  if (!engine::Engine::exists() || content_.expired()) return;
  enablefalse();
  auto fly = engine::make<FlyClip>(picture, def_->drawItem ? def_->drawItem : drawPlainItem);
  fly->setName("tweenMc");
  engine::Point at = stageToLocal(engine::Engine::current().pointer());
  fly->x = at.x;
  fly->y = at.y;
  addChild(fly);
  int target = checkEmpyplace();
  SlotClip* destination = slot(target);
  if (!destination) {
    // No free slot: nothing to fly to, and input must not stay locked.
    removeChild(fly.get());
    enabletrue();
    return;
  }
  engine::TweenTo to;
  to.x = mcContent()->x + 70;
  // The panel's own offset below the banner is added so the picture lands on
  // the slot wherever the panel stands.
  to.y = mcContent()->y + nums + destination->y + 70;
  to.scaleX = 0.5;
  to.scaleY = 0.5;
  auto weak = weakSelf();
  std::weak_ptr<engine::DisplayObject> weakFly = fly;
  engine::Engine::current().tweens().to(
      fly, to, 500, engine::Ease::QuadOut, [weak, weakFly, target, picture, takenFlag] {
        auto self = weak.lock();
        auto flyer = weakFly.lock();
        if (!self) return;
        SlotClip* s = self->slot(target);
        if (!s) {
          // The game screen ended during the flight: the item is not taken.
          if (flyer) flyer->removeFromParent();
          self->enabletrue();
          return;
        }
        s->placed = true;
        s->visible = true;
        s->gotoAndStop(picture);
        s->scaleX = 0;
        s->scaleY = 0;
        engine::TweenTo grow;
        grow.scaleX = 1;
        grow.scaleY = 1;
        engine::Engine::current().tweens().to(s->ptr(), grow, 200, engine::Ease::QuadOut, [weak] {
          if (auto again = weak.lock()) again->enabletrue();
        });
        std::string code = numbered("i", picture);
        self->record().set(numbered("inven", target), filledEntry(picture, code));
        self->setFlag(takenFlag, true);
        s->strName = code;
        if (flyer) {
          flyer->visible = false;
          flyer->removeFromParent();
        }
        self->record().set("saved", "saved");
      });
}

void LevelController::visiblefalse(int picture) {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    if (!s || s->currentFrame() != picture) continue;
    s->visible = false;
    s->placed = false;
    rearrange();
    return;
  }
}

void LevelController::visibletrue(int picture) {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    if (!s || s->currentFrame() != picture) continue;
    s->visible = true;
    s->placed = true;
    rearrange();
    return;
  }
}

void LevelController::rearrange() {
  if (content_.expired()) return;
  for (int i = 1; i < kSlotCount; ++i) {
    SlotClip* here = slot(i);
    SlotClip* next = slot(i + 1);
    if (here->placed) continue;
    if (!next->placed) break;
    here->gotoAndStop(next->currentFrame());
    here->strName = next->strName;
    if (!next->visible) {
      here->visible = false;
      lastobj = here->name();
    } else {
      here->visible = true;
    }
    next->visible = false;
    next->placed = false;
    here->placed = true;
  }
  restore();
}

void LevelController::restore() {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    if (!s) return;
    std::string key = numbered("inven", n);
    if (s->placed)
      record().set(key, filledEntry(s->currentFrame(), s->strName));
    else
      record().set(key, amf3::makeArray());
  }
}

void LevelController::hideinventary() {
  if (content_.expired()) return;
  posXarray.assign(1, 0.0);
  posYarray.assign(1, 0.0);
  bool newGame = !record().has("saved");
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    std::string key = numbered("inven", n);
    bool placed = false, shown = false;
    int picture = 0;
    std::string code;
    if (newGame) {
      record().set(key, amf3::makeArray());
      s->placed = false;
      s->visible = false;
    } else if (readEntry(record().value(key), placed, shown, picture, code)) {
      s->placed = placed;
      s->visible = shown;
      s->gotoAndStop(picture);
      s->strName = code;
    } else {
      s->placed = false;
      s->visible = false;
    }
    s->mouseChildren = false;
    s->handCursor = true;
    s->on(engine::EventType::PointerDown, "downFun", [this](engine::Event& e) { downFun(e); });
    s->on(engine::EventType::PointerOver, "mouseOver",
          [this, s](engine::Event&) { hoverOver(*s); });
    s->on(engine::EventType::PointerOut, "mouseOut", [this](engine::Event&) { hoverOut(); });
    posXarray.push_back(s->x);
    posYarray.push_back(s->y);
  }
  on(engine::EventType::PointerUp, "upFun", [this](engine::Event& e) { upFun(e); });
  on(engine::EventType::PointerLeave, "upFun1", [this](engine::Event& e) { upFun1(e); });
}

void LevelController::hoverOver(SlotClip& s) {
  auto* label = screenObject<engine::TextField>("txtObject");
  if (!label || !s.placed || !s.visible) return;
  int picture = s.currentFrame();
  const auto& names = def_->itemNames;
  label->setText(picture >= 0 && picture < static_cast<int>(names.size())
                     ? names[static_cast<std::size_t>(picture)]
                     : "");
  label->visible = true;
}

void LevelController::hoverOut() {
  if (def_->hoverEmptiedOnLeave) {
    if (auto* label = screenObject<engine::TextField>("txtObject")) label->setText("");
    return;
  }
  if (auto* label = screenObject("txtObject")) label->visible = false;
}

}  // namespace level_runtime
