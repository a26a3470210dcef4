#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/display_object.h"

namespace host {

// The host's overlays, bottom to top. Each keeps its place in this order
// whichever opened last, so the exit panel, for one, always shows over
// everything that is open, a full-screen advert included. What a screen holds
// itself lies below all of them: a page's panels, and on the level page the
// finished level's more-games overlay under the social popup.
enum class Overlay {
  CostPanel,  // hint, skip and walkthrough
  CoinsPanel,
  NoNetwork,
  PausePopup,
  Banner,
  FullScreenAdvert,
  ExitPanel,
};

// Keeps the overlays added to one holder (the host) above its screens, in the
// order of Overlay.
class OverlayStack {
 public:
  explicit OverlayStack(engine::DisplayObject& holder) : holder_(holder) {}

  // Adds object to the holder at the place of its kind.
  void add(Overlay kind, const engine::DisplayObjectPtr& object);

 private:
  void restack();

  engine::DisplayObject& holder_;
  std::vector<std::pair<Overlay, std::weak_ptr<engine::DisplayObject>>> items_;
};

}  // namespace host
