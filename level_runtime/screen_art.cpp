#include "level_runtime/screen_art.h"

#include "level_runtime/strings/runtime_strings.h"

namespace level_runtime {

using engine::Canvas;
using engine::Color;
using engine::Rect;
namespace palette = engine::art::palette;

std::shared_ptr<engine::LocalizedTextClip> makeTextButton(const std::string& key,
                                                          const std::string& language,
                                                          const Rect& box, const Color& base) {
  engine::TextStyle style;
  // The letters scale with the button: a box 50 high gives size 21.
  style.size = box.h * 0.42;
  style.bold = true;
  style.color = palette::white;
  style.align = engine::TextAlign::Center;
  style.verticalCenter = true;
  style.wrap = false;  // one line, set smaller to fit
  auto button = engine::make<engine::LocalizedTextClip>(
      text(key), language, box, style, engine::LocalizedTextClip::Variant::GuardedWithFallback);
  button->handCursor = true;
  // The painter draws only the button's face, from the same box that the text is laid out in.
  button->setPainter(
      [box, base](Canvas& c, const engine::Clip&) { engine::art::glossyButton(c, box, base); });
  return button;
}

std::shared_ptr<engine::LocalizedTextClip> makeText(const std::string& key,
                                                    const std::string& language, const Rect& box,
                                                    double size, const Color& color,
                                                    engine::TextAlign align) {
  // Wrapping stays at the style's default here, unlike in the button and the field, which force a
  // single line.
  engine::TextStyle style;
  style.size = size;
  style.bold = true;
  style.color = color;
  style.align = align;
  style.verticalCenter = true;
  return engine::make<engine::LocalizedTextClip>(text(key), language, box, style);
}

std::shared_ptr<engine::Clip> makeIconButton(const Rect& box, std::function<void(Canvas&)> painter,
                                             int frames) {
  auto clip = engine::make<engine::Clip>(frames);
  // Holds the clip on its current frame, so a button with several frames changes only when code
  // moves it.
  clip->stop();
  clip->setArtRect(box);
  clip->handCursor = true;
  // The painter is not given the clip, so it looks the same on every frame unless it reads the
  // state from elsewhere itself.
  clip->setPainter([painter = std::move(painter)](Canvas& c, const engine::Clip&) { painter(c); });
  return clip;
}

std::shared_ptr<engine::Shape> makePanel(const Rect& box, const Color& fill) {
  auto shape = engine::make<engine::Shape>(
      box, [box, fill](Canvas& c) { engine::art::roundedPanel(c, box, fill, palette::woodDark); });
  // Keeps the panel from being a pointer target itself, as it is only decoration.
  shape->mouseEnabled = false;
  return shape;
}

std::shared_ptr<engine::TextField> makeField(const Rect& box, double size, const Color& color,
                                             engine::TextAlign align) {
  engine::TextStyle style;
  style.size = size;
  style.bold = true;
  style.color = color;
  style.align = align;
  style.verticalCenter = true;
  // A changing value such as a clock or counter stays on one line instead of breaking inside its
  // box.
  style.wrap = false;
  auto field = engine::make<engine::TextField>(box, style);
  field->mouseEnabled = false;
  return field;
}

void drawSceneBackground(Canvas& c, SceneKind kind) {
  const Rect a = layout::kSceneArea;
  switch (kind) {
    case SceneKind::Room: {
      // The wall takes 68 percent of the height. With the scene area 610 high from y 110, it ends
      // at 524.8 and the floor fills the remaining 195.2 down to 720.
      Rect wall{a.x, a.y, a.w, a.h * 0.68};
      Rect floor{a.x, wall.bottom(), a.w, a.h - wall.h};
      c.beginPath();
      c.rect(wall);
      c.fill(engine::Paint::linear(0, wall.y, 0, wall.bottom(),
                                   {{0, Color::rgb(0x7d6a8c)}, {1, Color::rgb(0xb59fae)}}));
      c.beginPath();
      c.rect(floor);
      c.fill(engine::Paint::linear(0, floor.y, 0, floor.bottom(),
                                   {{0, Color::rgb(0x6b4a2a)}, {1, Color::rgb(0x3d2a17)}}));
      // Floor boards.
      for (int i = 1; i < 6; ++i) {
        c.beginPath();
        c.moveTo(a.x + a.w * i / 6.0, floor.y);
        c.lineTo(a.x + a.w * (i - 3) / 3.0 + a.w / 2, floor.bottom());
        c.stroke(Color::rgb(0x2b1d0e, 0.4), 2);
      }
      c.beginPath();
      // Drawn after the boards, this strip ends exactly where the floor begins and marks the seam.
      c.rect({a.x, wall.bottom() - 8, a.w, 8});
      c.fill(palette::woodDark);
      break;
    }
    case SceneKind::CloseUp: {
      c.beginPath();
      c.rect(a);
      // The radius of 427 is larger than the 347 or so from the centre to a corner, so even the
      // corners do not quite reach the darkest tone.
      c.fill(engine::Paint::radial(a.center().x, a.center().y, a.h * 0.7,
                                   {{0, Color::rgb(0xa08770)}, {1, Color::rgb(0x4a3626)}}));
      c.beginPath();
      // Inset by 6 with a stroke of 4, the frame covers the band from 4 to 8 units inside the edge
      // and stays within the area.
      c.rect({a.x + 6, a.y + 6, a.w - 12, a.h - 12});
      c.stroke(Color::rgb(0x2b1d0e, 0.6), 4);
      break;
    }
    case SceneKind::Inner: {
      c.beginPath();
      c.rect(a);
      // Slightly transparent, so a trace of whatever lies behind the inner view still shows.
      c.fill(Color::rgb(0x101820, 0.92));
      c.beginPath();
      // Leaves 20 units at each side and 120 above and below, giving a glow 292 wide and 370 high
      // around the centre of the area.
      c.ellipse({a.x + 20, a.y + 120, a.w - 40, a.h - 240});
      c.fill(
          engine::Paint::radial(a.center().x, a.center().y, a.w * 0.6,
                                {{0, Color::rgb(0xf6ead0, 0.35)}, {1, Color::rgb(0xf6ead0, 0)}}));
      break;
    }
  }
}

engine::DisplayObjectPtr emptyScene(const std::string& title, SceneKind kind) {
  // Title and kind are captured by value because the shape repaints after this function has
  // returned.
  auto scene = engine::make<engine::Shape>(layout::kSceneArea, [title, kind](Canvas& c) {
    drawSceneBackground(c, kind);
    engine::art::label(c, title,
                       {layout::kSceneArea.x, layout::kSceneArea.y + 16, layout::kSceneArea.w, 36},
                       24, palette::paper);
  });
  return scene;
}

void drawPlainItem(Canvas& c, int picture, const Rect& box) {
  static const Color colours[] = {palette::red, palette::blue, palette::green, palette::gold,
                                  palette::wood};
  // The unsigned cast keeps the index within the five colours even for a negative number. Picture
  // 7 gives index 2, green, and picture 12 gets the same colour.
  Color base = colours[static_cast<unsigned>(picture) % 5];
  c.beginPath();
  c.roundedRect({box.x + box.w * 0.1, box.y + box.h * 0.1, box.w * 0.8, box.h * 0.8}, box.w * 0.2);
  c.fill(engine::Paint::linear(box.x, box.y, box.x, box.bottom(),
                               {{0, engine::art::lighter(base, 0.3)}, {1, base}}),
         true);
  // No new path is begun, so the outline follows the rounded shape that was just filled.
  c.stroke(palette::ink, 2);
  engine::art::label(c, std::to_string(picture), box, box.h * 0.4, palette::white);
}

}  // namespace level_runtime
