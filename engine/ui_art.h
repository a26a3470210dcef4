#pragma once

#include <string>

#include "engine/canvas.h"

// Shared vector drawing for buttons, panels and icons, so host pages and level
// screens look like one game.
namespace engine::art {

// Palette of the game.
namespace palette {
inline const Color ink = Color::rgb(0x2b1d0e);
inline const Color paper = Color::rgb(0xf6ead0);
inline const Color wood = Color::rgb(0x8a5a2b);
inline const Color woodDark = Color::rgb(0x5a3818);
inline const Color gold = Color::rgb(0xf2c14e);
inline const Color green = Color::rgb(0x3f9b4f);
inline const Color blue = Color::rgb(0x2f6fb5);
inline const Color red = Color::rgb(0xc2412d);
inline const Color white = Color::rgb(0xffffff);
inline const Color shadow = Color::rgb(0x000000, 0.35);
}  // namespace palette

Color lighter(const Color& c, double amount);
Color darker(const Color& c, double amount);

// A panel with a soft shadow, a vertical gradient and a border.
void roundedPanel(Canvas& canvas, const Rect& r, const Color& fill, const Color& border,
                  double radius = 16);
// A raised, glossy button face.
void glossyButton(Canvas& canvas, const Rect& r, const Color& base, double radius = 14);
// Centred text in a box.
void label(Canvas& canvas, const std::string& text, const Rect& box, double size,
           const Color& color = palette::white, bool bold = true);
// A filled arrow pointing up (0), right (1), down (2) or left (3).
void arrow(Canvas& canvas, const Rect& r, int direction, const Color& color);
void coin(Canvas& canvas, Point center, double radius);
void speaker(Canvas& canvas, const Rect& r, bool muted, const Color& color = palette::white);
void closeCross(Canvas& canvas, const Rect& r, const Color& color = palette::white);
void checkbox(Canvas& canvas, const Rect& r, bool ticked);
void pauseIcon(Canvas& canvas, const Rect& r, const Color& color = palette::white);
void playIcon(Canvas& canvas, const Rect& r, const Color& color = palette::white);
void star(Canvas& canvas, Point center, double radius, const Color& color = palette::gold);
// A round badge with a number or short text.
void badge(Canvas& canvas, Point center, double radius, const std::string& text,
           const Color& color = palette::red);

}  // namespace engine::art
