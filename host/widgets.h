#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/clip.h"
#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "engine/ui_art.h"

// Building blocks of the host's screens: backgrounds, buttons, texts.
namespace host::ui {

engine::TextStyle textStyle(double size, engine::Color color = engine::art::palette::white,
                            bool bold = true);

// A language-framed text of the host's string table, in a box of its parent.
std::shared_ptr<engine::LocalizedTextClip> text(
    std::string_view key, engine::Language language, engine::Rect box, engine::TextStyle style,
    engine::LocalizedTextClip::Variant variant = engine::LocalizedTextClip::Variant::Plain);

// A one-frame glossy button of size w x h placed at (x, y), with an optional
// language-framed caption (empty key: none).
std::shared_ptr<engine::Clip> button(engine::Rect frame, engine::Color base,
                                     std::string_view captionKey, engine::Language language,
                                     double captionSize = 24);

// A button that is itself a language-framed text (guarded: takes input).
std::shared_ptr<engine::LocalizedTextClip> languageButton(std::string_view key,
                                                          engine::Language language,
                                                          engine::Rect frame, engine::Color base,
                                                          double captionSize = 24);

// A clip of the given frames, stopped on frame 1, placed at (x, y) and covering
// w x h, drawn by the painter.
std::shared_ptr<engine::Clip> paintedClip(engine::Rect frame, int frames, engine::Clip::Painter);

// A panel over a dimmed stage: a clip placed at the card's corner whose own
// area is the whole stage, so the dim takes the presses meant for what lies
// below. cardArt draws the card at {0, 0, w, h}; children are placed in the
// card's coordinates.
using CardArt = std::function<void(engine::Canvas&, const engine::Rect& card, const engine::Clip&)>;
std::shared_ptr<engine::Clip> modalPanel(engine::Rect card, int frames, CardArt cardArt);

// A shape at (x, y) of size w x h that takes no pointer input.
engine::DisplayObjectPtr decoration(engine::Rect frame, engine::Shape::Painter painter);

// Adds child under a name and returns it.
template <class T>
std::shared_ptr<T> addNamed(engine::DisplayObject& parent, const std::string& name,
                            std::shared_ptr<T> child) {
  child->setName(name);
  parent.addChild(child);
  return child;
}

// Shared looks.
void screenBackground(engine::Canvas& canvas, const engine::Rect& r, engine::Color top,
                      engine::Color bottom);
void roundIconButton(engine::Canvas& canvas, const engine::Rect& r, engine::Color base);

}  // namespace host::ui
