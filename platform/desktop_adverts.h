#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/localized_text_clip.h"
#include "platform/services.h"

namespace engine {
class Engine;
}  // namespace engine

namespace platform {

// House adverts drawn by the platform on top of the stage: a banner strip at
// the top ("advertBanner"), and a full-screen promotion panel ("advertPanel")
// with a close button "advertClose". A requested advert loads on the next tick
// and, shown, stays until closed; a rewarded video pays when closed after
// being shown.
class DesktopAdverts : public Adverts {
 public:
  static constexpr double kBannerHeight = 60;

  // Where the banner and the panel go when shown (and go at once, when they
  // show already). Unset, they go on top of the stage and are kept there; a
  // game with its own order of overlays puts them in it, and their texts then
  // show its language.
  struct Placement {
    std::function<void(const engine::DisplayObjectPtr&)> banner;
    std::function<void(const engine::DisplayObjectPtr&)> screen;
  };
  // The line beside the game's name on the banner and the message under it on
  // the panel, in every language; set before
  // the first advert shows.
  struct Texts {
    engine::Translations banner{};
    engine::Translations message{};
  };

  // online decides whether adverts can load (no network, no advert).
  DesktopAdverts(engine::Engine& engine, std::function<bool()> online = {});
  ~DesktopAdverts() override;

  void initialise(const std::string& bannerUnit) override;
  void setListeners(AdvertListeners listeners) override;
  void showBanner() override;
  void loadInterstitial(const std::string& unit, bool showWhenLoaded) override;
  void loadRewardedVideo(const std::string& unit, bool showWhenLoaded) override;

  void setPlacement(Placement placement);
  void setTexts(const Texts& texts);

  bool bannerShown() const;
  bool screenShown() const;
  // What the close button does.
  void closeScreen();
  engine::DisplayObject* panel() const;
  engine::DisplayObject* banner() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
