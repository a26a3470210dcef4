#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "platform/picture_cache.h"
#include "platform/shape_masks.h"

namespace platform {

// Pango layouts are costly to build and texts are drawn every frame, so laid-out
// texts are kept by their content and style. The cache is bounded: the least
// recently drawn text goes first.
//
// A text of digits and signs on one line (a clock, a counter), all in one
// font, is shaped by Pango alone (or made of its characters' glyphs) and set
// as its layout would set it, without building the layout: a text that
// changes every second costs little.
class TextLayoutCache {
 public:
  struct Entry {
    // Null for a text set from its shaped glyphs, until pangoLayout() asks.
    mutable PangoLayout* layout = nullptr;
    // The shaped glyphs of a text set without a layout, in `font`; the line
    // starts at lineX and its baseline lies at baseline (Pango units).
    PangoGlyphString* glyphs = nullptr;
    bool composed = false;  // the glyphs of its characters alone, side by side
    PangoFont* font = nullptr;
    int lineX = 0;
    int baseline = 0;
    PangoRectangle ink{};  // the layout's extents, as Pango gives them
    PangoRectangle logical{};
    bool rightToLeft = false;
    double width = 0;  // logical extents in pixels
    double height = 0;
    double logicalX = 0;  // where the logical box starts
    double size = 0;      // the size it is set at
    int lines = 0;
    bool fits = false;  // in the box at that size
  };
  // A laid-out text and where its layout goes for a box.
  struct Placed {
    const Entry* entry = nullptr;
    engine::Point origin;
  };

  // The fonts texts are set in: the game's own (see text_fonts.h), or every
  // installed font as the system configures them.
  enum class Fonts { game, system };

  explicit TextLayoutCache(std::size_t capacity = 512, Fonts fonts = Fonts::game);
  ~TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // Lines break between words only. A text that does not fit its box (a word
  // wider than the box, or more lines than its height) is set smaller, down to
  // engine::kSmallestTextSize; a word is never broken.
  const Entry& layout(const std::string& utf8, const engine::TextStyle& style, double boxWidth,
                      double boxHeight = 0);
  // The layout for a box and where it is drawn from (alignment, centring).
  Placed place(const std::string& utf8, const engine::TextStyle& style, const engine::Rect& box);
  // The Pango layout of an entry, made now for a text set from its glyphs.
  PangoLayout* pangoLayout(const Entry& entry);
  // Draws a placed text at the current source on `cr`.
  static void show(cairo_t* cr, const Placed& placed);
  std::size_t size() const { return entries_.size(); }

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
    // What a text set from its glyphs was laid out for, for pangoLayout().
    std::string text;
    engine::TextStyle style;
    double boxWidth = 0, boxHeight = 0;
  };
  // How the texts of one font description that need no layout are shaped.
  struct Shaper {
    PangoAnalysis analysis{};         // holds a reference to the font
    bool tried = false;               // the rest is known
    std::uint64_t chars[2] = {0, 0};  // the ASCII characters it sets
    // Digits and a few signs whose glyphs the font never changes next to
    // each other: a text of them is its characters' glyphs side by side.
    bool composes = false;
    PangoGlyphInfo alone[128]{};  // each of them shaped alone
  };
  Entry makeLayout(const std::string& utf8, const engine::TextStyle& style, double boxWidth,
                   double boxHeight);
  bool shapeAlone(const std::string& utf8, const engine::TextStyle& style, double boxWidth,
                  double boxHeight, Entry& entry);
  const Shaper* shaper(const engine::TextStyle& style, const std::string& utf8);
  // By font key, for the whole process: how a font shapes depends on the
  // font alone, and every cache of the game's fonts sets them alike. No
  // chars: none set.
  static std::unordered_map<std::string, Shaper>& shapers();
  bool composes(Shaper& shaper);
  void shapeText(const Shaper& shaper, const char* text, int length, PangoGlyphString* glyphs);
  static void release(Entry& entry);
  PangoFontDescription* font(const engine::TextStyle& style, const std::string& utf8);
  static PangoContext* makeContext(PangoFontMap* fonts);
  PangoContext* gameContext();
  PangoContext* systemContext();

  std::size_t capacity_;
  Fonts choice_;
  PangoContext* context_ = nullptr;        // the game's fonts, made when needed
  PangoContext* systemContext_ = nullptr;  // every installed font, made when needed
  std::unordered_map<std::string, PangoFontDescription*> fonts_;
  std::unordered_map<std::string, Slot> entries_;
  Order order_;  // most recent first
};

// engine::Canvas on a Cairo context. The canvas does not own the context; the
// context's state is saved on construction and restored on destruction.
class CairoCanvas : public engine::Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr);
  // Lays texts out through a cache shared with other canvases.
  CairoCanvas(cairo_t* cr, TextLayoutCache& texts);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  cairo_t* context() const { return cr_; }
  double currentAlpha() const { return alpha_; }
  TextLayoutCache& textCache() { return *texts_; }
  // The local box that the glyphs of drawText(utf8, style, box) cover.
  engine::Rect textExtent(const std::string& utf8, const engine::TextStyle& style,
                          const engine::Rect& box);
  // Device rectangles that clear() keeps to (empty: the whole surface), for
  // drawing only part of a picture again.
  void limitClear(std::vector<engine::Rect> deviceRects) { clearLimit_ = std::move(deviceRects); }
  // Keeps the pixels of large gradient fills here and fills from them when
  // the same gradient lies on the same pixels again, and makes the pixels of
  // gradient fills by GradientPixels, within a level of Cairo's (null: Cairo
  // fills every gradient itself).
  void keepGradients(PictureCache* cache) { gradients_ = cache; }
  // Draws antialiased shapes drawn before through their coverage kept here,
  // within a level of Cairo's own drawing (null: Cairo draws every shape).
  void keepShapes(ShapeMasks* masks) { shapes_ = masks; }

  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void scale(double sx, double sy) override;
  void rotate(double radians) override;
  void multiplyAlpha(double alpha) override;
  void clipRect(const engine::Rect& r) override;

  void beginPath() override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void arc(double cx, double cy, double r, double a0, double a1) override;
  void closePath() override;
  void rect(const engine::Rect& r) override;
  void roundedRect(const engine::Rect& r, double radius) override;
  void ellipse(const engine::Rect& r) override;
  void fill(const engine::Paint& paint, bool preserve = false) override;
  void stroke(const engine::Paint& paint, double width, bool preserve = false) override;

  void drawText(const std::string& utf8, const engine::TextStyle& style,
                const engine::Rect& box) override;
  void drawImage(const engine::PixelImage& image, const engine::Rect& dest) override;

  void clear(const engine::Color& color) override;

 private:
  void setSource(cairo_t* cr, const engine::Paint& paint) const;

  // Sets pixels of the gradient made here (kept when large) as the source;
  // false when Cairo fills this paint itself.
  bool gradientFromCache(const engine::Paint& paint);
  void useGradientPixels(cairo_surface_t* pixels, int x, int y, const cairo_matrix_t& ctm);
  // Paints the source through the kept coverage of the current path, filled
  // or stroked; false when Cairo draws it itself.
  bool drawThroughMask(bool stroke, double width, bool preserve);
  const PictureCache::Picture* makeMask(std::uint64_t key, const engine::Rect& box, bool stroke,
                                        double width);
  bool clipOnWholePixels() const;
  cairo_matrix_t matrix() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return m;
  }

  cairo_t* cr_;
  double alpha_ = 1;
  std::vector<double> alphaStack_;
  std::unique_ptr<TextLayoutCache> ownTexts_;
  TextLayoutCache* texts_;
  std::vector<engine::Rect> clearLimit_;
  PictureCache* gradients_ = nullptr;
  ShapeMasks* shapes_ = nullptr;
  PathShape path_;  // the path being built, while shapes are kept
};

}  // namespace platform
