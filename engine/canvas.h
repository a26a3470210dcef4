#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color rgb(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
  }
};

struct GradientStop {
  double offset = 0;
  Color color;
};

// A fill or stroke source: a solid colour, or a linear gradient from (x0,y0) to
// (x1,y1), or a radial gradient from circle (x0,y0,r0) to (x1,y1,r1), in the
// coordinates current when the path is filled.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color color;
  double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
  std::vector<GradientStop> stops;

  Paint() = default;
  Paint(Color c) : color(c) {}  // NOLINT: a colour is a paint
  static Paint linear(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops);
  static Paint radial(double cx, double cy, double r, std::vector<GradientStop> stops);
};

// Left and Right are on screen whatever the script; Start is the side a
// paragraph begins on: the left, or the right for right-to-left text.
enum class TextAlign { Left, Center, Right, Start };

// No text is set smaller than this to make it fit its box (stage pixels on
// the 480 x 800 stage), unless its style asks for less.
inline constexpr double kSmallestTextSize = 12;

struct TextStyle {
  double size = 20;  // pixels
  bool bold = false;
  Color color = Color::rgb(0x000000);
  TextAlign align = TextAlign::Left;
  // Wrap within the box width, between words only. Unwrapped: one line, as a
  // button's label.
  bool wrap = true;
  bool verticalCenter = false;
  std::string family = "Noto Sans";
};

// Pixels of a picture: premultiplied alpha, one 32-bit value a pixel laid out as
// 0xAARRGGBB in native byte order, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// What every display object draws itself on. The platform implements it with
// Cairo and Pango; tests use a recording or null canvas.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void translate(double x, double y) = 0;
  virtual void scale(double sx, double sy) = 0;
  virtual void rotate(double radians) = 0;
  // Multiplies the opacity of everything drawn until the matching restore.
  virtual void multiplyAlpha(double alpha) = 0;
  virtual void clipRect(const Rect& r) = 0;

  virtual void beginPath() = 0;
  virtual void moveTo(double x, double y) = 0;
  virtual void lineTo(double x, double y) = 0;
  virtual void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
  virtual void arc(double cx, double cy, double r, double a0, double a1) = 0;
  virtual void closePath() = 0;
  virtual void rect(const Rect& r) = 0;
  virtual void roundedRect(const Rect& r, double radius) = 0;
  virtual void ellipse(const Rect& r) = 0;
  // Fill or stroke the current path; the path is kept when preserve is true.
  virtual void fill(const Paint& paint, bool preserve = false) = 0;
  virtual void stroke(const Paint& paint, double width, bool preserve = false) = 0;

  // Shaped text (any script) laid out in the box.
  virtual void drawText(const std::string& utf8, const TextStyle& style, const Rect& box) = 0;
  virtual void drawImage(const PixelImage& image, const Rect& dest) = 0;

  // Whole-surface fill; the reference cost of a frame in benchmarks.
  virtual void clear(const Color& color) = 0;
};

}  // namespace engine
