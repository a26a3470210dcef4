/*
 * Switches hint icons between frame 1, closed, and frame 2, open, taking payment first where the
 * level charges. A press reaches roll1fun1, which toggles a free or already paid hint, takes coins
 * from the host's total, or asks the host and gets the answer through roll1puzfun1. The roll flag
 * in the level data records that a hint is paid.
 */
#include "level_runtime/hints.h"

#include "level_runtime/level_controller.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace {

// "hint12" gives 12. A bare "hint", other characters after it or a number above 1000 give 0, which
// roll1fun1 ignores; the cap also keeps n from overflowing.
int hintNumber(const std::string& name) {
  if (name.rfind("hint", 0) != 0 || name.size() == 4) return 0;
  int n = 0;
  for (std::size_t i = 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
    if (n > 1000) return 0;
  }
  return n;
}

void toggle(engine::Clip& icon) {
  if (icon.currentFrame() == 1)
    icon.gotoAndStop(2);
  else if (icon.currentFrame() == 2)
    icon.gotoAndStop(1);
  if (auto* badge = icon.childByName("reduced")) badge->visible = false;
}

}  // namespace

void Hints::setHintVisible(int number, bool visible) {
  if (auto* icon = gm_.sceneObject(numbered("hint", number))) icon->visible = visible;
}

void Hints::armHint(int number, bool visible) {
  auto* icon = dynamic_cast<engine::Clip*>(gm_.sceneObject(numbered("hint", number)));
  if (!icon) return;
  icon->visible = visible;
  icon->gotoAndStop(1);
  icon->handCursor = true;
  icon->on(engine::EventType::PointerDown, "roll1fun1", [this](engine::Event& e) { roll1fun1(e); });
  // A free hint carries no price; a paid one shows it until it is paid.
  if (auto* badge = icon->childByName("reduced"))
    badge->visible = gm_.definition().paidHints && !gm_.data().roll(number);
}

void Hints::roll1fun1(engine::Event& event) {
  auto* icon = dynamic_cast<engine::Clip*>(event.currentTarget);
  if (!icon) return;
  int n = hintNumber(icon->name());
  if (n == 0) return;
  LevelData& data = gm_.data();
  data.hintnum = n;
  if (!gm_.definition().paidHints || data.roll(n)) {
    toggle(*icon);
    return;
  }
  auto* h = gm_.host();
  if (!h) return;
  auto weak = gm_.weakSelf();
  // The answer is for this icon, whatever happened to hintnum meanwhile (a
  // language change restores the level, another icon was pressed).
  auto answer = [weak, n](bool paid) {
    if (auto self = weak.lock()) {
      self->data().hintnum = n;
      self->hints().roll1puzfun1(paid);
    }
  };
  if (!h->dontshow_hintvar) {
    h->deductHintPuzzleCoins(1, 1, answer);
  } else if (h->totalCoins >= contract::HostShellContract::REQUIRED_HINT_PUZZLE_COINS) {
    h->totalCoins -= contract::HostShellContract::REQUIRED_HINT_PUZZLE_COINS;
    gm_.updateCoins();
    // Read before toggle changes the frame; the roll is recorded only when this press opens the
    // hint.
    bool opens = icon->currentFrame() == 1;
    toggle(*icon);
    if (opens) data.setRoll(n, true, gm_.record());
  } else {
    h->deductHintPuzzleCoins(1, 1, answer);
  }
}

void Hints::roll1puzfun1(bool paid) {
  gm_.enabletrue();
  if (paid) {
    int n = gm_.data().hintnum;
    if (auto* icon = dynamic_cast<engine::Clip*>(gm_.sceneObject(numbered("hint", n)))) {
      icon->gotoAndStop(2);
      if (auto* badge = icon->childByName("reduced")) badge->visible = false;
    }
    // Recorded even if the icon is not in the current scene, so the payment is not lost.
    gm_.data().setRoll(n, true, gm_.record());
  }
  gm_.updateCoins();
}

}  // namespace level_runtime
