/*
 * Builds two modal clips once, hands them to the host's overlays and from then on mostly switches
 * their visibility. A frame handler turns a long silence into a call to the host, while button
 * handlers lead to continuing, quitting or a store page. Both ways of quitting store the state
 * before they end the application. The exit panel's position in its cycle is not held here: it
 * lives in the host's Exit_count and rate_count, which buttonPressed advances.
 */
#include "host/services/pause_and_exit.h"

#include "engine/engine.h"
#include "engine/language.h"
#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/panels/panel_parts.h"
#include "host/panels/promotions.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;
using engine::Rect;

namespace {

constexpr Rect kPopupCard{60, 250, 360, 300};
constexpr Rect kExitCard{30, 150, 420, 520};
// One tone per promotion. The install buttons index this with n - 1 and no wrap, so raising
// kPromotions needs more tones here too.
const Color kPromoTones[] = {Color::rgb(0x3f9b4f), Color::rgb(0x7b4fa0), Color::rgb(0x2f8fb5)};

// A promoted game's picture: a framed little house behind a door of its colour.
void drawPromotion(Canvas& c, const Rect& r, Color tone, int n) {
  c.beginPath();
  c.roundedRect(r, 18);
  c.fill(engine::Paint::linear(0, r.y, 0, r.bottom(), {{0, art::lighter(tone, 0.55)}, {1, tone}}),
         true);
  c.stroke(art::darker(tone, 0.4), 3);
  // The house stands on base, 24 above the frame's bottom edge, and is centred on cx. Its roof
  // spans 140 and its walls 112, which leaves eaves of 14 on each side.
  const double cx = r.x + r.w / 2, base = r.bottom() - 24;
  c.beginPath();
  c.moveTo(cx - 70, base - 70);
  c.lineTo(cx, base - 120);
  c.lineTo(cx + 70, base - 70);
  c.closePath();
  c.fill(art::palette::woodDark, true);
  c.stroke(art::palette::ink, 2);
  c.beginPath();
  c.rect({cx - 56, base - 70, 112, 70});
  c.fill(art::palette::paper, true);
  c.stroke(art::palette::ink, 2);
  c.beginPath();
  c.rect({cx - 16, base - 50, 32, 50});
  c.fill(art::darker(tone, 0.2), true);
  c.stroke(art::palette::ink, 2);
  // Promotion n carries n stars, 26 apart: for n = 3 their centres lie 24, 50 and 76 from the left
  // edge.
  for (int i = 0; i < n; ++i) art::star(c, {r.x + 24 + i * 26.0, r.y + 22}, 10, art::palette::gold);
}

}  // namespace

// Both clips must be built before they are handed to the overlays, since the builders are what
// fill popup_ and exitPanel_.
PauseAndExit::PauseAndExit(HostShell& host) : host_(host) {
  buildPopup();
  buildExitPanel();
  host_.overlays().add(Overlay::ExitPanel, exitPanel_);
  host_.overlays().add(Overlay::PausePopup, popup_);
}

// The idle handler captures this, so it has to be off the host before the object goes. The clips
// are shared, and their buttons' handlers capture this as well, so both are taken out of their
// parents here. The host must outlive this object.
PauseAndExit::~PauseAndExit() {
  host_.off(EventType::EnterFrame, "host.idle");
  if (popup_) popup_->removeFromParent();
  if (exitPanel_) exitPanel_->removeFromParent();
}

// Children are placed in stage coordinates, the card's corner added to each offset. The two
// buttons fill the 360 wide card evenly: 24 margin, 148, 16 gap, 148, 24 margin.
void PauseAndExit::buildPopup() {
  const engine::Language lang = host_.languge;
  popup_ = panel::modalClip(1, kPopupCard, [](Canvas& c, const Rect& card, const engine::Clip&) {
    art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 26);
    art::pauseIcon(c, {card.x + card.w / 2 - 28, card.y + 18, 56, 56}, art::palette::wood);
  });
  popup_->setName("popupMc");
  ui::addNamed(
      *popup_, "lanMc",
      ui::text("pause_text", lang, {kPopupCard.x + 20, kPopupCard.y + 84, kPopupCard.w - 40, 90},
               ui::textStyle(26, art::palette::ink)));
  auto quit = ui::button({kPopupCard.x + 24, kPopupCard.y + 200, 148, 70}, art::palette::red,
                         "pause_quit", lang, 24);
  quit->on(EventType::PointerDown, "quitFun", [this](engine::Event&) { quitFun(); });
  ui::addNamed(*popup_, "quit", quit);
  auto continu = ui::button({kPopupCard.x + 188, kPopupCard.y + 200, 148, 70}, art::palette::green,
                            "pause_continue", lang, 24);
  continu->on(EventType::PointerDown, "continueFun",
              [this](engine::Event&) { host_.continueFun(); });
  ui::addNamed(*popup_, "continu", continu);
  popup_->visible = false;
}

void PauseAndExit::buildExitPanel() {
  const engine::Language lang = host_.languge;
  exitPanel_ = panel::modalClip(
      kPromotions, kExitCard, [](Canvas& c, const Rect& card, const engine::Clip& self) {
        art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 26);
        // The painter is shared by the panel's frames, so the current frame picks the promotion;
        // frames count from 1, hence tone index n - 1.
        const int n = self.currentFrame();
        drawPromotion(c, {card.x + 40, card.y + 96, card.w - 80, 200},
                      kPromoTones[(n - 1) % kPromotions], n);
      });
  exitPanel_->setName("exit_panel");
  ui::addNamed(
      *exitPanel_, "tx",
      ui::text("exit_text", lang, {kExitCard.x + 20, kExitCard.y + 16, kExitCard.w - 40, 70},
               ui::textStyle(26, art::palette::ink)));
  for (int n = 1; n <= kPromotions; ++n) {
    // Promotion n's text and install button are placed for frame n alone, so moving the panel to a
    // frame selects the whole promotion. These makers read host_.languge when they run, whereas
    // the panel's fixed children use the value read at the start of this method.
    exitPanel_->place(numbered("promo", n), n, n, [this, n] {
      return ui::text(numbered("exit_promo", n), host_.languge,
                      {kExitCard.x + 30, kExitCard.y + 300, kExitCard.w - 60, 50},
                      ui::textStyle(22, art::palette::woodDark));
    });
    exitPanel_->place(numbered("install", n), n, n, [this, n] {
      auto install = ui::button({kExitCard.x + 110, kExitCard.y + 350, 200, 60}, kPromoTones[n - 1],
                                "exit_install", host_.languge, 24);
      // n is captured by value, so each button keeps reporting its own promotion after the loop
      // has moved on.
      install->on(EventType::Click, "install", [this, n](engine::Event&) { installPressed(n); });
      return install;
    });
  }
  auto exitButton = ui::languageButton(
      "exit_button", lang, {kExitCard.x + 24, kExitCard.y + 436, 176, 64}, art::palette::red, 24);
  ui::addNamed(*exitPanel_, "exit_btn", exitButton);
  auto stay = ui::button({kExitCard.x + 220, kExitCard.y + 436, 176, 64}, art::palette::green,
                         "exit_stay", lang, 24);
  ui::addNamed(*exitPanel_, "enter_inside", stay);
  exitPanel_->visible = false;
}

void PauseAndExit::watchIdle() {
  // The name "host.idle" is the one the destructor uses to remove this handler; the two must stay
  // equal.
  host_.on(EventType::EnterFrame, "host.idle", [this](engine::Event&) {
    engine::Engine& engine = engine::Engine::current();
    // The time of the last input identifies a quiet spell. With input at 10000 the report comes on
    // the first frame at or after 50000, and later frames stop here until new input changes that
    // time.
    if (engine.lastInputTime() == lastIdleInput_) return;
    if (engine.now() - engine.lastInputTime() >= kIdleMs) {
      // Marked before the call, so the spell already counts as reported while the host reacts.
      lastIdleInput_ = engine.lastInputTime();
      host_.userIdele();
    }
  });
}

void PauseAndExit::pause() {
  host_.stopAllSounds();
  // A language chosen but not yet confirmed (the popup over a language
  // chooser) shows here too.
  engine::announceLanguageChange(*popup_);
  popup_->visible = true;
  // Without a running level there is nothing to flag or store, and the popup and the silence are
  // all that happens.
  if (auto* controller = host_.levelController()) {
    controller->pausevar = true;
    host_.storeData1(controller->sharedobj.data);
  }
}

// pausevar is left as it is here; the level's side of resuming belongs to soundreset.
void PauseAndExit::continueFun() {
  popup_->visible = false;
  if (auto* controller = host_.levelController()) controller->soundreset();
}

void PauseAndExit::saveBeforeExit() {
  // A level writes its progress into its live record; the file must hold it
  // before the application ends.
  if (auto* controller = host_.levelController())
    host_.storeData1(controller->sharedobj.data);
  else
    host_.storeData1();
}

void PauseAndExit::quitFun() {
  // Must come before exitApplication, as nothing after that call can be relied on to run.
  saveBeforeExit();
  host_.environment().exitApplication();
}

void PauseAndExit::quitFun1() {
  host_.Exit_count = 0;
  saveBeforeExit();
  host_.environment().exitApplication();
}

void PauseAndExit::Enter_in() {
  // Zeroing the count makes the next back press a first one again, so it opens the panel instead
  // of closing it.
  host_.Exit_count = 0;
  exitPanel_->visible = false;
}

bool PauseAndExit::buttonPressed() {
  // The count goes 0 to 1 and shows the panel; the next press makes it 2, which hides the panel
  // and returns the count to 0.
  ++host_.Exit_count;
  if (host_.Exit_count == 1) {
    exitPanel_->visible = true;
  } else {
    host_.Exit_count = 0;
    exitPanel_->visible = false;
  }
  if (exitPanel_->visible) {
    // rate_count becomes the frame to show. From 0 it gives frames 1, 2 and 3; on reaching 3 it
    // drops to 0 below, so the following opening starts at 1 again.
    ++host_.rate_count;
    exitPanel_->gotoAndStop(1);
    if (auto* exitButton = exitPanel_->childByName("exit_btn"))
      exitButton->on(EventType::Click, "quitFun1", [this](engine::Event&) { quitFun1(); });
    if (auto* stay = exitPanel_->childByName("enter_inside"))
      stay->on(EventType::Click, "Enter_in", [this](engine::Event&) { Enter_in(); });
    exitPanel_->gotoAndStop(host_.rate_count);
    // Announced after the final frame is chosen, so that the panel is told of the language while
    // it stands on the promotion being shown.
    engine::announceLanguageChange(*exitPanel_);
    if (exitPanel_->currentFrame() == kPromotions) host_.rate_count = 0;
  }
  return true;
}

void PauseAndExit::installPressed(int n) {
  // Guards the array index below: 1..3 maps to 0..2, and other values neither report nor open
  // anything.
  if (n < 1 || n > kPromotions) return;
  const PromotedGame& game = kPromotedGames[static_cast<std::size_t>(n - 1)];
  const std::string level = std::to_string(host_.ssst);
  // With ssst at 7 the action ends in "===7" and the label is "LevelNum7". The event is sent
  // before the store page opens.
  host_.analyticsEvent("Quarrowin-MoreGamesClicked",
                       std::string("Excit-") + game.word + "===" + level, "LevelNum" + level,
                       host_.ssst);
  host_.openAddress(storePageOf(host_, game.storeId));
}

}  // namespace host
