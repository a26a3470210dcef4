#include <gtest/gtest.h>

#include <string>

#include "platform/cairo_canvas.h"
#include "platform/offscreen.h"

// Texts of digits and signs are set from their shaped glyphs, without a Pango
// layout; they must come out exactly as the layout of the same text would set
// them, in extents and in pixels, and every other text keeps its layout.
namespace platform {
namespace {

struct Style {
  const char* name;
  double size;
  bool bold;
  bool wrap;
  engine::TextAlign align;
  bool verticalCenter;
  engine::Rect box;
};

const Style kStyles[] = {
    {"clock", 22, false, true, engine::TextAlign::Left, false, {118, 4, 76, 42}},
    {"centred whole width", 40, true, true, engine::TextAlign::Center, false, {0, 0, 381, 50}},
    {"centred part width", 40, false, true, engine::TextAlign::Center, false, {0.5, 3, 380.5, 50}},
    {"right", 16, false, true, engine::TextAlign::Right, true, {20.25, 7.5, 200.25, 30}},
    {"start", 18, true, true, engine::TextAlign::Start, false, {5, 5, 150, 30}},
    {"one line centred", 26, false, false, engine::TextAlign::Center, true, {10, 10, 160, 34}},
    {"one line right", 20, false, false, engine::TextAlign::Right, false, {3.7, 1.2, 170, 0}},
};

struct Text {
  const char* text;
  bool withoutLayout;  // where it is one line at its own size
  bool composed;       // of its characters' glyphs shaped alone
};

const Text kTexts[] = {
    {"00:13", true, true},
    {"0:0", true, true},
    {"59:59", true, true},
    {"12/40", true, true},
    {"3.5", true, true},
    {" 7 ", true, true},
    {"  ", true, true},
    {"+5", true, false},
    {"100%", true, false},
    {"3 - 1", true, false},
    {"(1,000.50)", true, false},
    {"#1", true, false},
    {"Score 10", false, false},                                                  // letters
    {"\u041f\u0440\u0438\u0432\u0435\u0442 12", false, false},                   // Cyrillic
    {"\u0645\u0631\u062d\u0628\u0627 12", false, false},                         // Arabic
    {"\u0661\u0662:\u0663\u0664", false, false},                                 // Arabic digits
    {"0000000000000000000000000000000000000000000000000000000000", true, true},  // set smaller
};

bool sameRect(const PangoRectangle& a, const PangoRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(TextWithoutLayout, IsSetAsItsLayoutWouldSetIt) {
  struct Transform {
    double scale, dx, dy;
  };
  const Transform transforms[] = {{1, 0, 0}, {1.37, 0.3, 0.45}, {0.6, 0.25, 0.7}};
  for (const Style& s : kStyles) {
    engine::TextStyle style;
    style.size = s.size;
    style.bold = s.bold;
    style.wrap = s.wrap;
    style.align = s.align;
    style.verticalCenter = s.verticalCenter;
    style.color = engine::Color::rgb(0x204060);
    for (const Text& t : kTexts) {
      SCOPED_TRACE(std::string(s.name) + " / " + t.text);
      TextLayoutCache cache;
      cache.place("8", style, s.box);  // what the style showed before
      const TextLayoutCache::Placed placed = cache.place(t.text, style, s.box);
      const TextLayoutCache::Entry& entry = *placed.entry;
      const bool oneLine = entry.size == style.size && entry.lines == 1;
      EXPECT_EQ(entry.glyphs != nullptr, t.withoutLayout && oneLine);
      EXPECT_EQ(entry.composed, t.composed && oneLine);

      PangoLayout* layout = cache.pangoLayout(entry);
      ASSERT_NE(layout, nullptr);
      PangoRectangle ink, logical;
      pango_layout_get_extents(layout, &ink, &logical);
      EXPECT_TRUE(sameRect(entry.ink, ink));
      EXPECT_TRUE(sameRect(entry.logical, logical));
      EXPECT_EQ(entry.lines, pango_layout_get_line_count(layout));
      EXPECT_EQ(entry.width, static_cast<double>(logical.width) / PANGO_SCALE);
      EXPECT_EQ(entry.height, static_cast<double>(logical.height) / PANGO_SCALE);
      EXPECT_EQ(entry.logicalX, static_cast<double>(logical.x) / PANGO_SCALE);

      for (const Transform& m : transforms) {
        Offscreen set(560, 120, &cache), laidOut(560, 120);
        set.canvas().translate(m.dx, m.dy);
        set.canvas().scale(m.scale, m.scale);
        set.canvas().drawText(t.text, style, s.box);
        cairo_t* cr = cairo_create(laidOut.surface());
        cairo_translate(cr, m.dx, m.dy);
        cairo_scale(cr, m.scale, m.scale);
        cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, 1);
        cairo_move_to(cr, placed.origin.x, placed.origin.y);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(laidOut.surface());
        EXPECT_TRUE(differingPixels(set, laidOut, 0).empty()) << "scale " << m.scale;
      }
    }
  }
}

// Kept entries of both kinds are let go as the cache fills, and the texts
// are set again the same way when asked once more.
TEST(TextWithoutLayout, EntriesOfBothKindsComeAndGo) {
  TextLayoutCache cache(2);
  engine::TextStyle style;
  // The first such text of a style is laid out.
  EXPECT_EQ(cache.layout("00:00", style, 100, 40).glyphs, nullptr);
  const char* texts[] = {"00:01", "time", "00:02", "00:01", "time"};
  for (const char* text : texts) {
    const auto& entry = cache.layout(text, style, 100, 40);
    EXPECT_EQ(entry.glyphs != nullptr, text[0] == '0') << text;
    EXPECT_NE(cache.pangoLayout(entry), nullptr) << text;
  }
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace platform
