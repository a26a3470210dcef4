#include "platform/cairo_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string_view>

#include "engine/draw_probe.h"
#include "platform/gradient_pixels.h"
#include "platform/text_fonts.h"

namespace platform {
namespace {

// Keys hold numbers as their bytes: texts are looked up every frame, and
// printing numbers would cost more than the lookup.
void appendNumber(std::string& key, double v) {
  char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  key.append(bytes, sizeof v);
}

std::string fontKey(const engine::TextStyle& style, CjkFlavour flavour) {
  std::string key = style.family;
  key += '\x1f';
  appendNumber(key, style.size);
  key += style.bold ? 'b' : 'r';
  key += static_cast<char>(flavour);
  return key;
}

std::string layoutKey(const std::string& utf8, const engine::TextStyle& style, double boxWidth,
                      double boxHeight) {
  // The text is part of the key, and with it the CJK flavour.
  std::string key;
  key.reserve(style.family.size() + utf8.size() + 40);
  key += style.family;
  key += '\x1f';
  appendNumber(key, style.size);
  key += style.bold ? 'b' : 'r';
  key += style.wrap ? 'w' : 'n';
  appendNumber(key, style.wrap ? boxWidth : 0);
  appendNumber(key, boxHeight);
  key += static_cast<char>('0' + static_cast<int>(style.align));
  key += utf8;
  return key;
}

PangoAlignment pangoAlignment(engine::TextAlign align, bool rightToLeft) {
  // Pango mirrors left and right for right-to-left paragraphs; Left and Right
  // are meant on screen, so undo the mirroring. Start is Pango's own left.
  switch (align) {
    case engine::TextAlign::Left:
      return rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    case engine::TextAlign::Right:
      return rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case engine::TextAlign::Start:
      return PANGO_ALIGN_LEFT;
    case engine::TextAlign::Center:
      break;
  }
  return PANGO_ALIGN_CENTER;
}

// Where an unwrapped line goes in its box, on screen.
engine::TextAlign screenAlignment(engine::TextAlign align, bool rightToLeft) {
  if (align != engine::TextAlign::Start) return align;
  return rightToLeft ? engine::TextAlign::Right : engine::TextAlign::Left;
}

// Pango may break a line inside a word where the script allows it (between
// any two kana or Hangul syllables); a word is kept whole instead, so lines
// break only between the words the script's word rules find.
PangoAttrList* wordsKeptWhole(const std::string& utf8) {
  PangoAttrList* list = pango_attr_list_new();
  const int chars = static_cast<int>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
  std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
  pango_get_log_attrs(utf8.c_str(), static_cast<int>(utf8.size()), -1, pango_language_get_default(),
                      attrs.data(), chars + 1);
  const char* text = utf8.c_str();
  for (int i = 1; i < chars; ++i) {
    const PangoLogAttr& at = attrs[static_cast<std::size_t>(i)];
    if (!at.is_line_break || at.is_word_boundary) continue;
    PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
    keep->start_index = static_cast<guint>(g_utf8_offset_to_pointer(text, i - 1) - text);
    keep->end_index = static_cast<guint>(g_utf8_offset_to_pointer(text, i + 1) - text);
    pango_attr_list_insert(list, keep);
  }
  return list;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Whether a text of these extents fits its box (a box side of 0 is no limit).
bool fitsBox(const PangoRectangle& ink, const PangoRectangle& logical, int lines,
             const engine::TextStyle& style, double boxWidth, double boxHeight) {
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  double height = static_cast<double>(logical.height) / PANGO_SCALE;
  bool wideEnough = boxWidth <= 0 || width <= boxWidth + 0.5;
  bool highEnough = boxHeight <= 0 || height <= boxHeight + 0.5;
  if (!highEnough && lines <= 1) {
    // One line taller than a tight box is how many labels are drawn: it
    // fits while its glyphs stay inside the box.
    double top = (style.verticalCenter ? (boxHeight - height) / 2 : 0) +
                 static_cast<double>(ink.y) / PANGO_SCALE;
    double bottom = top + static_cast<double>(ink.height) / PANGO_SCALE;
    highEnough = top >= -1 && bottom <= boxHeight + 1;
  }
  return wideEnough && highEnough;
}

// Pango marks the analysis of a layout's item as part of the item; it says
// nothing about how the item is shaped.
constexpr guint8 kItemFlag = 1 << 7;

// The characters set without a layout: printable ASCII other than letters.
// They belong to no script, so a text of them in one font is one run that
// Pango shapes as it shapes any other text of them.
bool settableAlone(unsigned char c) {
  return c >= 0x20 && c < 0x7f && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// The characters of clocks and counters, set side by side when the font
// shapes every pair of them as the two alone.
constexpr std::string_view kComposed = "0123456789:/. ";

bool sameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b) {
  return a.glyph == b.glyph && a.geometry.width == b.geometry.width &&
         a.geometry.x_offset == b.geometry.x_offset && a.geometry.y_offset == b.geometry.y_offset &&
         a.attr.is_cluster_start == b.attr.is_cluster_start;
}

// Gradient fills of fewer device pixels are not kept, and of fewer still
// are left to Cairo: making their pixels costs more than Cairo's fill.
constexpr double kCachedGradientPixels = 64 * 64;
constexpr double kFastGradientPixels = 16 * 16;
// Shapes are kept as masks up to this many pixels in their box: a large fill
// is drawn faster by Cairo than composited through a mask.
constexpr double kMaskedShapePixels = 128 * 256;
// Antialiasing touches a pixel past a shape's edge; a sharp join reaches as
// far as Cairo's miter limit.
constexpr double kEdge = 1;
constexpr double kMiterReach = 10;

double maxStretch(const cairo_matrix_t& m) {
  if (m.yx == 0 && m.xy == 0) return std::max(std::abs(m.xx), std::abs(m.yy));
  return std::sqrt(m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy);
}

}  // namespace

PangoContext* TextLayoutCache::makeContext(PangoFontMap* fonts) {
  PangoContext* context = pango_font_map_create_context(fonts);
  // Unhinted metrics keep a layout valid under any scale of the stage.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

TextLayoutCache::TextLayoutCache(std::size_t capacity, Fonts fonts)
    : capacity_(std::max<std::size_t>(capacity, 1)), choice_(fonts) {
  if (choice_ == Fonts::game) prepareGameFonts();
}

TextLayoutCache::~TextLayoutCache() {
  for (auto& [key, slot] : entries_) release(slot.entry);
  for (auto& [key, font] : fonts_) pango_font_description_free(font);
  if (context_) g_object_unref(context_);
  if (systemContext_) g_object_unref(systemContext_);
}

PangoContext* TextLayoutCache::gameContext() {
  if (!context_) context_ = makeContext(gameFontMap());
  return context_;
}

PangoContext* TextLayoutCache::systemContext() {
  if (!systemContext_) systemContext_ = makeContext(systemFontMap());
  return systemContext_;
}

PangoFontDescription* TextLayoutCache::font(const engine::TextStyle& style,
                                            const std::string& utf8) {
  CjkFlavour flavour = cjkFlavour(utf8);
  std::string key = fontKey(style, flavour);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, textFamilies(style.family, flavour).c_str());
  pango_font_description_set_absolute_size(desc, std::max(style.size, 1.0) * PANGO_SCALE);
  pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  fonts_.emplace(std::move(key), desc);
  return desc;
}

const TextLayoutCache::Entry& TextLayoutCache::layout(const std::string& utf8,
                                                      const engine::TextStyle& style,
                                                      double boxWidth, double boxHeight) {
  std::string key = layoutKey(utf8, style, boxWidth, boxHeight);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    order_.splice(order_.begin(), order_, it->second.position);
    return it->second.entry;
  }
  if (entries_.size() >= capacity_) {
    auto last = entries_.find(order_.back());
    release(last->second.entry);
    entries_.erase(last);
    order_.pop_back();
  }

  Slot slot;
  if (shapeAlone(utf8, style, boxWidth, boxHeight, slot.entry)) {
    slot.text = utf8;
    slot.style = style;
    slot.boxWidth = boxWidth;
    slot.boxHeight = boxHeight;
  } else {
    slot.entry = makeLayout(utf8, style, boxWidth, boxHeight);
  }
  order_.push_front(key);
  slot.position = order_.begin();
  auto [pos, inserted] = entries_.emplace(std::move(key), std::move(slot));
  return pos->second.entry;
}

TextLayoutCache::Entry TextLayoutCache::makeLayout(const std::string& utf8,
                                                   const engine::TextStyle& style, double boxWidth,
                                                   double boxHeight) {
  Entry entry;
  bool wrapped = style.wrap && boxWidth > 0;
  auto makeLayout = [&](PangoContext* context) {
    entry.layout = pango_layout_new(context);
    pango_layout_set_auto_dir(entry.layout, TRUE);
    pango_layout_set_text(entry.layout, utf8.c_str(), static_cast<int>(utf8.size()));
    if (wrapped) {
      PangoAttrList* words = wordsKeptWhole(utf8);
      pango_layout_set_attributes(entry.layout, words);
      pango_attr_list_unref(words);
      pango_layout_set_width(entry.layout, static_cast<int>(boxWidth * PANGO_SCALE));
      pango_layout_set_wrap(entry.layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_font_description(entry.layout, font(style, utf8));
  };
  // The game's fonts hold every glyph of the game's own texts; any other
  // text finds its glyphs wherever the system has them.
  const bool game = choice_ == Fonts::game && isGameFamily(style.family);
  makeLayout(game ? gameContext() : systemContext());
  if (pango_layout_get_context(entry.layout) == context_ &&
      pango_layout_get_unknown_glyphs_count(entry.layout) > 0) {
    g_object_unref(entry.layout);
    makeLayout(systemContext());
  }
  PangoRectangle logical, ink;
  auto measure = [&](double size) {
    // The layout is made at the style's own size.
    if (size != style.size) {
      engine::TextStyle sized = style;
      sized.size = size;
      pango_layout_set_font_description(entry.layout, font(sized, utf8));
    }
    pango_layout_get_extents(entry.layout, &ink, &logical);
    return fitsBox(ink, logical, pango_layout_get_line_count(entry.layout), style, boxWidth,
                   boxHeight);
  };
  // A text that does not fit is set smaller, step by step, but not below the
  // smallest legible size; words are never broken to make it fit.
  const double smallest = std::min(style.size, engine::kSmallestTextSize);
  double size = style.size;
  entry.fits = measure(size);
  while (!entry.fits && size > smallest) {
    size = std::max(smallest, size * 0.92);
    entry.fits = measure(size);
  }
  entry.size = size;
  PangoLayoutLine* first = pango_layout_get_line_readonly(entry.layout, 0);
  entry.rightToLeft = first && first->resolved_dir == PANGO_DIRECTION_RTL;
  if (wrapped) {
    pango_layout_set_alignment(entry.layout, pangoAlignment(style.align, entry.rightToLeft));
    pango_layout_get_extents(entry.layout, &ink, &logical);
  }
  entry.width = static_cast<double>(logical.width) / PANGO_SCALE;
  entry.height = static_cast<double>(logical.height) / PANGO_SCALE;
  entry.logicalX = static_cast<double>(logical.x) / PANGO_SCALE;
  entry.lines = pango_layout_get_line_count(entry.layout);

  entry.ink = ink;
  entry.logical = logical;
  return entry;
}

void TextLayoutCache::release(Entry& entry) {
  if (entry.layout) g_object_unref(entry.layout);
  if (entry.glyphs) pango_glyph_string_free(entry.glyphs);
  entry.layout = nullptr;
  entry.glyphs = nullptr;
}

const TextLayoutCache::Shaper* TextLayoutCache::shaper(const engine::TextStyle& style,
                                                       const std::string& utf8) {
  // Made and read on the drawing thread; a second thread drawing texts
  // waits while one is made.
  static std::mutex making;
  std::lock_guard lock(making);
  auto [found, first] = shapers().try_emplace(fontKey(style, cjkFlavour(utf8)));
  Shaper& made = found->second;
  // Most styles set one such text, laid out once; a second one (a clock's
  // next second) is worth finding out how they are shaped.
  if (first) return nullptr;
  if (made.tried) return made.chars[0] | made.chars[1] ? &made : nullptr;
  made.tried = true;
  // What Pango makes of a digit in this font: the font, script, level and
  // language every text of such characters is shaped with.
  PangoContext* context = gameContext();
  PangoLayout* sample = pango_layout_new(context);
  pango_layout_set_auto_dir(sample, TRUE);
  pango_layout_set_text(sample, "0", 1);
  PangoFontDescription* desc = font(style, utf8);
  pango_layout_set_font_description(sample, desc);
  PangoLayoutLine* line = pango_layout_get_line_readonly(sample, 0);
  auto* run = line && line->runs && !line->runs->next
                  ? static_cast<PangoGlyphItem*>(line->runs->data)
                  : nullptr;
  const PangoAnalysis* analysis = run ? &run->item->analysis : nullptr;
  if (analysis && analysis->font && analysis->level == 0 && !analysis->extra_attrs &&
      (analysis->flags & ~kItemFlag) == 0 && pango_layout_get_context(sample) == context_ &&
      pango_layout_get_unknown_glyphs_count(sample) == 0) {
    made.analysis = *analysis;
    made.analysis.flags = 0;  // no longer part of an item
    g_object_ref(made.analysis.font);
    // A character is set in this font when the layout would pick it for
    // that character: the first of the description's fonts that has it.
    PangoFontset* fonts =
        pango_context_load_fontset(context, desc, pango_context_get_language(context));
    for (unsigned c = 0x20; fonts && c < 0x7f; ++c) {
      if (!settableAlone(static_cast<unsigned char>(c))) continue;
      PangoFont* chosen = pango_fontset_get_font(fonts, c);
      if (chosen == made.analysis.font && pango_font_has_char(chosen, c))
        made.chars[c / 64] |= std::uint64_t{1} << (c % 64);
      if (chosen) g_object_unref(chosen);
    }
    if (fonts) g_object_unref(fonts);
    made.composes = composes(made);
  }
  g_object_unref(sample);
  return made.chars[0] | made.chars[1] ? &made : nullptr;
}

std::unordered_map<std::string, TextLayoutCache::Shaper>& TextLayoutCache::shapers() {
  // Kept to the end of the process with the fonts they hold, like the font
  // map itself.
  static std::unordered_map<std::string, Shaper> table;
  return table;
}

void TextLayoutCache::shapeText(const Shaper& shaper, const char* text, int length,
                                PangoGlyphString* glyphs) {
  // As the layout shapes the one item of the text.
  const PangoShapeFlags flags = pango_context_get_round_glyph_positions(gameContext())
                                    ? PANGO_SHAPE_ROUND_POSITIONS
                                    : PANGO_SHAPE_NONE;
  pango_shape_with_flags(text, length, text, length, &shaper.analysis, glyphs, flags);
}

bool TextLayoutCache::composes(Shaper& shaper) {
  PangoGlyphString* glyphs = pango_glyph_string_new();
  bool every = true;
  for (char c : kComposed) {
    auto u = static_cast<unsigned char>(c);
    every = every && (shaper.chars[u / 64] >> (u % 64) & 1);
    if (!every) break;
    shapeText(shaper, &c, 1, glyphs);
    every = glyphs->num_glyphs == 1 && glyphs->log_clusters[0] == 0 &&
            !(glyphs->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG);
    if (every) shaper.alone[u] = glyphs->glyphs[0];
  }
  // One text in which every ordered pair of the characters stands side by
  // side (each character, then it before each later one, and the first
  // again): the font changes nothing of any pair when each glyph is the
  // glyph of its character alone.
  std::string pairs;
  for (std::size_t i = 0; i < kComposed.size(); ++i) {
    pairs += kComposed[i];
    for (std::size_t j = i + 1; j < kComposed.size(); ++j) {
      pairs += kComposed[i];
      pairs += kComposed[j];
    }
  }
  pairs += kComposed[0];
  if (every) {
    shapeText(shaper, pairs.c_str(), static_cast<int>(pairs.size()), glyphs);
    every = glyphs->num_glyphs == static_cast<int>(pairs.size());
    for (int i = 0; every && i < glyphs->num_glyphs; ++i)
      every =
          glyphs->log_clusters[i] == i &&
          sameGlyph(glyphs->glyphs[i],
                    shaper.alone[static_cast<unsigned char>(pairs[static_cast<std::size_t>(i)])]);
  }
  pango_glyph_string_free(glyphs);
  return every;
}

bool TextLayoutCache::shapeAlone(const std::string& utf8, const engine::TextStyle& style,
                                 double boxWidth, double boxHeight, Entry& entry) {
  if (utf8.empty() || choice_ != Fonts::game || !isGameFamily(style.family)) return false;
  for (char c : utf8)
    if (!settableAlone(static_cast<unsigned char>(c))) return false;
  const Shaper* with = shaper(style, utf8);
  if (!with) return false;
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    if (!(with->chars[u / 64] >> (u % 64) & 1)) return false;
  }
  PangoGlyphString* glyphs = pango_glyph_string_new();
  const int length = static_cast<int>(utf8.size());
  const bool composed = with->composes && std::all_of(utf8.begin(), utf8.end(), [](char c) {
                          return kComposed.find(c) != std::string_view::npos;
                        });
  if (composed) {
    pango_glyph_string_set_size(glyphs, length);
    for (int i = 0; i < length; ++i) {
      glyphs->glyphs[i] =
          with->alone[static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)])];
      glyphs->log_clusters[i] = i;
    }
  } else {
    shapeText(*with, utf8.c_str(), length, glyphs);
  }
  bool known = true;
  for (int i = 0; i < glyphs->num_glyphs; ++i)
    known = known && !(glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG);
  // The one run's extents, then its line's, as the layout sums them.
  PangoRectangle runInk, runLogical;
  pango_glyph_string_extents(glyphs, with->analysis.font, &runInk, &runLogical);
  PangoRectangle line{};
  line.x = std::min(0, runLogical.x);
  line.width = std::max(0, runLogical.x + runLogical.width) - line.x;
  line.y = std::min(0, runLogical.y);
  line.height = std::max(0, runLogical.y + runLogical.height) - line.y;
  // A wrapped text is one line only while it fits the layout's width.
  const bool wrapped = style.wrap && boxWidth > 0;
  const int layoutWidth = wrapped ? static_cast<int>(boxWidth * PANGO_SCALE) : -1;
  if (!known || (wrapped && line.width > layoutWidth)) {
    pango_glyph_string_free(glyphs);
    return false;
  }
  // The line's place in the layout, aligned in its width as Pango does.
  int offset = 0;
  if (wrapped) {
    switch (pangoAlignment(style.align, false)) {
      case PANGO_ALIGN_RIGHT:
        offset = layoutWidth - line.width;
        break;
      case PANGO_ALIGN_CENTER:
        offset = (layoutWidth - line.width) / 2;
        if (((layoutWidth | line.width) & (PANGO_SCALE - 1)) == 0)
          offset = PANGO_UNITS_ROUND(offset);
        break;
      case PANGO_ALIGN_LEFT:
        break;
    }
  }
  entry.baseline = -line.y;
  entry.lineX = line.x + offset;
  entry.logical = {line.x + offset, 0, line.width, line.height};
  entry.ink = {runInk.x + offset, entry.baseline + runInk.y, runInk.width, runInk.height};
  if (!fitsBox(entry.ink, entry.logical, 1, style, boxWidth, boxHeight)) {
    pango_glyph_string_free(glyphs);
    return false;  // set smaller by the layout
  }
  entry.glyphs = glyphs;
  entry.composed = composed;
  entry.font = with->analysis.font;
  entry.fits = true;
  entry.size = style.size;
  entry.lines = 1;
  entry.rightToLeft = false;
  entry.width = static_cast<double>(entry.logical.width) / PANGO_SCALE;
  entry.height = static_cast<double>(entry.logical.height) / PANGO_SCALE;
  entry.logicalX = static_cast<double>(entry.logical.x) / PANGO_SCALE;
  return true;
}

PangoLayout* TextLayoutCache::pangoLayout(const Entry& entry) {
  if (entry.layout) return entry.layout;
  for (auto& [key, slot] : entries_)
    if (&slot.entry == &entry) {
      Entry made = makeLayout(slot.text, slot.style, slot.boxWidth, slot.boxHeight);
      entry.layout = made.layout;
      break;
    }
  return entry.layout;
}

void TextLayoutCache::show(cairo_t* cr, const Placed& placed) {
  const Entry& text = *placed.entry;
  if (!text.glyphs) {
    cairo_move_to(cr, placed.origin.x, placed.origin.y);
    pango_cairo_show_layout(cr, text.layout);
    return;
  }
  // The glyphs where Pango's renderer puts those of the layout's one line,
  // computed the same way.
  cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(text.font));
  if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) return;
  // The renderer starts from the current point as Cairo keeps it (on a grid
  // of device pixels), not from the point given.
  cairo_move_to(cr, placed.origin.x, placed.origin.y);
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  const double baseX = x + static_cast<double>(text.lineX) / PANGO_SCALE;
  const double baseY = y + static_cast<double>(text.baseline) / PANGO_SCALE;
  constexpr int kOnStack = 64;
  cairo_glyph_t onStack[kOnStack];
  std::vector<cairo_glyph_t> onHeap;
  cairo_glyph_t* glyphs = onStack;
  if (text.glyphs->num_glyphs > kOnStack) {
    onHeap.resize(static_cast<std::size_t>(text.glyphs->num_glyphs));
    glyphs = onHeap.data();
  }
  int count = 0;
  int position = 0;
  for (int i = 0; i < text.glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& g = text.glyphs->glyphs[i];
    if (g.glyph != PANGO_GLYPH_EMPTY) {
      glyphs[count].index = g.glyph;
      glyphs[count].x = baseX + static_cast<double>(position + g.geometry.x_offset) / PANGO_SCALE;
      glyphs[count].y = g.geometry.y_offset == 0
                            ? baseY
                            : baseY + static_cast<double>(g.geometry.y_offset) / PANGO_SCALE;
      ++count;
    }
    position += g.geometry.width;
  }
  cairo_save(cr);
  cairo_set_scaled_font(cr, scaled);
  cairo_show_glyphs(cr, glyphs, count);
  cairo_restore(cr);
}

TextLayoutCache::Placed TextLayoutCache::place(const std::string& utf8,
                                               const engine::TextStyle& style,
                                               const engine::Rect& box) {
  const Entry& text = layout(utf8, style, box.w, box.h);
  double x = box.x;
  if (!(style.wrap && box.w > 0)) {
    // Unwrapped text is placed by hand: Pango aligns only within a set width.
    double free = box.w - text.width;
    engine::TextAlign align = screenAlignment(style.align, text.rightToLeft);
    if (align == engine::TextAlign::Center) x += free / 2;
    if (align == engine::TextAlign::Right) x += free;
    x -= text.logicalX;
  }
  double y = box.y;
  if (style.verticalCenter) y += (box.h - text.height) / 2;
  return {&text, {x, y}};
}

CairoCanvas::CairoCanvas(cairo_t* cr)
    : cr_(cr), ownTexts_(std::make_unique<TextLayoutCache>()), texts_(ownTexts_.get()) {
  cairo_save(cr_);
}

CairoCanvas::CairoCanvas(cairo_t* cr, TextLayoutCache& texts) : cr_(cr), texts_(&texts) {
  cairo_save(cr_);
}

CairoCanvas::~CairoCanvas() {
  while (!alphaStack_.empty()) restore();
  cairo_restore(cr_);
}

void CairoCanvas::save() {
  alphaStack_.push_back(alpha_);
  cairo_save(cr_);
}

void CairoCanvas::restore() {
  // An unmatched restore would pop the state saved by the constructor.
  if (alphaStack_.empty()) return;
  alpha_ = alphaStack_.back();
  alphaStack_.pop_back();
  cairo_restore(cr_);
}

void CairoCanvas::translate(double x, double y) { cairo_translate(cr_, x, y); }

void CairoCanvas::scale(double sx, double sy) {
  // A zero scale makes the matrix singular and puts Cairo into an error state
  // for good; an object scaled to nothing draws nothing instead.
  const double tiny = 1e-9;
  cairo_scale(cr_, std::abs(sx) < tiny ? std::copysign(tiny, sx) : sx,
              std::abs(sy) < tiny ? std::copysign(tiny, sy) : sy);
}

void CairoCanvas::rotate(double radians) { cairo_rotate(cr_, radians); }

void CairoCanvas::multiplyAlpha(double alpha) { alpha_ *= clamp01(alpha); }

void CairoCanvas::clipRect(const engine::Rect& r) {
  // Clipping consumes the current path; keep a path being built.
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.x, r.y, std::max(r.w, 0.0), std::max(r.h, 0.0));
  cairo_clip(cr_);
  if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0) cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void CairoCanvas::beginPath() {
  cairo_new_path(cr_);
  path_.clear();
}
void CairoCanvas::moveTo(double x, double y) {
  cairo_move_to(cr_, x, y);
  if (shapes_) path_.moveTo(matrix(), x, y);
}
void CairoCanvas::lineTo(double x, double y) {
  cairo_line_to(cr_, x, y);
  if (shapes_) path_.lineTo(matrix(), x, y);
}
void CairoCanvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
  if (shapes_) path_.curveTo(matrix(), x1, y1, x2, y2, x3, y3);
}
void CairoCanvas::arc(double cx, double cy, double r, double a0, double a1) {
  cairo_arc(cr_, cx, cy, r, a0, a1);
  if (shapes_) path_.arc(matrix(), cx, cy, r, a0, a1);
}
void CairoCanvas::closePath() {
  cairo_close_path(cr_);
  if (shapes_) path_.closePath();
}
void CairoCanvas::rect(const engine::Rect& r) {
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  if (shapes_) path_.rect(matrix(), r);
}

void CairoCanvas::roundedRect(const engine::Rect& r, double radius) {
  double rad = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  if (rad <= 0) {
    rect(r);
    return;
  }
  constexpr double pi = std::numbers::pi;
  if (shapes_) path_.roundedRect(matrix(), r, rad);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, r.x + r.w - rad, r.y + rad, rad, -pi / 2, 0);
  cairo_arc(cr_, r.x + r.w - rad, r.y + r.h - rad, rad, 0, pi / 2);
  cairo_arc(cr_, r.x + rad, r.y + r.h - rad, rad, pi / 2, pi);
  cairo_arc(cr_, r.x + rad, r.y + rad, rad, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void CairoCanvas::ellipse(const engine::Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  if (shapes_) path_.ellipse(matrix(), r);
  cairo_save(cr_);
  cairo_translate(cr_, r.x + r.w / 2, r.y + r.h / 2);
  cairo_scale(cr_, r.w / 2, r.h / 2);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::setSource(cairo_t* cr, const engine::Paint& paint) const {
  using Kind = engine::Paint::Kind;
  if (paint.kind == Kind::Solid || paint.stops.empty()) {
    const engine::Color& c =
        paint.kind == Kind::Solid || paint.stops.empty() ? paint.color : paint.stops.front().color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, clamp01(c.a) * alpha_);
    return;
  }
  cairo_pattern_t* pattern =
      paint.kind == Kind::Linear
          ? cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1)
          : cairo_pattern_create_radial(paint.x0, paint.y0, paint.r0, paint.x1, paint.y1, paint.r1);
  for (const engine::GradientStop& stop : paint.stops) {
    const engine::Color& c = stop.color;
    cairo_pattern_add_color_stop_rgba(pattern, clamp01(stop.offset), c.r, c.g, c.b,
                                      clamp01(c.a) * alpha_);
  }
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

bool CairoCanvas::gradientFromCache(const engine::Paint& paint) {
  if (paint.kind == engine::Paint::Kind::Solid || paint.stops.empty()) return false;
  double x0, y0, x1, y1;
  cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
  double xs[] = {x0, x1, x0, x1}, ys[] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) cairo_user_to_device(cr_, &xs[i], &ys[i]);
  engine::Rect box =
      engine::pixelsAround({*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                            *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4),
                            *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4)});
  if (box.w * box.h < kFastGradientPixels || box.w > 1 << 14 || box.h > 1 << 14) return false;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr_, &ctm);
  // Pixels Cairo knows are opaque are copied, not blended.
  bool opaque = alpha_ >= 1;
  for (const engine::GradientStop& stop : paint.stops) opaque = opaque && stop.color.a >= 1;
  const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  // Small gradients cost less than keeping them: their pixels are made for
  // this fill alone.
  if (box.w * box.h < kCachedGradientPixels) {
    std::optional<GradientPixels> fast = GradientPixels::make(paint, alpha_, ctm);
    if (!fast) return false;
    cairo_surface_t* pixels =
        uninitialisedSurface(static_cast<int>(box.w), static_cast<int>(box.h), format);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(pixels);
      return false;
    }
    fast->draw(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(pixels)),
               cairo_image_surface_get_stride(pixels), static_cast<int>(box.x),
               static_cast<int>(box.y), static_cast<int>(box.w), static_cast<int>(box.h));
    cairo_surface_mark_dirty(pixels);
    useGradientPixels(pixels, static_cast<int>(box.x), static_cast<int>(box.y), ctm);
    cairo_surface_destroy(pixels);  // the source keeps it until the fill
    return true;
  }
  engine::Fingerprint key;
  key.add(static_cast<std::uint64_t>(paint.kind));
  for (double v : {paint.x0, paint.y0, paint.r0, paint.x1, paint.y1, paint.r1, alpha_, ctm.xx,
                   ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0})
    key.add(v);
  for (const engine::GradientStop& stop : paint.stops)
    for (double v : {stop.offset, stop.color.r, stop.color.g, stop.color.b, stop.color.a})
      key.add(v);
  key.add(box);
  const PictureCache::Picture* picture = gradients_->find(key.value());
  if (!picture) {
    // The gradient's own pixels over the box, as a fill would compute them.
    int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
    int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
    std::optional<GradientPixels> fast = GradientPixels::make(paint, alpha_, ctm);
    cairo_surface_t* pixels =
        fast ? uninitialisedSurface(w, h, format) : cairo_image_surface_create(format, w, h);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(pixels);
      return false;
    }
    if (fast) {
      fast->draw(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(pixels)),
                 cairo_image_surface_get_stride(pixels), x, y, w, h);
      cairo_surface_mark_dirty(pixels);
    } else {
      cairo_t* cr = cairo_create(pixels);
      cairo_translate(cr, -box.x, -box.y);
      cairo_transform(cr, &ctm);
      setSource(cr, paint);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(pixels);
    }
    picture = gradients_->insert(key.value(), pixels, x, y);
    if (!picture) return false;
  }
  useGradientPixels(picture->surface, picture->dx, picture->dy, ctm);
  return true;
}

void CairoCanvas::useGradientPixels(cairo_surface_t* pixels, int x, int y,
                                    const cairo_matrix_t& ctm) {
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, pixels, x, y);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_set_matrix(cr_, &ctm);
}

void CairoCanvas::fill(const engine::Paint& paint, bool preserve) {
  if (!gradients_ || !gradientFromCache(paint)) setSource(cr_, paint);
  if (drawThroughMask(false, 0, preserve)) {
  } else if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
  if (!preserve) path_.clear();
}

void CairoCanvas::stroke(const engine::Paint& paint, double width, bool preserve) {
  setSource(cr_, paint);
  cairo_set_line_width(cr_, std::max(width, 0.0));
  if (drawThroughMask(true, std::max(width, 0.0), preserve)) {
  } else if (preserve) {
    cairo_stroke_preserve(cr_);
  } else {
    cairo_stroke(cr_);
  }
  if (!preserve) path_.clear();
}

bool CairoCanvas::drawThroughMask(bool stroke, double width, bool preserve) {
  if (!shapes_ || path_.empty() || path_.loneRect()) return false;
  cairo_matrix_t m = matrix();
  engine::Rect box = path_.box();
  double reach = kEdge + (stroke ? width / 2 * kMiterReach * maxStretch(m) : 0);
  box = engine::pixelsAround({box.x - reach, box.y - reach, box.w + 2 * reach, box.h + 2 * reach});
  if (box.empty() || box.w * box.h > kMaskedShapePixels) return false;
  std::uint64_t key = stroke ? path_.strokeKey(m, width) : path_.fillKey();
  bool repeated = false;
  const PictureCache::Picture* mask = shapes_->find(key, repeated);
  // A shape drawn once is left to Cairo: keeping it costs as much again.
  if (!repeated || !clipOnWholePixels()) return false;
  if (!mask) mask = makeMask(key, box, stroke, width);
  if (!mask) return false;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_mask_surface(cr_, mask->surface, path_.originX() + mask->dx, path_.originY() + mask->dy);
  cairo_restore(cr_);
  if (!preserve) cairo_new_path(cr_);
  return true;
}

const PictureCache::Picture* CairoCanvas::makeMask(std::uint64_t key, const engine::Rect& box,
                                                   bool stroke, double width) {
  const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(coverage);
    return nullptr;
  }
  // The same path on the same device pixels, moved into the mask.
  cairo_surface_set_device_offset(coverage, -box.x, -box.y);
  cairo_t* cr = cairo_create(coverage);
  cairo_matrix_t m = matrix();
  cairo_set_matrix(cr, &m);
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  cairo_set_line_width(cr, width);
  if (stroke)
    cairo_stroke(cr);
  else
    cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(coverage);
  // Only the pixels the shape covers are kept: a stroke's box reaches as far
  // as a sharp join could.
  const unsigned char* data = cairo_image_surface_get_data(coverage);
  const int stride = cairo_image_surface_get_stride(coverage);
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    int first = 0;
    while (first < w && row[first] == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) left = right = top = bottom = 0;  // covers nothing: one empty pixel
  cairo_surface_t* kept =
      cairo_image_surface_create(CAIRO_FORMAT_A8, right - left + 1, bottom - top + 1);
  if (cairo_surface_status(kept) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(kept);
    cairo_surface_destroy(coverage);
    return nullptr;
  }
  unsigned char* out = cairo_image_surface_get_data(kept);
  const int outStride = cairo_image_surface_get_stride(kept);
  for (int y = top; y <= bottom; ++y)
    std::memcpy(out + static_cast<std::ptrdiff_t>(y - top) * outStride,
                data + static_cast<std::ptrdiff_t>(y) * stride + left,
                static_cast<std::size_t>(right - left + 1));
  cairo_surface_mark_dirty(kept);
  cairo_surface_destroy(coverage);
  return shapes_->insert(key, kept, static_cast<int>(box.x) + left - path_.originX(),
                         static_cast<int>(box.y) + top - path_.originY());
}

bool CairoCanvas::clipOnWholePixels() const {
  // The coverage of a shape cut by a clip through pixels is not the product
  // of the two.
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
  bool whole = list->status == CAIRO_STATUS_SUCCESS;
  auto integral = [](double v) { return std::abs(v - std::nearbyint(v)) < 1e-6; };
  for (int i = 0; whole && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    double xs[] = {r.x, r.x + r.width}, ys[] = {r.y, r.y + r.height};
    for (int k = 0; k < 2; ++k) {
      cairo_user_to_device(cr_, &xs[k], &ys[k]);
      whole = whole && integral(xs[k]) && integral(ys[k]);
    }
  }
  cairo_rectangle_list_destroy(list);
  return whole;
}

engine::Rect CairoCanvas::textExtent(const std::string& utf8, const engine::TextStyle& style,
                                     const engine::Rect& box) {
  if (utf8.empty()) return {};
  const TextLayoutCache::Placed placed = texts_->place(utf8, style, box);
  const PangoRectangle& ink = placed.entry->ink;
  const PangoRectangle& logical = placed.entry->logical;
  auto rect = [&placed](const PangoRectangle& r) {
    return engine::Rect{placed.origin.x + static_cast<double>(r.x) / PANGO_SCALE,
                        placed.origin.y + static_cast<double>(r.y) / PANGO_SCALE,
                        static_cast<double>(r.width) / PANGO_SCALE,
                        static_cast<double>(r.height) / PANGO_SCALE};
  };
  return rect(ink).united(rect(logical));
}

void CairoCanvas::drawText(const std::string& utf8, const engine::TextStyle& style,
                           const engine::Rect& box) {
  if (utf8.empty() || alpha_ <= 0) return;
  const TextLayoutCache::Placed placed = texts_->place(utf8, style, box);

  const engine::Color& c = style.color;
  cairo_save(cr_);
  cairo_new_path(cr_);
  path_.clear();
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, clamp01(c.a) * alpha_);
  TextLayoutCache::show(cr_, placed);
  cairo_restore(cr_);
}

void CairoCanvas::drawImage(const engine::PixelImage& image, const engine::Rect& dest) {
  if (image.width <= 0 || image.height <= 0 || dest.w <= 0 || dest.h <= 0 || alpha_ <= 0) return;
  if (image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) return;
  // Cairo reads the pixels in place; the surface lives only for this call.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
  cairo_save(cr_);
  cairo_new_path(cr_);
  path_.clear();
  cairo_translate(cr_, dest.x, dest.y);
  cairo_scale(cr_, dest.w / image.width, dest.h / image.height);
  cairo_rectangle(cr_, 0, 0, image.width, image.height);
  cairo_clip(cr_);
  cairo_set_source_surface(cr_, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr_, alpha_);
  cairo_restore(cr_);
  cairo_surface_destroy(surface);
}

void CairoCanvas::clear(const engine::Color& color) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  if (!clearLimit_.empty()) {
    cairo_path_t* path = cairo_copy_path(cr_);  // a path being built stays
    cairo_new_path(cr_);
    for (const engine::Rect& r : clearLimit_) cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
    if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0) cairo_append_path(cr_, path);
    cairo_path_destroy(path);
  }
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, clamp01(color.a));
  cairo_paint(cr_);
  cairo_restore(cr_);
}

}  // namespace platform
