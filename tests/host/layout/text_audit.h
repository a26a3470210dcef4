#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "platform/cairo_canvas.h"

namespace layout_test {

// One text as it is drawn: its box, where its layout lands on the stage and
// how it is set.
struct DrawnText {
  std::string text;
  const engine::DisplayObject* owner = nullptr;  // the object that drew it
  engine::TextStyle style;
  engine::Rect box;     // stage coordinates
  engine::Rect extent;  // the laid-out text (logical), stage coordinates
  engine::Rect ink;     // what its glyphs cover, stage coordinates
  double size = 0;      // stage pixels, as set after fitting
  double scale = 1;     // of its box on the stage
  int lines = 0;
  std::vector<int> breaks;  // character offsets where a line starts, after the first
  bool breaksInsideWord = false;
  // How it is set among every installed font, where that differs from how the
  // game's fonts set it (which fonts, glyphs, their places, the lines).
  std::string otherwiseAmongEveryFont;
  int order = 0;  // drawing order among texts and fills
};

// A fill or picture as it is drawn, on the stage.
struct DrawnFill {
  engine::Rect area;
  double alpha = 0;
  int order = 0;
};

// Draws a display tree the way the stage draws it, on a canvas that lays
// every text out with the game's own text layout and notes where it lands and
// what is painted over or under it. Then tells what is wrong with the texts:
// a text larger than its box, a line broken inside a word, a size below the
// smallest legible one, a button's label on two lines, two texts running into
// each other, a text partly covered by something drawn over it.
class TextAudit {
 public:
  TextAudit();
  ~TextAudit();
  TextAudit(const TextAudit&) = delete;
  TextAudit& operator=(const TextAudit&) = delete;

  // Draws root (the stage) and returns the faults found, each one line naming
  // the text and what is wrong.
  std::vector<std::string> audit(const engine::DisplayObject& root);
  const std::vector<DrawnText>& texts() const { return texts_; }

 private:
  class Canvas;
  void visit(const engine::DisplayObject& object);
  std::vector<std::string> faults() const;

  std::unique_ptr<Canvas> canvas_;
  std::vector<DrawnText> texts_;
  std::vector<DrawnFill> fills_;
};

}  // namespace layout_test
