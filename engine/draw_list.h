#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/display_object.h"
#include "engine/draw_probe.h"

namespace engine {

// One shown object of the display tree as it would be drawn this frame.
struct DrawNode {
  const DisplayObject* object = nullptr;
  std::size_t end = 0;  // one past the last node of its subtree
  Affine device;        // its coordinates to device pixels
  double alpha = 1;
  Rect clip;                // device box its drawing is limited to (masks, surface)
  Rect bounds;              // device pixels its own art can touch; empty: draws nothing
  Rect subtree;             // the same for its art and all its descendants'
  Rect opaque;              // whole device pixels its art covers with opaque paint
  bool cut = false;         // the clip cuts its art
  std::uint64_t state = 0;  // what it draws and where
  std::uint64_t art = 0;    // what it draws, the same after a move by whole pixels
  int changedRuns = 0;      // lists in a row it has changed in (see damageBetween)
  bool drawn() const { return !bounds.empty(); }
};

// The shown display tree in drawing order, each object measured by a probe of
// its drawSelf: a cheap walk that tells what the picture would be without
// drawing it. Objects hidden, fully transparent or scaled to nothing (and their
// subtrees) are left out, as drawing leaves them out.
class DrawList {
 public:
  // The tree under `root` drawn through `viewport` (stage to device) on a
  // surface of width x height device pixels.
  void build(const DisplayObject& root, const Transform& viewport, int width, int height,
             DrawProbe& probe);

  const std::vector<DrawNode>& nodes() const { return nodes_; }
  std::vector<DrawNode>& nodes() { return nodes_; }
  Rect surface() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

 private:
  void visit(const DisplayObject& object, const Affine& parent, double alpha, const Rect& clip,
             DrawProbe& probe);

  std::vector<DrawNode> nodes_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
