#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"

namespace level_runtime {

void LevelController::interaction() {
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  timers.clear(id);
  auto weak = weakSelf();
  id = timers.setInterval(1000, [weak] {
    if (auto self = weak.lock()) self->timerfun();
  });
  if (!record().has("saved")) {
    clockShown_ = "0:0";
    if (auto* field = screenObject<engine::TextField>("timeText")) field->setText(clockShown_);
  }
  if (auto* mute = screenObject("btnMute")) {
    mute->handCursor = true;
    mute->on(engine::EventType::Click, "soundActions", [this](engine::Event&) { soundActions(); });
  }
  if (auto* pause = screenObject("pausebut"))
    pause->on(engine::EventType::PointerDown, "pauseGame", [this](engine::Event&) { pauseGame(); });
}

void LevelController::timerfun() {
  if (pausevar) return;
  data_.setTimeCount(data_.timeCount + 1, record());
  if (def_->clockWritesSaved) record().set("saved", "saved");
  clockShown_ = level_runtime::clockText(data_.timeCount);
  if (auto* field = screenObject<engine::TextField>("timeText")) field->setText(clockShown_);
}

void LevelController::pauseGame() {
  pausevar = true;
  if (auto* overlay = screenObject<engine::Clip>("pauseMc")) overlay->gotoAndStop(2);
  if (engine::Engine::exists()) engine::Engine::current().audio().stopAll();
}

void LevelController::resetpause() {
  auto* overlay = screenObject<engine::Clip>("pauseMc");
  if (overlay) {
    if (auto* mc = overlay->childByName("MC")) mc->off(engine::EventType::Click, "resetpause");
    overlay->gotoAndStop(1);
  }
  soundreset();
}

void LevelController::soundreset() {
  pausevar = false;
  auto* overlay = screenObject<engine::Clip>("pauseMc");
  if (sount && overlay && overlay->currentFrame() != 1) pausevar = true;
}

void LevelController::soundActions() {
  if (auto* mute = screenObject<engine::Clip>("btnMute"))
    mute->gotoAndStop(mute->currentFrame() == 1 ? 2 : 1);
  if (auto* h = host()) h->mutefun();
}

void LevelController::removel() {
  if (!engine::Engine::exists()) return;
  auto& engine = engine::Engine::current();
  engine.audio().stopAll();
  engine.timers().clear(id);
  id = 0;
  for (int n = 1; n <= kSlotCount; ++n)
    if (SlotClip* s = slot(n)) {
      s->off(engine::EventType::PointerDown, "downFun");
      if (def_->removelDropsHover) {
        s->off(engine::EventType::PointerOver, "mouseOver");
        s->off(engine::EventType::PointerOut, "mouseOut");
      }
    }
  if (auto* mute = screenObject("btnMute")) mute->off(engine::EventType::Click, "soundActions");
  if (auto* pause = screenObject("pausebut"))
    pause->off(engine::EventType::PointerDown, "pauseGame");
  off(engine::EventType::PointerUp, "upFun");
  off(engine::EventType::PointerLeave, "upFun1");
  off(engine::EventType::Click, "zoomFun");
}

}  // namespace level_runtime
