/*
 * Adds the strip of controls shared by several pages (coins, earning, help, mute) and the how-to
 * animation with its skip button. The animation has no stored state: its painter works out the
 * whole picture from the clip's current frame, so replaying it only means moving the clip back.
 * The click handlers reach the clips through weak pointers and the shell by reference, so the
 * shell must outlive the page.
 */
#include "host/screens/page_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;

namespace {

// The painter's time scale, with its 2 and 97, is fitted to this length; changing one means
// changing the other.
constexpr int kHowToFrames = 100;

// The how-to-play animation: a hand taps a key, carries it to a door, and the
// door opens.
void drawHowTo(Canvas& c, const engine::Rect& card, const engine::Clip& self) {
  art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 24);
  // Frame 2 gives t = 0 and frame 99 gives t = 1; the clamp holds frames 1 and 100 at the two
  // ends. The stages are the tap up to 0.3, the carry from 0.3 to 0.7 and the opening from 0.7 on.
  double t = std::clamp((self.currentFrame() - 2) / 97.0, 0.0, 1.0);
  // Door.
  double open = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
  c.beginPath();
  c.rect({280, 170, 100, 170});
  c.fill(Color::rgb(0xfff2c0));
  c.beginPath();
  // The leaf narrows towards its left edge to suggest swinging, and the light doorway drawn before
  // it shows through. At t = 0.85, open is 0.5 and the leaf is 60 wide; fully open it keeps 20.
  c.rect({280, 170, 100 * (1 - 0.8 * open), 170});
  c.fill(
      engine::Paint::linear(280, 0, 380, 0, {{0, art::palette::wood}, {1, art::palette::woodDark}}),
      true);
  c.stroke(art::palette::ink, 3);
  // Key: on the floor, then carried along with the hand.
  double carry = std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
  // The key travels from x = 90 to 270 along half a sine wave. Midway, at carry = 0.5, it is at x
  // = 180 and y = 220, 80 above its start.
  double kx = 90 + carry * 180, ky = 300 - std::sin(carry * 3.14159) * 80;
  // The key disappears only when the door is fully open.
  if (open < 1) {
    c.beginPath();
    c.ellipse({kx - 14, ky - 14, 28, 28});
    c.stroke(art::palette::gold, 6);
    c.beginPath();
    c.rect({kx + 12, ky - 3, 34, 6});
    c.rect({kx + 36, ky + 3, 6, 10});
    c.fill(art::palette::gold);
  }
  // Hand: a round fingertip with a press ring at the moment of the tap.
  double hx = t < 0.3 ? 60 + t / 0.3 * 30 : kx;
  double hy = (t < 0.3 ? 360 - t / 0.3 * 50 : ky) + 18;
  c.beginPath();
  c.roundedRect({hx - 12, hy, 24, 60}, 12);
  c.fill(Color::rgb(0xf1c27d), true);
  c.stroke(Color::rgb(0x8d5524), 2);
  // With the scale above, the ring shows on frames 27 to 35.
  if (t > 0.25 && t < 0.35) {
    c.beginPath();
    c.ellipse({hx - 26, hy - 26, 52, 52});
    c.stroke(Color{0.2, 0.4, 0.9, 0.7}, 4);
  }
}

// The banner advert owns the top strip of every screen.
constexpr double kTop = 58;

}  // namespace

void buildPageControls(HostShell& host, engine::DisplayObject& page) {
  const engine::Language lang = host.languge;

  page.addChild(ui::decoration({8, kTop + 10, 150, 56}, [](Canvas& c) {
    art::roundedPanel(c, {0, 0, 150, 56}, Color::rgb(0x2b1d0e, 0.85), art::palette::gold, 28);
    art::coin(c, {30, 28}, 20);
  }));
  auto coins = engine::make<engine::TextField>(engine::Rect{0, 0, 90, 56},
                                               ui::textStyle(28, art::palette::gold), "0");
  coins->x = 56;
  coins->y = kTop + 10;
  coins->mouseEnabled = false;
  ui::addNamed(page, "coinTxt", coins);
  // The shell receives the field itself, so the "0" is only the text it is created with.
  host.setCoinText(coins);

  auto earn = ui::button({166, kTop + 12, 164, 52}, art::palette::gold, "ls_earn", lang, 20);
  earn->on(EventType::PointerDown, "onEarnFun",
           [&host](engine::Event&) { host.earnCoins(HostShell::JUST_EARN_COINS); });
  ui::addNamed(page, "earnbtn", earn);

  auto help = ui::paintedClip({338, kTop + 8, 60, 60}, 1, [](Canvas& c, const engine::Clip& s) {
    ui::roundIconButton(c, s.artRect(), art::palette::blue);
    art::label(c, "?", s.artRect(), 34);
  });
  help->handCursor = true;
  ui::addNamed(page, "playbtn", help);

  // The two frames are the button's two looks: frame 2 paints it red and passes true to the
  // speaker drawing. The shell is given the clip here and again on each click.
  auto mute = ui::paintedClip({410, kTop + 8, 60, 60}, 2, [](Canvas& c, const engine::Clip& s) {
    ui::roundIconButton(c, s.artRect(),
                        s.currentFrame() == 2 ? art::palette::red : art::palette::green);
    art::speaker(c, {12, 12, 36, 36}, s.currentFrame() == 2);
  });
  mute->handCursor = true;
  ui::addNamed(page, "btnMute", mute);
  host.sonundfun(*mute);
  std::weak_ptr<engine::Clip> weakMute = mute;
  mute->on(EventType::Click, "effectfun", [&host, weakMute](engine::Event&) {
    if (auto held = weakMute.lock()) host.effectfun(*held);
  });

  auto panel = ui::modalPanel({30, 150, 420, 470}, kHowToFrames, drawHowTo);
  panel->addChild(
      ui::text("howto_text", lang, {20, 20, 380, 130}, ui::textStyle(22, art::palette::ink)));
  panel->visible = false;
  std::weak_ptr<engine::Clip> weakPanel = panel;
  panel->setFrameAction(kHowToFrames, [weakPanel] {
    if (auto held = weakPanel.lock()) {
      held->stop();
      held->visible = false;
    }
  });
  ui::addNamed(page, "playpanel", panel);

  // The skip button is a child of the page, not of the panel, so its visibility has to be set
  // separately. Being added later, it lies above the panel.
  auto skip = ui::button({170, 640, 140, 56}, art::palette::red, "howto_skip", lang, 22);
  skip->visible = false;
  ui::addNamed(page, "skipbtn", skip);
  std::weak_ptr<engine::Clip> weakSkip = skip;

  help->on(EventType::Click, "hellp", [weakPanel, weakSkip](engine::Event&) {
    auto held = weakPanel.lock();
    auto button = weakSkip.lock();
    if (!held || !button) return;
    // Starting at frame 2, where t = 0, replays the animation from its beginning even if it was
    // stopped partway through.
    held->gotoAndPlay(2);
    held->visible = true;
    button->visible = true;
  });
  skip->on(EventType::PointerDown, "skipfun1", [weakPanel, weakSkip](engine::Event&) {
    if (auto held = weakPanel.lock()) {
      held->stop();
      held->visible = false;
    }
    if (auto button = weakSkip.lock()) button->visible = false;
  });
}

}  // namespace host
