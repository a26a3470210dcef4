/*
 * Runs a one-second interval that advances the level's saved play time and its text field, and
 * wires the pause and mute buttons by instance name. interaction() must run once the screen's
 * objects exist, since missing ones are skipped without error; disarm() undoes it. Pausing leaves
 * the interval running and makes each tick return early through the controller's pausevar.
 */
#include "level_runtime/play_clock.h"

#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"

namespace level_runtime {

PlayClock::~PlayClock() {
  if (engine::Engine::exists()) engine::Engine::current().timers().clear(id_);
}

void PlayClock::interaction() {
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  // Drops the interval of an earlier call, so entering the screen again never counts two seconds
  // per second.
  timers.clear(id_);
  // The weak reference lets a tick that outlives the controller do nothing.
  auto weak = gm_.weakSelf();
  id_ = timers.setInterval(1000, [weak] {
    if (auto self = weak.lock()) self->clock().timerfun();
  });
  if (!gm_.record().has("saved")) {
    shown_ = "0:0";
    if (auto* field = gm_.screenObject<engine::TextField>("timeText")) field->setText(shown_);
  }
  if (auto* mute = gm_.screenObject("btnMute")) {
    mute->handCursor = true;
    mute->on(engine::EventType::Click, "soundActions", [this](engine::Event&) { soundActions(); });
  }
  if (auto* pause = gm_.screenObject("pausebut"))
    pause->on(engine::EventType::PointerDown, "pauseGame", [this](engine::Event&) { pauseGame(); });
}

void PlayClock::timerfun() {
  if (gm_.pausevar) return;
  LevelData& data = gm_.data();
  // The count stops at the longest play time a save can hold.
  data.setTimeCount(std::min(data.timeCount + 1, kMaxPlaySeconds), gm_.record());
  // Once this is written, interaction() no longer resets the text to "0:0".
  if (gm_.definition().clockWritesSaved) gm_.record().set("saved", "saved");
  shown_ = level_runtime::clockText(data.timeCount);
  if (auto* field = gm_.screenObject<engine::TextField>("timeText")) field->setText(shown_);
}

void PlayClock::pauseGame() {
  gm_.pausevar = true;
  if (auto* overlay = gm_.screenObject<engine::Clip>("pauseMc")) overlay->gotoAndStop(2);
  if (engine::Engine::exists()) engine::Engine::current().audio().stopAll();
}

void PlayClock::resetpause() {
  auto* overlay = gm_.screenObject<engine::Clip>("pauseMc");
  if (overlay) {
    if (auto* mc = overlay->childByName("MC")) mc->off(engine::EventType::Click, "resetpause");
    overlay->gotoAndStop(1);
  }
  // Runs after the overlay is back on frame 1; otherwise soundreset() would see it open and pause
  // again during play.
  soundreset();
}

void PlayClock::soundreset() {
  gm_.pausevar = false;
  auto* overlay = gm_.screenObject<engine::Clip>("pauseMc");
  // An overlay still open during play keeps the level paused, even when only the sound is being
  // restored.
  if (sount_ && overlay && overlay->currentFrame() != 1) gm_.pausevar = true;
}

void PlayClock::soundActions() {
  if (auto* mute = gm_.screenObject<engine::Clip>("btnMute"))
    mute->gotoAndStop(mute->currentFrame() == 1 ? 2 : 1);
  if (auto* h = gm_.host()) h->mutefun();
}

void PlayClock::setMuteFrame() {
  auto* mute = gm_.screenObject<engine::Clip>("btnMute");
  auto* h = gm_.host();
  if (mute) mute->gotoAndStop(h && !h->effectsoundoff ? 2 : 1);
}

void PlayClock::disarm() {
  if (engine::Engine::exists()) engine::Engine::current().timers().clear(id_);
  id_ = 0;
  if (auto* mute = gm_.screenObject("btnMute")) mute->off(engine::EventType::Click, "soundActions");
  if (auto* pause = gm_.screenObject("pausebut"))
    pause->off(engine::EventType::PointerDown, "pauseGame");
}

}  // namespace level_runtime
