/*
 * Draws the start-up animation from the current frame number alone, so no state is carried from
 * one paint to the next. On the last frame an action stops and hides the clip and asks the host
 * for the title screen. That action holds a plain reference to the host, which must outlive the
 * clip.
 */
#include "host/screens/intro_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

std::shared_ptr<engine::Clip> makeIntroClip(HostShell& host) {
  auto intro = engine::make<engine::Clip>(HostShell::kIntroFrames);
  intro->setArtRect({0, 0, 480, 800});
  intro->setPainter([](engine::Canvas& c, const engine::Clip& self) {
    // Frame 1 gives 0 and frame 100 gives 1.
    double t = std::clamp((self.currentFrame() - 1) / 99.0, 0.0, 1.0);
    ui::screenBackground(c, {0, 0, 480, 800}, engine::Color::rgb(0x1d2b4a),
                         engine::Color::rgb(0x0b1020));
    // A door that swings open while light spills out.
    double open = std::min(1.0, t * 1.6);
    engine::Rect door{150, 250, 180, 300};
    c.beginPath();
    c.rect(door);
    c.fill(engine::Paint::radial(door.center().x, door.center().y, 200,
                                 {{0, engine::Color{1, 0.93, 0.6, 0.2 + 0.8 * open}},
                                  {1, engine::Color{0.9, 0.6, 0.2, 0.1}}}));
    // The leaf narrows from 180 to 27 units and never vanishes, so its edge and knob remain
    // visible.
    double leaf = door.w * (1 - open * 0.85);
    c.beginPath();
    c.rect({door.x, door.y, leaf, door.h});
    c.fill(engine::Paint::linear(door.x, 0, door.x + leaf, 0,
                                 {{0, art::palette::woodDark}, {1, art::palette::wood}}),
           true);
    c.stroke(art::darker(art::palette::woodDark, 0.4), 3);
    c.beginPath();
    c.ellipse({door.x + leaf - 22, door.center().y - 7, 14, 14});
    c.fill(art::palette::gold);
    c.beginPath();
    c.rect({door.x - 10, door.y - 10, door.w + 20, 10});
    c.rect({door.x - 10, door.y, 10, door.h});
    c.rect({door.right(), door.y, 10, door.h});
    c.fill(art::palette::woodDark);
    engine::TextStyle style = ui::textStyle(54, engine::Color{1, 0.85, 0.4, std::min(1.0, t * 2)});
    c.drawText("Quarrowin", style, {0, 120, 480, 80});
    // Loading dots.
    for (int i = 0; i < 3; ++i) {
      // Each dot runs one radian behind the one before it, which makes the brightness travel along
      // the row. Opacity stays between 0.3 and 0.9.
      double pulse = 0.5 + 0.5 * std::sin(t * 20 - i);
      c.beginPath();
      c.ellipse({210 + i * 24.0, 640, 14, 14});
      c.fill(engine::Color{1, 1, 1, 0.3 + 0.6 * pulse});
    }
  });
  intro->mouseEnabled = false;
  // The clip owns this action, so a shared pointer in it would keep the clip alive for ever.
  std::weak_ptr<engine::Clip> weak = intro;
  intro->setFrameAction(HostShell::kIntroFrames, [weak, &host] {
    if (auto self = weak.lock()) {
      self->stop();
      self->visible = false;
    }
    host.showScreen("title");
  });
  return intro;
}

}  // namespace host
