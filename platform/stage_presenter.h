#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/damage.h"
#include "engine/draw_list.h"
#include "engine/draw_probe.h"
#include "platform/offscreen.h"
#include "platform/picture_cache.h"
#include "platform/shape_masks.h"

namespace engine {
class Engine;
}

namespace platform {

// Keeps a picture of the stage at a device size up to date by drawing only
// what changed. Each update measures the shown tree (engine::DrawList) and
// compares it with the one drawn last: nothing changed, nothing is drawn;
// otherwise only the damaged rectangles are drawn again, starting from the
// topmost opaque art that covers them, and static art comes from pictures
// cached at this scale. The result is the picture Offscreen::render makes of
// the same stage: the same pixels where no cached picture is used, and up to
// rounding where one is (at antialiased edges of art that overlaps itself).
class StagePresenter {
 public:
  struct Options {
    bool cacheArt = true;  // static art and large gradients
    engine::Color background = engine::Color::rgb(0x000000);
    // Bytes of cached art; 0: sixteen times the picture's own size. Large
    // gradients' pixels are kept in half as much again, the coverage of
    // shapes in a thirty-second.
    std::size_t cacheBudget = 0;
  };
  // What the last update did.
  struct Stats {
    std::size_t nodes = 0;       // shown objects measured
    std::size_t drawn = 0;       // objects whose art was drawn again
    std::size_t fromCache = 0;   // ... of them copied from a cached picture
    std::size_t cached = 0;      // pictures made for the cache (also by prepare)
    std::size_t firstShown = 0;  // objects under it were hidden by opaque art
    double area = 0;             // device pixels drawn again
  };

  StagePresenter(int width, int height) : StagePresenter(width, height, Options{}) {}
  StagePresenter(int width, int height, Options options);

  int width() const { return picture_->width(); }
  int height() const { return picture_->height(); }
  // A new size: everything is drawn again at the next update, and the cached
  // pictures of the old scale go.
  void resize(int width, int height);
  // The next update draws everything.
  void invalidate() { invalid_ = true; }

  // Drops the cached pictures of the art now shown by `root` and its
  // descendants, as if it had never been drawn (for measuring first frames).
  void forgetArt(const engine::DisplayObject& root);
  void forgetGradients() { gradients_.clear(); }
  // What the caches hold now; forgetting what came after, as if it had
  // never been drawn.
  struct Mark {
    std::uint64_t art = 0;
    ShapeMasks::Mark shapes;
  };
  Mark mark() const { return {cache_.stamp(), shapes_.mark()}; }
  void forgetArtSince(const Mark& mark) { cache_.eraseSince(mark.art); }
  void forgetShapesSince(const Mark& mark) { shapes_.forgetSince(mark.shapes); }

  // Brings the picture up to date with the stage; returns the device
  // rectangles drawn again, none when nothing on the stage changed.
  const std::vector<engine::Rect>& update(const engine::Engine& engine);
  // Work for a moment when nothing is due: makes pictures of shown art that
  // stayed still since it was last drawn and has none, so the next frame
  // that needs them, or the next time they show, copies them. True when
  // there is more to do; nothing is done when the stage changed since the
  // last update.
  bool prepare(const engine::Engine& engine);

  const Offscreen& picture() const { return *picture_; }
  const Stats& stats() const { return stats_; }
  const PictureCache& cache() const { return cache_; }

 private:
  engine::Transform viewport(const engine::Engine& engine) const;
  // Lets a canvas keep large gradients and shapes here, when art is cached.
  void keepShapes(CairoCanvas& canvas);
  void draw(const engine::DamageRegion& region, const engine::Transform& viewport);
  void drawRange(std::size_t from, std::size_t to, std::size_t firstShown,
                 const engine::Rect& area);
  void drawArt(const engine::DrawNode& node, const engine::Rect& area);
  const PictureCache::Picture* cachePicture(const engine::DrawNode& node);
  bool wantsPicture(const engine::DrawNode& node) const;

  Options options_;
  TextLayoutCache texts_;  // outlives pictures of every size
  std::unique_ptr<Offscreen> picture_;
  engine::DrawProbe probe_;
  engine::DrawList drawn_;    // what the picture shows
  engine::DrawList current_;  // what the stage shows now
  PictureCache cache_;        // static art
  PictureCache gradients_;    // the pixels of large gradients
  ShapeMasks shapes_;         // the coverage of shapes drawn again
  bool invalid_ = true;
  bool unpictured_ = false;  // shown art may lack a picture
  std::vector<engine::Rect> damage_;
  Stats stats_;
};

}  // namespace platform
