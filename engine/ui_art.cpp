/*
 * Draws the game's panels, buttons and icons from plain shapes, with almost every size a fraction
 * of the caller's rectangle or radius so the art scales. Each function begins a path, adds an
 * outline, then fills or strokes it, working back to front so later shapes cover earlier ones.
 * Gradients and borders are mixed from one base colour towards white or black. A fill is passed
 * true exactly where a stroke of the same path follows it, and new shapes start with a fresh
 * beginPath.
 */
#include "engine/ui_art.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Moves each channel the fraction t of the way from a to b: 0.2 towards 1 with t 0.5 gives 0.6.
// Alpha is a's alone, and t is not clamped, so values outside 0 to 1 run past the two colours.
Color mix(const Color& a, const Color& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
}  // namespace

Color lighter(const Color& c, double amount) { return mix(c, Color{1, 1, 1, c.a}, amount); }
Color darker(const Color& c, double amount) { return mix(c, Color{0, 0, 0, c.a}, amount); }

void roundedPanel(Canvas& canvas, const Rect& r, const Color& fill, const Color& border,
                  double radius) {
  canvas.beginPath();
  // The shadow goes down first, shifted right and down, so the panel hides all but its lower right
  // rim. It reaches outside r, so leave room there.
  canvas.roundedRect({r.x + 4, r.y + 6, r.w, r.h}, radius);
  canvas.fill(palette::shadow);
  canvas.beginPath();
  canvas.roundedRect(r, radius);
  canvas.fill(
      Paint::linear(r.x, r.y, r.x, r.bottom(), {{0, lighter(fill, 0.18)}, {1, darker(fill, 0.12)}}),
      true);
  canvas.stroke(border, 3);
}

void glossyButton(Canvas& canvas, const Rect& r, const Color& base, double radius) {
  canvas.beginPath();
  canvas.roundedRect({r.x + 2, r.y + 4, r.w, r.h}, radius);
  canvas.fill(palette::shadow);
  canvas.beginPath();
  canvas.roundedRect(r, radius);
  canvas.fill(Paint::linear(r.x, r.y, r.x, r.bottom(),
                            {{0, lighter(base, 0.35)}, {0.5, base}, {1, darker(base, 0.25)}}),
              true);
  canvas.stroke(darker(base, 0.45), 2.5);
  canvas.beginPath();
  // The gloss covers the top 42% of the face, inset 5 at each side: a 100 by 50 button gets a 90
  // by 21 strip. Its corners are 4 tighter than the button's, but never below 2.
  canvas.roundedRect({r.x + 5, r.y + 3, r.w - 10, r.h * 0.42}, std::max(2.0, radius - 4));
  canvas.fill(Color{1, 1, 1, 0.25});
}

void label(Canvas& canvas, const std::string& text, const Rect& box, double size,
           const Color& color, bool bold) {
  TextStyle style;
  style.size = size;
  style.bold = bold;
  style.color = color;
  style.align = TextAlign::Center;
  style.verticalCenter = true;
  style.wrap = false;  // a label is one line, set smaller to fit
  canvas.drawText(text, style, box);
}

void arrow(Canvas& canvas, const Rect& r, int direction, const Color& color) {
  Point c = r.center();
  double hw = r.w / 2, hh = r.h / 2;
  Point tip, a, b;
  // Only the low two bits count, so directions wrap: 4 points up again and -1 points left.
  switch (direction & 3) {
    case 0:
      tip = {c.x, r.y};
      // The base sits 0.4 of a half height past the centre: in a box 100 high the tip is at 0 and
      // the base at 70. The other cases mirror or turn this.
      a = {r.x, c.y + hh * 0.4};
      b = {r.right(), c.y + hh * 0.4};
      break;
    case 1:
      tip = {r.right(), c.y};
      a = {c.x - hw * 0.4, r.y};
      b = {c.x - hw * 0.4, r.bottom()};
      break;
    case 2:
      tip = {c.x, r.bottom()};
      a = {r.x, c.y - hh * 0.4};
      b = {r.right(), c.y - hh * 0.4};
      break;
    default:
      tip = {r.x, c.y};
      a = {c.x + hw * 0.4, r.y};
      b = {c.x + hw * 0.4, r.bottom()};
      break;
  }
  canvas.beginPath();
  canvas.moveTo(tip.x, tip.y);
  canvas.lineTo(a.x, a.y);
  canvas.lineTo(b.x, b.y);
  canvas.closePath();
  canvas.fill(color, true);
  canvas.stroke(darker(color, 0.5), 2);
}

void coin(Canvas& canvas, Point center, double radius) {
  canvas.beginPath();
  canvas.arc(center.x, center.y, radius, 0, 2 * kPi);
  // The light centre sits up and left of the middle, by 3 each way for radius 10, which makes the
  // disc look domed.
  canvas.fill(Paint::radial(center.x - radius * 0.3, center.y - radius * 0.3, radius * 1.3,
                            {{0, lighter(palette::gold, 0.5)}, {1, darker(palette::gold, 0.3)}}),
              true);
  // Line width follows the radius, 2.4 for radius 20, and the floor of 1 keeps small coins
  // outlined.
  canvas.stroke(darker(palette::gold, 0.5), std::max(1.0, radius * 0.12));
  canvas.beginPath();
  canvas.arc(center.x, center.y, radius * 0.62, 0, 2 * kPi);
  canvas.stroke(darker(palette::gold, 0.35), std::max(1.0, radius * 0.08));
}

void speaker(Canvas& canvas, const Rect& r, bool muted, const Color& color) {
  double x = r.x, y = r.y, w = r.w, h = r.h;
  canvas.beginPath();
  canvas.moveTo(x + w * 0.1, y + h * 0.38);
  canvas.lineTo(x + w * 0.3, y + h * 0.38);
  canvas.lineTo(x + w * 0.52, y + h * 0.15);
  canvas.lineTo(x + w * 0.52, y + h * 0.85);
  canvas.lineTo(x + w * 0.3, y + h * 0.62);
  canvas.lineTo(x + w * 0.1, y + h * 0.62);
  canvas.closePath();
  canvas.fill(color);
  if (muted) {
    canvas.beginPath();
    canvas.moveTo(x + w * 0.62, y + h * 0.32);
    canvas.lineTo(x + w * 0.9, y + h * 0.68);
    canvas.moveTo(x + w * 0.9, y + h * 0.32);
    canvas.lineTo(x + w * 0.62, y + h * 0.68);
    canvas.stroke(palette::red, std::max(2.0, w * 0.09));
  } else {
    for (int i = 1; i <= 2; ++i) {
      canvas.beginPath();
      // The radii come to 0.34 and 0.5 of the width, so the outer wave just touches the right
      // edge. The angles, in radians, open about 46 degrees either side of rightwards.
      canvas.arc(x + w * 0.5, y + h * 0.5, w * (0.18 + 0.16 * i), -0.8, 0.8);
      canvas.stroke(color, std::max(1.5, w * 0.06));
    }
  }
}

void closeCross(Canvas& canvas, const Rect& r, const Color& color) {
  canvas.beginPath();
  canvas.ellipse(r);
  canvas.fill(palette::red, true);
  canvas.stroke(darker(palette::red, 0.5), 2);
  // The width sets the inset on both axes, so the cross is balanced only in a square: at 40 by 40
  // its arms run from 12 to 28.
  double inset = r.w * 0.3;
  canvas.beginPath();
  canvas.moveTo(r.x + inset, r.y + inset);
  canvas.lineTo(r.right() - inset, r.bottom() - inset);
  canvas.moveTo(r.right() - inset, r.y + inset);
  canvas.lineTo(r.x + inset, r.bottom() - inset);
  canvas.stroke(color, std::max(2.0, r.w * 0.12));
}

void checkbox(Canvas& canvas, const Rect& r, bool ticked) {
  canvas.beginPath();
  canvas.roundedRect(r, r.w * 0.18);
  canvas.fill(palette::white, true);
  canvas.stroke(palette::ink, 2);
  if (ticked) {
    canvas.beginPath();
    canvas.moveTo(r.x + r.w * 0.2, r.y + r.h * 0.55);
    canvas.lineTo(r.x + r.w * 0.42, r.y + r.h * 0.78);
    canvas.lineTo(r.x + r.w * 0.82, r.y + r.h * 0.22);
    canvas.stroke(palette::green, std::max(2.0, r.w * 0.14));
  }
}

void pauseIcon(Canvas& canvas, const Rect& r, const Color& color) {
  canvas.beginPath();
  // The bars span 0.22 to 0.42 and 0.58 to 0.78 of the width, symmetric about the middle.
  canvas.rect({r.x + r.w * 0.22, r.y + r.h * 0.18, r.w * 0.2, r.h * 0.64});
  canvas.rect({r.x + r.w * 0.58, r.y + r.h * 0.18, r.w * 0.2, r.h * 0.64});
  canvas.fill(color);
}

void playIcon(Canvas& canvas, const Rect& r, const Color& color) {
  canvas.beginPath();
  // The triangle has the same top and bottom as the pause bars, so swapping the icons keeps the
  // height steady.
  canvas.moveTo(r.x + r.w * 0.28, r.y + r.h * 0.18);
  canvas.lineTo(r.x + r.w * 0.82, r.y + r.h * 0.5);
  canvas.lineTo(r.x + r.w * 0.28, r.y + r.h * 0.82);
  canvas.closePath();
  canvas.fill(color);
}

void star(Canvas& canvas, Point center, double radius, const Color& color) {
  canvas.beginPath();
  for (int i = 0; i < 10; ++i) {
    double rr = (i % 2 == 0) ? radius : radius * 0.45;
    // Points are 36 degrees apart, starting straight up because y grows downwards. Even ones are
    // tips, odd ones the notches at 0.45 of the radius.
    double a = -kPi / 2 + i * kPi / 5;
    double px = center.x + rr * std::cos(a), py = center.y + rr * std::sin(a);
    if (i == 0)
      canvas.moveTo(px, py);
    else
      canvas.lineTo(px, py);
  }
  canvas.closePath();
  canvas.fill(color, true);
  canvas.stroke(darker(color, 0.45), std::max(1.0, radius * 0.1));
}

void badge(Canvas& canvas, Point center, double radius, const std::string& text,
           const Color& color) {
  canvas.beginPath();
  canvas.arc(center.x, center.y, radius, 0, 2 * kPi);
  canvas.fill(color, true);
  canvas.stroke(palette::white, 2);
  // The text box is the square around the disc. Colour and weight are label's defaults, white and
  // bold, so the badge colour must contrast with white.
  label(canvas, text, {center.x - radius, center.y - radius, radius * 2, radius * 2},
        std::max(radius, kSmallestTextSize));
}

}  // namespace engine::art
