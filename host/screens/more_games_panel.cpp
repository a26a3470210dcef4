#include "host/screens/more_games_panel.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/numbered.h"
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
  auto caption = ui::text("title_recommend", lang, {40, parts.captionY, 400, 50},
                          ui::textStyle(28, art::palette::gold));
  ui::addNamed(page, parts.caption, caption);

  const double pitch = parts.captions ? 120 : 116, tileH = parts.captions ? 108 : 100;
  const double faceH = parts.captions ? 70 : tileH;
  auto panel = ui::paintedClip(
      {40, parts.panelY, 400, 22 + 3 * pitch + 20}, 1, [](Canvas& c, const engine::Clip& s) {
        art::roundedPanel(c, s.artRect(), art::palette::paper, art::palette::wood, 22);
      });
  const Color tiles[] = {art::palette::green, art::palette::red,  art::palette::blue,
                         art::palette::gold,  art::palette::wood, Color::rgb(0x7b4fa0)};
  for (int i = 1; i <= 6; ++i) {
    double x = 24 + ((i - 1) % 2) * 184.0, y = 22 + ((i - 1) / 2) * pitch;
    Color tone = tiles[i - 1];
    auto link =
        ui::paintedClip({x, y, 168, tileH}, 1, [tone, faceH](Canvas& c, const engine::Clip&) {
          art::glossyButton(c, {0, 0, 168, faceH}, tone, 14);
          art::star(c, {84, faceH / 2}, faceH * 0.32, art::palette::white);
        });
    link->handCursor = true;
    link->on(EventType::Click, "link",
             [&host, i, fromLevelSelect = parts.fromLevelSelect](engine::Event&) {
               host.moreGamesLinkClicked(i, fromLevelSelect);
             });
    ui::addNamed(*panel, numbered(parts.buttonPrefix, i), link);
    if (parts.captions)
      ui::addNamed(*panel, numbered("txt", i),
                   ui::text(numbered("title_promo", i), lang, {x, y + 72, 168, 34},
                            ui::textStyle(18, art::palette::ink)));
  }
  ui::addNamed(page, parts.panel, panel);

  auto close =
      ui::paintedClip({412, parts.panelY - 20, 56, 56}, 1,
                      [](Canvas& c, const engine::Clip& s) { art::closeCross(c, s.artRect()); });
  close->handCursor = true;
  ui::addNamed(page, parts.close, close);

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
  showPanel(false);
}

}  // namespace host
