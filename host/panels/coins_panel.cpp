/*
 * Builds the panel where the player gains coins, and routes the presses on it. earnCoins notes why
 * it was opened, shows the panel, sets the tiles to what is on offer and starts listening;
 * showCoinsPanel(false) stops the listening. The balance lives in the host, and updateCoins copies
 * it to the text and the saved data. The close button leads on to checkYouHaveEnoughCoins, which
 * reopens a cost panel that waits for coins if its price is now met. Gift and share steps go
 * through hooks, with plain gift behaviour where a hook is empty.
 */
#include "host/panels/coins_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/panels/cost_panels.h"
#include "host/panels/panel_parts.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;
using engine::Rect;

namespace {

// In stage coordinates, from 24,110 to 456,690. Most parts in build are placed from it, but the
// three gift frames in the header are absolute numbers, so moving the card means changing those
// too: kGiftBoxFrame starts at 24 + 20 and 110 + 156.
constexpr Rect kCard{24, 110, 432, 580};
// earnCoins registers the press listener under this key and showCoinsPanel(false) removes it by
// the same one.
constexpr const char* kActivityKey = "earnCoinsActivity";

// Frame 1 is the ready look and frame 2 the waiting one, told apart by colours, glow and padlock.
// Shapes are placed from r.w / 2, so the box stays centred if the width changes, while their
// heights are fixed.
void drawGiftBox(Canvas& c, const engine::Clip& self) {
  Rect r = self.artRect();
  if (self.currentFrame() == 3) return;  // the opening animation draws itself
  const bool ready = self.currentFrame() == 1;
  art::roundedPanel(c, r, ready ? Color::rgb(0xfff4d6) : Color::rgb(0xd9d2c4),
                    ready ? art::palette::gold : art::palette::woodDark, 18);
  if (ready) {
    // A soft glow behind a ready box.
    c.beginPath();
    c.ellipse({r.w / 2 - 70, 20, 140, 120});
    c.fill(engine::Paint::radial(r.w / 2, 80, 70,
                                 {{0, Color{1, 0.85, 0.3, 0.7}}, {1, Color{1, 0.85, 0.3, 0}}}));
  }
  const Color box = ready ? art::palette::red : Color::rgb(0x8c7f73);
  const Color ribbon = ready ? art::palette::gold : Color::rgb(0xb8b0a4);
  Rect body{r.w / 2 - 50, 62, 100, 70};
  c.beginPath();
  c.roundedRect(body, 6);
  c.fill(
      engine::Paint::linear(0, body.y, 0, body.bottom(), {{0, art::lighter(box, 0.25)}, {1, box}}),
      true);
  c.stroke(art::darker(box, 0.45), 2.5);
  Rect lid{r.w / 2 - 58, 44, 116, 24};
  c.beginPath();
  c.roundedRect(lid, 5);
  c.fill(art::lighter(box, 0.15), true);
  c.stroke(art::darker(box, 0.45), 2.5);
  c.beginPath();
  c.rect({r.w / 2 - 9, 44, 18, 88});
  c.fill(ribbon);
  // The bow.
  for (int side : {-1, 1}) {
    c.beginPath();
    c.moveTo(r.w / 2, 44);
    c.curveTo(r.w / 2 + side * 40, 10, r.w / 2 + side * 44, 46, r.w / 2, 44);
    c.fill(ribbon, true);
    c.stroke(art::darker(ribbon, 0.4), 2);
  }
  if (!ready) {
    // A little padlock on a closed box.
    c.beginPath();
    c.roundedRect({r.w / 2 + 30, 100, 30, 24}, 4);
    c.fill(art::palette::ink);
    c.beginPath();
    c.moveTo(r.w / 2 + 36, 100);
    c.curveTo(r.w / 2 + 36, 84, r.w / 2 + 54, 84, r.w / 2 + 54, 100);
    c.stroke(art::palette::ink, 4);
  }
}

void drawShareTile(Canvas& c, const engine::Clip& self) {
  Rect r = self.artRect();
  const bool open = self.currentFrame() == 1;
  const Color tone = open ? Color::rgb(0x3b5998) : Color::rgb(0x7d8597);
  art::roundedPanel(c, r, art::lighter(tone, 0.75), tone, 18);
  if (!open) art::star(c, {r.w - 28, 28}, 16, art::palette::gold);
}

void drawVideoTile(Canvas& c, const engine::Clip& self) {
  Rect r = self.artRect();
  art::roundedPanel(c, r, Color::rgb(0xdff3e3), art::palette::green, 18);
  c.beginPath();
  c.roundedRect({18, 20, 70, 52}, 8);
  c.fill(art::palette::ink, true);
  c.stroke(art::palette::green, 3);
  art::playIcon(c, {38, 30, 32, 32}, art::palette::white);
}

}  // namespace

CoinsPanel::CoinsPanel(HostShell& host) : host_(host) {
  build();
  panel_->visible = false;
  host_.overlays().add(Overlay::CoinsPanel, panel_);
}

// The press listener holds a bare this, so the panel must not stay in the display tree after this
// object is gone.
CoinsPanel::~CoinsPanel() {
  if (panel_) panel_->removeFromParent();
}

void CoinsPanel::build() {
  const engine::Language lang = host_.languge;
  panel_ = panel::modalClip(1, kCard, [](Canvas& c, const Rect& card, const engine::Clip&) {
    art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 26);
    c.beginPath();
    c.roundedRect({card.x, card.y, card.w, 70}, 26);
    c.fill(engine::Paint::linear(
        0, card.y, 0, card.y + 70,
        {{0, art::lighter(art::palette::wood, 0.3)}, {1, art::palette::wood}}));
    for (int i = 0; i < 3; ++i) art::coin(c, {card.x + 40 + i * 16.0, card.y + 35 - i * 3.0}, 16);
  });
  panel_->setName("mcEarnCoins");
  panel_->addChild(ui::text("coins_title", lang, {kCard.x + 96, kCard.y + 8, 240, 54},
                            ui::textStyle(30, art::palette::gold)));

  panel_->addChild(panel::coinBalanceBadge({kCard.x + 120, kCard.y + 84, 192, 56}));
  txtCoins_ = panel::coinBalanceText({kCard.x + 170, kCard.y + 84, 130, 56});
  ui::addNamed(*panel_, "txtCoins", txtCoins_);

  close_ = ui::paintedClip({kCard.right() - 62, kCard.y + 8, 54, 54}, 1,
                           [](Canvas& c, const engine::Clip& s) {
                             ui::roundIconButton(c, s.artRect(), art::palette::red);
                             art::closeCross(c, {14, 14, 26, 26});
                           });
  close_->handCursor = true;
  ui::addNamed(*panel_, "btnClose", close_);

  // The daily gift: frame 1 ready, 2 waiting, 3 opening.
  giftBox_ = ui::paintedClip(kGiftBoxFrame, 3, drawGiftBox);
  giftBox_->handCursor = true;
  giftBox_->addChild(
      ui::text("gift_title", lang, {6, 140, 178, 44}, ui::textStyle(22, art::palette::ink)));
  ui::addNamed(*panel_, "mcGiftBox", giftBox_);

  giftTimer_ = engine::make<engine::DisplayObject>();
  giftTimer_->x = kGiftTimerFrame.x;
  giftTimer_->y = kGiftTimerFrame.y;
  giftTimer_->mouseEnabled = false;
  giftTimer_->mouseChildren = false;
  giftTimer_->addChild(
      ui::text("gift_next", lang, {0, 0, 190, 28}, ui::textStyle(16, art::palette::woodDark)));
  for (int i = 1; i <= 3; ++i) {
    auto digits = engine::make<engine::TextField>(Rect{0, 0, 62, 36},
                                                  ui::textStyle(24, art::palette::ink), "00");
    // Three fields 62 wide and 64 apart: they start at 0, 64 and 128 and end at 190, the width of
    // kGiftTimerFrame.
    digits->x = (i - 1) * 64.0;
    digits->y = 28;
    ui::addNamed(*giftTimer_, "Ttxt" + std::to_string(i), digits);
  }
  giftTimer_->visible = false;
  ui::addNamed(*panel_, "GiftTimer", giftTimer_);

  // The one-time share: frame 1 open, frame 2 used.
  share_ = ui::paintedClip({kCard.x + 226, kCard.y + 156, 186, 190}, 2, drawShareTile);
  share_->addChild(
      ui::text("share_text", lang, {10, 8, 166, 88}, ui::textStyle(17, art::palette::ink)));
  auto used = ui::text("share_done", lang, {8, 96, 170, 80}, ui::textStyle(18, art::palette::ink));
  // checkALLOffers finds the text by this name and shows it in place of the button.
  used->setName("done");
  share_->addChild(used);
  shareButton_ = ui::button({18, 100, 150, 64}, Color::rgb(0x3b5998), "", lang);
  shareButton_->addChild(ui::decoration({0, 0, 150, 64}, [](Canvas& c) {
    // A speech bubble with a heart: sharing, and what it pays.
    c.beginPath();
    c.roundedRect({12, 16, 40, 28}, 8);
    c.moveTo(22, 42);
    c.lineTo(18, 52);
    c.lineTo(32, 42);
    c.fill(art::palette::white);
    c.beginPath();
    c.moveTo(32, 38);
    c.curveTo(20, 30, 25, 20, 32, 26);
    c.curveTo(39, 20, 44, 30, 32, 38);
    c.fill(Color::rgb(0x3b5998));
    art::coin(c, {72, 32}, 14);
    art::label(c, "+25", {88, 0, 58, 64}, 24);
  }));
  ui::addNamed(*share_, "btnFBShare", shareButton_);
  ui::addNamed(*panel_, "mcFBShare", share_);

  // The rewarded video: always shown, always active.
  video_ = ui::paintedClip({kCard.x + 20, kCard.y + 420, 392, 96}, 1, drawVideoTile);
  video_->handCursor = true;
  video_->addChild(
      ui::text("video_text", lang, {100, 8, 200, 80}, ui::textStyle(20, art::palette::ink)));
  video_->addChild(ui::decoration({300, 16, 84, 64}, [](Canvas& c) {
    art::coin(c, {20, 32}, 16);
    art::label(c, "+10", {36, 0, 48, 64}, 22, art::palette::ink);
  }));
  ui::addNamed(*panel_, "mcWatchVideo", video_);

  // The gift-not-ready notice, above the tiles.
  giftNotFound_ =
      ui::modalPanel(kGiftNotFoundFrame, 1, [](Canvas& c, const Rect& card, const engine::Clip&) {
        art::roundedPanel(c, card, art::palette::paper, art::palette::red, 20);
      });
  auto notice =
      ui::text("gift_not_ready", lang, {20, 20, 312, 110}, ui::textStyle(22, art::palette::ink));
  ui::addNamed(*giftNotFound_, "txt", notice);
  auto noticeClose = ui::button({106, 146, 140, 54}, art::palette::red, "close", lang, 22);
  // The notice owns the button and the button its listener, so a strong pointer here would make a
  // ring that never frees the notice.
  std::weak_ptr<engine::Clip> weakNotice = giftNotFound_;
  noticeClose->on(EventType::Click, "close", [weakNotice](engine::Event&) {
    if (auto held = weakNotice.lock()) held->visible = false;
  });
  ui::addNamed(*giftNotFound_, "btnClose", noticeClose);
  giftNotFound_->visible = false;
  ui::addNamed(*panel_, "mcGiftNotFound", giftNotFound_);
}

bool CoinsPanel::shown() const { return panel_->visible; }

void CoinsPanel::useGiftClips(std::shared_ptr<engine::Clip> giftBox,
                              std::shared_ptr<engine::DisplayObject> timer,
                              std::shared_ptr<engine::Clip> notFound) {
  // Puts the replacement at the old clip's place in the stacking order, under the old name. Frame,
  // position and visibility are not copied; the replacement brings its own.
  auto swap = [this](auto& held, auto replacement, const char* name) {
    if (!replacement) return;
    const std::size_t index = panel_->childIndex(held.get());
    panel_->removeChild(held.get());
    replacement->setName(name);
    // After the removal the list is one shorter: a clip that was last, say index 9 of 10, goes
    // back at index 9 of a list of 9, which appends it. min keeps the index within that range.
    panel_->addChildAt(replacement, std::min(index, panel_->children().size()));
    held = std::move(replacement);
  };
  swap(giftBox_, std::move(giftBox), "mcGiftBox");
  swap(giftTimer_, std::move(timer), "GiftTimer");
  swap(giftNotFound_, std::move(notFound), "mcGiftNotFound");
}

// state says why the panel opens; checkYouHaveEnoughCoins later switches on it to pick the cost
// panel to return to. checkALLOffers comes after the opening step, so the gift frame it sets is
// the one that stays.
void CoinsPanel::earnCoins(int state) {
  host_.selectedState = state;
  showCoinsPanel(true);
  checkALLOffers();
  // Undoes what the last showCoinsPanel(false) switched off.
  panel_->mouseChildren = true;
  panel_->on(EventType::PointerDown, kActivityKey,
             [this](engine::Event& event) { earnCoinsActivity(event); });
  updateCoins();
}

// Opening shows the panel and runs the gift's opening step; earnCoins has to add the press
// listener. Closing removes it, and can happen while the panel is already hidden, so the
// panelClosed hook has to bear a repeated call.
void CoinsPanel::showCoinsPanel(bool shown) {
  if (shown) {
    panel_->visible = true;
    if (hooks_.panelOpened)
      hooks_.panelOpened();
    else
      panelOpenedPlain();
    return;
  }
  panel_->visible = false;
  if (hooks_.panelClosed) hooks_.panelClosed();
  panel_->off(EventType::PointerDown, kActivityKey);
  panel_->mouseChildren = false;
}

// Leaves the clip's frame alone when the gift is available; giftOfferPlain, which earnCoins
// reaches next through checkALLOffers, then sets frame 1.
void CoinsPanel::panelOpenedPlain() {
  giftTimer_->visible = false;
  if (!host_.isGiftBoxAvaiable) {
    giftTimer_->visible = true;
    giftBox_->gotoAndStop(2);
  }
  if (giftBox_->currentFrame() == 1) giftTimer_->visible = false;
}

void CoinsPanel::checkALLOffers() {
  if (hooks_.giftOffer)
    hooks_.giftOffer();
  else
    giftOfferPlain();
  const bool open = host_.isFacebookAvaiable;
  share_->gotoAndStop(open ? 1 : 2);
  // A used share loses its button to sight and to input alike.
  shareButton_->mouseEnabled = open;
  shareButton_->mouseChildren = open;
  shareButton_->visible = open;
  if (auto* done = share_->childByName("done")) done->visible = !open;
}

// The countdown is only hidden here, never shown: showing it is left to panelOpenedPlain.
void CoinsPanel::giftOfferPlain() {
  if (host_.isGiftBoxAvaiable) {
    giftBox_->gotoAndStop(1);
    giftBox_->mouseChildren = true;
    giftTimer_->visible = false;
  } else {
    giftBox_->gotoAndStop(2);
    giftBox_->mouseChildren = false;
  }
}

// Passes the host's totalCoins on, so a gain has to be added there before the call. The saved
// value is set before storeData1 runs.
void CoinsPanel::updateCoins() {
  txtCoins_->setText(std::to_string(host_.totalCoins));
  host_.sharedobj3->set("tcoin", host_.totalCoins);
  host_.storeData1();
  host_.CoinFun();
}

// Finds the pressed part by asking whether it is, or holds, the event's target, and the first
// match wins. The notice is asked first because it lies over the gift and the tiles. A press
// elsewhere on the card does nothing.
void CoinsPanel::earnCoinsActivity(engine::Event& event) {
  engine::DisplayObject* target = event.target;
  if (panel::isOrContains(giftNotFound_.get(), target)) return;  // the notice handles itself
  if (panel::isOrContains(giftBox_.get(), target)) {
    if (hooks_.giftPressed)
      hooks_.giftPressed();
    else
      giftPressedPlain();
  } else if (panel::isOrContains(shareButton_.get(), target)) {
    // Only the button counts here, so a press on the rest of the share tile has no effect.
    if (host_.isFacebookAvaiable && hooks_.postFun) hooks_.postFun();
  } else if (panel::isOrContains(video_.get(), target)) {
    displayIncentivizedAd();
  } else if (panel::isOrContains(close_.get(), target)) {
    // Closed first, so that a cost panel reopened by the check does not share the screen with this
    // one.
    showCoinsPanel(false);
    checkYouHaveEnoughCoins();
  }
}

// An available gift is left to the giftPressed hook: without it the press changes nothing.
void CoinsPanel::giftPressedPlain() {
  if (giftBox_->currentFrame() == 3) return;
  if (!host_.isGiftBoxAvaiable) giftNotFound_->visible = true;
}

void CoinsPanel::displayIncentivizedAd() {
  const auto& adverts = host_.services().adverts;
  if (adverts.offered()) adverts->loadRewardedVideo(host_.Rewaredvideoads, true);
}

// Refreshes the balances on show, then uses the reason stored by earnCoins to bring back the cost
// panel the player came from. The tests use >=, so at a price of 50, say, a balance of 50 is
// enough. selectedState is not reset here; the pending flag, cleared on reopening, keeps a later
// call from opening the same panel again.
void CoinsPanel::checkYouHaveEnoughCoins() {
  // 1.-3.
  updateCoins();
  CostPanels& costs = host_.costPanels();
  costs.showBalance();
  if (auto* controller = host_.levelController())
    if (auto* text = controller->txtCoins()) text->setText(std::to_string(host_.totalCoins));
  // 4. A pending cost panel opens again as soon as its price is covered.
  switch (host_.selectedState) {
    case HostShell::JUST_EARN_COINS:
      updateCoins();
      break;
    case HostShell::ENABLE_WALKTHROUGH_COINS:
      costs.showBalance();
      if (host_.totalCoins >= HostShell::REQUIRED_WALKTHROUGH_COINS && costs.walkthroughPending()) {
        costs.updateWalkthroughPanel();
        // When the close button led here this is the second closing; after a late gain it is the
        // one that takes an open coins panel away.
        showCoinsPanel(false);
      }
      break;
    case HostShell::HINT_PUZZLE_EARN_COINS:
      // hintPending also fails once another level is loaded, so a late gain does not bring up a
      // panel for a level that is gone. skipPending works alike.
      if (host_.totalCoins >= HostShell::REQUIRED_HINT_PUZZLE_COINS && costs.hintPending()) {
        costs.HintupdatePanel();
        showCoinsPanel(false);
      }
      break;
    case HostShell::SKIP_PUZZLE_EARN_COINS:
      if (host_.totalCoins >= HostShell::REQUIRED_SKIP_PUZZLE_COINS && costs.skipPending()) {
        costs.updatePanel();
        showCoinsPanel(false);
      }
      break;
    default:
      break;
  }
}

}  // namespace host
