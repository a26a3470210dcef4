/*
 * Puts a panel of four promoted-game tiles on a level controller and ties its stay to that
 * controller. Attaching first clears an earlier overlay and its watches, then adds the new overlay
 * and registers two watches under one key. Whichever fires first takes the overlay off and ends
 * both. A click on a tile reports to analytics and then opens the game's store page.
 */
#include "host/panels/more_games_overlay.h"
#include "host/numbered.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/panels/promotions.h"
#include "host/widgets.h"

namespace host {

namespace {

// Both watches go by this key, so endWatches can drop them without keeping hold of their handlers.
constexpr const char* kWatchKey = "host.moreGamesWatch";
// Sized to leave the completion screen's score above it clear.
constexpr double kWidth = 390;
constexpr double kHeight = 180;
constexpr double kTileW = 90, kFaceH = 56, kTileTop = 46;

void endWatches(contract::LevelControllerContract& controller) {
  controller.off(engine::EventType::EnterFrame, kWatchKey);
  controller.off(engine::EventType::RemovedFromStage, kWatchKey);
}

std::shared_ptr<engine::Clip> makeOverlay(HostShell& host) {
  namespace art = engine::art;
  auto overlay = ui::paintedClip(
      {45, 300, kWidth, kHeight}, 1, [](engine::Canvas& c, const engine::Clip& self) {
        art::roundedPanel(c, self.artRect(), art::palette::blue, art::palette::woodDark, 18);
      });
  overlay->addChild(
      ui::text("moregames_title", host.languge, {10, 6, kWidth - 20, 36}, ui::textStyle(22)));
  for (int i = 0; i < 4; ++i) {
    // The promoted list holds six games, of which the first four get a tile. The tones below also
    // number four, so a longer loop needs more of them.
    const PromotedGame& game = kPromotedGames[static_cast<std::size_t>(i)];
    // Tiles 90 wide with gaps of 6 start at 6, 102, 198 and 294; the last ends at 384, which
    // leaves 6 of the 390 width.
    double x = 6 + i * (kTileW + 6);
    auto tile =
        ui::paintedClip({x, kTileTop, kTileW, kHeight - kTileTop - 6}, 1,
                        [i](engine::Canvas& c, const engine::Clip&) {
                          const engine::Color tones[] = {art::palette::green, art::palette::red,
                                                         art::palette::gold, art::palette::wood};
                          art::glossyButton(c, {0, 0, kTileW, kFaceH}, tones[i], 14);
                          art::star(c, {kTileW / 2, kFaceH / 2}, 18, art::palette::white);
                        });
    // The game's name, as the title page's more-games panel names it.
    tile->addChild(ui::text(numbered("title_promo", i + 1), host.languge,
                            {0, kFaceH + 2, kTileW, kHeight - kTileTop - kFaceH - 10},
                            ui::textStyle(14, art::palette::white, false)));
    tile->on(engine::EventType::Click, "link", [&host, game](engine::Event&) {
      // Read at the click, not when the tile is built, so the report carries the host's value of
      // that moment.
      std::string n = std::to_string(host.ssst);
      host.analyticsEvent("Quarrowin-MoreGamesClicked",
                          std::string("cong-") + game.word + "===" + n, "LevelNum" + n, host.ssst);
      host.openAddress(storePageOf(host, game.storeId));
    });
    overlay->addChild(tile)->setName(numbered("link", i + 1));
  }
  return overlay;
}

}  // namespace

std::string storePageOf(const HostShell& host, const std::string& storeId) {
  return host.setting("store_base", "https://store.quarrowin.example/apps/") + storeId;
}

void attachMoreGamesOverlay(HostShell& host, contract::LevelControllerContract& controller) {
  if (auto* old = controller.childByName("MoreGames")) old->removeFromParent();
  // Must come before the new watches go on, as those of an earlier call still point at the old
  // overlay.
  endWatches(controller);

  auto overlay = makeOverlay(host);
  overlay->setName("MoreGames");
  controller.addChild(overlay);

  std::weak_ptr<engine::DisplayObject> weakOverlay = overlay;
  auto* controllerPtr = &controller;
  auto remove = [weakOverlay, controllerPtr] {
    if (auto held = weakOverlay.lock()) held->removeFromParent();
    endWatches(*controllerPtr);
  };
  controller.on(engine::EventType::EnterFrame, kWatchKey, [controllerPtr, remove](engine::Event&) {
    // The label is polled frame by frame, so a controller already at its start label loses the
    // overlay on the next EnterFrame.
    if (controllerPtr->currentLabel() == "start") remove();
  });
  controller.on(engine::EventType::RemovedFromStage, kWatchKey,
                [remove](engine::Event&) { remove(); });
}

}  // namespace host
