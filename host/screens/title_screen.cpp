/*
 * Assembles the title page from the painted scene, a subtitle, the start button, the more-games
 * button with its panel, and the out-now button. The promotion gets the out-now button last, when
 * the page is otherwise complete. The start handler holds the shell by reference, so the shell
 * must outlive the page.
 */
#include "host/screens/title_screen.h"
#include "host/numbered.h"

#include <cmath>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "host/screens/more_games_panel.h"
#include "host/screens/title_art.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;
using engine::Rect;

std::shared_ptr<engine::Clip> makeTitleScreen(HostShell& host) {
  auto page =
      ui::paintedClip({0, 0, 480, 800}, 1, [](Canvas& c, const engine::Clip&) { drawTitleArt(c); });
  const engine::Language lang = host.languge;
  page->addChild(ui::text("title_subtitle", lang, {0, 262, 480, 36},
                          ui::textStyle(22, Color{1, 1, 1, 0.85}, false)));

  auto start = ui::button({120, 600, 240, 84}, art::palette::green, "title_start", lang, 34);
  start->on(EventType::PointerDown, "startFFun", [&host](engine::Event&) { host.startFFun(); });
  ui::addNamed(*page, "Titlecontinue34", start);

  auto more =
      ui::languageButton("title_more_games", lang, {20, 712, 200, 64}, art::palette::blue, 22);
  ui::addNamed(*page, "mcmorebtn2", more);

  // The out-now button shows only with a cached icon (placed at 8, 50 by the promotion).
  auto outNow = ui::paintedClip({336, 300, 136, 180}, 1, [](Canvas& c, const engine::Clip& s) {
    art::roundedPanel(c, s.artRect(), art::palette::red, art::palette::gold, 18);
  });
  outNow->addChild(ui::text("title_out_now", lang, {4, 6, 128, 40}, ui::textStyle(20)));
  // Starts hidden, and nothing else here shows it; the clip is handed to the promotion below.
  outNow->visible = false;
  outNow->handCursor = true;
  ui::addNamed(*page, "outNow_btn", outNow);

  // Added after the start and out-now buttons, because the card covers the area where both stand.
  // The closing true and false ask for separate captions and mark the clicks as not coming from
  // the level select.
  addMoreGamesPanel(
      host, *page, more,
      {"panel2", "mcClose12", "recommendbtn2", "v", "mcmorebtn2fun", "mcClose12fun", true, false});
  host.promotion().titleEntered(outNow);
  return page;
}

}  // namespace host
