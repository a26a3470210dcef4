/*
 * Puts the language chooser and its continue button on a full-screen page; a click on continue
 * hands control to the host.
 */
#include "host/screens/language_page.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/screens/language_chooser.h"
#include "host/widgets.h"

namespace host {

std::shared_ptr<engine::Clip> makeLanguagePage(HostShell& host) {
  namespace art = engine::art;
  auto page = ui::paintedClip({0, 0, 480, 800}, 1, [](engine::Canvas& c, const engine::Clip&) {
    ui::screenBackground(c, {0, 0, 480, 800}, engine::Color::rgb(0x2a5c4a),
                         engine::Color::rgb(0x0e2219));
    art::roundedPanel(c, {16, 120, 448, 560}, art::palette::wood, art::palette::woodDark, 24);
  });
  page->addChild(ui::text("lang_title", host.languge, {20, 62, 440, 56},
                          ui::textStyle(36, art::palette::gold)));
  // Made before the chooser, which takes only a weak pointer to it. This local pointer keeps the
  // button alive until it is added to the page below.
  auto next = makeNumberFramedContinue(host, {110, 700, 260, 80});
  buildLanguageChooser(host, *page, {32, 140, 416, 520}, next);
  next->on(engine::EventType::Click, "Titlecontinuefun1",
           [&host](engine::Event&) { host.Titlecontinuefun1(); });
  ui::addNamed(*page, "Titlecontinue", next);
  return page;
}

}  // namespace host
