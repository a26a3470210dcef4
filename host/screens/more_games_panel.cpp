/*
 * Adds a card of six promotion tiles to a page, plus a heading and a close cross, and wires the
 * buttons that switch it on and off. Panel, heading and cross are siblings on the page, so one
 * shared function sets their visibility together and gives the open button the opposite state. The
 * caller's parts decide the child names, where the game names go and which page is reported with a
 * tile click.
 */
#include "host/screens/more_games_panel.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;

void addMoreGamesPanel(HostShell& host, engine::DisplayObject& page,
                       const std::shared_ptr<engine::DisplayObject>& openButton,
                       const MoreGamesPanelParts& parts) {
  const engine::Language lang = host.languge;
  // Over a dimmed page, below its heading: the panel's own heading stands at
  // the top of its card.
  constexpr engine::Rect kCard{30, 196, 420, 556};
  // Two columns of 178 with a gap of 16 end at 396 inside the 420-wide card. The third row starts
  // at 72 + 2 * 156 = 384 and ends at 514, inside the height of 556.
  constexpr double kTileW = 178, kFaceH = 78, kNameH = 52, kPitch = 156, kTop = 72;
  auto panel =
      ui::modalPanel(kCard, 1, [](Canvas& c, const engine::Rect& card, const engine::Clip&) {
        art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 22);
      });
  const Color tiles[] = {art::palette::green, art::palette::red,  art::palette::blue,
                         art::palette::gold,  art::palette::wood, Color::rgb(0x7b4fa0)};
  for (int i = 1; i <= 6; ++i) {
    // Integer division and remainder turn the 1-based index into a cell: i = 4 gives column 1 and
    // row 1, so x = 218 and y = 228.
    double x = 24 + ((i - 1) % 2) * (kTileW + 16), y = kTop + ((i - 1) / 2) * kPitch;
    Color tone = tiles[i - 1];
    auto link =
        ui::paintedClip({x, y, kTileW, kFaceH + kNameH}, 1, [tone](Canvas& c, const engine::Clip&) {
          art::glossyButton(c, {0, 0, kTileW, kFaceH}, tone, 14);
          art::star(c, {kTileW / 2, kFaceH / 2}, kFaceH * 0.32, art::palette::white);
        });
    link->handCursor = true;
    // The index and the flag are copied because the loop variable and the caller's parts may be
    // gone when the click arrives.
    link->on(EventType::Click, "link",
             [&host, i, fromLevelSelect = parts.fromLevelSelect](engine::Event&) {
               host.promotion().moreGamesLinkClicked(i, fromLevelSelect);
             });
    ui::addNamed(*panel, numbered(parts.buttonPrefix, i), link);
    // Each tile names its game: the title's texts txt1..txt6, the level
    // select's the same names on the tiles themselves.
    auto name = ui::text(numbered("title_promo", i), lang, {x, y + kFaceH + 2, kTileW, kNameH - 4},
                         ui::textStyle(17, art::palette::ink));
    // A separate caption is a child of the panel and is placed by the tile's x and y; a caption on
    // the tile is placed from the tile's own corner, hence x = 0.
    if (parts.captions)
      ui::addNamed(*panel, numbered("txt", i), name);
    else
      link->addChild(ui::text(numbered("title_promo", i), lang, {0, kFaceH + 2, kTileW, kNameH - 4},
                              ui::textStyle(17, art::palette::ink)));
  }
  ui::addNamed(page, parts.panel, panel);

  // The heading belongs to the page, so the card's origin is added. It ends at x = 380, short of
  // the close cross, which starts at 388.
  auto caption = ui::text("title_recommend", lang, {kCard.x + 20, kCard.y + 12, kCard.w - 90, 48},
                          ui::textStyle(28, art::palette::red));
  ui::addNamed(page, parts.caption, caption);

  auto close = ui::paintedClip({kCard.right() - 62, kCard.y + 6, 56, 56}, 1,
                               [](Canvas& c, const engine::Clip& s) {
                                 art::closeCross(c, s.artRect(), art::palette::woodDark);
                               });
  close->handCursor = true;
  ui::addNamed(page, parts.close, close);

  // The buttons own the handlers that use these pointers. Strong pointers would make each button
  // keep itself alive through its own handler.
  std::weak_ptr<engine::DisplayObject> weakPanel = panel, weakClose = close, weakCaption = caption,
                                       weakOpen = openButton;
  auto showPanel = [=](bool shown) {
    for (const auto& weak : {weakPanel, weakClose, weakCaption})
      if (auto o = weak.lock()) o->visible = shown;
    if (auto o = weakOpen.lock()) o->visible = !shown;
  };
  openButton->on(EventType::Click, parts.openHandler,
                 [showPanel](engine::Event&) { showPanel(true); });
  close->on(EventType::Click, parts.closeHandler,
            [showPanel](engine::Event&) { showPanel(false); });
  // Sets the starting state through the same path as a close click, so the open button is certain
  // to be visible while the rest is hidden.
  showPanel(false);
}

}  // namespace host
