/*
 * Charges coins for a hint, a skipped puzzle or a walkthrough page, asking the player first. A
 * request opens its panel on the question frame if the balance covers the price, otherwise on the
 * frame that offers more coins. Paying saves the balance, then answers the level's callback or
 * opens the page. Going for more coins marks the request pending, and the coins panel later calls
 * back in to open the cost panel again. Hint and skip share one path with held callbacks, while
 * the walkthrough has its own without one.
 */
#include "host/panels/cost_panels.h"

#include "engine/frame_order.h"
#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/panels/panel_parts.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;
using engine::Rect;

namespace {

// The values index kLooks, so both must keep the same order.
enum Kind { kHint = 0, kSkip = 1, kWalkthrough = 2 };

constexpr Rect kCard{50, 210, 380, 380};

struct PanelLook {
  const char* question;
  int price;
  Color tone;
};

const PanelLook kLooks[] = {
    {"hint_confirm", HostShell::REQUIRED_HINT_PUZZLE_COINS, Color::rgb(0xe0a526)},
    {"skip_confirm", HostShell::REQUIRED_SKIP_PUZZLE_COINS, Color::rgb(0x2f6fb5)},
    {"walk_confirm", HostShell::REQUIRED_WALKTHROUGH_COINS, Color::rgb(0x3f9b4f)},
};

void drawIcon(Canvas& c, Kind kind, engine::Point at) {
  switch (kind) {
    case kHint:  // a light bulb
      c.beginPath();
      c.ellipse({at.x - 22, at.y - 30, 44, 44});
      c.fill(engine::Paint::radial(at.x - 6, at.y - 16, 30,
                                   {{0, Color::rgb(0xfffbe0)}, {1, art::palette::gold}}),
             true);
      c.stroke(art::darker(art::palette::gold, 0.5), 2.5);
      c.beginPath();
      c.roundedRect({at.x - 11, at.y + 12, 22, 16}, 3);
      c.fill(Color::rgb(0x8a8f98), true);
      c.stroke(art::palette::ink, 2);
      break;
    case kSkip:  // a fast-forward sign
      for (int i = 0; i < 2; ++i) {
        // The arrows start at at.x - 26 and at.x - 2 and are 26 wide, so the second covers the
        // last 2 units of the first and the pair spans 50.
        double x = at.x - 26 + i * 24;
        c.beginPath();
        c.moveTo(x, at.y - 22);
        c.lineTo(x + 26, at.y);
        c.lineTo(x, at.y + 22);
        c.closePath();
        c.fill(art::palette::blue, true);
        c.stroke(art::palette::ink, 2);
      }
      break;
    case kWalkthrough:  // an open book
      for (int side : {-1, 1}) {
        c.beginPath();
        c.moveTo(at.x, at.y - 16);
        c.curveTo(at.x + side * 14, at.y - 26, at.x + side * 30, at.y - 24, at.x + side * 34,
                  at.y - 20);
        c.lineTo(at.x + side * 34, at.y + 20);
        c.curveTo(at.x + side * 24, at.y + 16, at.x + side * 10, at.y + 18, at.x, at.y + 26);
        c.closePath();
        c.fill(art::palette::white, true);
        c.stroke(art::palette::ink, 2);
      }
      break;
  }
}

std::shared_ptr<engine::Clip> closeButton() {
  auto close = ui::paintedClip({kCard.right() - 58, kCard.y + 6, 52, 52}, 1,
                               [](Canvas& c, const engine::Clip& s) {
                                 ui::roundIconButton(c, s.artRect(), art::palette::red);
                                 art::closeCross(c, {13, 13, 26, 26});
                               });
  close->handCursor = true;
  close->setName("btnClose");
  return close;
}

std::shared_ptr<engine::Clip> tickBox(HostShell& host) {
  auto box = ui::paintedClip({kCard.x + 30, kCard.y + 246, 44, 44}, 2,
                             [](Canvas& c, const engine::Clip& s) {
                               art::checkbox(c, s.artRect(), s.currentFrame() == 2);
                             });
  box->handCursor = true;
  box->setName("chk_box");
  (void)host;
  return box;
}

// A cost panel: frame 1 asks (txtCoins, btnConfirm, btnClose, chk_box), frame
// 2 tells that the balance is short (txtCoins, btnConfirm, btnClose). Each
// frame makes its own controls when it is entered.
std::shared_ptr<engine::Clip> makePanel(HostShell& host, Kind kind, int frames) {
  // Captured by value below, while host is captured by reference: the factories run at later frame
  // changes, so the host must outlive the panel.
  const PanelLook look = kLooks[kind];
  auto panel = panel::modalClip(
      frames, kCard, [look, kind](Canvas& c, const Rect& card, const engine::Clip& self) {
        art::roundedPanel(c, card, art::palette::paper, look.tone, 26);
        c.beginPath();
        c.roundedRect({card.x, card.y, card.w, 64}, 26);
        c.fill(engine::Paint::linear(0, card.y, 0, card.y + 64,
                                     {{0, art::lighter(look.tone, 0.3)}, {1, look.tone}}));
        drawIcon(c, kind, {card.x + 44, card.y + 34});
        // The price, as a coin with its count.
        if (self.currentFrame() == 1) {
          art::coin(c, {card.x + card.w / 2 - 30, card.y + 214}, 22);
          art::label(c, std::to_string(look.price), {card.x + card.w / 2 - 4, card.y + 192, 80, 44},
                     30, art::palette::ink);
        }
      });
  auto balance = [](double y) {
    auto holder = engine::make<engine::DisplayObject>();
    holder->mouseEnabled = false;
    holder->addChild(panel::coinBalanceBadge({kCard.x + 110, y, 160, 50}));
    return holder;
  };
  panel->place("balance", 1, 2, [balance] { return balance(kCard.y + 72); });
  auto coinsText = [] {
    auto text = panel::coinBalanceText({kCard.x + 154, kCard.y + 72, 110, 50});
    text->setName("txtCoins");
    return text;
  };
  // Frame 1: the question.
  panel->place("question", 1, 1, [look, &host] {
    return ui::text(look.question, host.languge, {kCard.x + 20, kCard.y + 128, kCard.w - 40, 64},
                    ui::textStyle(22, art::palette::ink));
  });
  // txtCoins and btnConfirm are placed once for each frame under the same names, so showCoinsIn
  // and pressed work on either frame. Changing the frame makes a new text field, which is why the
  // balance is filled in only afterwards.
  panel->place("txtCoins", 1, 1, coinsText);
  panel->place("chk_box", 1, 1, [&host] { return tickBox(host); });
  panel->place("dontAsk", 1, 1, [&host] {
    return ui::text("dont_ask", host.languge, {kCard.x + 82, kCard.y + 246, kCard.w - 100, 44},
                    ui::textStyle(18, art::palette::ink));
  });
  panel->place("btnConfirm", 1, 1, [&host, look] {
    return ui::button({kCard.x + 90, kCard.y + 302, 200, 64}, look.tone, "confirm", host.languge,
                      26);
  });
  // Frame 2: short of coins.
  panel->place("notEnough", 2, 2, [&host] {
    return ui::text("not_enough", host.languge, {kCard.x + 20, kCard.y + 140, kCard.w - 40, 110},
                    ui::textStyle(24, art::palette::red));
  });
  panel->place("txtCoins", 2, 2, coinsText);
  panel->place("btnConfirm", 2, 2, [&host] {
    return ui::button({kCard.x + 70, kCard.y + 282, 240, 70}, art::palette::gold, "get_coins",
                      host.languge, 24);
  });
  panel->place("btnClose", 1, 2, [] { return closeButton(); });
  return panel;
}

// Two frames, only one of which gets the panel; stop keeps the container from moving between them
// by itself.
std::shared_ptr<engine::Clip> makeContainer(const std::string& name) {
  auto container = engine::make<engine::Clip>(2);
  container->stop();
  container->setName(name);
  container->visible = false;
  return container;
}

}  // namespace

// The hint panel sits on frame 1 of its container and the skip panel on frame 2, and open has to
// pick the same frames. Their click listeners are attached inside the factories, because a panel
// made anew needs its listener again.
CostPanels::CostPanels(HostShell& host) : host_(host) {
  hintContainer_ = makeContainer("mcHintPuzzleContainer");
  hintContainer_->place("mcHintPuzzle", 1, 1, [this] {
    auto panel = makePanel(host_, kHint, 2);
    panel->on(EventType::Click, "hint", [this](engine::Event& e) { pressed(e, kHint); });
    return panel;
  });
  skipContainer_ = makeContainer("mcSkipPuzzleContainer");
  skipContainer_->place("mcSkipPuzzle", 2, 2, [this] {
    auto panel = makePanel(host_, kSkip, 2);
    panel->on(EventType::Click, "skip", [this](engine::Event& e) { pressed(e, kSkip); });
    return panel;
  });
  // The third frame holds no controls; passing through it is what renews those of frame 1, the
  // tick box among them.
  walkthrough_ = makePanel(host_, kWalkthrough, 3);
  walkthrough_->setName("mcWalkthrough");
  walkthrough_->visible = false;
  // Frame 3 goes straight back to frame 1, which is then made afresh.
  std::weak_ptr<engine::Clip> weak = walkthrough_;
  // A weak pointer, as the clip owns this action and would otherwise keep itself alive.
  walkthrough_->setFrameAction(3, [weak] {
    if (auto held = weak.lock()) held->gotoAndStop(1);
  });
  walkthrough_->on(EventType::Click, "walkthrough",
                   [this](engine::Event& e) { pressed(e, kWalkthrough); });
  // Their texts follow a language change by themselves; the panels also go
  // to the frames they open from, so they open with fresh contents.
  auto reframeTo = [](int frame) {
    return [frame](engine::Event& e) {
      if (auto* clip = dynamic_cast<engine::Clip*>(e.currentTarget)) clip->gotoAndStop(frame);
    };
  };
  hintContainer_->on(EventType::LanguageChanged, "reframe", reframeTo(2));
  skipContainer_->on(EventType::LanguageChanged, "reframe", reframeTo(2));
  walkthrough_->on(EventType::LanguageChanged, "reframe", reframeTo(3));
  for (const auto& panel : {hintContainer_, skipContainer_, walkthrough_})
    host_.overlays().add(Overlay::CostPanel, panel);
  buildTable();
}

// Listeners and factories in the panels hold a bare this, so the panels leave the display tree
// along with it.
CostPanels::~CostPanels() {
  for (auto* clip : {hintContainer_.get(), skipContainer_.get(), walkthrough_.get()})
    if (clip) clip->removeFromParent();
}

// Null while the container stands on its empty frame, so callers have to test for that.
engine::Clip* CostPanels::mcHintPuzzle() const {
  return hintContainer_->child<engine::Clip>("mcHintPuzzle");
}

engine::Clip* CostPanels::mcSkipPuzzle() const {
  return skipContainer_->child<engine::Clip>("mcSkipPuzzle");
}

// Indexed by level number, with entry 0 left empty. The number follows the base directly: a base
// ending in "level-" gives "level-7" at the end of entry 7, so the setting has to bring its own
// separator.
void CostPanels::buildTable() {
  const std::string base = host_.setting("walkthrough_base");
  arrWalkthroughUrl[0].clear();
  for (int n = 1; n <= contract::kLevelCount; ++n)
    arrWalkthroughUrl[static_cast<std::size_t>(n)] = base + std::to_string(n);
}

// Hides the panels without answering a held request, and reads the base address again, so a
// changed setting takes effect from here.
void CostPanels::levelSelectEntered() {
  skipContainer_->visible = false;
  hintContainer_->visible = false;
  walkthrough_->visible = false;
  buildTable();
}

void CostPanels::showCoinsIn(engine::Clip* panel) const {
  if (!panel) return;
  if (auto* text = panel->child<engine::TextField>("txtCoins"))
    text->setText(std::to_string(host_.totalCoins));
}

void CostPanels::showBalance() {
  showCoinsIn(mcSkipPuzzle());
  showCoinsIn(walkthrough_.get());
  showCoinsIn(mcHintPuzzle());
}

// ---- Held requests -----------------------------------------------------------

void CostPanels::hold(HeldRequest& request, contract::ResultCallback callback) {
  // A newer request replaces the older one, whose callback is then no longer called.
  request.callback = std::move(callback);
  request.level = host_.MainRefMc;
  request.pending = false;
}

bool CostPanels::requesterLoaded(const HeldRequest& request) const {
  // Same owner, also when the level that asked has been destroyed since.
  const auto& now = host_.MainRefMc;
  // Neither owner ordered before the other means the same control block. Comparing locked pointers
  // would not do, as a destroyed level locks to null. Two empty pointers count as equal too, so a
  // request made with no level loaded stays valid while there is none.
  return !request.level.owner_before(now) && !now.owner_before(request.level);
}

// Drops the answer when another level has taken the place of the one that asked.
void CostPanels::answer(HeldRequest& request, bool paid) {
  request.pending = false;
  if (!requesterLoaded(request)) return;
  // Copied because the callback may make a new request, and hold would then replace the function
  // while it runs.
  auto callback = request.callback;
  if (callback) callback(paid);
}

bool CostPanels::hintPending() const { return hint_.pending && requesterLoaded(hint_); }
bool CostPanels::skipPending() const { return skip_.pending && requesterLoaded(skip_); }

// ---- Hint and skip -----------------------------------------------------------

void CostPanels::deductHintPuzzleCoins(int, int, contract::ResultCallback callback) {
  // Held before opening, because with the player's choice not to be asked, the opening itself can
  // pay and answer. The two numbers passed in are ignored; the price comes from HostShell.
  hold(hint_, std::move(callback));
  openHint();
}

void CostPanels::deductSkipPuzzleCoins(int, int, contract::ResultCallback callback) {
  hold(skip_, std::move(callback));
  openSkip();
}

// The coins panel calls this once the price is covered. The held callback stays in place, so the
// level that asked can still be answered.
void CostPanels::HintupdatePanel() {
  hint_.pending = false;
  openHint();
}

void CostPanels::updatePanel() {
  skip_.pending = false;
  openSkip();
}

void CostPanels::openHint() { open(kHint); }

void CostPanels::openSkip() { open(kSkip); }

// For hint and skip only: a kind other than kHint is taken for the skip.
void CostPanels::open(int kind) {
  engine::Clip& container = kind == kHint ? *hintContainer_ : *skipContainer_;
  container.gotoAndStop(kind == kHint ? 1 : 2);
  container.visible = true;
  // Asked inside a frame action (a gift's credit), the container makes its
  // panel only once the action is done: the panel is set up after that.
  std::weak_ptr<engine::Clip> alive = kind == kHint ? hintContainer_ : skipContainer_;
  // If the container is gone by the time this runs, the step leaves this untouched.
  engine::afterFrameChanges([this, alive, kind] {
    if (alive.lock()) setUpPanel(kind);
  });
}

// Chooses the frame, or pays at once when the price is covered and the player chose not to be
// asked. When coins are short, frame 2 shows whatever that choice was. At a price of 50, say, 50
// coins lead to frame 1 and 49 to frame 2. The outcome is noted for pressed to act on.
void CostPanels::setUpPanel(int kind) {
  engine::Clip* panel = kind == kHint ? mcHintPuzzle() : mcSkipPuzzle();
  if (!panel) return;
  bool& noted = kind == kHint ? isHintEnoughCoinAvaiable : isEnoughCoinAvaiable;
  const bool tick = kind == kHint ? host_.dontshow_hintvar : host_.dontshow_skipvar;
  if (host_.totalCoins >= kLooks[kind].price) {
    if (tick) {
      if (kind == kHint)
        HintdeductCoins();
      else
        deductCoins();
      return;
    }
    panel->gotoAndStop(1);
    noted = true;
  } else {
    panel->gotoAndStop(2);
    noted = false;
  }
  showCoinsIn(panel);
}

// Does not check the balance itself: setUpPanel and pressed compare it with the price first, and a
// new caller must do the same. The lowered balance is stored before the callback runs, so it is on
// record whatever the level does next.
void CostPanels::HintdeductCoins() {
  host_.totalCoins -= HostShell::REQUIRED_HINT_PUZZLE_COINS;
  host_.sharedobj3->set("tcoin", host_.totalCoins);
  host_.storeData1();
  showCoinsIn(mcHintPuzzle());
  hintContainer_->visible = false;
  // Comes last, since the callback runs the level's code, which may open the panel again; hiding
  // it afterwards would close that one.
  answer(hint_, true);
}

// Keeps the order of HintdeductCoins: take, store, hide, then answer.
void CostPanels::deductCoins() {
  host_.totalCoins -= HostShell::REQUIRED_SKIP_PUZZLE_COINS;
  host_.sharedobj3->set("tcoin", host_.totalCoins);
  host_.storeData1();
  showCoinsIn(mcSkipPuzzle());
  skipContainer_->visible = false;
  answer(skip_, true);
}

// ---- Walkthrough -------------------------------------------------------------

void CostPanels::walkthroughFun(int levelNumber) {
  // The address table has one entry a level; other numbers have no page.
  if (levelNumber < 1 || levelNumber > contract::kLevelCount) return;
  // gotoWalkthroughPage reads the level from here, as payment may come much later, after a visit
  // to the coins panel.
  walkthorughNum = levelNumber;
  walkthroughPending_ = false;
  if (levelNumber <= kFreeWalkthroughs ||
      host_.isWalkthroughEnabled_level_id[static_cast<std::size_t>(levelNumber)]) {
    gotoWalkthroughPage();
    return;
  }
  deductWalkthroughCoins();
}

// walkthorughNum is left as the request set it, so paying now still opens that level's page.
void CostPanels::updateWalkthroughPanel() {
  walkthroughPending_ = false;
  deductWalkthroughCoins();
}

void CostPanels::deductWalkthroughCoins() {
  // The action on frame 3 leads back to frame 1, so setUpWalkthrough changes the frame only when
  // coins are short.
  walkthrough_->gotoAndStop(3);
  walkthrough_->visible = true;
  std::weak_ptr<engine::Clip> alive = walkthrough_;
  engine::afterFrameChanges([this, alive] {
    if (alive.lock()) setUpWalkthrough();
  });
}

void CostPanels::setUpWalkthrough() {
  if (host_.totalCoins >= HostShell::REQUIRED_WALKTHROUGH_COINS) {
    if (host_.dontshow_videovar) {
      deductCoinsWalkthrough();
      return;
    }
    isEnoughCoinAvaiable_Walkthrough = true;
  } else {
    walkthrough_->gotoAndStop(2);
    isEnoughCoinAvaiable_Walkthrough = false;
  }
  showCoinsIn(walkthrough_.get());
}

void CostPanels::deductCoinsWalkthrough() {
  host_.totalCoins -= HostShell::REQUIRED_WALKTHROUGH_COINS;
  host_.sharedobj3->set("tcoin", host_.totalCoins);
  host_.storeData1();
  showCoinsIn(walkthrough_.get());
  walkthrough_->visible = false;
  gotoWalkthroughPage();
  // No callback tells the level about this payment, so its own coin text is set directly.
  if (auto* controller = host_.levelController())
    if (auto* text = controller->txtCoins()) text->setText(std::to_string(host_.totalCoins));
}

// Marks the level as opened before going to its page, so later requests for it skip the panel;
// free levels are marked as well. walkthroughFun has checked the number, which indexes both
// arrays. For level 12 the saved name is isWalkthroughEnabled_level_id_12 and the address is entry
// 12.
void CostPanels::gotoWalkthroughPage() {
  const auto n = static_cast<std::size_t>(walkthorughNum);
  host_.isWalkthroughEnabled_level_id[n] = true;
  host_.sharedobj3->set(numbered("isWalkthroughEnabled_level_id_", walkthorughNum), true);
  host_.storeData1();
  host_.openAddress(arrWalkthroughUrl[n]);
}

// ---- Presses -----------------------------------------------------------------

void CostPanels::pressed(engine::Event& event, int kind) {
  // The listener sits on the panel, so currentTarget is the panel itself, while target may lie
  // deeper inside one of its controls.
  auto* panel = dynamic_cast<engine::Clip*>(event.currentTarget);
  if (!panel) return;
  engine::DisplayObject* control = panel::childOfPressed(event.target, *panel);
  if (!control) return;
  const std::string& name = control->name();
  const int price = kLooks[kind].price;
  bool noted = kind == kHint   ? isHintEnoughCoinAvaiable
               : kind == kSkip ? isEnoughCoinAvaiable
                               : isEnoughCoinAvaiable_Walkthrough;
  engine::Clip* container = kind == kHint   ? hintContainer_.get()
                            : kind == kSkip ? skipContainer_.get()
                                            : walkthrough_.get();
  if (name == "btnConfirm") {
    // The frame noted at opening decides; a balance that has fallen below the
    // price since then is never taken.
    if (noted && host_.totalCoins < price) noted = false;
    if (noted) {
      if (kind == kHint)
        HintdeductCoins();
      else if (kind == kSkip)
        deductCoins();
      else
        deductCoinsWalkthrough();
      return;
    }
    // Short of coins, the panel gives way to the coins panel. pending is set before earnCoins
    // because the coins panel reads it to decide whether this one comes back, and the state passed
    // must match the kind, since it selects which flag is read.
    container->visible = false;
    if (kind == kHint) {
      hint_.pending = true;
      host_.earnCoins(HostShell::HINT_PUZZLE_EARN_COINS);
    } else if (kind == kSkip) {
      skip_.pending = true;
      host_.earnCoins(HostShell::SKIP_PUZZLE_EARN_COINS);
    } else {
      walkthroughPending_ = true;
      host_.earnCoins(HostShell::ENABLE_WALKTHROUGH_COINS);
    }
  } else if (name == "btnClose") {
    container->visible = false;
    // Closing refuses the request and the level hears false. A walkthrough has no callback to
    // answer.
    if (kind == kHint) answer(hint_, false);
    if (kind == kSkip) answer(skip_, false);
  } else if (name == "chk_box") {
    auto* box = dynamic_cast<engine::Clip*>(control);
    if (!box) return;
    // Frame 1 is unticked, so a press there gives true and frame 2; the next press gives false and
    // frame 1.
    const bool ticked = box->currentFrame() == 1;
    box->gotoAndStop(ticked ? 2 : 1);
    const char* key = kind == kHint   ? "dontshow_hintvar"
                      : kind == kSkip ? "dontshow_skipvar"
                                      : "dontshow_videovar";
    bool& flag = kind == kHint   ? host_.dontshow_hintvar
                 : kind == kSkip ? host_.dontshow_skipvar
                                 : host_.dontshow_videovar;
    // Stored at the press, not at the confirmation; setUpPanel and setUpWalkthrough read the flag
    // at the next opening.
    flag = ticked;
    host_.sharedobj3->set(key, flag);
    host_.storeData1();
  }
}

}  // namespace host
