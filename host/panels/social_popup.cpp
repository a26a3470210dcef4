/*
 * Builds the social popup: a painted strip with a text, three round link buttons and a close
 * cross. Its two frames serve as states rather than pictures, since the painter draws the same art
 * for both and the behaviour sits in the frame actions. Both the first frame's action and the
 * close button hide the popup by clearing its visible flag, and the clip itself stays in place.
 */
#include "host/panels/social_popup.h"

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

std::shared_ptr<engine::Clip> makeSocialPopup(HostShell& host) {
  // Under the more-games overlay of the completion screen, clear of its score.
  auto popup =
      ui::paintedClip({40, 488, 400, 118}, 2, [](engine::Canvas& c, const engine::Clip& self) {
        art::roundedPanel(c, self.artRect(), art::palette::paper, art::palette::wood, 20);
      });
  popup->addChild(ui::text("social_text", host.languge, {14, 4, 330, 48},
                           ui::textStyle(20, art::palette::ink)));
  struct Link {
    const char* name;
    const char* setting;
    engine::Color color;
    const char* mark;
  };
  const Link links[] = {
      {"facebook_btn", "social_page_1", engine::Color::rgb(0x3b5998), "f"},
      {"google_btn", "social_page_2", engine::Color::rgb(0xdb4437), "g+"},
      {"twitter_btn", "social_page_3", engine::Color::rgb(0x1da1f2), "t"},
  };
  for (int i = 0; i < 3; ++i) {
    // The handlers below take copies of what they need, because the links array is local and gone
    // by the time a button is painted or clicked.
    const Link& link = links[i];
    // Buttons 56 wide at a step of 96 start at 82, 178 and 274, with 40 between neighbours.
    auto button = ui::paintedClip({82 + i * 96.0, 56, 56, 56}, 1,
                                  [link](engine::Canvas& c, const engine::Clip& self) {
                                    ui::roundIconButton(c, self.artRect(), link.color);
                                    art::label(c, link.mark, self.artRect(), 26);
                                  });
    button->handCursor = true;
    // Looked up once while building, so a setting changed later does not reach a popup already
    // made.
    std::string address = host.setting(link.setting, "https://social.quarrowin.example/");
    button->on(engine::EventType::Click, "link",
               [&host, address](engine::Event&) { host.openAddress(address); });
    ui::addNamed(*popup, link.name, button);
  }
  auto close = ui::paintedClip({348, 4, 48, 48}, 1, [](engine::Canvas& c, const engine::Clip& s) {
    art::closeCross(c, s.artRect(), art::palette::woodDark);
  });
  close->handCursor = true;
  ui::addNamed(*popup, "mcClose", close);

  // The popup holds its frame actions and, through its child, the click handler, so a strong
  // pointer in them would keep it alive for good.
  std::weak_ptr<engine::Clip> weak = popup;
  popup->setFrameAction(1, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->stop();
    self->visible = false;
    if (auto* button = self->childByName("mcClose"))
      button->on(engine::EventType::Click, "close", [weak](engine::Event&) {
        if (auto held = weak.lock()) held->visible = false;
      });
  });
  popup->setFrameAction(2, [weak] {
    if (auto self = weak.lock()) self->gotoAndStop(1);
  });
  return popup;
}

}  // namespace host
