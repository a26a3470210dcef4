/*
 * Registers the play screen's objects on the controller's timeline, each as a maker function with
 * a frame range, and starts play when the screen is entered. The three placing methods run in
 * order, with the pause overlay last. gameEntry prepares scrolling, inventory homes, coins and
 * clock, then reaches startgame at once or after the level's delay; startgame completes the set-up
 * and shows the opening scene. Button handlers forward to the host, the clock or the completion
 * screen.
 */
#include "level_runtime/game_screen.h"

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/scroll_bar_control.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace palette = engine::art::palette;
using engine::Canvas;
using engine::Rect;

// A start still waiting is cancelled with its screen. The engine may already be gone at this
// point, hence the check.
GameScreen::~GameScreen() {
  if (engine::Engine::exists()) engine::Engine::current().timers().clear(startTimer_);
}

void GameScreen::place(int lastScene) {
  const LevelDefinition& d = gm_.definition();
  placeGameScreen(d.gameFrame, lastScene);
  placeInterfaceBar(d.startFrame, lastScene);
  placePauseOverlay(lastScene);
}

void GameScreen::placeGameScreen(int from, int to) {
  // The makers are stored for later use, so they capture this pointer or the controller and never
  // a local by reference. The definition must stay at the same address while they can run.
  const LevelDefinition* d = &gm_.definition();
  gm_.place("topBar", from, to, [] {
    auto bar = engine::make<engine::Shape>(layout::kTopBar, [](Canvas& c) {
      c.beginPath();
      c.rect(layout::kTopBar);
      c.fill(engine::Paint::linear(0, layout::kTopBar.y, 0, layout::kTopBar.bottom(),
                                   {{0, palette::woodDark}, {1, palette::ink}}));
    });
    bar->mouseEnabled = false;
    return bar;
  });
  gm_.place("sideBar", from, to, [] {
    Rect side{layout::kPanelX, layout::kBannerHeight, 480 - layout::kPanelX,
              720 - layout::kBannerHeight};
    auto bar = engine::make<engine::Shape>(side, [side](Canvas& c) {
      c.beginPath();
      c.rect(side);
      c.fill(palette::ink);
    });
    bar->mouseEnabled = false;
    return bar;
  });
  gm_.place("mcContent", from, to, [this] { return gm_.inventory().makePanel(); });
  // The name depends on the same flag that makes startgame call adoptArt, so the two must be
  // changed together.
  gm_.place(d->scrollBarFromArt ? "_mcScrollbar" : "mcScrollbar", from, to,
            [d]() -> engine::DisplayObjectPtr {
              double arrow = 28;
              // The arrows at both ends come off the height: a viewport of 400 leaves 344 between
              // them.
              auto bar = engine::make<ScrollBarControl>(d->viewportHeight - 2 * arrow, 60, arrow);
              bar->x = layout::kScrollBarX;
              bar->y = layout::kPanelY;
              return bar;
            });
  // The label ends where a gap before the clock's digits begins.
  gm_.place("timeLabel", from, to, [this] {
    // The box ends at x = 112 and the digits' box starts at 118, which leaves a gap of 6.
    return makeText("time", gm_.language(), {50, layout::kTopBar.y + 4, 62, 42}, 16, palette::paper,
                    engine::TextAlign::Right);
  });
  gm_.place("timeText", from, to, [] {
    auto f = makeField({118, layout::kTopBar.y + 4, 76, 42}, 22, palette::paper,
                       engine::TextAlign::Left);
    f->setText("0:0");
    return f;
  });
  gm_.place("coinIcon", from, to, [] {
    auto s = engine::make<engine::Shape>(Rect{196, layout::kTopBar.y + 11, 28, 28}, [](Canvas& c) {
      engine::art::coin(c, {210, layout::kTopBar.y + 25}, 13);
    });
    s->mouseEnabled = false;
    return s;
  });
  gm_.place("txtCoins", from, to, [] {
    return makeField({228, layout::kTopBar.y + 4, 56, 42}, 20, palette::gold,
                     engine::TextAlign::Left);
  });
  gm_.place("pausebut", from, to, [] {
    const Rect box{6, layout::kTopBar.y + 5, 40, 40};
    return makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::blue, 10);
      engine::art::pauseIcon(c, {box.x + 8, box.y + 8, 24, 24});
    });
  });
  gm_.place("btnMute", from, to, [] {
    auto clip = engine::make<engine::Clip>(2);
    clip->stop();
    const Rect box{288, layout::kTopBar.y + 5, 40, 40};
    clip->setArtRect(box);
    // The painter reads the frame at each draw, so a change between frames 1 and 2 is enough to
    // switch the speaker picture.
    clip->setPainter([box](Canvas& c, const engine::Clip& self) {
      engine::art::glossyButton(c, box, palette::green, 10);
      engine::art::speaker(c, {box.x + 7, box.y + 7, 26, 26}, self.currentFrame() == 2);
    });
    return clip;
  });
  gm_.place("txtObject", from, to, [] {
    auto f =
        makeField({layout::kPanelX + 4, 620, 480 - layout::kPanelX - 8, 40}, 16, palette::paper);
    f->style().wrap = true;
    f->visible = false;
    return f;
  });
  gm_.place("downbtn", from, to, [] {
    const Rect box{136, 662, 60, 52};
    auto b = makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::wood, 12);
      engine::art::arrow(c, {box.x + 14, box.y + 10, 32, 32}, 2, palette::white);
    });
    b->visible = false;
    return b;
  });
  gm_.place("closeBtn", from, to, [] {
    const Rect box{282, layout::kSceneArea.y + 6, 44, 44};
    auto b = makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::red, 22);
      engine::art::closeCross(c, {box.x + 11, box.y + 11, 22, 22});
    });
    b->visible = false;
    return b;
  });
}

void GameScreen::placeInterfaceBar(int from, int to) {
  // One button of each kind; a level's further rate buttons and its link
  // button stand on the completion screen.
  const LevelDefinition* d = &gm_.definition();
  const InterfaceButtons& want = d->interfaceButtons;
  // Rate counts once however many are wanted. This sum must agree with the buttons placed below,
  // since box divides the row width by it.
  int count = (want.language ? 1 : 0) + (want.walkthrough ? 1 : 0) + (want.share ? 1 : 0) +
              (want.rate > 0 ? 1 : 0) + (want.mainMenu ? 1 : 0);
  // With no buttons wanted, the bar's background is left out as well.
  if (count == 0) return;
  // One row of up to four buttons; more go in two rows, so that every label
  // keeps a legible size on one line.
  const int rows = count > 4 ? 2 : 1;
  // Rounds up, so an odd button goes to the first row: five buttons give 3 and 2.
  const int firstRow = (count + rows - 1) / rows;
  int slot = 0;
  // Each call hands out the next place and advances slot, so the order of the calls is the order
  // on screen. With five buttons the fourth call has slot 3: row 1, column 0, width 240, which
  // gives the rectangle 4, 762, 232, 34.
  auto box = [&slot, rows, firstRow, count] {
    const int row = slot < firstRow ? 0 : 1;
    const int inRow = row == 0 ? firstRow : count - firstRow;
    const int column = row == 0 ? slot : slot - firstRow;
    const double width = 480.0 / inRow;
    const double height = rows == 1 ? 56 : 34;
    Rect r{column * width + 4, rows == 1 ? 732.0 : 724.0 + row * 38, width - 8, height};
    ++slot;
    return r;
  };
  gm_.place("bottomBar", from, to, [] {
    auto bar = engine::make<engine::Shape>(layout::kBottomBar, [](Canvas& c) {
      c.beginPath();
      c.rect(layout::kBottomBar);
      c.fill(engine::Paint::linear(0, 720, 0, 800, {{0, palette::ink}, {1, palette::woodDark}}));
    });
    bar->mouseEnabled = false;
    return bar;
  });
  // A clip holding the button that takes the tap, as the host's interface
  // clips are built.
  auto holder = [this](const std::string& key, Rect r, engine::Color colour,
                       const std::string& tapName, std::function<void()> action) {
    return [this, key, r, colour, tapName, action]() -> engine::DisplayObjectPtr {
      auto clip = engine::make<engine::Clip>(1);
      clip->stop();
      auto button = makeTextButton(key, gm_.language(), r, colour);
      button->style().size = 15;
      button->setName(tapName);
      button->on(engine::EventType::Click, tapName, [action](engine::Event&) { action(); });
      clip->addChild(button);
      return clip;
    };
  };
  if (want.language)
    gm_.place("languageButton", from, to,
              holder("btn_language", box(), palette::blue, "lan_btn", [this] {
                // The host can be null; the button is still shown, but a tap then does nothing.
                if (auto* h = gm_.host()) h->main_langfun();
              }));
  if (want.walkthrough)
    gm_.place("walkthroughButton", from, to,
              holder("btn_walkthrough", box(), palette::green, "mcc", [this, d] {
                if (auto* h = gm_.host()) h->walkthroughFun(d->number);
              }));
  if (want.share) {
    // Taken outside the maker because box refers to the local slot, which is gone by the time the
    // maker runs.
    Rect r = box();
    gm_.place("shareButton", from, to, [this, r] {
      auto b = makeTextButton("btn_share", gm_.language(), r, palette::wood);
      b->style().size = 15;
      // The host offers levels no share: a hand would invite a tap that does nothing.
      b->handCursor = false;
      b->on(engine::EventType::Click, "sFun", [this](engine::Event&) { gm_.completion().sFun(); });
      return b;
    });
  }
  if (want.rate > 0) {
    Rect r = box();
    gm_.place("rateButton", from, to, [this, r] { return gm_.completion().rateButton(r, 15); });
  }
  if (want.mainMenu)
    gm_.place("mainMenuPanel", from, to,
              holder("btn_menu", box(), palette::red, "MainMeneumc", [this] {
                gm_.removel();
                if (auto* h = gm_.host()) h->MainMenu();
              }));
}

void GameScreen::placePauseOverlay(int to) {
  // The pause overlay lies over everything of the game screen.
  gm_.place("pauseMc", gm_.definition().gameFrame, to, [this]() -> engine::DisplayObjectPtr {
    auto overlay = engine::make<engine::Clip>(2);
    overlay->stop();
    // Frame 1 is the closed state and draws nothing; frame 2 dims the stage and draws the panel.
    overlay->setPainter([](Canvas& c, const engine::Clip& self) {
      if (self.currentFrame() != 2) return;
      c.beginPath();
      c.rect(layout::kStage);
      c.fill(engine::Color::rgb(0x000000, 0.6));
      engine::art::roundedPanel(c, {60, 260, 360, 260}, palette::paper, palette::woodDark, 20);
    });
    overlay->place("pauseTitle", 2, 2, [this] {
      return makeText("pause_title", gm_.language(), {80, 280, 320, 70}, 30, palette::ink);
    });
    overlay->place("MC", 2, 2, [this] {
      return makeTextButton("pause_resume", gm_.language(), {120, 400, 240, 70}, palette::green);
    });
    // The frame actions are stored in the clip itself. Capturing the shared pointer there would
    // make the clip own itself and never be freed.
    engine::Clip* raw = overlay.get();
    // The closed overlay gets an empty art rectangle so that it covers nothing of the game; frame
    // 2 stretches it over the whole stage.
    overlay->setFrameAction(1, [raw] { raw->setArtRect({}); });
    overlay->setFrameAction(2, [this, raw] {
      raw->setArtRect(layout::kStage);
      // MC is placed on frame 2 only, so its handler is attached on arrival there.
      if (auto* mc = raw->childByName("MC"))
        mc->on(engine::EventType::Click, "resetpause",
               [this](engine::Event&) { gm_.clock().resetpause(); });
    });
    return overlay;
  });
}

void GameScreen::gameEntry() {
  gm_.stop();
  if (auto* hover = gm_.screenObject("txtObject")) hover->visible = false;
  gm_.scroll().enterGameScreen();
  gm_.inventory().clearHomes();
  gm_.updateCoins();
  gm_.clock().setInPlay(true);
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  // Entering again within the delay drops the earlier timer, so play does not start twice.
  timers.clear(startTimer_);
  if (gm_.definition().startDelayMs <= 0) {
    startgame();
    return;
  }
  // The callback holds the controller weakly: the pending timer neither keeps it alive nor calls
  // into a destroyed one.
  auto weak = gm_.weakSelf();
  startTimer_ = timers.setTimeout(gm_.definition().startDelayMs, [weak] {
    if (auto self = weak.lock()) self->gameScreen().startgame();
  });
}

void GameScreen::startgame() {
  // The game screen may have been left within the delay.
  if (!gm_.inventory().mcContent()) return;
  const LevelDefinition& d = gm_.definition();
  if (d.scrollBarFromArt) gm_.scroll().adoptArt();
  gm_.navigation().startOfPlay();
  if (auto* hover = gm_.screenObject("txtObject")) hover->visible = false;
  // The flag picks whether the mute frame is set before or after the opening scene is shown;
  // exactly one of the two calls runs.
  if (!d.muteFrameAfterScene) gm_.clock().setMuteFrame();
  gm_.clock().interaction();
  gm_.inventory().hideinventary();
  // Flags may already be set when play starts, so items whose exhausted rules hold are hidden
  // before the first scene appears.
  gm_.dragDrop().inerwindowfun();
  gm_.navigation().arm();
  gm_.navigation().showScene(gm_.navigation().openingScene());
  if (d.muteFrameAfterScene) gm_.clock().setMuteFrame();
}

}  // namespace level_runtime
