#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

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
class TextLayoutCache {
 public:
  struct Entry {
    PangoLayout* layout = nullptr;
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
  std::size_t size() const { return entries_.size(); }

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
  };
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
