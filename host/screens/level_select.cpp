/*
 * Builds the page on which the player picks one of three level sets. The set buttons go on first,
 * followed by the more-games panel, the common controls, the new-game panel and the update notice,
 * so later pieces lie above earlier ones. A click hands the set number to the shell, which the
 * handlers hold by reference and which must therefore outlive the page. The promotion is told of
 * the entry once the new-game panel is on the page, and the cost panels hear of it last.
 */
#include "host/screens/level_select.h"
#include "host/numbered.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/panels/cost_panels.h"
#include "host/promotion_wiring/new_game_panel.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "host/promotion_wiring/update_notice.h"
#include "host/screens/more_games_panel.h"
#include "host/screens/page_controls.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;

namespace {

// A set button: a framed picture of a room, its caption, and a level count.
std::shared_ptr<engine::Clip> setButton(HostShell& host, int set, double y) {
  // The set must be 1, 2 or 3: it indexes this array and the counts below as set - 1, with no
  // bounds check.
  const Color tones[] = {Color::rgb(0x3f7f4f), Color::rgb(0x3f5f9f), Color::rgb(0x8f4f3f)};
  Color tone = tones[set - 1];
  // The painter runs after this function has returned, so it captures the tone and the set by
  // value.
  auto button =
      ui::paintedClip({50, y, 380, 130}, 1, [tone, set](Canvas& c, const engine::Clip& s) {
        art::glossyButton(c, s.artRect(), tone, 22);
        // A little room picture on the left: wall, floor, door.
        c.beginPath();
        c.roundedRect({14, 14, 120, 102}, 10);
        c.fill(engine::Paint::linear(0, 14, 0, 116,
                                     {{0, art::lighter(tone, 0.6)}, {1, art::lighter(tone, 0.2)}}),
               true);
        c.stroke(art::darker(tone, 0.5), 2);
        c.beginPath();
        c.rect({14, 90, 120, 26});
        c.fill(art::palette::woodDark);
        c.beginPath();
        // The door moves 6 units right per set: its left edge is at 62 for set 1 and at 74 for set
        // 3. The knob uses the same step and so keeps its place on the door.
        c.rect({56 + set * 6.0, 40, 36, 62});
        c.fill(art::palette::wood, true);
        c.stroke(art::palette::ink, 2);
        c.beginPath();
        c.ellipse({84 + set * 6.0, 70, 6, 6});
        c.fill(art::palette::gold);
      });
  button->handCursor = true;
  button->addChild(
      ui::text(numbered("ls_set", set), host.languge, {146, 18, 224, 60}, ui::textStyle(30)));
  // These ranges repeat the limits in levelSetOf() and have to change with them. The painter may
  // keep the pointer after the array is gone, because string literals live as long as the program.
  const char* counts[] = {"1 - 40", "41 - 80", "81 - 108"};
  button->addChild(ui::decoration({146, 78, 224, 36}, [text = counts[set - 1]](Canvas& c) {
    art::label(c, text, {0, 0, 224, 36}, 20, Color{1, 1, 1, 0.85}, false);
  }));
  return button;
}

}  // namespace

std::shared_ptr<engine::Clip> makeLevelSelect(HostShell& host) {
  auto page = ui::paintedClip({0, 0, 480, 800}, 1, [](Canvas& c, const engine::Clip&) {
    ui::screenBackground(c, {0, 0, 480, 800}, Color::rgb(0x5c3a2a), Color::rgb(0x1e120c));
  });
  const engine::Language lang = host.languge;
  page->addChild(
      ui::text("ls_title", lang, {20, 128, 440, 56}, ui::textStyle(38, art::palette::gold)));

  // 7. (made first so the common controls lie above them)
  for (int set = 1; set <= 3; ++set) {
    // The tops fall at 190, 340 and 490, so the 130-high buttons leave gaps of 20 and the last one
    // ends at 620, clear of the more-games button at 700.
    auto button = setButton(host, set, 190 + (set - 1) * 150.0);
    button->on(EventType::Click, "selectGameFun",
               [&host, set](engine::Event&) { host.selectGameFun(set); });
    ui::addNamed(*page, numbered("b", set), button);
  }

  // 5. The more-games panel, hidden.
  auto more = ui::button({20, 700, 220, 64}, art::palette::blue, "title_more_games", lang, 22);
  ui::addNamed(*page, "mcmorebtn", more);
  addMoreGamesPanel(
      host, *page, more,
      {"panel1", "mcClose1", "recommendbtn", "i", "mcmorebtnfun", "mcClose1fun", false, true});

  // 6. (1.: the how-to panel starts stopped and hidden with its skip button.)
  buildPageControls(host, *page);
  // 2.-3.
  host.checkNetworkAvailable();
  auto newGame = ui::addNamed(*page, "newGame_panel", makeNewGamePanel(host));
  host.promotion().levelSelectEntered(newGame);
  ui::addNamed(*page, "updateNotice", engine::make<UpdateNotice>(host));
  // 4.
  host.costPanels().levelSelectEntered();
  return page;
}

}  // namespace host
