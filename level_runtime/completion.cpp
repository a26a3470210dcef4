/*
 * Lays out the congratulations screen on one frame of the level and runs what happens on arriving
 * there. place() registers the makers of the screen's parts; congEntry() then finds those parts by
 * name, fills in the score, resets the level and connects the buttons. Calls meant for the host go
 * through small forwarders that do nothing when the level has no host. The names given in place()
 * and looked up in congEntry() must therefore stay the same.
 */
#include "level_runtime/completion.h"

#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace palette = engine::art::palette;
using engine::Canvas;

void Completion::place() {
  // Used as both first and last frame below, so these parts belong to this frame alone.
  const int f = gm_.definition().congFrame;
  gm_.place("congBg", f, f, [] {
    auto shape = engine::make<engine::Shape>(layout::kStage, [](Canvas& c) {
      c.beginPath();
      c.rect(layout::kStage);
      c.fill(engine::Paint::linear(
          0, 0, 0, 800, {{0, engine::Color::rgb(0x2f5d3a)}, {1, engine::Color::rgb(0x0e1f12)}}));
      engine::art::roundedPanel(c, {30, 68, 420, 224}, palette::paper, palette::woodDark, 24);
      for (int i = 0; i < 3; ++i) engine::art::star(c, {160.0 + i * 80, 182}, i == 1 ? 27 : 21);
    });
    // The background covers the whole stage and must not take pointer input itself.
    shape->mouseEnabled = false;
    return shape;
  });
  // The score stands in the card at the top: the host lays its more-games
  // overlay at (45, 300) and its social popup below that, over this screen.
  gm_.place("congTitle", f, f, [this] {
    return makeText("cong_title", gm_.language(), {50, 76, 380, 50}, 34, palette::ink);
  });
  gm_.place("congEscaped", f, f, [this] {
    return makeText("cong_escaped", gm_.language(), {50, 124, 380, 30}, 20, palette::ink);
  });
  gm_.place("congScoreLabel", f, f, [this] {
    return makeText("cong_score", gm_.language(), {50, 208, 380, 28}, 20, palette::wood);
  });
  gm_.place("score", f, f, [] { return makeField({50, 236, 380, 50}, 40, palette::ink); });
  gm_.place("playagnbtn", f, f, [this] {
    return makeTextButton("cong_play_again", gm_.language(), {80, 614, 320, 54}, palette::green);
  });
  gm_.place("MainMeneumc", f, f, [this] {
    return makeTextButton("cong_menu", gm_.language(), {80, 674, 320, 54}, palette::red);
  });
  // The further rate buttons and the link button, in a row at the foot of the
  // screen, clear of what the host lays over it.
  const LevelDefinition* d = &gm_.definition();
  const InterfaceButtons& want = d->interfaceButtons;
  // Numbering starts at rate button 2, so a rate of 0 or 1 adds none here; the link button adds
  // one.
  const int extras = std::max(want.rate - 1, 0) + (want.link ? 1 : 0);
  const double w = 150, gap = 16;
  // Centres the row on x = 240. Two extras take 2 * 150 + 16 = 316, so the first starts at 82 and
  // the second at 248.
  double x = 240 - (extras * w + (extras - 1) * gap) / 2;
  // Hands out the next slot and advances x, which it holds by reference. It must stay inside this
  // function; the makers below capture the finished rectangle by value instead.
  auto next = [&x, w, gap] {
    engine::Rect r{x, 736, w, 50};
    x += w + gap;
    return r;
  };
  for (int i = 2; i <= want.rate; ++i) {
    engine::Rect r = next();
    gm_.place(numbered("rateButton", i), f, f, [this, r] { return rateButton(r, 20); });
  }
  if (want.link) {
    engine::Rect r = next();
    // d is a pointer into the level's definition, which therefore has to outlive the button that
    // reads linkUrl when clicked.
    gm_.place("linkButton", f, f, [this, d, r] {
      auto b = makeTextButton("btn_link", gm_.language(), r, palette::blue);
      b->style().size = 20;
      b->on(engine::EventType::Click, "linkfun", [d](engine::Event&) {
        if (engine::Engine::exists()) engine::Engine::current().openLink(d->linkUrl);
      });
      return b;
    });
  }
}

engine::DisplayObjectPtr Completion::rateButton(const engine::Rect& r, double textSize) {
  auto b = makeTextButton("btn_rate", gm_.language(), r, palette::gold);
  b->style().size = textSize;
  b->on(engine::EventType::Click, "rFun", [this](engine::Event&) { rFun(); });
  return b;
}

// The score is worked out before resets(), so it uses the time count as play left it. The
// ShareFromNotice variant differs in three ways: it calls enabletrue() first, skips the rating
// check, and calls shared_object() last, after the menu button is connected.
void Completion::congEntry() {
  gm_.stop();
  const LevelDefinition& d = gm_.definition();
  bool notice = d.congHostCalls == CongHostCalls::ShareFromNotice;
  if (notice) gm_.enabletrue();
  if (auto* field = gm_.child<engine::TextField>("score"))
    field->setText(std::to_string(levelScore(gm_.data().timeCount, d.scoreBonus)));
  if (engine::Engine::exists()) engine::Engine::current().audio().stopAll();
  gm_.resets();
  // clear is a callable that may be unset, so it is tested before the call.
  if (gm_.sharedobj.clear) gm_.sharedobj.clear();
  if (auto* again = gm_.child<engine::DisplayObject>("playagnbtn"))
    again->on(engine::EventType::Click, "playagnfn", [this](engine::Event&) { playagnfn(); });
  gm_.clock().setInPlay(false);
  if (!notice) {
    checkRFun();
    shared_object();
  }
  if (auto* menu = gm_.child<engine::DisplayObject>("MainMeneumc"))
    menu->on(engine::EventType::Click, "ff", [this](engine::Event&) { ff(); });
  if (notice) shared_object();
}

void Completion::playagnfn() {
  // Resets and clears once more before the jump, so the level begins at "start" from a reset state
  // even if something changed while this screen was showing.
  gm_.resets();
  if (gm_.sharedobj.clear) gm_.sharedobj.clear();
  gm_.gotoAndStop("start");
}

void Completion::checkRFun() {
  if (auto* h = gm_.host()) h->checkRFun();
}

void Completion::shared_object() {
  if (auto* h = gm_.host()) h->shared_object(gm_.levelNumber());
}

void Completion::rFun() {
  if (auto* h = gm_.host()) h->rFun();
}

void Completion::ff() {
  if (auto* h = gm_.host()) h->MainMenu();
}

}  // namespace level_runtime
