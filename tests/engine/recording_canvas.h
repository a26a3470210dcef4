/*
 * Records drawing as text: each override passes a name and its numbers to add, which appends one
 * line to calls in the order made. No transform or clip is applied, so coordinates stay as the
 * caller gave them, and save and restore are just lines. Colours, paints and text styles are not
 * recorded.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/canvas.h"

namespace engine_test {

// Writes every drawing call as one line of text, so tests compare what was drawn.
class RecordingCanvas : public engine::Canvas {
 public:
  // Nothing here empties the list; even clear() adds a line to it.
  std::vector<std::string> calls;

  void save() override { add("save"); }
  void restore() override { add("restore"); }
  void translate(double x, double y) override { add("translate", {x, y}); }
  void scale(double sx, double sy) override { add("scale", {sx, sy}); }
  void rotate(double radians) override { add("rotate", {radians}); }
  void multiplyAlpha(double alpha) override { add("alpha", {alpha}); }
  void clipRect(const engine::Rect& r) override { add("clip", {r.x, r.y, r.w, r.h}); }
  void beginPath() override { add("beginPath"); }
  void moveTo(double x, double y) override { add("moveTo", {x, y}); }
  void lineTo(double x, double y) override { add("lineTo", {x, y}); }
  void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
    add("curveTo", {x1, y1, x2, y2, x3, y3});
  }
  void arc(double cx, double cy, double r, double a0, double a1) override {
    add("arc", {cx, cy, r, a0, a1});
  }
  void closePath() override { add("closePath"); }
  void rect(const engine::Rect& r) override { add("rect", {r.x, r.y, r.w, r.h}); }
  void roundedRect(const engine::Rect& r, double radius) override {
    add("roundedRect", {r.x, r.y, r.w, r.h, radius});
  }
  void ellipse(const engine::Rect& r) override { add("ellipse", {r.x, r.y, r.w, r.h}); }
  void fill(const engine::Paint&, bool) override { add("fill"); }
  // Only the width is kept, so strokes that differ in paint or in the flag give the same line.
  void stroke(const engine::Paint&, double width, bool) override { add("stroke", {width}); }
  void drawText(const std::string& utf8, const engine::TextStyle&,
                const engine::Rect& box) override {
    add("text '" + utf8 + "'", {box.x, box.y, box.w, box.h});
  }
  void drawImage(const engine::PixelImage& image, const engine::Rect& dest) override {
    // The image's own size comes first, then where it goes: a 64 by 32 image drawn into {0, 0, 10,
    // 5} gives "image 64x32 0 0 10 5".
    add("image " + std::to_string(image.width) + "x" + std::to_string(image.height),
        {dest.x, dest.y, dest.w, dest.h});
  }
  void clear(const engine::Color&) override { add("clear"); }

 private:
  void add(const std::string& name, std::initializer_list<double> args = {}) {
    // Default stream format: six significant digits and no trailing zeros, so 100.0 is written 100
    // and a third is 0.333333. Smaller differences do not show.
    std::ostringstream line;
    line << name;
    for (double a : args) line << ' ' << a;
    calls.push_back(line.str());
  }
};

}  // namespace engine_test
