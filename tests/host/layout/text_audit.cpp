/*
 * Measures how texts come out on the stage and lists what is wrong with them. audit() clears the
 * records of the last run, visit() walks the object tree with its transforms and alpha, and the
 * canvas notes the texts and filled areas that can be seen, in stage coordinates; faults() then
 * judges the records. Texts and fills share one running order number, which tells what covers a
 * text from what lies beneath it. The records keep plain pointers to the objects, so the tree has
 * to outlive the audit call.
 */
#include "tests/host/layout/text_audit.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace layout_test {

namespace {

constexpr engine::Rect kStage{0, 0, 480, 800};
// Two texts side by side need this much room between them to read apart.
constexpr double kGap = 4;
// Below this scale a text is part of a thumbnail, not meant to be read there.
constexpr double kThumbnailScale = 0.75;

// A surface for the audit canvas to draw on: one pixel, as nothing drawn is
// looked at, only measured.
struct Pixel {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  Pixel() = default;
  Pixel(const Pixel&) = delete;
  Pixel& operator=(const Pixel&) = delete;
  ~Pixel() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

engine::Rect deviceRect(cairo_t* cr, double x1, double y1, double x2, double y2) {
  // All four corners go through the matrix, as a turn or a mirroring moves them past each other.
  // Mirrored by a scale of -1, x from 10 to 30 becomes -10 to -30, returned as left -30 and width
  // 20.
  double xs[] = {x1, x2, x1, x2}, ys[] = {y1, y1, y2, y2};
  for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
  double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
  double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
  return {left, top, right - left, bottom - top};
}

engine::Rect deviceRect(cairo_t* cr, const engine::Rect& r) {
  return deviceRect(cr, r.x, r.y, r.right(), r.bottom());
}

// A gradient counts as its most opaque stop over its whole area: stops of 0 and 0.8 give 0.8.
double paintAlpha(const engine::Paint& paint) {
  if (paint.kind == engine::Paint::Kind::Solid || paint.stops.empty()) return paint.color.a;
  double most = 0;
  for (const engine::GradientStop& stop : paint.stops) most = std::max(most, stop.color.a);
  return most;
}

bool within(const engine::Rect& inner, const engine::Rect& outer, double slack) {
  return inner.x >= outer.x - slack && inner.right() <= outer.right() + slack &&
         inner.y >= outer.y - slack && inner.bottom() <= outer.bottom() + slack;
}

bool covers(const engine::Rect& outer, const engine::Rect& inner) {
  return within(inner, outer, 0.5);
}

bool overlapping(const engine::Rect& a, const engine::Rect& b) {
  engine::Rect i = a.intersected(b);
  return i.w > 0.5 && i.h > 0.5;
}

std::string pathOf(const engine::DisplayObject* object) {
  std::string path;
  for (const engine::DisplayObject* o = object; o; o = o->parent()) {
    if (o->name().empty()) continue;
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return path.empty() ? "(unnamed)" : path;
}

std::string boxText(const engine::Rect& r) {
  std::ostringstream s;
  s << "(" << std::lround(r.x) << ", " << std::lround(r.y) << ", " << std::lround(r.w) << " x "
    << std::lround(r.h) << ")";
  return s.str();
}

// A tap target's own text: a button drawn as its text, or a button's caption.
bool isButtonLabel(const engine::DisplayObject* owner) {
  if (!owner) return false;
  // The owner is the object that draws the text, so a caption inside a button is known by its
  // name, not by its parent's cursor.
  if (owner->handCursor && owner->mouseEnabled) return true;
  return owner->name() == "caption";
}

// How a layout sets its text: each run's font (its file, face and how it is
// rendered) and glyphs with their places, and where its lines start.
std::string setting(PangoLayout* layout) {
  std::ostringstream s;
  // Only fields that bear on the drawn glyphs are kept, so two patterns of the same font file that
  // differ in other fields compare equal.
  FcObjectSet* rendering = FcObjectSetBuild(
      FC_FILE, FC_INDEX, FC_PIXEL_SIZE, FC_EMBOLDEN, FC_MATRIX, FC_HINTING, FC_HINT_STYLE,
      FC_AUTOHINT, FC_ANTIALIAS, FC_RGBA, FC_LCD_FILTER, FC_EMBEDDED_BITMAP, nullptr);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    // A null run ends a line. In a do loop, continue jumps to the condition, so the iterator still
    // moves on.
    if (!run) {
      s << "| line at " << pango_layout_iter_get_index(it) << "\n";
      continue;
    }
    PangoFont* font = run->item->analysis.font;
    if (PANGO_IS_FC_FONT(font)) {
      // The filtered pattern and its unparsed name are new and are freed below; the font's own
      // pattern belongs to Pango.
      FcPattern* own = FcPatternFilter(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), rendering);
      FcChar8* name = FcNameUnparse(own);
      s << name;
      FcStrFree(name);
      FcPatternDestroy(own);
    }
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(it, nullptr, &logical);
    s << " at " << logical.x << "," << logical.y << ":";
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = run->glyphs->glyphs[i];
      s << " " << g.glyph << "/" << g.geometry.width << "/" << g.geometry.x_offset << "/"
        << g.geometry.y_offset;
    }
    s << "\n";
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  FcObjectSetDestroy(rendering);
  return s.str();
}

}  // namespace

// Records what it is asked to draw. Pixel has to come first among the bases: they are built in
// that order, and CairoCanvas takes the cr that Pixel has made.
class TextAudit::Canvas : private Pixel, public platform::CairoCanvas {
 public:
  explicit Canvas(TextAudit& audit) : CairoCanvas(Pixel::cr), audit_(audit) {}

  const engine::DisplayObject* owner = nullptr;
  int order = 0;

  void drawText(const std::string& utf8, const engine::TextStyle& style,
                const engine::Rect& box) override {
    if (utf8.empty() || currentAlpha() <= 0.05) return;
    cairo_t* cr = context();
    const platform::TextLayoutCache::Placed placed = textCache().place(utf8, style, box);
    const platform::TextLayoutCache::Entry& entry = *placed.entry;
    PangoLayout* layout = textCache().pangoLayout(entry);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    auto placedRect = [&](const PangoRectangle& r) {
      double x = placed.origin.x + static_cast<double>(r.x) / PANGO_SCALE;
      double y = placed.origin.y + static_cast<double>(r.y) / PANGO_SCALE;
      return deviceRect(cr, x, y, x + static_cast<double>(r.width) / PANGO_SCALE,
                        y + static_cast<double>(r.height) / PANGO_SCALE);
    };
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The length of each axis after the transform, which a rotation leaves alone; the smaller
    // counts. Scaled 1 by 0.5, a 20 px text is judged as 10 px.
    const double scale = std::min(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));

    DrawnText t;
    t.text = utf8;
    t.owner = owner;
    t.style = style;
    t.box = deviceRect(cr, box);
    t.extent = placedRect(logical);
    t.ink = placedRect(ink);
    t.size = entry.size * scale;
    t.scale = scale;
    t.lines = entry.lines;
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
      auto* line = static_cast<PangoLayoutLine*>(l->data);
      if (line->start_index == 0) continue;
      // Pango gives line starts in bytes but attributes per character: in "é x" the x is byte 3
      // and character 2.
      const int at = static_cast<int>(g_utf8_pointer_to_offset(text, text + line->start_index));
      t.breaks.push_back(at);
      if (at <= 0 || at >= count) continue;
      const bool betweenWords = attrs[at].is_word_boundary || attrs[at - 1].is_white;
      if (!betweenWords) t.breaksInsideWord = true;
    }
    const platform::TextLayoutCache::Entry& everyFont =
        everyFont_.layout(utf8, style, box.w, box.h);
    // Compared as text, so one shifted glyph or another font file is enough to differ; both
    // settings go into the fault for reading.
    std::string game = setting(layout), other = setting(everyFont.layout);
    if (game != other || entry.size != everyFont.size)
      t.otherwiseAmongEveryFont = "at " + std::to_string(everyFont.size) + " px:\n" + other +
                                  "\ninstead of at " + std::to_string(entry.size) + " px:\n" + game;
    t.order = order++;
    audit_.texts_.push_back(std::move(t));
  }

  void fill(const engine::Paint& paint, bool preserve) override {
    double x1, y1, x2, y2;
    // Taken before the base call, since cairo_fill() clears the path unless it is preserved.
    cairo_fill_extents(context(), &x1, &y1, &x2, &y2);
    note(deviceRect(context(), x1, y1, x2, y2), paintAlpha(paint) * currentAlpha());
    CairoCanvas::fill(paint, preserve);
  }

  void drawImage(const engine::PixelImage& image, const engine::Rect& dest) override {
    note(deviceRect(context(), dest), currentAlpha());
  }

 private:
  void note(const engine::Rect& area, double alpha) {
    if (area.empty() || alpha <= 0.05) return;
    audit_.fills_.push_back({area, alpha, order++});
  }

  TextAudit& audit_;
  // The same texts laid out among every installed font, as they were before
  // the game had fonts of its own.
  platform::TextLayoutCache everyFont_{512, platform::TextLayoutCache::Fonts::system};
};

TextAudit::TextAudit() : canvas_(std::make_unique<Canvas>(*this)) {}
TextAudit::~TextAudit() = default;

std::vector<std::string> TextAudit::audit(const engine::DisplayObject& root) {
  texts_.clear();
  fills_.clear();
  canvas_->order = 0;
  visit(root);
  return faults();
}

// As DisplayObject::render draws, noting which object draws each text.
void TextAudit::visit(const engine::DisplayObject& object) {
  // Ends the whole branch, so texts under a hidden parent are not judged.
  if (!object.visible || object.alpha <= 0) return;
  canvas_->save();
  canvas_->translate(object.x, object.y);
  if (object.scaleX != 1 || object.scaleY != 1) canvas_->scale(object.scaleX, object.scaleY);
  if (object.alpha < 1) canvas_->multiplyAlpha(object.alpha);
  canvas_->owner = &object;
  object.drawSelf(*canvas_);
  // Set after the object's own drawing, so it clips only the children; restore() lifts it.
  if (object.mask()) canvas_->clipRect(*object.mask());
  for (const auto& child : object.children()) visit(*child);
  canvas_->restore();
}

std::vector<std::string> TextAudit::faults() const {
  std::vector<std::string> out;
  auto fault = [&out](const DrawnText& t, const std::string& what) {
    out.push_back("\"" + t.text + "\" in " + pathOf(t.owner) + " " + boxText(t.box) + ": " + what);
  };
  // A fill drawn between two orders that hides what lies under an area.
  auto hiddenBetween = [this](int after, int before, const engine::Rect& area) {
    for (const DrawnFill& f : fills_)
      if (f.order > after && f.order < before && f.alpha >= 0.25 && covers(f.area, area))
        return true;
    return false;
  };

  for (const DrawnText& t : texts_) {
    // Stands before the thumbnail test, so scaled-down texts are compared too.
    if (!t.otherwiseAmongEveryFont.empty())
      fault(t, "set otherwise among every installed font, " + t.otherwiseAmongEveryFont);
    // A room's picture of a close-up carries the close-up's texts scaled
    // down; they are read in the close-up itself.
    if (t.scale < kThumbnailScale) continue;
    if (t.size < engine::kSmallestTextSize - 0.01) {
      std::ostringstream s;
      s << "set at " << std::round(t.size * 10) / 10 << " px, below " << engine::kSmallestTextSize;
      fault(t, s.str());
    }
    const bool wideEnough = t.extent.x >= t.box.x - 0.5 && t.extent.right() <= t.box.right() + 0.5;
    // One line is judged by its ink, as the logical height also holds the font's empty room above
    // and below; several lines are judged by the full extent.
    const bool highEnough =
        t.lines <= 1 ? (t.ink.y >= t.box.y - 1 && t.ink.bottom() <= t.box.bottom() + 1)
                     : (t.extent.y >= t.box.y - 0.5 && t.extent.bottom() <= t.box.bottom() + 0.5);
    if (!wideEnough || !highEnough) fault(t, "overflows its box, laid out at " + boxText(t.extent));
    if (t.breaksInsideWord) fault(t, "a line breaks inside a word");
    if (t.lines > 1 && isButtonLabel(t.owner)) fault(t, "a button's label on more than one line");

    // Drawn over it, partly: something hides a piece of it. Whatever lies over
    // a backdrop across the whole stage is another layer, meant to hide it; so
    // is what lies over something that hides all of it (a lid over a code).
    for (const DrawnFill& f : fills_) {
      // Fills come in drawing order, and the first that decides ends the search. A dimming of
      // alpha 0.3 over the whole stage ends it without a fault, while a 0.3 shape over part of the
      // stage is passed by; a shape of alpha 0.6 over half the ink is a fault.
      if (f.order < t.order) continue;
      if (f.alpha >= 0.25 && covers(f.area, kStage)) break;
      if (f.alpha >= 0.5 && covers(f.area, t.ink)) break;
      if (f.alpha >= 0.5 && overlapping(f.area, t.ink) && !covers(f.area, t.ink)) {
        fault(t, "partly covered by a shape at " + boxText(f.area));
        break;
      }
    }
  }

  // texts_ is in drawing order, so a is drawn before b: hiddenBetween() relies on that, and the
  // fault goes to the later text.
  for (std::size_t i = 0; i < texts_.size(); ++i)
    for (std::size_t j = i + 1; j < texts_.size(); ++j) {
      const DrawnText& a = texts_[i];
      const DrawnText& b = texts_[j];
      if (a.scale < kThumbnailScale || b.scale < kThumbnailScale) continue;
      // Half of kGap is added at each side: texts 3 px apart then overlap by 1 and are reported,
      // while at 4 px they only touch. Heights are those of the ink, so lines set close together
      // pass while their letters stay apart.
      engine::Rect wideA{a.extent.x - kGap / 2, a.ink.y, a.extent.w + kGap, a.ink.h};
      engine::Rect wideB{b.extent.x - kGap / 2, b.ink.y, b.extent.w + kGap, b.ink.h};
      if (!overlapping(wideA, wideB)) continue;
      // A fill over the shared area, drawn between the two, puts a on a lower layer, so the two
      // are not read together.
      if (hiddenBetween(a.order, b.order, wideA.intersected(wideB))) continue;
      fault(b, "runs into \"" + a.text + "\" in " + pathOf(a.owner) + " " + boxText(a.extent));
    }
  return out;
}

}  // namespace layout_test
