/*
 * Builds the new-game panel, hidden, from a title, a picture holder painted with a poster, a play
 * button and a close cross. The game's name is a child of the holder, so a picture added to the
 * holder later lies over both the poster and the name. No clicks are wired here: the parts get
 * names, and the code that runs the panel finds them by those names.
 */
#include "host/promotion_wiring/new_game_panel.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/panels/promotions.h"
#include "host/promotion/feed_picture.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

namespace {

constexpr double kPanelWidth = 420;
// The banner keeps its 622 x 478 proportions inside the panel.
constexpr double kBannerWidth = 388;
// The product is a double before the division, so nothing is cut to whole numbers: 388 * 478 / 622
// is about 298.2.
constexpr double kBannerHeight =
    kBannerWidth * promotion::kBannerSize.height / promotion::kBannerSize.width;

// The announced game's name: a promoted game's own, else the last part of its
// store identifier.
engine::DisplayObjectPtr gameName(const HostShell& host, engine::Rect box,
                                  const engine::TextStyle& style) {
  // The table counts from 0 and the text names from 1, so the first game uses number 1.
  for (std::size_t i = 0; i < kPromotedGames.size(); ++i)
    if (host.gameNameAir == kPromotedGames[i].storeId)
      return ui::text(numbered("title_promo", static_cast<int>(i) + 1), host.languge, box, style);
  // Without a dot, rfind gives npos, and adding 1 wraps it to 0, so the whole identifier is kept.
  // An identifier ending in ".escape" gives "Escape".
  std::string name = host.gameNameAir.substr(host.gameNameAir.rfind('.') + 1);
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  auto field = engine::make<engine::TextField>(engine::Rect{0, 0, box.w, box.h}, style, name);
  field->x = box.x;
  field->y = box.y;
  field->mouseEnabled = false;
  return field;
}

// What the picture holder shows until the banner has come: a drawn poster.
void drawPoster(engine::Canvas& c, const engine::Rect& r) {
  c.beginPath();
  c.roundedRect(r, 10);
  c.fill(
      engine::Paint::linear(0, r.y, 0, r.bottom(),
                            {{0, engine::Color::rgb(0x3a2a5c)}, {1, engine::Color::rgb(0x120c22)}}),
      true);
  c.stroke(art::palette::woodDark, 2);
  // The remainders scatter the nine stars without a random source, so each repaint puts them in
  // the same places.
  for (int i = 0; i < 9; ++i)
    art::star(c, {r.x + 24 + (i * 71) % 340, r.y + 18 + (i * 37) % 60}, 3 + i % 3,
              engine::Color{1, 1, 0.8, 0.8});
  // A door standing open on light: a new room to escape from.
  const engine::Rect door{r.x + r.w / 2 - 34, r.y + 44, 68, 110};
  c.beginPath();
  c.rect(door);
  c.fill(engine::Color::rgb(0xfff2c0));
  c.beginPath();
  // The door leaf covers the left 45 percent of the lit opening, so it must be drawn after it.
  c.rect({door.x, door.y, door.w * 0.45, door.h});
  c.fill(art::palette::wood, true);
  c.stroke(art::palette::ink, 2);
}

}  // namespace

std::shared_ptr<engine::Clip> makeNewGamePanel(HostShell& host) {
  const engine::Language lang = host.languge;
  // The banner starts at 66, and the play button follows 18 below it and is 72 high. That comes to
  // 156 plus the banner, which leaves 18 free at the bottom.
  const double height = 70 + kBannerHeight + 104;
  auto panel =
      ui::modalPanel({30, 150, kPanelWidth, height}, 1,
                     [](engine::Canvas& c, const engine::Rect& card, const engine::Clip&) {
                       art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 22);
                     });
  panel->addChild(ui::text("newgame_title", lang, {20, 12, kPanelWidth - 80, 48},
                           ui::textStyle(30, art::palette::red)));

  auto holder = ui::paintedClip(
      {16, 66, kBannerWidth, kBannerHeight}, 1,
      [](engine::Canvas& c, const engine::Clip& self) { drawPoster(c, self.artRect()); });
  holder->mouseEnabled = false;
  // The game's name on the poster; the banner, once it is in, covers both.
  auto name = gameName(host, {12, kBannerHeight - 100, kBannerWidth - 24, 88},
                       ui::textStyle(30, art::palette::gold));
  // placePicture looks for this name and hides the text once a picture is in, so the two must
  // match.
  name->setName("placeholder");
  holder->addChild(name);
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
