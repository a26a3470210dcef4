#include "host/promotion_wiring/new_game_panel.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/promotion/feed_picture.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

namespace {

constexpr double kPanelWidth = 420;
// The banner keeps its 622 x 478 proportions inside the panel.
constexpr double kBannerWidth = 388;
constexpr double kBannerHeight =
    kBannerWidth * promotion::kBannerSize.height / promotion::kBannerSize.width;

}  // namespace

std::shared_ptr<engine::Clip> makeNewGamePanel(HostShell& host) {
  const engine::Language lang = host.languge;
  const double height = 70 + kBannerHeight + 104;
  auto panel = ui::paintedClip(
      {30, 150, kPanelWidth, height}, 1, [](engine::Canvas& c, const engine::Clip& self) {
        art::roundedPanel(c, self.artRect(), art::palette::paper, art::palette::wood, 22);
      });
  panel->addChild(ui::text("newgame_title", lang, {20, 12, kPanelWidth - 80, 48},
                           ui::textStyle(30, art::palette::red)));

  auto holder = ui::paintedClip({16, 66, kBannerWidth, kBannerHeight}, 1,
                                [](engine::Canvas& c, const engine::Clip& self) {
                                  c.beginPath();
                                  c.roundedRect(self.artRect(), 10);
                                  c.fill(engine::Color{0, 0, 0, 0.12});
                                });
  holder->mouseEnabled = false;
  ui::addNamed(*panel, "Mc", holder);

  auto play =
      ui::languageButton("newgame_play", lang, {90, 66 + kBannerHeight + 18, kPanelWidth - 180, 72},
                         art::palette::green, 30);
  ui::addNamed(*panel, "play_Game", play);

  auto close = ui::paintedClip({kPanelWidth - 62, 6, 56, 56}, 1,
                               [](engine::Canvas& c, const engine::Clip& self) {
                                 art::closeCross(c, self.artRect(), art::palette::woodDark);
                               });
  close->handCursor = true;
  ui::addNamed(*panel, "closebtn", close);

  panel->visible = false;
  return panel;
}

}  // namespace host
