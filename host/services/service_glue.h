#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/clip.h"

namespace host {

class HostShell;

// The host's glue to the platform's services: the banner and the advert events,
// the rating prompt, push notifications, analytics, the social network's
// set-up, network reachability with its no-network popup, and the per-frame
// advance of downloads. It also keeps the sound switch that the host's pages
// and the levels share. A service the platform does not offer makes its calls
// do nothing. The host's checkRFun, rFun, mutefun, sonundfun, effectfun and
// checkNetworkAvailable are these operations.
class ServiceGlue {
 public:
  explicit ServiceGlue(HostShell& host) : host_(host) {}
  ~ServiceGlue();
  ServiceGlue(const ServiceGlue&) = delete;
  ServiceGlue& operator=(const ServiceGlue&) = delete;

  // ---- Start-up, in the order the host runs them ----------------------------
  // The banner shown and the three advert events registered.
  void a_startFun();
  void createRatingPrompt();
  void initPush();
  // The analytics service records the home screen's view.
  void startAnalytics();
  void initSocial();
  // The no-network popup made, the network tested once and watched from then on.
  void watchNetwork();
  // Downloads advance once a frame.
  void advanceDownloads();

  // ---- Operations -------------------------------------------------------------
  // No network: the no-network popup shows (it never hides it).
  void checkNetworkAvailable();
  // The rating prompt, unless this version was rated.
  void checkRFun();
  // The store's rating page.
  void rFun();
  void analyticsEvent(const std::string& category, const std::string& action,
                      const std::string& label, std::int64_t value) const;

  // ---- The sound switch (effectsoundoff) ----------------------------------------
  // A host mute button shows the switch: frame 1 on, frame 2 off.
  void sonundfun(engine::Clip& muteButton) const;
  // A host mute button pressed: its frame decides, not the field.
  void effectfun(engine::Clip& muteButton);
  // A level's mute button: the switch flips (the level changes its own button).
  void mutefun();

 private:
  HostShell& host_;
  std::weak_ptr<engine::DisplayObject> networkPopup_;
};

}  // namespace host
