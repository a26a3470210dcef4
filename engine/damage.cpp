#include "engine/damage.h"

#include <unordered_map>

namespace engine {

namespace {

// More rectangles than this cost more in clipping than they save.
constexpr std::size_t kMaxRects = 8;
// Past this share of the surface, one redraw of everything is cheaper.
constexpr double kWholeShare = 0.6;
// How much larger than two rectangles their box may be to replace them.
constexpr double kMergeSlack = 1.3;
// Splitting the region's rest into more pieces than this stops the search.
constexpr std::size_t kMaxPieces = 64;

bool sameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool touches(const Rect& a, const Rect& b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

// a minus b, as up to four rectangles.
void subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  if (!a.intersects(b)) {
    out.push_back(a);
    return;
  }
  if (b.y > a.y) out.push_back({a.x, a.y, a.w, b.y - a.y});
  if (b.bottom() < a.bottom()) out.push_back({a.x, b.bottom(), a.w, a.bottom() - b.bottom()});
  double top = std::max(a.y, b.y), bottom = std::min(a.bottom(), b.bottom());
  if (b.x > a.x) out.push_back({a.x, top, b.x - a.x, bottom - top});
  if (b.right() < a.right()) out.push_back({b.right(), top, a.right() - b.right(), bottom - top});
}

}  // namespace

void DamageRegion::add(const Rect& deviceBox) {
  Rect r = pixelsAround(deviceBox).intersected(surface_);
  if (r.empty() || whole()) return;
  for (std::size_t i = 0; i < rects_.size();) {
    // Two rectangles become their box when it is not much more than them.
    Rect both = r.united(rects_[i]);
    if (touches(rects_[i], r) &&
        both.w * both.h <= kMergeSlack * (r.w * r.h + rects_[i].w * rects_[i].h)) {
      r = both;
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the grown rectangle may reach others now
    } else {
      ++i;
    }
  }
  rects_.push_back(r);
  if (rects_.size() > kMaxRects) {
    Rect all;
    for (const Rect& each : rects_) all = all.united(each);
    rects_ = {all};
  }
  if (area() > kWholeShare * surface_.w * surface_.h) addAll();
}

void DamageRegion::addAll() {
  if (surface_.empty()) return;
  rects_ = {surface_};
}

bool DamageRegion::whole() const { return rects_.size() == 1 && sameRect(rects_[0], surface_); }

double DamageRegion::area() const {
  double sum = 0;
  for (const Rect& r : rects_) sum += r.w * r.h;
  return sum;
}

bool DamageRegion::intersects(const Rect& r) const {
  for (const Rect& each : rects_)
    if (each.intersects(r)) return true;
  return false;
}

namespace {

// Opaque art of an object that did not change: what changes below it does
// not show.
struct Cover {
  std::size_t before;  // its place in each list
  std::size_t after;
  Rect opaque;
};

// Adds the pixels of `box`, drawn at place `at` of a list, that no cover above
// it hides.
void addUncovered(DamageRegion& region, const Rect& box, std::size_t at,
                  const std::vector<Cover>& covers, std::size_t Cover::*place) {
  std::vector<Rect> rest{pixelsAround(box)}, pieces;
  for (const Cover& cover : covers) {
    if (cover.*place <= at) continue;
    pieces.clear();
    for (const Rect& r : rest) subtract(r, cover.opaque, pieces);
    rest.swap(pieces);
    if (rest.empty() || rest.size() > kMaxPieces) break;
  }
  if (rest.size() > kMaxPieces) rest = {box};
  for (const Rect& r : rest) region.add(r);
}

}  // namespace

DamageRegion damageBetween(const DrawList& before, DrawList& after) {
  DamageRegion region(after.surface());
  std::vector<DrawNode>& next = after.nodes();
  if (!sameRect(before.surface(), after.surface())) {
    region.addAll();
    for (DrawNode& node : next) node.changedRuns = 1;
    return region;
  }
  const std::vector<DrawNode>& last = before.nodes();
  // An object is in the tree once: the drawn node of the last list with the
  // same object is its place there. Mostly the lists show the same objects
  // in the same order, so the drawn node after the last one found is looked
  // at first, and a table is made only when that fails.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::unordered_map<const DisplayObject*, std::size_t> lastIndex;
  bool indexed = false;
  std::size_t guess = 0;
  auto placeBefore = [&](const DisplayObject* object) {
    while (guess < last.size() && !last[guess].drawn()) ++guess;
    if (guess < last.size() && last[guess].object == object) return guess++;
    if (!indexed) {
      lastIndex.reserve(last.size());
      for (std::size_t i = 0; i < last.size(); ++i)
        if (last[i].drawn()) lastIndex.emplace(last[i].object, i);
      indexed = true;
    }
    auto found = lastIndex.find(object);
    if (found == lastIndex.end()) return kNone;
    guess = found->second + 1;
    return found->second;
  };

  // Which objects are the same, which changed, came or went.
  std::vector<std::size_t> match(next.size(), kNone);
  std::vector<bool> kept(last.size(), false);
  std::vector<Cover> covers;
  bool reordered = false;
  std::size_t previous = 0;
  bool any = false;
  for (std::size_t k = 0; k < next.size(); ++k) {
    DrawNode& node = next[k];
    if (!node.drawn()) continue;
    std::size_t at = placeBefore(node.object);
    if (at == kNone) {
      node.changedRuns = 1;
      continue;
    }
    const DrawNode& old = last[at];
    match[k] = at;
    kept[at] = true;
    // Two objects that swapped places change the pixels where they overlap.
    if (any && at < previous) reordered = true;
    previous = at;
    any = true;
    if (old.state == node.state) {
      node.changedRuns = 0;
      if (!node.opaque.empty()) covers.push_back({at, k, node.opaque});
    } else {
      node.changedRuns = old.changedRuns + 1;
    }
  }
  if (reordered) {
    region.addAll();
    return region;
  }
  for (std::size_t k = 0; k < next.size(); ++k) {
    const DrawNode& node = next[k];
    if (!node.drawn() || node.changedRuns == 0) continue;
    addUncovered(region, node.bounds, k, covers, &Cover::after);
    if (match[k] != kNone)
      addUncovered(region, last[match[k]].bounds, match[k], covers, &Cover::before);
  }
  for (std::size_t i = 0; i < last.size(); ++i)
    if (last[i].drawn() && !kept[i])
      addUncovered(region, last[i].bounds, i, covers, &Cover::before);
  return region;
}

bool hiddenAbove(const DrawList& list, std::size_t index) {
  const std::vector<DrawNode>& nodes = list.nodes();
  std::vector<Rect> rest{pixelsAround(nodes[index].bounds)}, pieces;
  for (std::size_t i = index + 1; i < nodes.size(); ++i) {
    if (nodes[i].opaque.empty()) continue;
    pieces.clear();
    for (const Rect& r : rest) subtract(r, nodes[i].opaque, pieces);
    rest.swap(pieces);
    if (rest.empty()) return true;
    if (rest.size() > kMaxPieces) return false;
  }
  return false;
}

std::size_t firstShownNode(const DrawList& list, const DamageRegion& region) {
  std::vector<Rect> rest = region.rects();
  std::vector<Rect> pieces;
  const std::vector<DrawNode>& nodes = list.nodes();
  for (std::size_t i = nodes.size(); i-- > 0;) {
    const Rect& opaque = nodes[i].opaque;
    if (opaque.empty()) continue;
    pieces.clear();
    for (const Rect& r : rest) subtract(r, opaque, pieces);
    rest.swap(pieces);
    if (rest.empty()) return i;
    if (rest.size() > kMaxPieces) return 0;
  }
  return 0;
}

}  // namespace engine
