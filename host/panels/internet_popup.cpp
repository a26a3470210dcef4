/*
 * Builds the no-network notice as a modal card with a warning sign, a text and one close button,
 * and hands it back hidden. Closing it only clears its visible flag, so the same clip can be shown
 * again.
 */
#include "host/panels/internet_popup.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

std::shared_ptr<engine::Clip> makeInternetPopup(HostShell& host) {
  auto popup = ui::modalPanel(
      {50, 280, 380, 220}, 1, [](engine::Canvas& c, const engine::Rect& card, const engine::Clip&) {
        art::roundedPanel(c, card, art::palette::paper, art::palette::red, 20);
        // A little warning sign.
        c.beginPath();
        c.moveTo(190, 18);
        c.lineTo(222, 72);
        c.lineTo(158, 72);
        c.closePath();
        c.fill(art::palette::gold, true);
        c.stroke(art::darker(art::palette::gold, 0.5), 3);
        art::label(c, "!", {158, 30, 64, 44}, 30, art::palette::ink);
      });
  popup->setName("internetPopup");
  popup->visible = false;
  popup->addChild(
      ui::text("net_text", host.languge, {20, 80, 340, 70}, ui::textStyle(22, art::palette::ink)));
  auto close = ui::button({120, 156, 140, 50}, art::palette::red, "close", host.languge, 22);
  // The close button hangs below the popup, so a strong pointer in its handler would form a cycle
  // and keep the popup from being freed.
  std::weak_ptr<engine::Clip> weak = popup;
  close->on(engine::EventType::Click, "close", [weak](engine::Event&) {
    if (auto held = weak.lock()) held->visible = false;
  });
  ui::addNamed(*popup, "btnClose", close);
  return popup;
}

}  // namespace host
