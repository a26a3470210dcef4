#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace palette = engine::art::palette;
using engine::Canvas;

void LevelController::placeCompletion() {
  const int f = def_->congFrame;
  place("congBg", f, f, [] {
    auto shape = engine::make<engine::Shape>(layout::kStage, [](Canvas& c) {
      c.beginPath();
      c.rect(layout::kStage);
      c.fill(engine::Paint::linear(
          0, 0, 0, 800, {{0, engine::Color::rgb(0x2f5d3a)}, {1, engine::Color::rgb(0x0e1f12)}}));
      engine::art::roundedPanel(c, {40, 120, 400, 460}, palette::paper, palette::woodDark, 24);
      for (int i = 0; i < 3; ++i) engine::art::star(c, {160.0 + i * 80, 330}, i == 1 ? 34 : 26);
    });
    shape->mouseEnabled = false;
    return shape;
  });
  place("congTitle", f, f, [this] {
    return makeText("cong_title", language(), {60, 140, 360, 70}, 34, palette::ink);
  });
  place("congEscaped", f, f, [this] {
    return makeText("cong_escaped", language(), {60, 215, 360, 70}, 20, palette::ink);
  });
  place("congScoreLabel", f, f, [this] {
    return makeText("cong_score", language(), {60, 380, 360, 40}, 20, palette::wood);
  });
  place("score", f, f, [] { return makeField({60, 420, 360, 60}, 40, palette::ink); });
  place("playagnbtn", f, f, [this] {
    return makeTextButton("cong_play_again", language(), {80, 610, 320, 64}, palette::green);
  });
  place("MainMeneumc", f, f, [this] {
    return makeTextButton("cong_menu", language(), {80, 690, 320, 64}, palette::red);
  });
  // The further rate buttons and the link button, in a row under the panel
  // that the host lays over the screen.
  const InterfaceButtons& want = def_->interfaceButtons;
  const int extras = std::max(want.rate - 1, 0) + (want.link ? 1 : 0);
  const double w = 150, gap = 16;
  double x = 240 - (extras * w + (extras - 1) * gap) / 2;
  auto next = [&x, w, gap] {
    engine::Rect r{x, 508, w, 54};
    x += w + gap;
    return r;
  };
  for (int i = 2; i <= want.rate; ++i) {
    engine::Rect r = next();
    place(numbered("rateButton", i), f, f, [this, r] { return rateButton(r, 20); });
  }
  if (want.link) {
    engine::Rect r = next();
    place("linkButton", f, f, [this, r] {
      auto b = makeTextButton("btn_link", language(), r, palette::blue);
      b->style().size = 20;
      b->on(engine::EventType::Click, "linkfun", [this](engine::Event&) {
        if (engine::Engine::exists()) engine::Engine::current().openLink(def_->linkUrl);
      });
      return b;
    });
  }
}

engine::DisplayObjectPtr LevelController::rateButton(const engine::Rect& r, double textSize) {
  auto b = makeTextButton("btn_rate", language(), r, palette::gold);
  b->style().size = textSize;
  b->on(engine::EventType::Click, "rFun", [this](engine::Event&) { rFun(); });
  return b;
}

void LevelController::congEntry() {
  stop();
  bool notice = def_->congHostCalls == CongHostCalls::ShareFromNotice;
  if (notice) enabletrue();
  if (auto* field = child<engine::TextField>("score"))
    field->setText(std::to_string(levelScore(data_.timeCount, def_->scoreBonus)));
  if (engine::Engine::exists()) engine::Engine::current().audio().stopAll();
  data_.resets();
  if (sharedobj.clear) sharedobj.clear();
  if (auto* again = child<engine::DisplayObject>("playagnbtn"))
    again->on(engine::EventType::Click, "playagnfn", [this](engine::Event&) { playagnfn(); });
  sount = false;
  if (!notice) {
    checkRFun();
    shared_object();
  }
  if (auto* menu = child<engine::DisplayObject>("MainMeneumc"))
    menu->on(engine::EventType::Click, "ff", [this](engine::Event&) { ff(); });
  if (notice) shared_object();
}

void LevelController::playagnfn() {
  data_.resets();
  if (sharedobj.clear) sharedobj.clear();
  gotoAndStop("start");
}

void LevelController::checkRFun() {
  if (auto* h = host()) h->checkRFun();
}

void LevelController::shared_object() {
  if (auto* h = host()) h->shared_object(def_->number);
}

void LevelController::rFun() {
  if (auto* h = host()) h->rFun();
}

void LevelController::ff() {
  if (auto* h = host()) h->MainMenu();
}

}  // namespace level_runtime
