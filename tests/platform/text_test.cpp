/*
 * Checks how text is laid out and drawn, in two ways. Some tests ask a TextLayoutCache for an
 * entry and compare its measures or its Pango layout. Others draw on an Offscreen surface and look
 * at the pixels; inkOf reduces such a drawing to the bounds of its ink, which the alignment,
 * wrapping, shrinking and centring tests compare with ranges wide enough for small differences in
 * glyph shapes.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "platform/cairo_canvas.h"
#include "platform/offscreen.h"
#include "tests/platform/pixels.h"

namespace platform {
namespace {

using pixels::countDiffering;

// Opaque white, the background the drawings start from. A pixel with any other value counts as
// ink, faint antialiased edges included.
constexpr std::uint32_t kWhite = 0xffffffff;

struct ScriptCase {
  // Also used as the test's name, so it must be unique and hold only letters, digits or
  // underscores, as GoogleTest requires.
  const char* language;
  const char* text;
  bool rightToLeft;
};

const ScriptCase kScripts[] = {
    {"arabic", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645", true},
    {"japanese", "\u3053\u3093\u306b\u3061\u306f\u4e16\u754c", false},
    {"korean", "\uc548\ub155\ud558\uc138\uc694", false},
    {"chinese", "\u4f60\u597d\u4e16\u754c", false},
    {"russian", "\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440", false},
    {"greek", "\u0393\u03b5\u03b9\u03ac \u03c3\u03bf\u03c5", false},
    {"vietnamese", "Xin ch\u00e0o th\u1ebf gi\u1edbi", false},
};

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, EveryGlyphIsFoundAndDirectionIsDetected) {
  TextLayoutCache cache;
  engine::TextStyle style;
  const auto& entry = cache.layout(GetParam().text, style, 400);
  // Pango counts here the characters no font could supply, which would be drawn as placeholder
  // boxes. The width check below rules out an entry that passes by being empty.
  EXPECT_EQ(pango_layout_get_unknown_glyphs_count(entry.layout), 0) << GetParam().language;
  EXPECT_EQ(entry.rightToLeft, GetParam().rightToLeft);
  EXPECT_GT(entry.width, 10);
}

TEST_P(ScriptTest, TextDrawsInsideItsBoxOnTheStage) {
  engine::Engine engine;
  engine::TextStyle style;
  style.size = 28;
  style.color = engine::Color::rgb(0x000000);
  engine.stage().addChild(
      engine::make<engine::TextField>(engine::Rect{40, 300, 400, 80}, style, GetParam().text));
  Offscreen surface(480, 800);
  surface.render(engine, engine::Color::rgb(0xffffff));
  // The box covers y from 300 to 380. More than 100 changed pixels show that real text was drawn,
  // and the two blank areas begin 10 pixels away from the box, leaving room for marks that reach
  // slightly past it.
  EXPECT_GT(countDiffering(surface, 40, 300, 440, 380, kWhite), 100) << GetParam().language;
  EXPECT_EQ(countDiffering(surface, 0, 0, 480, 290, kWhite), 0);
  EXPECT_EQ(countDiffering(surface, 0, 390, 480, 800, kWhite), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.language); });

// Where the ink of a text lies along x inside a 100-pixel-high, 480-wide surface.
struct InkSpan {
  // All four stay -1 when nothing was drawn. Otherwise they are the outermost ink pixels
  // themselves, so a width in pixels is right - left + 1.
  int left = -1, right = -1, top = -1, bottom = -1;
};

InkSpan inkOf(const std::string& text, engine::TextStyle style, engine::Rect box) {
  Offscreen surface(480, 200);
  surface.canvas().clear(engine::Color::rgb(0xffffff));
  surface.canvas().drawText(text, style, box);
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(surface.surface());
  InkSpan span;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 480; ++x)
      if (surface.pixel(x, y) != kWhite) {
        if (span.left < 0 || x < span.left) span.left = x;
        if (x > span.right) span.right = x;
        // Rows are visited from the top, so the first ink seen sets top and the latest sets
        // bottom; only left and right need comparing.
        if (span.top < 0) span.top = y;
        span.bottom = y;
      }
  return span;
}

struct AlignCase {
  const char* name;
  const char* text;
  engine::TextAlign align;
  bool wrap;
  // The bounds are strict and form two ranges. For LatinRight, left lies between 240 and 440 and
  // right between 420 and 441, so the ink must end within about 20 pixels of the box's right edge
  // at 440.
  int expectLeftBelow;   // ink starts before this x ...
  int expectRightAbove;  // ... and ends after this x
  int expectLeftAbove;
  int expectRightBelow;
};

// Box from x = 40 to 440; a short text is about 100 pixels wide.
const AlignCase kAlignments[] = {
    {"LatinLeft", "Hello there", engine::TextAlign::Left, true, 60, 0, 39, 240},
    {"LatinRight", "Hello there", engine::TextAlign::Right, true, 440, 420, 240, 441},
    {"LatinCenter", "Hello there", engine::TextAlign::Center, true, 240, 240, 100, 380},
    {"ArabicLeft", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645", engine::TextAlign::Left,
     true, 60, 0, 39, 240},
    {"ArabicRight", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645", engine::TextAlign::Right,
     true, 440, 420, 240, 441},
    {"ArabicCenterNoWrap", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645",
     engine::TextAlign::Center, false, 240, 240, 100, 380},
    {"LatinRightNoWrap", "Hello there", engine::TextAlign::Right, false, 440, 420, 240, 441},
};

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

// Arabic cases have the same bounds as the Latin ones: Left and Right mean sides of the screen,
// not the start and end of reading.
TEST_P(AlignTest, AlignmentIsOnScreenWhateverTheDirection) {
  const AlignCase& c = GetParam();
  engine::TextStyle style;
  style.size = 24;
  style.align = c.align;
  style.wrap = c.wrap;
  InkSpan ink = inkOf(c.text, style, {40, 20, 400, 60});
  // A blank drawing would give left = -1, which passes the first comparison below, so it is ruled
  // out here.
  ASSERT_GE(ink.left, 0);
  EXPECT_LT(ink.left, c.expectLeftBelow);
  EXPECT_GT(ink.right, c.expectRightAbove);
  EXPECT_GT(ink.left, c.expectLeftAbove);
  EXPECT_LT(ink.right, c.expectRightBelow);
}

INSTANTIATE_TEST_SUITE_P(Boxes, AlignTest, ::testing::ValuesIn(kAlignments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, LongTextWrapsToTheBoxWidth) {
  engine::TextStyle style;
  style.size = 20;
  std::string text = "A long sentence that cannot possibly fit on one line of this narrow box";
  InkSpan ink = inkOf(text, style, {40, 10, 150, 180});
  // The box ends at x = 190; two pixels are allowed for glyph edges that overhang.
  EXPECT_LT(ink.right, 40 + 150 + 2);
  EXPECT_GT(ink.bottom - ink.top, 60);  // several lines
  style.wrap = false;
  InkSpan single = inkOf(text, style, {40, 10, 150, 180});
  // Without wrapping the line is neither broken nor cut at the box: it runs from 40 to beyond 300
  // and stays one line high.
  EXPECT_GT(single.right, 300);
  EXPECT_LT(single.bottom - single.top, 30);
}

// A word wider than its button is set smaller rather than broken in two, as
// long words of some languages must stay whole.
TEST(TextLayout, AWordWiderThanItsBoxShrinksInsteadOfBreaking) {
  engine::TextStyle style;
  style.size = 15;
  style.bold = true;
  engine::Rect box{40, 10, 80, 56};
  InkSpan ink = inkOf("Walkthrough", style, box);
  EXPECT_GE(ink.left, 40);
  // The box ends at x = 120. Together with the height limit below, this excludes both overflow and
  // a break into two lines.
  EXPECT_LT(ink.right, 40 + 80 + 1);
  EXPECT_LT(ink.bottom - ink.top, 20);  // one line
  // A word that fits keeps its size.
  InkSpan small = inkOf("Map", style, box);
  // In a box 400 wide the word has no reason to shrink, so equal ink widths show that the narrow
  // box left its size alone.
  InkSpan reference = inkOf("Map", style, {40, 10, 400, 56});
  EXPECT_EQ(small.right - small.left, reference.right - reference.left);
}

TEST(TextLayout, VerticalCentringPutsTheTextInTheMiddleOfTheBox) {
  engine::TextStyle style;
  style.size = 20;
  InkSpan top = inkOf("Middle", style, {0, 0, 480, 200});
  style.verticalCenter = true;
  InkSpan centred = inkOf("Middle", style, {0, 0, 480, 200});
  EXPECT_LT(top.bottom, 40);
  // The box is 200 high, so its middle is 100. The ink may sit some pixels off, because the line's
  // height also includes space for parts these letters do not have.
  double middle = (centred.top + centred.bottom) / 2.0;
  EXPECT_NEAR(middle, 100, 8);
}

TEST(TextLayout, CacheKeepsOneLayoutPerTextAndStyleAndDropsTheOldest) {
  TextLayoutCache cache(2);
  engine::TextStyle style;
  // This pointer is only compared, never used, so it does not matter to the test whether the cache
  // has dropped the layout.
  PangoLayout* first = cache.layout("one", style, 100).layout;
  EXPECT_EQ(cache.layout("one", style, 100).layout, first);
  EXPECT_EQ(cache.size(), 1u);
  engine::TextStyle bold = style;
  bold.bold = true;
  cache.layout("one", bold, 100);
  // With room for two, the order of use decides. Without this call the plain "one" would be the
  // oldest and "two" would push it out instead of the bold one.
  cache.layout("one", style, 100);  // most recent again
  cache.layout("two", style, 100);  // drops the bold one
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.layout("one", style, 100).layout, first);
}

// Texts are set in the game's own fonts; a glyph none of them has (Georgian
// here), or a family that is none of them, is found among every installed
// font, and the text is set as it is there.
TEST(TextLayout, WhatTheGameFontsLackIsSetAmongEveryFont) {
  struct Case {
    const char* text;
    const char* family;
  };
  const Case cases[] = {
      {"\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8 1", "Noto Sans"},
      {"Quarrowin", "No Such Family"},
      {"Quarrowin \u0645\u0631\u062d\u0628\u0627 \u4f60\u597d", "Noto Sans"},
  };
  for (const Case& c : cases) {
    // Two separate caches, so neither can answer with the other's entry; the second looks among
    // all system fonts from the start.
    TextLayoutCache game, everyFont(8, TextLayoutCache::Fonts::system);
    engine::TextStyle style;
    style.family = c.family;
    style.size = 23;
    const auto& set = game.layout(c.text, style, 400);
    const auto& reference = everyFont.layout(c.text, style, 400);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(set.layout), 0) << c.text;
    // Equal measures show that the whole text is set as the system fonts set it, its Latin part
    // included, not just the missing glyphs.
    EXPECT_EQ(set.width, reference.width) << c.text;
    EXPECT_EQ(set.height, reference.height) << c.text;
  }
}

TEST(TextLayout, TextFollowsAlphaAndColour) {
  Offscreen surface(200, 60);
  CairoCanvas& c = surface.canvas();
  c.clear(engine::Color::rgb(0x000000));
  engine::TextStyle style;
  style.size = 40;
  style.bold = true;
  style.color = engine::Color::rgb(0xff0000);
  c.save();
  // Red at 255 with half alpha over black gives about 128. The strokes of a bold "III" at size 40
  // are wide enough to have fully covered pixels, so the brightest one shows the alpha without
  // antialiasing lowering it.
  c.multiplyAlpha(0.5);
  c.drawText("III", style, {0, 0, 200, 60});
  c.restore();
  cairo_surface_flush(surface.surface());
  int brightest = 0, green = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      auto p = pixels::argb(surface.pixel(x, y));
      brightest = std::max(brightest, p.r);
      green = std::max(green, p.g);
    }
  EXPECT_NEAR(brightest, 128, 3);
  EXPECT_EQ(green, 0);
}

}  // namespace
}  // namespace platform
