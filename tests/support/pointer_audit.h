#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip.h"
#include "engine/draw_list.h"
#include "engine/draw_probe.h"
#include "engine/engine.h"

namespace test_support {

// Where an object sits in the display tree: the names from the stage down,
// an unnamed object by its place among its parent's children.
inline std::string displayPath(const engine::DisplayObject& o) {
  std::vector<const engine::DisplayObject*> line;
  for (const engine::DisplayObject* n = &o; n && n->parent(); n = n->parent()) line.push_back(n);
  std::ostringstream path;
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    if (it != line.rbegin()) path << '/';
    if ((*it)->name().empty())
      path << '#' << (*it)->parent()->childIndex(*it);
    else
      path << (*it)->name();
  }
  return path.str();
}

// What the stage shows: every visible object's place, position, opacity and
// frame, in drawing order.
inline void describeShown(const engine::DisplayObject& o, std::ostringstream& out) {
  for (const auto& child : o.children()) {
    if (!child->visible || child->alpha <= 0) continue;
    out << displayPath(*child) << ' ' << std::lround(child->x) << ',' << std::lround(child->y)
        << ' ' << std::lround(child->alpha * 100);
    if (auto* c = child->asClip()) out << " f" << c->currentFrame();
    out << '\n';
    describeShown(*child, out);
  }
}

// Checks that the pointer tells the truth on a screen: the hand shows over
// every part that does something when tapped, and over nothing else. Each part
// the pointer can hit is tapped once on a fresh showing of the screen and what
// follows is compared with the same wait after the pointer was only moved there.
class PointerAudit {
 public:
  // Shows the screen afresh, as the player finds it.
  std::function<void()> show;
  // What a player could notice: the stage, the sounds, what reached the host.
  std::function<std::string()> observe;
  int settleMs = 100;
  int afterMs = 400;
  double step = 6;

  explicit PointerAudit(engine::Engine& engine)
      : PointerAudit([&engine]() -> engine::Engine& { return engine; }) {}
  // For a screen whose showing makes a new engine.
  explicit PointerAudit(std::function<engine::Engine&()> engine) : engineOf_(std::move(engine)) {}

  // Every part of the screen whose pointer and response disagree, as
  // "<screen>: <path> shows the hand but does nothing" or "... does something
  // under the arrow".
  std::vector<std::string> audit(const std::string& screen) {
    std::vector<std::string> faults;
    show();
    engineOf_().advanceBy(settleMs);
    for (const std::string& f : passedThrough()) faults.push_back(screen + ": " + f);
    for (const auto& [key, p] : parts()) {
      const auto& [path, hand] = key;
      std::string moved = observed(p, false);
      bool acts = observed(p, true) != moved;
      if (hand && !acts)
        faults.push_back(screen + ": " + path + " shows the hand but does nothing");
      if (!hand && acts) faults.push_back(screen + ": " + path + " does something under the arrow");
    }
    return faults;
  }

 private:
  static bool within(const engine::DisplayObject* o, const engine::DisplayObject* outer) {
    for (; o; o = o->parent())
      if (o == outer) return true;
    return false;
  }

  static bool inside(const engine::DisplayObject& o, engine::Point stagePoint) {
    const engine::Rect& a = o.artRect();
    engine::Rect core{a.x + 3, a.y + 3, a.w - 6, a.h - 6};
    return core.contains(o.stageToLocal(stagePoint));
  }

  // Parts drawn as pieces of a control that asks for the hand, where a tap
  // goes past them to something outside that control: a label or panel of a
  // button that does not take the button's taps.
  std::vector<std::string> passedThrough() {
    const auto& c = engineOf_().config();
    engine::DrawProbe probe;
    engine::DrawList list;
    list.build(engineOf_().stage(), {}, static_cast<int>(c.stageWidth),
               static_cast<int>(c.stageHeight), probe);
    std::map<std::string, std::string> found;
    for (double y = step / 2; y < c.stageHeight; y += step)
      for (double x = step / 2; x < c.stageWidth; x += step) {
        const engine::DisplayObject* top = nullptr;
        for (const engine::DrawNode& n : list.nodes())
          if (n.drawn() && n.bounds.contains({x, y}) && n.clip.contains({x, y})) top = n.object;
        // Strokes and shadows reach past an object's own area: only points
        // well inside it count.
        if (!top || !inside(*top, {x, y})) continue;
        const engine::DisplayObject* control = top;
        while (control && !control->handCursor) control = control->parent();
        engine::DisplayObject* hit = engineOf_().hitTest({x, y});
        // A control inside a bigger one, which takes the tap with the hand,
        // is served.
        if (!control || within(hit, control) ||
            (within(control, hit) && engineOf_().handCursorAt({x, y})))
          continue;
        found.emplace(displayPath(*top), "is drawn as part of " + displayPath(*control) +
                                             " but a tap there reaches " +
                                             (hit ? displayPath(*hit) : std::string("nothing")));
      }
    std::vector<std::string> faults;
    for (const auto& [path, what] : found) faults.push_back(path + " " + what);
    return faults;
  }

  // One point on each part that the pointer hits, with the pointer's shape
  // there; a part that shows the hand only in places is listed twice.
  std::map<std::pair<std::string, bool>, engine::Point> parts() {
    std::map<std::pair<std::string, bool>, engine::Point> found;
    const auto& c = engineOf_().config();
    for (double y = step / 2; y < c.stageHeight; y += step)
      for (double x = step / 2; x < c.stageWidth; x += step) {
        engine::DisplayObject* hit = engineOf_().hitTest({x, y});
        if (!hit || hit == &engineOf_().stage()) continue;
        found.emplace(std::pair{displayPath(*hit), engineOf_().handCursorAt({x, y})},
                      engine::Point{x, y});
      }
    return found;
  }

  std::string observed(engine::Point p, bool tap) {
    show();
    engineOf_().advanceBy(settleMs);
    engineOf_().pointerMove(p);
    if (tap) {
      engineOf_().pointerDown(p);
      engineOf_().pointerUp(p);
    }
    engineOf_().advanceBy(afterMs);
    std::string seen = observe();
    engineOf_().pointerLeave();
    return seen;
  }

  std::function<engine::Engine&()> engineOf_;
};

}  // namespace test_support
