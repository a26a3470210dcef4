#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "amf3/value.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/level_data.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_math.h"
#include "level_runtime/text_util.h"
#include "tests/levels/support/level_driver.h"
#include "tests/levels/support/scene_walk.h"

namespace level_test {

// A copy of a record's members (values that are lists or records shared).
inline contract::Record copyOf(const amf3::Object& record) {
  return std::make_shared<amf3::Object>(record);
}

// A record the game could never have written, made from a real one.
struct HostileCase {
  std::string name;
  std::function<void(amf3::Object&)> edit;
};

// Values of every kind that a tampered file can hold under any key.
inline std::vector<std::pair<std::string, amf3::Value>> oddValues() {
  return {
      {"undefined", amf3::Value{}},
      {"false", false},
      {"true", true},
      {"zero", 0},
      {"minus one", -1},
      {"five", 5},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"huge integer", std::int64_t{1} << 60},
      {"1e308", 1e308},
      {"-1e308", -1e308},
      {"NaN", std::nan("")},
      {"infinity", std::numeric_limits<double>::infinity()},
      {"fraction", 2.5},
      {"text", "x"},
      {"empty text", ""},
      {"digits", "4"},
      {"minus digits", "-1"},
      {"long digits", std::string(400, '9')},
      {"long text", std::string(5000, 'z')},
      {"empty list", amf3::makeArray()},
      {"list", amf3::makeArray({true, true, 3, "i3"})},
      {"record", amf3::makeObject()},
  };
}

// Inventory entries the game never writes.
inline std::vector<std::pair<std::string, amf3::Value>> oddEntries() {
  using amf3::makeArray;
  return {
      {"three elements", makeArray({true, true, 3})},
      {"one element", makeArray({true})},
      {"six elements", makeArray({true, true, 3, "i3", 7, "extra"})},
      {"picture 0", makeArray({true, true, 0, "i0"})},
      {"picture -7", makeArray({true, true, -7, "i-7"})},
      {"picture 9999", makeArray({true, true, 9999, "i9999"})},
      {"picture int max", makeArray({true, true, std::numeric_limits<int>::max(), "i1"})},
      {"picture 1e308", makeArray({true, true, 1e308, "i1"})},
      {"picture NaN", makeArray({true, true, std::nan(""), "i1"})},
      {"picture as text", makeArray({true, true, "3", "i3"})},
      {"code a number", makeArray({true, true, 3, 3})},
      {"code empty", makeArray({true, true, 3, ""})},
      {"code unknown", makeArray({true, true, 3, "nothing"})},
      {"code of another item", makeArray({true, true, 3, "i16"})},
      {"code of an item the level lacks", makeArray({true, true, 3, "i9999"})},
      {"code long", makeArray({true, true, 3, std::string(5000, 'i')})},
      {"placed but hidden", makeArray({true, false, 3, "i3"})},
      {"shown but not placed", makeArray({false, true, 3, "i3"})},
      {"flags as numbers", makeArray({1, 1, 3, "i3"})},
      {"a record", amf3::makeObject()},
      {"a text", "i3"},
      {"a number", 3},
  };
}

// Scene names that are no room or close-up to reopen.
inline std::vector<std::pair<std::string, amf3::Value>> oddLabels(
    const level_runtime::LevelDefinition& d) {
  std::vector<std::pair<std::string, amf3::Value>> out = {
      {"start screen", "start"},
      {"instructions", "inst"},
      {"completion", "cong"},
      {"empty", ""},
      {"unknown", "nowhere"},
      {"long", std::string(10000, 'm')},
      {"a number", 3},
      {"a list", amf3::makeArray({"main1"})},
      {"a record", amf3::makeObject()},
  };
  for (const level_runtime::SceneDef& s : d.scenes)
    if (s.kind == level_runtime::SceneKind::Inner) {
      out.emplace_back("inner view " + s.label, s.label);
      break;
    }
  return out;
}

// Makes seeded mutations of a base record: each changes a few keys to odd
// values, odd inventory entries or odd scene names.
class RecordMutator {
 public:
  RecordMutator(const amf3::Object& base, const level_runtime::LevelDefinition& d,
                std::uint32_t seed)
      : base_(base),
        rng_(seed),
        values_(oddValues()),
        entries_(oddEntries()),
        labels_(oddLabels(d)) {
    for (const auto& [key, value] : base.members())
      if (key != "saved") keys_.push_back(key);
    for (const std::string& f : d.state.flags) keys_.push_back(f);
    for (int n = 1; n <= d.state.rollCount; ++n)
      keys_.push_back(level_runtime::numbered("roll", n));
    flags_ = d.state.flags;
    for (const level_runtime::SceneDef& s : d.scenes)
      if (s.kind != level_runtime::SceneKind::Inner) scenes_.push_back(s.label);
    for (const std::string& c : d.state.counters) keys_.push_back(c);
  }

  // A copy of the base record with one to four keys changed, and what changed.
  std::pair<contract::Record, std::string> next() {
    contract::Record r = copyOf(base_);
    std::string what;
    int edits = 1 + pick(4);
    for (int i = 0; i < edits; ++i) {
      switch (pick(5)) {
        case 0: {
          const auto& [name, value] = values_[pick(values_.size())];
          const std::string& key = keys_[pick(keys_.size())];
          r->set(key, value);
          what += key + "=" + name + "; ";
          break;
        }
        case 1: {
          const auto& [name, value] = entries_[pick(entries_.size())];
          std::string key = level_runtime::numbered("inven", 1 + pick(66));
          r->set(key, value);
          what += key + "=" + name + "; ";
          break;
        }
        case 2: {
          // The same item twice: a filled slot copied into another.
          std::string from = level_runtime::numbered("inven", 1 + pick(3));
          std::string to = level_runtime::numbered("inven", 1 + pick(66));
          r->set(to, base_.value(from));
          what += to + "=copy of " + from + "; ";
          break;
        }
        case 3: {
          // Flags of far apart stages together, in any room or close-up.
          for (const std::string& f : flags_)
            if (pick(3) == 0) r->set(f, true);
          const std::string& label = scenes_[pick(scenes_.size())];
          r->set("labelname", label);
          what += "a third of the flags set, in " + label + "; ";
          break;
        }
        default: {
          const auto& [name, value] = labels_[pick(labels_.size())];
          r->set("labelname", value);
          what += "labelname=" + name + "; ";
          break;
        }
      }
    }
    return {r, what};
  }

 private:
  int pick(std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_));
  }

  const amf3::Object& base_;
  std::mt19937 rng_;
  std::vector<std::string> keys_;
  std::vector<std::string> flags_;
  std::vector<std::string> scenes_;
  std::vector<std::pair<std::string, amf3::Value>> values_;
  std::vector<std::pair<std::string, amf3::Value>> entries_;
  std::vector<std::pair<std::string, amf3::Value>> labels_;
};

// What a level's hostile-record test needs of it.
struct HostileLevel {
  std::shared_ptr<const level_runtime::LevelDefinition> definition;
  std::string continueButton = "continuebtn";
  // Where a record holding the way out ends the game.
  std::string completion = "cong";
  // Draws the whole screen, as every frame of the game does (a small screen
  // does: every part is still drawn).
  std::function<void()> draw = {};
};

// The room or close-up of a label, or null.
inline const level_runtime::SceneDef* reopenable(const level_runtime::LevelDefinition& def,
                                                 const std::string& label) {
  const level_runtime::SceneDef* s = def.scene(label);
  return s && s->kind != level_runtime::SceneKind::Inner ? s : nullptr;
}

// Leaves the scene shown, a close-up by its back button, a room by the first
// of its buttons that the pointer reaches; what went wrong, or nothing.
inline std::string wayOut(LevelDriver& d, const level_runtime::LevelDefinition& def,
                          const std::string& before) {
  using level_runtime::SceneKind;
  try {
    const level_runtime::SceneDef* at = reopenable(def, before);
    if (!at) return "play moved on to " + before;
    if (at->kind == SceneKind::CloseUp) {
      d.tap("downbtn");
      d.wait(300);
      if (!reopenable(def, d.scene()) || d.scene() == before)
        return "the back button of " + before + " led to " + d.scene();
      return {};
    }
    // A room: some button of it leads to another scene.
    auto navigates = routingOf(def);
    engine::DisplayObject* scene = d.gm().childByName("scene");
    std::vector<engine::DisplayObject*> todo{scene};
    while (!todo.empty()) {
      engine::DisplayObject* o = todo.back();
      todo.pop_back();
      if (!o) continue;
      for (const auto& c : o->children()) todo.push_back(c.get());
      if (o == scene || o->name() == "downbtn" || o->name() == "closeBtn" ||
          !navigates(o->name()) || !d.pointOn(*o))
        continue;
      d.tapObject(*o, o->name());
      d.wait(300);
      if (d.scene() != before && reopenable(def, d.scene())) return {};
      return "the button " + o->name() + " of " + before + " led to " + d.scene();
    }
    return "no button of " + before + " can be tapped";
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  }
}

// Continues the game the host holds and checks the player is not stranded:
// the level shows a room or close-up, its way on (a room's navigation or a
// close-up's back button) works and the clock runs from a sane value. Returns
// what went wrong, or nothing.
inline std::string continueAndCheck(LevelDriver& d, const HostileLevel& level) {
  using level_runtime::SceneKind;
  const level_runtime::LevelDefinition& def = *level.definition;
  try {
    if (d.scene() != "start") return "the level opened " + d.scene() + ", not its start screen";
    if (!d.shown(level.continueButton)) return "no continue button";
    d.tap(level.continueButton);
    d.wait(300);
    if (level.draw) level.draw();
    const level_runtime::SceneDef* at = reopenable(def, d.scene());
    if (!at) return "continued into " + d.scene() + ", no room or close-up";
    amf3::Value t0 = d.state("timeCount");
    if (!t0.isNumber() || t0.asInt() < 0 || t0.asInt() > level_runtime::kMaxPlaySeconds)
      return "the clock holds " + std::to_string(t0.asDouble());
    d.wait(2000);
    // A record that holds the way out opened finishes the level: a sound end.
    if (d.scene() == level.completion) return {};
    std::int64_t t1 = d.state("timeCount").asInt();
    if (t1 < t0.asInt() + 1 || t1 > t0.asInt() + 3)
      return "the clock went from " + std::to_string(t0.asInt()) + " to " + std::to_string(t1) +
             " (now in " + d.scene() + ")";
    if (d.gm().clockText() != level_runtime::clockText(t1))
      return "the clock shows " + d.gm().clockText().substr(0, 40);
    std::string before = d.scene();
    // Every item the panel shows can be pointed at and pressed; an inner view
    // it opens closes back to the scene.
    if (engine::DisplayObject* panel = d.gm().findDescendant("mcContent"))
      for (int n = 1; n <= 66; ++n) {
        engine::DisplayObject* slot = panel->findDescendant(level_runtime::numbered("i", n));
        if (!slot || !d.pointOn(*slot)) continue;
        d.tapObject(*slot, slot->name());
        d.wait(300);
        if (d.scene() == before) continue;
        if (level.draw) level.draw();
        const level_runtime::SceneDef* view = def.scene(d.scene());
        if (!view || view->kind != SceneKind::Inner)
          return "pressing " + slot->name() + " led to " + d.scene();
        d.tap("closeBtn");
        d.wait(300);
        if (d.scene() != before)
          return "closing the view of " + slot->name() + " led to " + d.scene();
      }
    std::string fault = wayOut(d, def, before);
    // An end sequence under way holds input until the completion screen.
    if (!fault.empty() && d.scene() == before) {
      d.wait(10000);
      if (d.scene() == level.completion) return {};
    }
    return fault;
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  }
}

// Every hand-made case and `mutations` seeded mutations of `base`, each
// continued from a fresh load of the level; `reload` loads it over the host's
// record, `store` puts a record in the host's slot.
inline void runHostileRecords(const HostileLevel& level, const amf3::Object& base,
                              const std::vector<HostileCase>& cases, int mutations,
                              const std::function<LevelDriver&()>& reload,
                              const std::function<void(contract::Record)>& store) {
  // Continues from the record; a flag it held set is still set in it after
  // play, unless the level was finished.
  auto run = [&](const contract::Record& r) {
    std::vector<std::string> set;
    for (const std::string& f : level.definition->state.flags)
      if (r->value(f).asBool(false)) set.push_back(f);
    store(r);
    LevelDriver& d = reload();
    std::string fault = continueAndCheck(d, level);
    if (fault.empty() && d.scene() != level.completion)
      for (const std::string& f : set)
        if (!r->value(f).asBool(false)) return "the saved flag " + f + " was lost";
    return fault;
  };
  for (const HostileCase& c : cases) {
    auto r = copyOf(base);
    c.edit(*r);
    EXPECT_EQ(run(r), "") << "case: " << c.name;
  }
  RecordMutator mutator(base, *level.definition, 20261226);
  for (int i = 0; i < mutations; ++i) {
    auto [r, what] = mutator.next();
    EXPECT_EQ(run(r), "") << "mutation " << i << ": " << what;
  }
}

// Hand-made cases every level shares: each odd value under the common keys,
// each odd entry in the first slot, each odd scene name.
inline std::vector<HostileCase> commonCases(const level_runtime::LevelDefinition& d) {
  std::vector<HostileCase> out;
  for (const auto& [name, value] : oddValues()) {
    amf3::Value v = value;
    out.push_back({"timeCount " + name, [v](amf3::Object& r) { r.set("timeCount", v); }});
    for (int n : {1, 66})
      out.push_back({level_runtime::numbered("inven", n) + " " + name,
                     [v, n](amf3::Object& r) { r.set(level_runtime::numbered("inven", n), v); }});
    out.push_back({"every flag " + name, [v, &d](amf3::Object& r) {
                     for (const std::string& f : d.state.flags) r.set(f, v);
                   }});
    for (const std::string& c : d.state.counters)
      out.push_back({c + " " + name, [v, c](amf3::Object& r) { r.set(c, v); }});
  }
  for (amf3::Value v : {amf3::Value{0}, amf3::Value{""}, amf3::Value{amf3::makeArray()},
                        amf3::Value{amf3::makeObject()}})
    out.push_back({"saved holding another value", [v](amf3::Object& r) { r.set("saved", v); }});
  for (const auto& [name, value] : oddEntries()) {
    amf3::Value v = value;
    out.push_back({"inven1 " + name, [v](amf3::Object& r) { r.set("inven1", v); }});
  }
  for (const auto& [name, value] : oddLabels(d)) {
    amf3::Value v = value;
    out.push_back({"labelname " + name, [v](amf3::Object& r) { r.set("labelname", v); }});
  }
  // Every room and close-up, reopened with progress the game could not have
  // made there: nothing done, everything done, every item held at once.
  for (const level_runtime::SceneDef& s : d.scenes) {
    if (s.kind == level_runtime::SceneKind::Inner) continue;
    std::string label = s.label;
    out.push_back({label + " with no flag set", [label, &d](amf3::Object& r) {
                     r.set("labelname", label);
                     for (const std::string& f : d.state.flags) r.erase(f);
                   }});
    out.push_back({label + " with every flag set", [label, &d](amf3::Object& r) {
                     r.set("labelname", label);
                     for (const std::string& f : d.state.flags) r.set(f, true);
                   }});
    out.push_back({label + " holding every item", [label, &d](amf3::Object& r) {
                     r.set("labelname", label);
                     for (int n = 1; n <= 66; ++n) {
                       int p = 1 + (n - 1) % std::max(1, d.itemCount());
                       r.set(level_runtime::numbered("inven", n),
                             amf3::makeArray({true, true, p, level_runtime::numbered("i", p)}));
                     }
                   }});
  }
  out.push_back({"every slot filled with one item", [](amf3::Object& r) {
                   amf3::Value first = r.value("inven1");
                   for (int n = 1; n <= 66; ++n) r.set(level_runtime::numbered("inven", n), first);
                 }});
  out.push_back({"slots filled after a gap", [](amf3::Object& r) {
                   amf3::Value first = r.value("inven1");
                   r.set("inven1", amf3::makeArray());
                   r.set("inven40", first);
                 }});
  out.push_back({"every flag set", [&d](amf3::Object& r) {
                   for (const std::string& f : d.state.flags) r.set(f, true);
                 }});
  return out;
}

}  // namespace level_test
