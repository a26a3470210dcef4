/*
 * Holds the host's state and drives its screens through a timeline of labelled frames. The
 * constructor takes in the environment, reads the settings, makes the panels and then builds the
 * timeline; the first frame runs startUp(), which sets defaults before the save file is read over
 * them. Button handlers change fields, copy those to be kept into the record sharedobj3, call
 * storeData1() and then move the timeline with showScreen(). Work on coins, costs, pausing and
 * rewards is passed on to the part that owns it.
 */
#include "host/host_shell.h"
#include "host/numbered.h"

#include <charconv>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/localized_text_clip.h"
#include "host/installed_levels.h"
#include "host/panels/coins_panel.h"
#include "host/panels/cost_panels.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "host/rewards/host_rewards.h"
#include "host/screens/intro_clip.h"
#include "host/screens/language_page.h"
#include "host/screens/level_page.h"
#include "host/screens/level_select.h"
#include "host/screens/set_page.h"
#include "host/screens/title_screen.h"
#include "host/services/pause_and_exit.h"

namespace host {

HostShell::HostShell(HostEnvironment environment)
    : engine::Clip(kFrameCount), env_(std::move(environment)) {
  setName("host");
  saveFile_ = std::make_unique<HostShellSave>(
      *this,
      env_.saveStorage ? env_.saveStorage : std::make_shared<FileSaveStorage>(env_.dataDirectory));
  if (!env_.wallClockMs) env_.wallClockMs = [] { return 0.0; };
  if (!env_.random) env_.random = [] { return 0.0; };
  if (!env_.exitApplication) env_.exitApplication = [] {};

  // A setting missing from the table becomes an empty string here, as no fallback is passed.
  banerads = setting("banerads");
  videoads = setting("videoads");
  Rewaredvideoads = setting("Rewaredvideoads");
  analyticsId = setting("analytics_id");
  pushAppId = setting("push_app_id");
  pushSender = setting("push_sender");
  socialAppId = setting("social_app_id");
  _urlStr = setting("store_page");
  _image_url = setting("share_image_url");
  storageBase = setting("storage_base");
  modulePublicKey = setting("module_public_key");

  // Each level gets an object of its own, so no slot is null before startUp() fills them afresh
  // and the save file is read.
  for (auto& slot : Game) slot = amf3::makeObject();
  // Above every screen, in the order of the overlay stack.
  costPanels_ = std::make_unique<CostPanels>(*this);
  coinsPanel_ = std::make_unique<CoinsPanel>(*this);
  pauseAndExit_ = std::make_unique<PauseAndExit>(*this);
  promotion_ = std::make_unique<NewGamePromotion>(*this);
  rewards_ = std::make_unique<rewards::HostRewards>(*this);
  buildTimeline();
}

HostShell::~HostShell() {
  // The screens reach back into the host's fields when they go (the level
  // page resets MC1), so they go while those fields still exist.
  while (!children().empty()) removeChild(children().back().get());
}

std::string HostShell::setting(const std::string& key, const std::string& fallback) const {
  // Only a missing key takes the fallback; a key that is present but set to an empty string stays
  // empty.
  return env_.settings.has(key) ? env_.settings.get(key) : fallback;
}

// Frames 5 and 9 have neither label nor screen. Labels and places must agree on their frame
// numbers, because showScreen() finds a screen by its label alone.
void HostShell::buildTimeline() {
  addLabel("title", 2);
  addLabel("lang", 3);
  addLabel("levelselect", 4);
  addLabel("g2", 6);
  addLabel("g3", 7);
  addLabel("g4", 8);
  addLabel("gamepage", 10);

  place("intro", 1, 1, [this] { return makeIntroClip(*this); });
  place("titlePage", 2, 2, [this] { return makeTitleScreen(*this); });
  place("langPage", 3, 3, [this] { return makeLanguagePage(*this); });
  place("levelSelectPage", 4, 4, [this] { return makeLevelSelect(*this); });
  // Set page k stands on frame k + 4: page 2 on frame 6, labelled "g2", and page 4 on frame 8,
  // labelled "g4".
  for (int k = 2; k <= 4; ++k)
    place(numbered("setPage", k), k + 4, k + 4, [this, k] { return makeSetPage(*this, k); });
  place("gamePage", 10, 10, [this] { return std::make_shared<LevelPage>(*this); });

  setFrameAction(1, [this] {
    stop();
    // The flag keeps a return to frame 1 from running start-up again, which would reset the level
    // records, the language and the defaults in the middle of a session.
    if (!started_) {
      started_ = true;
      startUp();
    }
  });
  // Each frame stops the playhead, or the timeline would run on into the next screen.
  for (int frame = 2; frame <= kFrameCount; ++frame) setFrameAction(frame, [this] { stop(); });
}

// The start-up steps, in their order; the services' steps are skipped where
// the platform offers no such service.
void HostShell::startUp() {
  // 1. Back key: the program forwards it to buttonPressed().
  Exit_count = 0;
  // 2.
  urlstr.clear();
  Fframe2 = Fframe3 = Fframe4 = 1;
  currentLevel = "levelselect";
  // 3.
  promotion_->load_newgamefun();
  // 4. Idle watch; the program forwards going to the background to deActivate()
  // and stretches the stage to its window.
  pauseAndExit_->watchIdle();
  serviceGlue_.advanceDownloads();
  // 5. The pause popup is hidden and its buttons bound when PauseAndExit is made.
  // 6.
  for (auto& slot : Game) slot = amf3::makeObject();
  // 7.
  languge = engine::Language{};
  LanguageArray[0] = "";
  // Labels are shifted up by one so that a button number is its own index: label 0 goes to entry
  // 1, and entry 0 stays empty.
  for (int i = 0; i < engine::kLanguageCount; ++i)
    LanguageArray[static_cast<std::size_t>(i + 1)] =
        engine::kLanguageLabels[static_cast<std::size_t>(i)];
  // 8.
  serviceGlue_.a_startFun();
  // 9.
  serviceGlue_.createRatingPrompt();
  // 10.
  setDefaults();
  // 11.
  readSaveFile();
  // Must follow readSaveFile(): step 7 reset the language, and the panels made in the constructor
  // have not yet heard of the saved one.
  engine::announceLanguageChange(*this);
  // 12. The gift is made ready until the level select has been visited once.
  if (!newGift) {
    isGiftBoxAvaiable = true;
    sharedobj3->set("isGiftBoxAvaiable", isGiftBoxAvaiable);
    storeData1();
  }
  // 13.
  serviceGlue_.initPush();
  // 14.
  serviceGlue_.startAnalytics();
  // 15.
  serviceGlue_.initSocial();
  // 16.
  serviceGlue_.watchNetwork();
}

void HostShell::showScreen(const std::string& label) { gotoAndStop(label); }

// LangEnter is set and saved when a language is confirmed, so the language page comes up until
// that has happened once.
void HostShell::startFFun() { showScreen(LangEnter ? "levelselect" : "lang"); }

// Confirms the choice that languageButtonChosen() left in languge and str3. The record is filled
// before storeData1(), so flag and language are saved together.
void HostShell::Titlecontinuefun1() {
  LangEnter = true;
  sharedobj3->set("LangEnter", LangEnter);
  sharedobj3->set("languge", languge.label());
  sharedobj3->set("str3", str3);
  storeData1();
  // The panels made before the choice take it before they next show.
  engine::announceLanguageChange(*this);
  showScreen("levelselect");
}

void HostShell::selectGameFun(int set) {
  // Sets are one behind their labels: set 2 gives "g3", which is frame 7. Other numbers leave
  // screen and currentLevel as they were.
  if (set < 1 || set > 3) return;
  currentLevel = numbered("g", set + 1);
  showScreen(currentLevel);
}

void HostShell::levelButtonClicked(const std::string& buttonName) {
  if (buttonName.size() < 2 || buttonName[0] != 'L') return;
  int n = 0;
  const char* first = buttonName.data() + 1;
  const char* last = buttonName.data() + buttonName.size();
  auto [end, error] = std::from_chars(first, last, n);
  // The whole rest of the name must be a number: "L41" gives 41, while "L4x" stops early and a
  // number too big for int reports an error.
  if (error != std::errc{} || end != last) return;
  ssst = n;
  if (n < 1 || n > contract::kLevelCount) return;
  // For level 41 this gives "Game41.so" when installed, otherwise storageBase followed by
  // "/assets/Game41.so". It is set before the level page is shown.
  if (isInstalledLevel(n))
    urlstr = numbered("Game", n) + ".so";
  else
    urlstr = storageBase + numbered("/assets/Game", n) + ".so";
  showScreen("gamepage");
}

void HostShell::languageButtonChosen(int number) {
  if (number < 1 || number > engine::kLanguageCount) return;
  str3 = std::to_string(number);
  // If the button maps to no language, the current one is kept. The choice is saved at once but
  // not announced here; on the language page Titlecontinuefun1() does that.
  languge = engine::Language::fromButton(number).value_or(languge);
  sharedobj3->set("languge", languge.label());
  sharedobj3->set("str3", str3);
  storeData1();
  const std::string& label = languge.label();
  analyticsEvent("Quarrowin-LangageSelected", label, "LevelNum" + label, 1);
}

void HostShell::earnCoins(int state) { coinsPanel_->earnCoins(state); }
void HostShell::updateCoins() { coinsPanel_->updateCoins(); }
void HostShell::showCoinsPanel(bool shown) { coinsPanel_->showCoinsPanel(shown); }
void HostShell::checkALLOffers() { coinsPanel_->checkALLOffers(); }
void HostShell::checkYouHaveEnoughCoins() { coinsPanel_->checkYouHaveEnoughCoins(); }
void HostShell::displayIncentivizedAd() { coinsPanel_->displayIncentivizedAd(); }

void HostShell::walkthroughFun(int levelNumber) { costPanels_->walkthroughFun(levelNumber); }
void HostShell::deductHintPuzzleCoins(int a, int b, contract::ResultCallback callback) {
  costPanels_->deductHintPuzzleCoins(a, b, std::move(callback));
}
void HostShell::deductSkipPuzzleCoins(int a, int b, contract::ResultCallback callback) {
  costPanels_->deductSkipPuzzleCoins(a, b, std::move(callback));
}

// Pause: sounds stop, the pause popup shows, a running level is paused and saved.
void HostShell::userIdele() { pauseAndExit_->pause(); }
void HostShell::deActivate() { pauseAndExit_->pause(); }
void HostShell::continueFun() { pauseAndExit_->continueFun(); }
void HostShell::quitFun() { pauseAndExit_->quitFun(); }
void HostShell::quitFun1() { pauseAndExit_->quitFun1(); }
void HostShell::Enter_in() { pauseAndExit_->Enter_in(); }
void HostShell::onScreenPresented() { deActivate(); }
void HostShell::onScreenDismissed() { continueFun(); }
bool HostShell::buttonPressed() { return pauseAndExit_->buttonPressed(); }

void HostShell::WatchVideoSuccess() { rewards_->share().WatchVideoSuccess(); }

// Shows the balance at once. The text is held weakly, so it can go with its page, after which
// CoinFun() does nothing; a later call replaces the earlier text.
void HostShell::setCoinText(std::weak_ptr<engine::TextField> text) {
  coinText_ = std::move(text);
  CoinFun();
}

void HostShell::CoinFun() {
  if (auto text = coinText_.lock()) text->setText(std::to_string(totalCoins));
}

// Returns a reference, so callers can write the page number back. Any k other than 3 or 4 gets the
// memory of page 2.
int& HostShell::pageMemory(int k) {
  if (k == 3) return Fframe3;
  if (k == 4) return Fframe4;
  return Fframe2;
}

int HostShell::loadedLevelNumber() const {
  // Both tests are needed: MC1 may have a child while MainRefMc is null, or the other way round.
  // Zero means no level, as levels count from 1.
  if (!levelLoaded() || !MainRefMc) return 0;
  return MainRefMc->levelNumber();
}

contract::LevelControllerContract* HostShell::levelController() const {
  if (!levelLoaded() || !MainRefMc) return nullptr;
  return MainRefMc->gameMc();
}

std::int64_t HostShell::millisecondsSinceStart() const {
  // The engine may not exist yet or any more, so the time then reads 0.
  return engine::Engine::exists() ? engine::Engine::current().now() : 0;
}

void HostShell::openAddress(const std::string& url) const {
  if (env_.browser && !url.empty()) env_.browser->open(url);
}

void HostShell::stopAllSounds() const {
  if (engine::Engine::exists()) engine::Engine::current().audio().stopAll();
}

}  // namespace host
