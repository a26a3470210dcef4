/*
 * Brings the host up in a fixed order and passes platform events on to the parts that handle them.
 * Start-up lays down defaults, reads the save over them, then connects each service that is
 * offered. Afterwards frame events drive the idle watch and downloads, while adverts, idleness and
 * deactivation all meet in the pause part.
 */
#include "engine/engine.h"
#include "engine/localized_text_clip.h"
#include "host/host_shell.h"
#include "host/panels/internet_popup.h"
#include "host/rewards/host_rewards.h"
#include "host/screens/level_page.h"
#include "host/services/pause_and_exit.h"
#include "platform/net/fetcher.h"

namespace host {

void HostShell::startUp() {
  // 1. Back key: the program forwards it to buttonPressed().
  Exit_count = 0;
  // 2.
  urlstr.clear();
  Fframe2 = Fframe3 = Fframe4 = 1;
  currentLevel = "levelselect";
  // 3.
  load_newgamefun();
  // 4. Idle watch; the program forwards going to the background to deActivate()
  // and stretches the stage to its window.
  watchIdle();
  // 5. The pause popup's place: popupMc (added when the pause part lands).
  // 6.
  for (auto& slot : Game) slot = amf3::makeObject();
  // 7.
  languge = engine::Language{};
  // Entry 0 stays empty and the labels follow shifted by one, so kLanguageLabels[0] lands in
  // LanguageArray[1].
  LanguageArray[0] = "";
  for (int i = 0; i < engine::kLanguageCount; ++i)
    LanguageArray[static_cast<std::size_t>(i + 1)] =
        engine::kLanguageLabels[static_cast<std::size_t>(i)];
  // 8.
  if (env_.services.adverts.offered()) a_startFun();
  // 9.
  if (env_.services.rating.offered()) {
    env_.services.rating->create("", "Rate This App",
                                 "If you like this app, Please rate it 5 stars!");
    env_.services.rating->setAutoPrompt(false);
  }
  // 10.
  setDefaults();
  // 11.
  readSaveFile();
  // This has to follow the read, since a saved language replaces the default one set in step 7.
  engine::announceLanguageChange(*this);
  // 12. The gift is made ready until the level select has been visited once.
  if (!newGift) {
    // Overrides whatever the save held, so this comes after the read. The record is set by hand
    // because storeData1 adds just the balance and a given level's slot before writing.
    isGiftBoxAvaiable = true;
    sharedobj3->set("isGiftBoxAvaiable", isGiftBoxAvaiable);
    storeData1();
  }
  // 13.
  if (env_.services.push.offered() && env_.services.push->available())
    env_.services.push->init(pushAppId, pushSender, true);
  // 14.
  if (env_.services.analytics.offered())
    env_.services.analytics->screenView("Quarrowin-homes Screen");
  // 15.
  if (env_.services.social.offered() && env_.services.social->isSupported())
    env_.services.social->init(socialAppId);
  // 16.
  auto popup = makeInternetPopup(*this);
  overlays_.add(Overlay::NoNetwork, popup);
  if (env_.services.reachability.offered()) {
    // onChange reports later changes, so the present state is checked once here. The check finds
    // the popup by name and therefore runs after it has been added.
    checkNetworkAvailable();
    // Held weakly, so the listener doesn't keep the popup alive; once it is gone, only the banner
    // is handled.
    std::weak_ptr<engine::DisplayObject> weakPopup = popup;
    env_.services.reachability->onChange([this, weakPopup](bool reachable) {
      auto shown = weakPopup.lock();
      if (reachable) {
        if (env_.services.adverts.offered()) env_.services.adverts->showBanner();
        if (shown) shown->visible = false;
      } else if (shown) {
        shown->visible = true;
      }
    });
  }
}

void HostShell::a_startFun() {
  auto& adverts = *env_.services.adverts;
  adverts.initialise(banerads);
  platform::AdvertListeners listeners;
  // An advert that covers the screen pauses the game as going to the background does, and its
  // dismissal continues it.
  listeners.onScreenPresented = [this] { onScreenPresented(); };
  listeners.onScreenDismissed = [this] { onScreenDismissed(); };
  listeners.onRewarded = [this] { WatchVideoSuccess(); };
  adverts.setListeners(std::move(listeners));
  adverts.showBanner();
}

void HostShell::watchIdle() {
  // The idle report comes once per quiet spell of 40 s; input re-arms it.
  on(engine::EventType::EnterFrame, "host.idle", [this](engine::Event&) {
    engine::Engine& engine = engine::Engine::current();
    // Equal times mean this quiet spell was already reported. With the last input at 10 s, the
    // report comes on the first frame from 50 s on; an input at 60 s re-arms it for 100 s.
    if (engine.lastInputTime() == lastIdleInput_) return;
    if (engine.now() - engine.lastInputTime() >= kIdleMs) {
      lastIdleInput_ = engine.lastInputTime();
      userIdele();
    }
  });
  // Downloads advance once a frame.
  on(engine::EventType::EnterFrame, "host.network", [this](engine::Event&) {
    if (env_.fetcher) env_.fetcher->poll();
  });
}

// Can show the popup but never hides it; hiding is left to the reachability listener in startUp.
void HostShell::checkNetworkAvailable() {
  if (!env_.services.reachability.offered()) return;
  if (env_.services.reachability->isReachable()) return;
  if (auto* popup = childByName("internetPopup")) popup->visible = true;
}

void HostShell::responseFun() {
  // With ssst 7 the event carries "Level7", "LevelNum7" and the value 7.
  std::string n = std::to_string(ssst);
  analyticsEvent("Quarrowin-Levelloading", "Level" + n, "LevelNum" + n, ssst);
}

void HostShell::checkRFun() {
  auto& rating = env_.services.rating;
  if (rating.offered() && !rating->wasRated())
    rating->prompt("Rate This App", "Please rate this if you like it!");
}

void HostShell::rFun() {
  if (env_.services.rating.offered()) env_.services.rating->openRatingPage();
}

void HostShell::mutefun() {
  effectsoundoff = !effectsoundoff;
  // The flipped flag must be in the record before storeData1 writes it, or the next start would
  // read the old one.
  sharedobj3->set("effectsoundoff", effectsoundoff);
  storeData1();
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

}  // namespace host
