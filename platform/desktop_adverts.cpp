/*
 * Draws house adverts with the engine's own shapes instead of fetching them: a banner strip and a
 * full-stage panel with a close button. The public methods forward to a shared State, which timers
 * and event handlers hold weakly, so a callback that fires after the adverts are gone does
 * nothing. A screen goes from load() through a zero-delay timer to present(), and ends in close(),
 * which tells the listeners. Both pieces go on the stage unless a placement callback takes them,
 * and a handler run on each EnterFrame keeps those on the stage in front.
 */
#include "platform/desktop_adverts.h"

#include <numbers>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace platform {
namespace {

// Names the stage's EnterFrame handler, so the destructor can take off the one the constructor
// added.
constexpr const char* kOnTopKey = "houseAdvertsOnTop";

engine::Translations inEveryLanguage(const char* text) {
  engine::Translations all{};
  all.fill(text);
  return all;
}

void drawBanner(engine::Canvas& c, double width, double height) {
  c.beginPath();
  c.rect({0, 0, width, height});
  c.fill(engine::Paint::linear(
      0, 0, 0, height, {{0, engine::Color::rgb(0x3b4a6b)}, {1, engine::Color::rgb(0x1f2940)}}));
}

engine::TextStyle bannerStyle() {
  engine::TextStyle style;
  style.size = 20;
  style.bold = true;
  style.color = engine::Color::rgb(0xffe9a8);
  style.align = engine::TextAlign::Center;
  style.verticalCenter = true;
  return style;
}

engine::TextStyle messageStyle() {
  engine::TextStyle body;
  body.size = 24;
  body.color = engine::Color::rgb(0xffffff);
  body.align = engine::TextAlign::Center;
  body.verticalCenter = true;
  return body;
}

// A text of the advert in the language of where it is shown.
engine::DisplayObjectPtr advertText(const engine::Translations& texts, engine::Rect box,
                                    engine::TextStyle style) {
  // The box's origin moves into the clip's position, so the text's own box starts at 0,0.
  auto text = engine::make<engine::LocalizedTextClip>(texts, engine::Language{},
                                                      engine::Rect{0, 0, box.w, box.h}, style);
  text->setName("text");
  text->x = box.x;
  text->y = box.y;
  return text;
}

void drawPanel(engine::Canvas& c, double width, double height) {
  c.beginPath();
  c.rect({0, 0, width, height});
  c.fill(engine::Paint::linear(
      0, 0, 0, height, {{0, engine::Color::rgb(0x22304f)}, {1, engine::Color::rgb(0x0b1020)}}));
  c.beginPath();
  c.roundedRect({40, height * 0.3, width - 80, height * 0.35}, 24);
  c.fill(engine::Color::rgb(0xffffff, 0.1));
  c.stroke(engine::Color::rgb(0xffe9a8), 3);
  engine::TextStyle title;
  title.size = 44;
  title.bold = true;
  title.color = engine::Color::rgb(0xffe9a8);
  title.align = engine::TextAlign::Center;
  c.drawText("Quarrowin", title, {40, height * 0.34, width - 80, 60});
}

// Share of the stage height where the message starts. At a height of 1000 the rounded box spans
// 300 to 650, the title 340 to 400 and the message, 120 high, 450 to 570. Changing one of these
// means checking the others.
constexpr double kMessageTop = 0.45;

void drawCloseButton(engine::Canvas& c, double size) {
  c.beginPath();
  c.ellipse({0, 0, size, size});
  c.fill(engine::Color::rgb(0xffffff, 0.9));
  c.beginPath();
  // The cross is inset by 30% on each side: at size 56 its arms run from 16.8 to 39.2.
  double m = size * 0.3;
  c.moveTo(m, m);
  c.lineTo(size - m, size - m);
  c.moveTo(size - m, m);
  c.lineTo(m, size - m);
  c.stroke(engine::Color::rgb(0x22304f), 4);
}

}  // namespace

struct DesktopAdverts::State : std::enable_shared_from_this<State> {
  // Both kinds look the same; they differ in close(), where only RewardedVideo calls onRewarded.
  enum class Screen { None, Interstitial, RewardedVideo };

  engine::Engine* engine = nullptr;
  std::function<bool()> online;
  std::string bannerUnit;
  AdvertListeners listeners;
  // Built by the first showBanner() and kept from then on, whereas the panel is built anew for
  // each screen.
  engine::DisplayObjectPtr banner;
  engine::DisplayObjectPtr panel;
  Placement placement;
  Texts texts{inEveryLanguage("More rooms to escape"),
              inEveryLanguage("New rooms to escape from the makers of Quarrowin.")};
  Screen screen = Screen::None;
  bool loading = false;

  // An unset `online` counts as being online. One screen at a time: a request is dropped, not
  // queued, while another loads or shows.
  bool canLoad(const std::string& unit) const {
    return !unit.empty() && (!online || online()) && screen == Screen::None && !loading;
  }

  // The panel is raised last, so it ends above the banner. Pieces a placement put under another
  // parent are left alone.
  void keepOnTop() {
    engine::DisplayObject& stage = engine->stage();
    if (banner && banner->parent() == &stage) stage.bringToFront(banner.get());
    if (panel && panel->parent() == &stage) stage.bringToFront(panel.get());
  }

  void load(const std::string& unit, bool showWhenLoaded, Screen kind) {
    if (!canLoad(unit)) return;
    loading = true;
    std::weak_ptr<State> weak = weak_from_this();
    // Even with no delay the panel appears from the timer, after load() has returned to its
    // caller. `loading` covers the gap, so a second request in between is refused.
    engine->timers().setTimeout(0, [weak, showWhenLoaded, kind] {
      auto self = weak.lock();
      if (!self) return;
      self->loading = false;
      if (showWhenLoaded) self->present(kind);
    });
  }

  void present(Screen kind) {
    if (screen != Screen::None) return;
    const engine::EngineConfig& config = engine->config();
    double w = config.stageWidth, h = config.stageHeight;
    auto shape = engine::make<engine::Shape>(engine::Rect{0, 0, w, h},
                                             [w, h](engine::Canvas& c) { drawPanel(c, w, h); });
    shape->setName("advertPanel");
    shape->addChild(advertText(texts.message, {70, h * kMessageTop, w - 140, 120}, messageStyle()));
    constexpr double closeSize = 56;
    auto close =
        engine::make<engine::Shape>(engine::Rect{0, 0, closeSize, closeSize},
                                    [](engine::Canvas& c) { drawCloseButton(c, closeSize); });
    close->setName("advertClose");
    close->x = w - closeSize - 16;
    // Clears the height of the strip once a banner exists, wherever that banner was placed.
    close->y = 16 + (banner ? kBannerHeight : 0);
    close->handCursor = true;
    std::weak_ptr<State> weak = weak_from_this();
    // The State holds the panel, and so this button and its handler; a strong pointer here would
    // make a cycle that keeps them all alive.
    close->on(engine::EventType::Click, "advertClose", [weak](engine::Event&) {
      if (auto self = weak.lock()) self->close();
    });
    shape->addChild(close);
    panel = shape;
    // Set before the listener runs, so a load requested from onScreenPresented is refused.
    screen = kind;
    if (placement.screen)
      placement.screen(panel);
    else
      engine->stage().addChild(panel);
    keepOnTop();
    if (listeners.onScreenPresented) listeners.onScreenPresented();
  }

  void close() {
    // A second close, such as a repeated click, does nothing, so a reward is given once per
    // screen.
    if (screen == Screen::None) return;
    bool rewarded = screen == Screen::RewardedVideo;
    // Cleared before the listeners run, so they can already load the next advert. The reward is
    // reported before the dismissal.
    screen = Screen::None;
    if (panel) {
      panel->removeFromParent();
      // The close button's click may still be on its way through the panel: it
      // stays alive until the next tick.
      engine->timers().setTimeout(0, [keep = std::move(panel)] {});
    }
    panel.reset();
    if (rewarded && listeners.onRewarded) listeners.onRewarded();
    if (listeners.onScreenDismissed) listeners.onScreenDismissed();
  }

  void showBanner() {
    if (bannerUnit.empty() || (online && !online())) return;
    if (!banner) {
      double w = engine->config().stageWidth;
      banner =
          engine::make<engine::Shape>(engine::Rect{0, 0, w, kBannerHeight},
                                      [w](engine::Canvas& c) { drawBanner(c, w, kBannerHeight); });
      banner->setName("advertBanner");
      // The game's name, then its line in the language shown.
      auto name = engine::make<engine::TextField>(engine::Rect{0, 0, 132, kBannerHeight},
                                                  bannerStyle(), "Quarrowin");
      name->x = 8;
      banner->addChild(name);
      engine::TextStyle line = bannerStyle();
      line.size = 18;
      line.bold = false;
      line.color = engine::Color::rgb(0xffffff);
      // The name ends at 140 and this line starts 8 further on, leaving 8 at the right edge: on a
      // stage 640 wide it runs from 148 to 632.
      banner->addChild(advertText(texts.banner, {148, 0, w - 156, kBannerHeight}, line));
      // The strip only shows: taps reach the game below it.
      banner->mouseEnabled = false;
      banner->mouseChildren = false;
    }
    // A banner already showing stays under its parent; calling again only raises it.
    if (!banner->parent()) {
      if (placement.banner)
        placement.banner(banner);
      else
        engine->stage().addChild(banner);
    }
    keepOnTop();
  }
};

DesktopAdverts::DesktopAdverts(engine::Engine& engine, std::function<bool()> online)
    : state_(std::make_shared<State>()) {
  state_->engine = &engine;
  state_->online = std::move(online);
  std::weak_ptr<State> weak = state_;
  // Whatever the game adds to the stage later, the adverts stay above it.
  engine.stage().on(engine::EventType::EnterFrame, kOnTopKey, [weak](engine::Event&) {
    if (auto self = weak.lock()) self->keepOnTop();
  });
}

DesktopAdverts::~DesktopAdverts() {
  // The State's engine pointer is not owned, so it is followed only while an engine still exists.
  if (!engine::Engine::exists()) return;
  engine::DisplayObject& stage = state_->engine->stage();
  stage.off(engine::EventType::EnterFrame, kOnTopKey);
  if (state_->panel) state_->panel->removeFromParent();
  if (state_->banner) state_->banner->removeFromParent();
}

void DesktopAdverts::initialise(const std::string& bannerUnit) { state_->bannerUnit = bannerUnit; }

void DesktopAdverts::setListeners(AdvertListeners listeners) {
  state_->listeners = std::move(listeners);
}

void DesktopAdverts::showBanner() { state_->showBanner(); }

void DesktopAdverts::setPlacement(Placement placement) {
  state_->placement = std::move(placement);
  // What shows already moves to its new place.
  auto move = [](const engine::DisplayObjectPtr& piece, const auto& place) {
    // A piece not showing is skipped, as it gets the new placement when next shown. With an empty
    // callback a showing piece stays where it is.
    if (!piece || !piece->parent() || !place) return;
    piece->removeFromParent();
    place(piece);
  };
  move(state_->banner, state_->placement.banner);
  move(state_->panel, state_->placement.screen);
}

// The banner takes its text when first built and the panel on each present(), so set the texts
// before the first showBanner().
void DesktopAdverts::setTexts(const Texts& texts) { state_->texts = texts; }

void DesktopAdverts::loadInterstitial(const std::string& unit, bool showWhenLoaded) {
  state_->load(unit, showWhenLoaded, State::Screen::Interstitial);
}

void DesktopAdverts::loadRewardedVideo(const std::string& unit, bool showWhenLoaded) {
  state_->load(unit, showWhenLoaded, State::Screen::RewardedVideo);
}

// Tells whether the banner has a parent, not whether that parent is itself on the stage.
bool DesktopAdverts::bannerShown() const {
  return state_->banner && state_->banner->parent() != nullptr;
}

bool DesktopAdverts::screenShown() const { return state_->screen != State::Screen::None; }

void DesktopAdverts::closeScreen() { state_->close(); }

// Null while no screen is up. The State keeps ownership, so the pointer should not be held past
// close().
engine::DisplayObject* DesktopAdverts::panel() const { return state_->panel.get(); }

engine::DisplayObject* DesktopAdverts::banner() const { return state_->banner.get(); }

}  // namespace platform
