#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_root.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/scroll_bar_control.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace palette = engine::art::palette;
using engine::Canvas;
using engine::Rect;

namespace {

void drawScreenBackground(Canvas& c, const engine::Color& top, const engine::Color& bottom) {
  c.beginPath();
  c.rect(layout::kStage);
  c.fill(engine::Paint::linear(0, 0, 0, 800, {{0, top}, {1, bottom}}));
}

engine::DisplayObjectPtr background(engine::Color top, engine::Color bottom) {
  auto shape = engine::make<engine::Shape>(
      layout::kStage, [top, bottom](Canvas& c) { drawScreenBackground(c, top, bottom); });
  shape->mouseEnabled = false;
  return shape;
}

}  // namespace

void LevelController::placeStartScreen() {
  const int f = def_->startFrame;
  place("startBg", f, f, [this]() -> engine::DisplayObjectPtr {
    int n = def_->number;
    auto shape = engine::make<engine::Shape>(layout::kStage, [n](Canvas& c) {
      drawScreenBackground(c, engine::Color::rgb(0x3b2a4f), engine::Color::rgb(0x120c1c));
      // A door with the level number on it.
      Rect door{150, 110, 180, 280};
      c.beginPath();
      c.roundedRect(door, 18);
      c.fill(engine::Paint::linear(
                 door.x, 0, door.right(), 0,
                 {{0, palette::woodDark}, {0.5, palette::wood}, {1, palette::woodDark}}),
             true);
      c.stroke(palette::ink, 4);
      c.beginPath();
      c.arc(door.right() - 30, door.center().y, 9, 0, 6.2832);
      c.fill(palette::gold);
      engine::art::badge(c, {door.center().x, door.y + 80}, 46, std::to_string(n), palette::gold);
    });
    shape->mouseEnabled = false;
    return shape;
  });
  if (const engine::Translations* title = def_->title) {
    place("levelTitle", f, f, [this, title]() -> engine::DisplayObjectPtr {
      engine::TextStyle style;
      style.size = 30;
      style.bold = true;
      style.color = palette::paper;
      style.align = engine::TextAlign::Center;
      style.verticalCenter = true;
      return engine::make<engine::LocalizedTextClip>(*title, language(), Rect{20, 400, 440, 50},
                                                     style);
    });
  }
  place(def_->playButton, f, f, [this] {
    return makeTextButton("start_play", language(), {120, 480, 240, 70}, palette::green);
  });
  place(def_->continueButton, f, f, [this] {
    auto b = makeTextButton("start_continue", language(), {120, 570, 240, 70}, palette::blue);
    b->visible = false;
    return b;
  });
  place("sharedPopup", f, f, [this]() -> engine::DisplayObjectPtr {
    auto popup = engine::make<engine::Clip>(1);
    popup->stop();
    const Rect box{40, 250, 400, 300};
    popup->setArtRect(layout::kStage);  // modal: covers the start screen
    popup->setPainter([box](Canvas& c, const engine::Clip&) {
      c.beginPath();
      c.rect(layout::kStage);
      c.fill(palette::shadow);
      engine::art::roundedPanel(c, box, palette::paper, palette::woodDark, 20);
    });
    auto title = makeText("popup_title", language(), {60, 270, 360, 90}, 24, palette::ink);
    title->setName("lang1");
    popup->addChild(title);
    auto cont = makeTextButton("popup_continue", language(), {80, 380, 320, 60}, palette::blue);
    cont->setName("btnContinue");
    popup->addChild(cont);
    auto fresh = makeTextButton("popup_new", language(), {80, 460, 320, 60}, palette::red);
    fresh->setName("btnPlay");
    popup->addChild(fresh);
    engine::Clip* raw = popup.get();
    popup->setFrameAction(1, [this, raw] {
      raw->visible = false;
      armStartButton(raw->childByName("btnPlay"), "newGame", [this] { newGame(); });
      armStartButton(raw->childByName("btnContinue"), "continuefun", [this] { continuefun(); });
    });
    return popup;
  });
}

void LevelController::placeInstructions() {
  const int f = def_->instFrame;
  place("instBg", f, f,
        [] { return background(engine::Color::rgb(0x1d3b4f), engine::Color::rgb(0x0b1720)); });
  place("instPanel", f, f, [] { return makePanel({30, 90, 420, 520}, palette::paper); });
  place("instTitle", f, f, [this] {
    return makeText("inst_title", language(), {50, 110, 380, 60}, 30, palette::ink);
  });
  place("instText", f, f, [this] {
    // A paragraph: it begins on its script's side, the right for Arabic.
    auto t = makeText("inst_text", language(), {60, 190, 360, 400}, 20, palette::ink,
                      engine::TextAlign::Start);
    t->style().verticalCenter = false;
    return t;
  });
  place("backbtn", f, f, [this]() -> engine::DisplayObjectPtr {
    const Rect box{120, 630, 240, 70};
    if (!def_->instBackArmedAtEnd)
      return makeTextButton("inst_back", language(), box, palette::green);
    // The button rises and fades in; it answers only once it stands still.
    constexpr int kFrames = 12;
    auto back = engine::make<engine::Clip>(kFrames);
    auto face = makeTextButton("inst_back", language(), box, palette::green);
    face->mouseEnabled = false;
    engine::LocalizedTextClip* raw = face.get();
    back->addChild(face);
    for (int k = 1; k <= kFrames; ++k) {
      double t = static_cast<double>(k) / kFrames;
      back->setFrameAction(k, [raw, t] {
        raw->alpha = t;
        raw->y = (1 - t) * 40;
      });
    }
    engine::Clip* self = back.get();
    back->setFrameAction(kFrames, [this, raw, self] {
      raw->alpha = 1;
      raw->y = 0;
      armInstBack(*self);
    });
    return back;
  });
}

void LevelController::armInstBack(engine::Clip& back) {
  back.stop();
  back.handCursor = true;
  back.setArtRect({120, 630, 240, 70});
  engine::Clip* raw = &back;
  back.on(engine::EventType::PointerDown, "backbtnclickfun", [this, raw](engine::Event&) {
    startClickSound();
    raw->off(engine::EventType::PointerDown, "backbtnclickfun");
    backfn();
  });
}

void LevelController::armStartButton(engine::DisplayObject* button, const engine::ListenerKey& key,
                                     std::function<void()> action) {
  if (!button) return;
  button->handCursor = true;
  auto type = def_->startButtons == ButtonInput::Press ? engine::EventType::PointerDown
                                                       : engine::EventType::Click;
  button->on(type, key, [action = std::move(action)](engine::Event&) { action(); });
}

void LevelController::startClickSound() {
  if (def_->startClickSound.empty() || !engine::Engine::exists()) return;
  engine::Engine::current().audio().play(cat(def_->startClickSound, def_->soundSuffix()),
                                         data_.volumse);
}

void LevelController::startEntry() {
  stop();
  if (!def_->recordHolderOnce) {
    sharedobj.data = amf3::makeObject();
    sharedobj.clear = [this] { clean(); };
  }
  if (auto* cont = child<engine::DisplayObject>(def_->continueButton)) {
    cont->visible = false;
    armStartButton(cont, "continuefun", [this] { continuefun(); });
  }
  armStartButton(child<engine::DisplayObject>(def_->playButton), "playfn", [this] { playfn(); });
  sount = false;
  pausevar = false;
}

void LevelController::playfn() {
  if (hasGameInProgress()) {
    auto* popup = child<engine::Clip>("sharedPopup");
    if (!popup) return;
    popup->visible = true;
    for (const char* name : {"lang1", "btnContinue", "btnPlay"})
      if (auto* text = popup->child<engine::LocalizedTextClip>(name))
        text->showLanguage(language());
    return;
  }
  startClickSound();
  newGame();
}

void LevelController::newGame() {
  if (auto* popup = child<engine::Clip>("sharedPopup")) popup->visible = false;
  data_.resets();
  if (sharedobj.clear) sharedobj.clear();
  gotoAndStop("inst");
}

void LevelController::continuefun() {
  startClickSound();
  gotoAndStop("game");
}

void LevelController::instEntry() {
  stop();
  if (def_->instBackArmedAtEnd) return;  // armed by its own last frame
  if (auto* back = child<engine::DisplayObject>("backbtn"))
    back->on(engine::EventType::Click, "backfn", [this](engine::Event&) {
      startClickSound();
      backfn();
    });
}

void LevelController::backfn() { gotoAndStop("game"); }

// ---- Game screen -------------------------------------------------------------

void LevelController::gameEntry() {
  stop();
  if (auto* hover = screenObject("txtObject")) hover->visible = false;
  nums = 0;
  if (auto* bar = child<ScrollBarControl>("mcScrollbar"))
    bar->initialize([this](double fraction) { update(fraction); });
  posXarray.clear();
  posYarray.clear();
  updateCoins();
  sount = true;
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  timers.clear(startTimer_);
  if (def_->startDelayMs <= 0) {
    startgame();
    return;
  }
  auto weak = weakSelf();
  startTimer_ = timers.setTimeout(def_->startDelayMs, [weak] {
    if (auto self = weak.lock()) self->startgame();
  });
}

void LevelController::setMuteFrame() {
  auto* mute = screenObject<engine::Clip>("btnMute");
  auto* h = host();
  if (mute) mute->gotoAndStop(h && !h->effectsoundoff ? 2 : 1);
}

void LevelController::startgame() {
  // The game screen may have been left within the delay.
  if (content_.expired()) return;
  if (def_->scrollBarFromArt) {
    mcScrollbar = engine::make<ScrollBarControl>();
    mcScrollbar->init(screenObject("_mcScrollbar"));
    mcScrollbar->initialize([this](double fraction) { update(fraction); });
  }
  if (def_->clearBackFrameOnStart) backFrame.clear();
  lastFrame.clear();
  lastobj.clear();
  if (auto* hover = screenObject("txtObject")) hover->visible = false;
  if (!def_->muteFrameAfterScene) setMuteFrame();
  inventaryitemcount = kSlotCount;
  interaction();
  hideinventary();
  inerwindowfun();
  on(engine::EventType::Click, "zoomFun", [this](engine::Event& e) { zoomFun(e); });
  showScene(data_.currentlabel);
  if (def_->muteFrameAfterScene) setMuteFrame();
}

}  // namespace level_runtime
