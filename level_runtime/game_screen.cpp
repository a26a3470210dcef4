#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"
#include "level_runtime/level_root.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/scroll_bar_control.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace palette = engine::art::palette;
using engine::Canvas;
using engine::Rect;

engine::DisplayObjectPtr LevelController::makeInventoryPanel() {
  const double viewport = def_->viewportHeight;
  auto panel = engine::make<engine::Clip>(1);
  panel->stop();
  panel->setName("mcContent");
  panel->x = layout::kPanelX;
  panel->y = layout::kPanelY;
  panel->mouseEnabled = false;
  panel->setArtRect({0, 0, layout::kPanelWidth, viewport});
  panel->setMask(Rect{0, 0, layout::kPanelWidth, viewport});
  panel->setPainter([viewport](Canvas& c, const engine::Clip&) {
    Rect box{25, 0, 90, viewport};
    c.beginPath();
    c.rect(box);
    c.fill(engine::Paint::linear(
        box.x, 0, box.right(), 0,
        {{0, palette::woodDark}, {0.5, palette::wood}, {1, palette::woodDark}}));
  });
  auto column = engine::make<engine::Clip>(1);
  column->stop();
  column->setName("mcContainer");
  column->mouseEnabled = false;
  column->setArtRect({0, 0, layout::kPanelWidth, layout::kColumnHeight});
  slots_.clear();
  int frames = std::max(def_->itemCount(), 1);
  for (int n = 1; n <= kSlotCount; ++n) {
    auto slot = engine::make<SlotClip>(frames, def_->drawItem ? def_->drawItem : drawPlainItem);
    slot->setName(numbered("i", n));
    slot->x = 0;
    slot->y = (n - 1) * layout::kSlotPitch;
    slot->visible = false;
    slots_.push_back(slot.get());
    column->addChild(slot);
  }
  panel->addChild(column);
  content_ = panel;
  return panel;
}

void LevelController::placeGameScreen(int from, int to) {
  place("topBar", from, to, [] {
    auto bar = engine::make<engine::Shape>(layout::kTopBar, [](Canvas& c) {
      c.beginPath();
      c.rect(layout::kTopBar);
      c.fill(engine::Paint::linear(0, layout::kTopBar.y, 0, layout::kTopBar.bottom(),
                                   {{0, palette::woodDark}, {1, palette::ink}}));
    });
    bar->mouseEnabled = false;
    return bar;
  });
  place("sideBar", from, to, [] {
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
  place("mcContent", from, to, [this] { return makeInventoryPanel(); });
  place(def_->scrollBarFromArt ? "_mcScrollbar" : "mcScrollbar", from, to,
        [this]() -> engine::DisplayObjectPtr {
          double arrow = 28;
          auto bar = engine::make<ScrollBarControl>(def_->viewportHeight - 2 * arrow, 60, arrow);
          bar->x = layout::kScrollBarX;
          bar->y = layout::kPanelY;
          return bar;
        });
  // The label ends where a gap before the clock's digits begins.
  place("timeLabel", from, to, [this] {
    return makeText("time", language(), {50, layout::kTopBar.y + 4, 62, 42}, 16, palette::paper,
                    engine::TextAlign::Right);
  });
  place("timeText", from, to, [] {
    auto f = makeField({118, layout::kTopBar.y + 4, 76, 42}, 22, palette::paper,
                       engine::TextAlign::Left);
    f->setText("0:0");
    return f;
  });
  place("coinIcon", from, to, [] {
    auto s = engine::make<engine::Shape>(Rect{196, layout::kTopBar.y + 11, 28, 28}, [](Canvas& c) {
      engine::art::coin(c, {210, layout::kTopBar.y + 25}, 13);
    });
    s->mouseEnabled = false;
    return s;
  });
  place("txtCoins", from, to, [] {
    return makeField({228, layout::kTopBar.y + 4, 56, 42}, 20, palette::gold,
                     engine::TextAlign::Left);
  });
  place("pausebut", from, to, [] {
    const Rect box{6, layout::kTopBar.y + 5, 40, 40};
    return makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::blue, 10);
      engine::art::pauseIcon(c, {box.x + 8, box.y + 8, 24, 24});
    });
  });
  place("btnMute", from, to, [] {
    auto clip = engine::make<engine::Clip>(2);
    clip->stop();
    const Rect box{288, layout::kTopBar.y + 5, 40, 40};
    clip->setArtRect(box);
    clip->setPainter([box](Canvas& c, const engine::Clip& self) {
      engine::art::glossyButton(c, box, palette::green, 10);
      engine::art::speaker(c, {box.x + 7, box.y + 7, 26, 26}, self.currentFrame() == 2);
    });
    return clip;
  });
  place("txtObject", from, to, [] {
    auto f =
        makeField({layout::kPanelX + 4, 620, 480 - layout::kPanelX - 8, 40}, 16, palette::paper);
    f->style().wrap = true;
    f->visible = false;
    return f;
  });
  place("downbtn", from, to, [] {
    const Rect box{136, 662, 60, 52};
    auto b = makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::wood, 12);
      engine::art::arrow(c, {box.x + 14, box.y + 10, 32, 32}, 2, palette::white);
    });
    b->visible = false;
    return b;
  });
  place("closeBtn", from, to, [] {
    const Rect box{282, layout::kSceneArea.y + 6, 44, 44};
    auto b = makeIconButton(box, [box](Canvas& c) {
      engine::art::glossyButton(c, box, palette::red, 22);
      engine::art::closeCross(c, {box.x + 11, box.y + 11, 22, 22});
    });
    b->visible = false;
    return b;
  });
}

void LevelController::placeInterfaceBar(int from, int to) {
  // One button of each kind; a level's further rate buttons and its link
  // button stand on the completion screen.
  const InterfaceButtons& want = def_->interfaceButtons;
  int count = (want.language ? 1 : 0) + (want.walkthrough ? 1 : 0) + (want.share ? 1 : 0) +
              (want.rate > 0 ? 1 : 0) + (want.mainMenu ? 1 : 0);
  if (count == 0) return;
  // One row of up to four buttons; more go in two rows, so that every label
  // keeps a legible size on one line.
  const int rows = count > 4 ? 2 : 1;
  const int firstRow = (count + rows - 1) / rows;
  int slot = 0;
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
  place("bottomBar", from, to, [] {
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
      auto button = makeTextButton(key, language(), r, colour);
      button->style().size = 15;
      button->setName(tapName);
      button->on(engine::EventType::Click, tapName, [action](engine::Event&) { action(); });
      clip->addChild(button);
      return clip;
    };
  };
  if (want.language)
    place("languageButton", from, to,
          holder("btn_language", box(), palette::blue, "lan_btn", [this] {
            if (auto* h = host()) h->main_langfun();
          }));
  if (want.walkthrough)
    place("walkthroughButton", from, to,
          holder("btn_walkthrough", box(), palette::green, "mcc", [this] {
            if (auto* h = host()) h->walkthroughFun(def_->number);
          }));
  if (want.share) {
    Rect r = box();
    place("shareButton", from, to, [this, r] {
      auto b = makeTextButton("btn_share", language(), r, palette::wood);
      b->style().size = 15;
      b->on(engine::EventType::Click, "sFun", [this](engine::Event&) { sFun(); });
      return b;
    });
  }
  if (want.rate > 0) {
    Rect r = box();
    place("rateButton", from, to, [this, r] { return rateButton(r, 15); });
  }
  if (want.mainMenu)
    place("mainMenuPanel", from, to, holder("btn_menu", box(), palette::red, "MainMeneumc", [this] {
            removel();
            if (auto* h = host()) h->MainMenu();
          }));
}

void LevelController::placePauseOverlay(int to) {
  // The pause overlay lies over everything of the game screen.
  place("pauseMc", def_->gameFrame, to, [this]() -> engine::DisplayObjectPtr {
    auto overlay = engine::make<engine::Clip>(2);
    overlay->stop();
    overlay->setPainter([](Canvas& c, const engine::Clip& self) {
      if (self.currentFrame() != 2) return;
      c.beginPath();
      c.rect(layout::kStage);
      c.fill(engine::Color::rgb(0x000000, 0.6));
      engine::art::roundedPanel(c, {60, 260, 360, 260}, palette::paper, palette::woodDark, 20);
    });
    overlay->place("pauseTitle", 2, 2, [this] {
      return makeText("pause_title", language(), {80, 280, 320, 70}, 30, palette::ink);
    });
    overlay->place("MC", 2, 2, [this] {
      return makeTextButton("pause_resume", language(), {120, 400, 240, 70}, palette::green);
    });
    engine::Clip* raw = overlay.get();
    overlay->setFrameAction(1, [raw] { raw->setArtRect({}); });
    overlay->setFrameAction(2, [this, raw] {
      raw->setArtRect(layout::kStage);
      if (auto* mc = raw->childByName("MC"))
        mc->on(engine::EventType::Click, "resetpause", [this](engine::Event&) { resetpause(); });
    });
    return overlay;
  });
}

void LevelController::update(double fraction) {
  auto* column = mcContainer();
  if (!column) return;
  double height = column->localBounds().h;
  nums = scrollOffset(height, def_->viewportHeight, fraction);
  if (!engine::Engine::exists()) {
    column->y = nums;
    return;
  }
  engine::TweenTo to;
  to.y = nums;
  engine::Engine::current().tweens().to(column->ptr(), to, 500, engine::Ease::ExpoOut);
}

engine::Clip* LevelController::mcContent() const {
  auto c = content_.lock();
  return c && c->parent() == this ? static_cast<engine::Clip*>(c.get()) : nullptr;
}

engine::Clip* LevelController::mcContainer() const {
  auto* c = mcContent();
  return c ? c->child<engine::Clip>("mcContainer") : nullptr;
}

}  // namespace level_runtime
