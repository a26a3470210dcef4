#include "platform/stage_presenter.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/engine.h"

namespace platform {

namespace {

// How long one call of prepare may take.
constexpr std::chrono::milliseconds kPrepareTime{4};

// Rectangles near each other are drawn as one when it adds at most as many
// pixels as they hold: art that reaches into both is drawn once, and the
// pixels added are mostly copies of cached pictures.
constexpr double kMergedPixels = 2;

std::vector<engine::Rect> drawingAreas(std::vector<engine::Rect> rects) {
  auto pixels = [](const engine::Rect& r) { return r.w * r.h; };
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t k = i + 1; k < rects.size() && !merged; ++k) {
        engine::Rect both = rects[i].united(rects[k]);
        if (pixels(both) > kMergedPixels * (pixels(rects[i]) + pixels(rects[k]))) continue;
        rects[i] = both;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
        merged = true;
      }
  }
  return rects;
}

std::size_t budgetFor(const StagePresenter::Options& options, int width, int height) {
  if (options.cacheBudget > 0) return options.cacheBudget;
  return static_cast<std::size_t>(std::max(width, 1)) *
         static_cast<std::size_t>(std::max(height, 1)) * 4 * 16;
}

}  // namespace

StagePresenter::StagePresenter(int width, int height, Options options)
    : options_(options),
      picture_(std::make_unique<Offscreen>(width, height, &texts_)),
      probe_(
          [this](const std::string& utf8, const engine::TextStyle& style, const engine::Rect& box) {
            return picture_->canvas().textExtent(utf8, style, box);
          }),
      cache_(budgetFor(options, width, height)),
      gradients_(budgetFor(options, width, height) / 2),
      shapes_(budgetFor(options, width, height) / 32) {
  keepShapes(picture_->canvas());
}

void StagePresenter::keepShapes(CairoCanvas& canvas) {
  if (!options_.cacheArt) return;
  canvas.keepGradients(&gradients_);
  canvas.keepShapes(&shapes_);
}

void StagePresenter::resize(int width, int height) {
  if (width == this->width() && height == this->height()) return;
  picture_ = std::make_unique<Offscreen>(width, height, &texts_);
  keepShapes(picture_->canvas());
  cache_.clear();
  cache_.setBudget(budgetFor(options_, width, height));
  gradients_.clear();
  gradients_.setBudget(budgetFor(options_, width, height) / 2);
  shapes_.clear();
  shapes_.setBudget(budgetFor(options_, width, height) / 32);
  invalid_ = true;
}

engine::Transform StagePresenter::viewport(const engine::Engine& engine) const {
  const engine::EngineConfig& config = engine.config();
  if (config.stageWidth > 0 && config.stageHeight > 0)
    return {width() / config.stageWidth, height() / config.stageHeight, 0, 0};
  return {};
}

const std::vector<engine::Rect>& StagePresenter::update(const engine::Engine& engine) {
  engine::Transform viewport = this->viewport(engine);
  current_.build(*engine.stagePtr(), viewport, width(), height(), probe_);
  engine::DamageRegion region = engine::damageBetween(drawn_, current_);
  if (invalid_) region.addAll();
  invalid_ = false;
  stats_ = {};
  stats_.nodes = current_.nodes().size();
  if (!region.empty()) {
    draw(region, viewport);
    unpictured_ = options_.cacheArt;
  }
  std::swap(drawn_, current_);
  damage_ = region.rects();
  return damage_;
}

void StagePresenter::forgetArt(const engine::DisplayObject& root) {
  const std::vector<engine::DrawNode>& nodes = drawn_.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object != &root) continue;
    for (std::size_t k = i; k < nodes[i].end; ++k) cache_.erase(nodes[k].art);
    return;
  }
}

void StagePresenter::draw(const engine::DamageRegion& region, const engine::Transform& viewport) {
  stats_.area = region.area();
  // One rectangle at a time: Cairo 1.16 strokes a pixel past the edge of a
  // clip made of several rectangles.
  for (const engine::Rect& area : drawingAreas(region.rects())) {
    engine::DamageRegion one(region.surface());
    one.add(area);
    std::size_t firstShown = engine::firstShownNode(current_, one);
    stats_.firstShown = std::max(stats_.firstShown, firstShown);
    CairoCanvas& canvas = picture_->canvas();
    cairo_t* cr = canvas.context();
    canvas.save();
    cairo_new_path(cr);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_clip(cr);
    canvas.limitClear({area});
    // Opaque art covers the rectangle when something hides what lies under it.
    if (firstShown == 0) canvas.clear(options_.background);
    canvas.scale(viewport.sx, viewport.sy);
    drawRange(0, current_.nodes().size(), firstShown, area);
    canvas.restore();
    canvas.limitClear({});
  }
  cairo_surface_flush(picture_->surface());
}

void StagePresenter::drawRange(std::size_t from, std::size_t to, std::size_t firstShown,
                               const engine::Rect& area) {
  // The same calls as DisplayObject::render, for the objects that can show in
  // the area.
  CairoCanvas& canvas = picture_->canvas();
  const std::vector<engine::DrawNode>& nodes = current_.nodes();
  for (std::size_t i = from; i < to;) {
    const engine::DrawNode& node = nodes[i];
    std::size_t next = node.end;
    if (next <= firstShown || !area.intersects(node.subtree)) {
      i = next;
      continue;
    }
    const engine::DisplayObject& object = *node.object;
    canvas.save();
    canvas.translate(object.x, object.y);
    if (object.scaleX != 1 || object.scaleY != 1) canvas.scale(object.scaleX, object.scaleY);
    if (object.alpha < 1) canvas.multiplyAlpha(object.alpha);
    if (i >= firstShown && node.drawn() && area.intersects(node.bounds)) drawArt(node, area);
    if (object.mask()) canvas.clipRect(*object.mask());
    drawRange(i + 1, next, firstShown, area);
    canvas.restore();
    i = next;
  }
}

namespace {

// The same objects drawing the same art in the same places.
bool sameList(const engine::DrawList& a, const engine::DrawList& b) {
  if (a.nodes().size() != b.nodes().size()) return false;
  for (std::size_t i = 0; i < a.nodes().size(); ++i)
    if (a.nodes()[i].object != b.nodes()[i].object || a.nodes()[i].state != b.nodes()[i].state)
      return false;
  return true;
}

}  // namespace

bool StagePresenter::prepare(const engine::Engine& engine) {
  if (!unpictured_ || invalid_) return false;
  // Objects drawn last may have changed or gone since: only a stage that
  // still shows what was drawn is pictured.
  current_.build(*engine.stagePtr(), viewport(engine), width(), height(), probe_);
  if (!sameList(drawn_, current_)) return false;
  const auto start = std::chrono::steady_clock::now();
  bool later = false;
  const std::vector<engine::DrawNode>& nodes = drawn_.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const engine::DrawNode& node = nodes[i];
    if (!node.drawn() || cache_.contains(node.art)) continue;
    if (!wantsPicture(node)) {
      // Art that just changed may be moving: it is pictured once it stays.
      later = later || node.changedRuns == 1;
      continue;
    }
    // Art that opaque art above hides wholly is never drawn.
    if (engine::hiddenAbove(drawn_, i)) continue;
    cachePicture(node);
    if (std::chrono::steady_clock::now() - start > kPrepareTime) return true;
  }
  unpictured_ = later;
  return false;
}

bool StagePresenter::wantsPicture(const engine::DrawNode& node) const {
  // Art that changed in the frame drawn last may be moving: a picture of it
  // might not be used again.
  return options_.cacheArt && node.changedRuns == 0;
}

void StagePresenter::drawArt(const engine::DrawNode& node, const engine::Rect& area) {
  ++stats_.drawn;
  CairoCanvas& canvas = picture_->canvas();
  // Art just shown is drawn straight, a new scene's too: its picture is made
  // when it has stayed (see prepare), and used whenever it shows again.
  const PictureCache::Picture* picture = options_.cacheArt ? cache_.find(node.art) : nullptr;
  if (!picture && wantsPicture(node)) picture = cachePicture(node);
  if (!picture) {
    node.object->drawSelf(canvas);
    return;
  }
  ++stats_.fromCache;
  cairo_t* cr = canvas.context();
  cairo_save(cr);
  // The picture holds the effect of the masks already; clipped by them again,
  // their soft edges would be applied twice.
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, area.x, area.y, area.w, area.h);
  cairo_clip(cr);
  // Placed from the same whole-pixel origin as the art's key was made from.
  cairo_set_source_surface(cr, picture->surface, std::floor(node.device.x0) + picture->dx,
                           std::floor(node.device.y0) + picture->dy);
  cairo_paint(cr);
  cairo_restore(cr);
}

const PictureCache::Picture* StagePresenter::cachePicture(const engine::DrawNode& node) {
  engine::Rect area = engine::pixelsAround(node.bounds);
  if (area.empty() || area.w * area.h * 4 > static_cast<double>(cache_.budget())) return nullptr;
  const engine::Affine& m = node.device;
  cairo_matrix_t device{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(area.w), static_cast<int>(area.h));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The picture's pixels are the device's, moved by whole pixels: drawing on
  // it takes the same device coordinates as drawing on the window's picture.
  cairo_surface_set_device_offset(surface, -area.x, -area.y);
  cairo_t* cr = cairo_create(surface);
  if (node.cut) {
    cairo_rectangle(cr, node.clip.x, node.clip.y, node.clip.w, node.clip.h);
    cairo_clip(cr);
  }
  cairo_set_matrix(cr, &device);
  {
    CairoCanvas art(cr, texts_);
    keepShapes(art);
    art.multiplyAlpha(node.alpha);
    node.object->drawSelf(art);
  }
  cairo_destroy(cr);
  cairo_surface_set_device_offset(surface, 0, 0);
  cairo_surface_flush(surface);
  ++stats_.cached;
  return cache_.insert(node.art, surface, static_cast<int>(area.x - std::floor(node.device.x0)),
                       static_cast<int>(area.y - std::floor(node.device.y0)));
}

}  // namespace platform
