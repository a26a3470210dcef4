/*
 * Builds the clips and backgrounds that the host's screens are made of. Most makers split a frame
 * in two: its corner becomes the clip's position and its size a local rectangle starting at {0,
 * 0}, so painters and children work in local coordinates. Buttons and modal panels rest on
 * paintedClip, and captions and language buttons on text(), which takes its translations from the
 * host's string table.
 */
#include "host/widgets.h"

#include <cmath>

#include "host/strings/host_strings.h"

namespace host::ui {

using engine::Canvas;
using engine::Color;
using engine::Rect;
namespace art = engine::art;

engine::TextStyle textStyle(double size, Color color, bool bold) {
  engine::TextStyle style;
  style.size = size;
  style.bold = bold;
  style.color = color;
  style.align = engine::TextAlign::Center;
  style.verticalCenter = true;
  return style;
}

std::shared_ptr<engine::LocalizedTextClip> text(std::string_view key, engine::Language language,
                                                Rect box, engine::TextStyle style,
                                                engine::LocalizedTextClip::Variant variant) {
  // The clip's own box starts at zero because the position is set separately below; using box.x in
  // both places would shift the text twice.
  auto clip = engine::make<engine::LocalizedTextClip>(host::text(key), language,
                                                      Rect{0, 0, box.w, box.h}, style, variant);
  clip->x = box.x;
  clip->y = box.y;
  return clip;
}

std::shared_ptr<engine::Clip> button(Rect frame, Color base, std::string_view captionKey,
                                     engine::Language language, double captionSize) {
  auto clip = paintedClip(frame, 1, [base](Canvas& canvas, const engine::Clip& self) {
    // The corner radius is capped at 18 and shrinks on low buttons: a height of 70 gives 18, a
    // height of 40 gives 16.
    art::glossyButton(canvas, self.artRect(), base, std::min(18.0, self.artRect().h / 2.5));
  });
  clip->handCursor = true;
  if (!captionKey.empty()) {
    engine::TextStyle style = textStyle(captionSize);
    style.wrap = false;  // a button's label stays on one line, set smaller instead
    // The caption is a child, so its box is relative to the button: inset by 6 at the sides and 2
    // at the top and bottom.
    auto caption = text(captionKey, language, {6, 2, frame.w - 12, frame.h - 4}, style);
    caption->setName("caption");
    clip->addChild(caption);
  }
  return clip;
}

std::shared_ptr<engine::LocalizedTextClip> languageButton(std::string_view key,
                                                          engine::Language language, Rect frame,
                                                          Color base, double captionSize) {
  engine::TextStyle style = textStyle(captionSize);
  style.wrap = false;
  auto clip = text(key, language, frame, style, engine::LocalizedTextClip::Variant::Guarded);
  clip->handCursor = true;
  // The painter gives the text clip the same glossy look as button(), so here the clip is button
  // and label in one, with no caption child.
  clip->setPainter([base](Canvas& canvas, const engine::Clip& self) {
    art::glossyButton(canvas, self.artRect(), base, std::min(18.0, self.artRect().h / 2.5));
  });
  return clip;
}

std::shared_ptr<engine::Clip> paintedClip(Rect frame, int frames, engine::Clip::Painter painter) {
  auto clip = engine::make<engine::Clip>(frames);
  // Stopped at once, so a clip with several frames stays put until someone moves it.
  clip->stop();
  clip->x = frame.x;
  clip->y = frame.y;
  clip->setArtRect({0, 0, frame.w, frame.h});
  clip->setPainter(std::move(painter));
  return clip;
}

std::shared_ptr<engine::Clip> modalPanel(Rect card, int frames, CardArt cardArt) {
  // The stage as seen from the card's corner. A card at (60, 250) gives {-60, -250, 480, 800},
  // which covers the stage exactly once the clip is moved to the card.
  const Rect stage{-card.x, -card.y, 480, 800};
  const Rect local{0, 0, card.w, card.h};
  auto clip = paintedClip(
      card, frames,
      [stage, local, cardArt = std::move(cardArt)](Canvas& c, const engine::Clip& self) {
        c.beginPath();
        c.rect(stage);
        c.fill(Color{0, 0, 0, 0.55});
        cardArt(c, local, self);
      });
  // Replaces the card-sized area set by paintedClip. Without this the clip's own area would end at
  // the card, and presses on the dimmed part would not be caught.
  clip->setArtRect(stage);
  return clip;
}

engine::DisplayObjectPtr decoration(Rect frame, engine::Shape::Painter painter) {
  auto shape = engine::make<engine::Shape>(Rect{0, 0, frame.w, frame.h}, std::move(painter));
  shape->x = frame.x;
  shape->y = frame.y;
  // Both flags are cleared so that neither the shape nor its children take presses meant for what
  // they decorate.
  shape->mouseEnabled = false;
  shape->mouseChildren = false;
  return shape;
}

void screenBackground(Canvas& canvas, const Rect& r, Color top, Color bottom) {
  canvas.beginPath();
  canvas.rect(r);
  canvas.fill(engine::Paint::linear(r.x, r.y, r.x, r.bottom(), {{0, top}, {1, bottom}}));
  // Soft light from the top and a vignette towards the corners.
  canvas.beginPath();
  canvas.rect(r);
  // The centre lies a quarter of the way down and the radius is three quarters of the height, so
  // the gradient ends level with the bottom edge.
  canvas.fill(engine::Paint::radial(r.center().x, r.y + r.h * 0.25, r.h * 0.75,
                                    {{0, Color{1, 1, 1, 0.16}}, {1, Color{0, 0, 0, 0.28}}}));
  // Faint wooden planks.
  for (double y = r.y + 60; y < r.bottom(); y += 120) {
    // Each plank line drops 6 from left to right. On an 800 high area starting at 0 the lines
    // begin at 60, 180 and so on to 780.
    canvas.beginPath();
    canvas.moveTo(r.x, y);
    canvas.lineTo(r.right(), y + 6);
    canvas.stroke(Color{0, 0, 0, 0.08}, 3);
  }
}

void roundIconButton(Canvas& canvas, const Rect& r, Color base) {
  canvas.beginPath();
  // The shadow is drawn first and slightly down to the right, so the button covers all but its
  // rim. The light spot above it sits up to the left to match.
  canvas.ellipse({r.x + 2, r.y + 4, r.w, r.h});
  canvas.fill(art::palette::shadow);
  canvas.beginPath();
  canvas.ellipse(r);
  canvas.fill(engine::Paint::radial(r.x + r.w * 0.35, r.y + r.h * 0.3, r.w * 0.8,
                                    {{0, art::lighter(base, 0.45)}, {1, art::darker(base, 0.25)}}),
              true);
  canvas.stroke(art::darker(base, 0.5), 2.5);
}

}  // namespace host::ui
