/*
 * Passes the host's requests on to optional platform services, testing offered() before a service
 * is used. Advert and reachability events travel the other way, through callbacks into the host or
 * onto the no-network popup. Frame events drive the downloads. The sound switch is kept in the
 * host's effectsoundoff and copied to sharedobj3 before each store.
 */
#include "host/services/service_glue.h"

#include "host/host_shell.h"
#include "host/panels/internet_popup.h"
#include "platform/net/fetcher.h"

namespace host {

// The frame handler captures this, so it is removed under the same name that advanceDownloads
// registers.
ServiceGlue::~ServiceGlue() { host_.off(engine::EventType::EnterFrame, "host.network"); }

void ServiceGlue::a_startFun() {
  const auto& services = host_.services();
  if (!services.adverts.offered()) return;
  auto& adverts = *services.adverts;
  // The service is initialised first and gets its listeners before the banner is requested, so
  // events that follow the request find them in place.
  adverts.initialise(host_.banerads);
  platform::AdvertListeners listeners;
  listeners.onScreenPresented = [this] { host_.onScreenPresented(); };
  listeners.onScreenDismissed = [this] { host_.onScreenDismissed(); };
  listeners.onRewarded = [this] { host_.WatchVideoSuccess(); };
  adverts.setListeners(std::move(listeners));
  adverts.showBanner();
}

void ServiceGlue::createRatingPrompt() {
  const auto& rating = host_.services().rating;
  if (!rating.offered()) return;
  rating->create("", "Rate This App", "If you like this app, Please rate it 5 stars!");
  rating->setAutoPrompt(false);
}

void ServiceGlue::initPush() {
  const auto& push = host_.services().push;
  // Being offered is not enough: the service must also report itself available before it is
  // initialised.
  if (push.offered() && push->available()) push->init(host_.pushAppId, host_.pushSender, true);
}

void ServiceGlue::startAnalytics() {
  const auto& analytics = host_.services().analytics;
  if (!analytics.offered()) return;
  analytics->start(host_.analyticsId);
  analytics->screenView("Quarrowin-homes Screen");
}

void ServiceGlue::initSocial() {
  const auto& social = host_.services().social;
  if (social.offered() && social->isSupported()) social->init(host_.socialAppId);
}

void ServiceGlue::watchNetwork() {
  // The popup is made and added even if reachability is not offered. Only a weak reference is
  // kept, so ownership stays outside this class and each use has to lock it.
  auto popup = makeInternetPopup(host_);
  networkPopup_ = popup;
  host_.overlays().add(Overlay::NoNetwork, popup);
  const auto& reachability = host_.services().reachability;
  if (!reachability.offered()) return;
  // Needs networkPopup_ set above. This covers a network already missing at start, which a change
  // callback alone might not report.
  checkNetworkAvailable();
  reachability->onChange([this](bool reachable) {
    auto shown = networkPopup_.lock();
    if (reachable) {
      // A returning network requests the banner again, whether or not the popup still exists.
      if (host_.services().adverts.offered()) host_.services().adverts->showBanner();
      if (shown) shown->visible = false;
    } else if (shown) {
      shown->visible = true;
    }
  });
}

void ServiceGlue::advanceDownloads() {
  host_.on(engine::EventType::EnterFrame, "host.network", [this](engine::Event&) {
    if (auto* fetcher = host_.environment().fetcher) fetcher->poll();
  });
}

void ServiceGlue::checkNetworkAvailable() {
  const auto& reachability = host_.services().reachability;
  if (!reachability.offered() || reachability->isReachable()) return;
  if (auto popup = networkPopup_.lock()) popup->visible = true;
}

void ServiceGlue::checkRFun() {
  const auto& rating = host_.services().rating;
  if (rating.offered() && !rating->wasRated())
    rating->prompt("Rate This App", "Please rate this if you like it!");
}

void ServiceGlue::rFun() {
  const auto& rating = host_.services().rating;
  if (rating.offered()) rating->openRatingPage();
}

void ServiceGlue::analyticsEvent(const std::string& category, const std::string& action,
                                 const std::string& label, std::int64_t value) const {
  const auto& analytics = host_.services().analytics;
  if (analytics.offered()) analytics->event(category, action, label, value);
}

void ServiceGlue::sonundfun(engine::Clip& muteButton) const {
  // Frame 1 stands for effectsoundoff being true and frame 2 for false; effectfun keeps the same
  // pairing.
  muteButton.gotoAndStop(host_.effectsoundoff ? 1 : 2);
}

void ServiceGlue::effectfun(engine::Clip& muteButton) {
  // The new state comes from the button: on frame 1 it moves to 2 and the field becomes false,
  // whatever it held before.
  if (muteButton.currentFrame() == 1) {
    muteButton.gotoAndStop(2);
    host_.effectsoundoff = false;
  } else {
    muteButton.gotoAndStop(1);
    host_.effectsoundoff = true;
  }
  host_.sharedobj3->set("effectsoundoff", host_.effectsoundoff);
  host_.storeData1();
}

void ServiceGlue::mutefun() {
  // Unlike effectfun, this flips the field itself and touches no button.
  host_.effectsoundoff = !host_.effectsoundoff;
  host_.sharedobj3->set("effectsoundoff", host_.effectsoundoff);
  host_.storeData1();
}

}  // namespace host
