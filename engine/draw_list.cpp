/*
 * Flattens the shown tree into nodes in drawing order, parent before children, and measures each
 * object's art with the probe. The matrix, alpha and clip are passed down through visit, while
 * subtree boxes and end indexes are filled in on the way back up.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList::build(const DisplayObject& root, const Transform& viewport, int width, int height,
                     DrawProbe& probe) {
  nodes_.clear();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  Affine device;
  device.scale(viewport.sx, viewport.sy);
  device.x0 = viewport.tx;
  device.y0 = viewport.ty;
  visit(root, device, 1, surface(), probe);
}

void DrawList::visit(const DisplayObject& object, const Affine& parent, double alpha,
                     const Rect& clip, DrawProbe& probe) {
  // As DisplayObject::render draws it.
  if (!object.visible || object.scaleX == 0 || object.scaleY == 0) return;
  Affine m = parent;
  m.translate(object.x, object.y);
  if (object.scaleX != 1 || object.scaleY != 1) m.scale(object.scaleX, object.scaleY);
  double a = object.alpha < 1 ? alpha * std::clamp(object.alpha, 0.0, 1.0) : alpha;
  // Children multiply this alpha, so nothing below could show either.
  if (!(a > 0)) return;

  // An index, since the children's nodes may reallocate the vector and invalidate references.
  std::size_t index = nodes_.size();
  nodes_.emplace_back();
  probe.begin(m, a, clip, surface());
  object.drawSelf(probe);
  {
    DrawNode& node = nodes_[index];
    node.object = &object;
    node.device = m;
    node.alpha = a;
    node.clip = clip;
    node.bounds = probe.bounds();
    node.opaque = probe.opaque();
    // The clip matters to the pixels unless all the art can touch lies in
    // whole pixels inside it.
    Rect touched = pixelsAround(probe.unclippedBounds());
    // A clip starting at 0.5 has whole pixels only from 1, so art touching pixel 0 counts as cut.
    Rect inside = pixelsInside(clip);
    node.cut =
        node.drawn() && (touched.x < inside.x || touched.y < inside.y ||
                         touched.right() > inside.right() || touched.bottom() > inside.bottom());
    // Moved by whole pixels, the art's pixels are the same ones moved.
    Fingerprint art;
    art.add(probe.fingerprint());
    // An origin at 12.25 adds only 0.25, so a move to 15.25 keeps the art value but changes the
    // state. A cutting clip is taken relative to the same whole pixel and must move along to keep
    // it.
    double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0 - wholeX, m.y0 - wholeY, a}) art.add(v);
    if (node.cut) art.add(Rect{clip.x - wholeX, clip.y - wholeY, clip.w, clip.h});
    node.art = art.value();
    // The art with its place.
    Fingerprint state;
    state.add(node.art);
    state.add(m.x0);
    state.add(m.y0);
    state.add(clip);
    node.state = state.value();
  }

  Rect inner = clip;
  if (const auto& mask = object.mask())
    inner =
        clip.intersected(m.box({mask->x, mask->y, std::max(mask->w, 0.0), std::max(mask->h, 0.0)}));
  Rect subtree = nodes_[index].bounds;
  for (const auto& child : object.children()) {
    // A child that is left out adds no node, and this index would then lie past the end.
    std::size_t at = nodes_.size();
    visit(*child, m, a, inner, probe);
    if (at < nodes_.size()) subtree = subtree.united(nodes_[at].subtree);
  }
  nodes_[index].subtree = subtree;
  // A subtree's nodes are contiguous, so a node without shown children ends at its index plus one.
  nodes_[index].end = nodes_.size();
}

}  // namespace engine
