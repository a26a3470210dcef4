#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "engine/engine.h"

namespace level_test {

// Writes the moves of a C++ playthrough as a play script for the binary's
// scripted driver, when QUARROWIN_RECORD_SCRIPT names a file.
class ScriptRecorder {
 public:
  static ScriptRecorder& get() {
    static ScriptRecorder r;
    return r;
  }
  bool on() const { return out_ != nullptr; }
  void wait(long long ms) { pending_ += ms; }
  void line(const std::string& s) {
    if (!out_) return;
    flush();
    *out_ << s << "\n";
    out_->flush();
  }
  void tap(engine::Engine& e, const engine::DisplayObject& o) {
    if (!out_) return;
    check(e, o);
    line("tap " + pathOf(e, o));
  }
  void drag(engine::Engine& e, const engine::DisplayObject& from, const engine::DisplayObject& to) {
    if (!out_) return;
    check(e, from);
    line("drag " + pathOf(e, from) + " " + pathOf(e, to));
  }
  // Before each move: what the game shows, whenever it has changed.
  void state(const std::string& scene, const std::vector<int>& inventory) {
    if (!out_) return;
    if (scene != scene_) {
      line("expect scene " + scene);
      scene_ = scene;
    }
    if (inventory != inventory_) {
      std::string s = "expect inventory [";
      for (std::size_t i = 0; i < inventory.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(inventory[i]);
      }
      line(s + "]");
      inventory_ = inventory;
    }
  }
  // An arrow of the scroll bar held for `ms`, written as the taps that move its
  // knob as far (2 px a tap; held, 2 px at once and 1 px each 10 ms after 0.2 s),
  // so that a run on the wall clock scrolls the column exactly as far.
  void arrowHeld(engine::Engine& e, const engine::DisplayObject& arrow, int ms) {
    const int pixels = 2 + std::max(0, ms - 200) / 10;
    for (int i = 0; i < pixels / 2; ++i) line("tap " + pathOf(e, arrow));
  }
  void flush() {
    if (out_ && pending_) *out_ << "wait " << pending_ << "\n";
    pending_ = 0;
  }

  // The shortest chain of named ancestors that the stage resolves to `o`.
  static std::string pathOf(engine::Engine& e, const engine::DisplayObject& o) {
    std::vector<std::string> names;
    for (const engine::DisplayObject* p = &o; p && p != &e.stage(); p = p->parent())
      if (!p->name().empty()) names.push_back(p->name());
    for (std::size_t n = 1; n <= names.size(); ++n) {
      std::string path;
      for (std::size_t i = n; i-- > 0;) {
        if (!path.empty()) path += '/';
        path += names[i];
      }
      if (e.stage().findPath(path) == &o) return path;
    }
    return "UNRESOLVED:" + (names.empty() ? std::string("?") : names.front());
  }

 private:
  ~ScriptRecorder() { flush(); }
  ScriptRecorder() {
    if (const char* f = std::getenv("QUARROWIN_RECORD_SCRIPT"))
      out_ = std::make_unique<std::ofstream>(f);
  }
  // The script taps the centre of an object's bounds.
  void check(engine::Engine& e, const engine::DisplayObject& o) {
    engine::Point c = o.stageBounds().center();
    for (engine::DisplayObject* h = e.hitTest(c); h; h = h->parent())
      if (h == &o) return;
    line("# WARN centre of " + pathOf(e, o) + " does not reach it");
  }

  std::unique_ptr<std::ofstream> out_;
  long long pending_ = 0;
  std::string scene_;
  std::vector<int> inventory_;
};

}  // namespace level_test
