#include "host/screens/title_screen.h"
#include "host/numbered.h"

#include <cmath>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "host/screens/more_games_panel.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;
using engine::Rect;

namespace {

void drawTitleArt(Canvas& c) {
  ui::screenBackground(c, {0, 0, 480, 800}, Color::rgb(0x3a2a5c), Color::rgb(0x120c22));
  // Moon and stars.
  c.beginPath();
  c.ellipse({340, 60, 90, 90});
  c.fill(
      engine::Paint::radial(370, 90, 60, {{0, Color::rgb(0xfff6d8)}, {1, Color::rgb(0xd8c27a)}}));
  for (int i = 0; i < 14; ++i)
    art::star(c, {30.0 + (i * 73) % 430, 40.0 + (i * 47) % 160}, 3 + (i % 3),
              Color{1, 1, 0.8, 0.8});
  // A crooked house with one lit window.
  c.beginPath();
  c.moveTo(90, 430);
  c.lineTo(240, 300);
  c.lineTo(390, 430);
  c.closePath();
  c.fill(
      engine::Paint::linear(0, 300, 0, 430, {{0, Color::rgb(0x6b3a2a)}, {1, Color::rgb(0x3d1e14)}}),
      true);
  c.stroke(Color::rgb(0x24110a), 4);
  c.beginPath();
  c.rect({115, 430, 250, 150});
  c.fill(
      engine::Paint::linear(115, 0, 365, 0, {{0, Color::rgb(0x8a6a4a)}, {1, Color::rgb(0x5a4030)}}),
      true);
  c.stroke(Color::rgb(0x24110a), 4);
  c.beginPath();
  c.rect({145, 460, 60, 60});
  c.fill(
      engine::Paint::radial(175, 490, 50, {{0, Color::rgb(0xfff2a0)}, {1, Color::rgb(0xe08a20)}}),
      true);
  c.stroke(Color::rgb(0x24110a), 3);
  c.beginPath();
  c.rect({270, 480, 60, 100});
  c.fill(art::palette::woodDark, true);
  c.stroke(Color::rgb(0x24110a), 3);
  c.beginPath();
  c.ellipse({315, 525, 9, 9});
  c.fill(art::palette::gold);
  // Logo.
  engine::TextStyle logo = ui::textStyle(60, art::palette::gold);
  c.drawText("Quarrowin", logo, {0, 190, 480, 90});
}

}  // namespace

std::shared_ptr<engine::Clip> makeTitleScreen(HostShell& host) {
  auto page =
      ui::paintedClip({0, 0, 480, 800}, 1, [](Canvas& c, const engine::Clip&) { drawTitleArt(c); });
  const std::string& lang = host.languge;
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
  outNow->visible = false;
  outNow->handCursor = true;
  ui::addNamed(*page, "outNow_btn", outNow);

  addMoreGamesPanel(host, *page, more,
                    {"panel2", "mcClose12", "recommendbtn2", "v", "mcmorebtn2fun", "mcClose12fun",
                     132, 186, true, false});
  host.promotion().titleEntered(outNow);
  return page;
}

}  // namespace host
