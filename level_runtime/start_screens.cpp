/*
 * Lays the start screen and the instructions on the controller's timeline and leads the player
 * from them to the game. place registers factories for the clips; startEntry and instEntry then
 * find those clips by name and attach the listeners, so they need their frame's clips to exist.
 * Play starts a new game at once, or opens the popup if a game is in progress. A new game resets
 * and goes to the instructions, whose back button leads to the game; continuing goes there
 * directly. The buttons that appear with an animation, and those in the popup, are armed by their
 * own frame actions instead.
 */
#include "level_runtime/start_screens.h"

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"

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

void StartScreens::place() {
  placeStartScreen();
  placeInstructions();
}

void StartScreens::placeStartScreen() {
  // The factories keep this pointer, so the definition must stay at its address for as long as
  // they can run.
  const LevelDefinition* d = &gm_.definition();
  const int f = d->startFrame;
  gm_.place("startBg", f, f, [d]() -> engine::DisplayObjectPtr {
    int n = d->number;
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
  if (const engine::Translations* title = d->title) {
    gm_.place("levelTitle", f, f, [this, title]() -> engine::DisplayObjectPtr {
      engine::TextStyle style;
      style.size = 30;
      style.bold = true;
      style.color = palette::paper;
      style.align = engine::TextAlign::Center;
      style.verticalCenter = true;
      return engine::make<engine::LocalizedTextClip>(*title, gm_.language(), Rect{20, 400, 440, 50},
                                                     style);
    });
  }
  gm_.place(d->playButton, f, f, [this] {
    return makeTextButton("start_play", gm_.language(), {120, 480, 240, 70}, palette::green);
  });
  gm_.place(d->continueButton, f, f, [this] {
    auto b = makeTextButton("start_continue", gm_.language(), {120, 570, 240, 70}, palette::blue);
    // Hidden until showContinue learns that there is a game to continue.
    b->visible = false;
    return b;
  });
  gm_.place("sharedPopup", f, f, [this]() -> engine::DisplayObjectPtr {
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
    auto title = makeText("popup_title", gm_.language(), {60, 270, 360, 90}, 24, palette::ink);
    title->setName("lang1");
    popup->addChild(title);
    auto cont = makeTextButton("popup_continue", gm_.language(), {80, 380, 320, 60}, palette::blue);
    cont->setName("btnContinue");
    popup->addChild(cont);
    auto fresh = makeTextButton("popup_new", gm_.language(), {80, 460, 320, 60}, palette::red);
    fresh->setName("btnPlay");
    popup->addChild(fresh);
    // The frame action is stored in the popup itself, so it captures a plain pointer; an owning
    // one would make the popup keep itself alive.
    engine::Clip* raw = popup.get();
    // The popup hides itself on its first frame and is shown by playfn. The button names set above
    // are the ones looked up here and in playfn.
    popup->setFrameAction(1, [this, raw] {
      raw->visible = false;
      armStartButton(raw->childByName("btnPlay"), "newGame", [this] { newGame(); });
      armStartButton(raw->childByName("btnContinue"), "continuefun", [this] { continuefun(); });
    });
    return popup;
  });
}

void StartScreens::placeInstructions() {
  const LevelDefinition* d = &gm_.definition();
  const int f = d->instFrame;
  gm_.place("instBg", f, f,
            [] { return background(engine::Color::rgb(0x1d3b4f), engine::Color::rgb(0x0b1720)); });
  gm_.place("instPanel", f, f, [] { return makePanel({30, 90, 420, 520}, palette::paper); });
  gm_.place("instTitle", f, f, [this] {
    return makeText("inst_title", gm_.language(), {50, 110, 380, 60}, 30, palette::ink);
  });
  gm_.place("instText", f, f, [this] {
    // A paragraph: it begins on its script's side, the right for Arabic.
    auto t = makeText("inst_text", gm_.language(), {60, 190, 360, 400}, 20, palette::ink,
                      engine::TextAlign::Start);
    t->style().verticalCenter = false;
    return t;
  });
  gm_.place("backbtn", f, f, [this, d]() -> engine::DisplayObjectPtr {
    const Rect box{120, 630, 240, 70};
    if (!d->instBackArmedAtEnd)
      return makeTextButton("inst_back", gm_.language(), box, palette::green);
    // The button rises and fades in; it answers only once it stands still.
    constexpr int kFrames = 12;
    auto back = engine::make<engine::Clip>(kFrames);
    auto face = makeTextButton("inst_back", gm_.language(), box, palette::green);
    face->mouseEnabled = false;
    engine::LocalizedTextClip* raw = face.get();
    back->addChild(face);
    // Twelve steps from nearly transparent and low to opaque and in place: step 3 has alpha 0.25
    // and lies 30 units down, step 12 has alpha 1 and offset 0.
    for (int k = 1; k <= kFrames; ++k) {
      double t = static_cast<double>(k) / kFrames;
      back->setFrameAction(k, [raw, t] {
        raw->alpha = t;
        raw->y = (1 - t) * 40;
      });
    }
    engine::Clip* self = back.get();
    // Sets the final pose itself, so the result does not depend on the loop's action for the same
    // frame.
    back->setFrameAction(kFrames, [this, raw, self] {
      raw->alpha = 1;
      raw->y = 0;
      armInstBack(*self);
    });
    return back;
  });
}

// Runs on the last frame of the animated button. The face ignores the pointer, so the outer clip
// takes the press, and only from here on. The rectangle repeats the button's box in
// placeInstructions; change both together.
void StartScreens::armInstBack(engine::Clip& back) {
  back.stop();
  back.handCursor = true;
  back.setArtRect({120, 630, 240, 70});
  engine::Clip* raw = &back;
  back.on(engine::EventType::PointerDown, "backbtnclickfun", [this, raw](engine::Event&) {
    startClickSound();
    // Removed before leaving, so a second press cannot run backfn again.
    raw->off(engine::EventType::PointerDown, "backbtnclickfun");
    backfn();
  });
}

// Accepts null, so callers can pass the result of a lookup directly. The level's definition
// decides whether the button answers on the press or on the full click.
void StartScreens::armStartButton(engine::DisplayObject* button, const engine::ListenerKey& key,
                                  std::function<void()> action) {
  if (!button) return;
  button->handCursor = true;
  auto type = gm_.definition().startButtons == ButtonInput::Press ? engine::EventType::PointerDown
                                                                  : engine::EventType::Click;
  button->on(type, key, [action = std::move(action)](engine::Event&) { action(); });
}

void StartScreens::startClickSound() {
  const std::string& sound = gm_.definition().startClickSound;
  if (!sound.empty()) gm_.sounds().play(sound, gm_.data().volumse);
}

void StartScreens::startEntry() {
  gm_.stop();
  // Without recordHolderOnce each entry starts with a new empty record and ties clear to the
  // controller's clean; with it, whatever the record already holds is kept.
  if (!gm_.definition().recordHolderOnce) {
    gm_.sharedobj.data = amf3::makeObject();
    gm_.sharedobj.clear = [this] { gm_.clean(); };
  }
  if (auto* cont = gm_.child<engine::DisplayObject>(gm_.definition().continueButton)) {
    cont->visible = false;
    armStartButton(cont, "continuefun", [this] { continuefun(); });
  }
  armStartButton(gm_.child<engine::DisplayObject>(gm_.definition().playButton), "playfn",
                 [this] { playfn(); });
  gm_.clock().setInPlay(false);
  gm_.pausevar = false;
}

// False only hides the button and leaves its listener in place, since a later call may show it
// again.
void StartScreens::showContinue(bool inProgress) {
  if (auto* button = gm_.child<engine::DisplayObject>(gm_.definition().continueButton)) {
    button->visible = inProgress;
    if (inProgress) armStartButton(button, "continuefun", [this] { continuefun(); });
  }
}

void StartScreens::playfn() {
  if (gm_.hasGameInProgress()) {
    auto* popup = gm_.child<engine::Clip>("sharedPopup");
    // Without a popup nothing happens: a game in progress is not reset unless the player chose so.
    if (!popup) return;
    popup->visible = true;
    // The popup's texts were made in the language of that time; this brings them to the current
    // one.
    for (const char* name : {"lang1", "btnContinue", "btnPlay"})
      if (auto* text = popup->child<engine::LocalizedTextClip>(name))
        text->showLanguage(gm_.language());
    return;
  }
  startClickSound();
  newGame();
}

// Also reached from the popup, which is therefore hidden first. The reset comes before the record
// is cleared, and both before the instructions appear. clear is tested because startEntry sets it
// only without recordHolderOnce.
void StartScreens::newGame() {
  if (auto* popup = gm_.child<engine::Clip>("sharedPopup")) popup->visible = false;
  gm_.resets();
  if (gm_.sharedobj.clear) gm_.sharedobj.clear();
  gm_.gotoAndStop("inst");
}

void StartScreens::continuefun() {
  startClickSound();
  gm_.gotoAndStop("game");
}

// Arms the plain back button, which answers a click whatever startButtons says. The animated one
// arms itself when it comes to rest, so arming it here would let it answer too early.
void StartScreens::instEntry() {
  gm_.stop();
  if (gm_.definition().instBackArmedAtEnd) return;  // armed by its own last frame
  if (auto* back = gm_.child<engine::DisplayObject>("backbtn"))
    back->on(engine::EventType::Click, "backfn", [this](engine::Event&) {
      startClickSound();
      backfn();
    });
}

void StartScreens::backfn() { gm_.gotoAndStop("game"); }

}  // namespace level_runtime
