/*
 * Builds small named objects for tests and turns an object back into its name, so that results can
 * be compared as strings.
 */
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace engine_test {

// A named object covering `art` at (x, y) in its parent.
inline std::shared_ptr<engine::Shape> box(const std::string& name, engine::Rect art, double x = 0,
                                          double y = 0) {
  // No paint function is passed: the box matters for its area, not its looks.
  auto s = engine::make<engine::Shape>(art, nullptr);
  s->setName(name);
  s->x = x;
  s->y = y;
  return s;
}

inline std::shared_ptr<engine::DisplayObject> group(const std::string& name, double x = 0,
                                                    double y = 0) {
  auto g = engine::make<engine::DisplayObject>();
  g->setName(name);
  g->x = x;
  g->y = y;
  return g;
}

// Accepts null, so a search that found nothing still compares as text.
inline std::string nameOf(const engine::DisplayObject* o) { return o ? o->name() : "(none)"; }

}  // namespace engine_test
