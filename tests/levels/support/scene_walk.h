#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "amf3/value.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/text_util.h"
#include "tests/levels/support/level_driver.h"
#include "tests/support/fake_host.h"

namespace level_test {

// A state a level is walked in: the flags and values its save record holds
// and the items in its slots.
struct WalkState {
  std::string name;
  std::map<std::string, amf3::Value> values;
  std::vector<int> inventory;
};

// What the walk needs to know of a level beside its module.
struct WalkPlan {
  std::string firstRoom = "main1";
  std::string continueButton = "continuebtn";
  // The level's routing: whether a tapped name leads to a scene.
  std::function<bool(const std::string&)> navigates;
  // Item code -> inner view it opens.
  std::map<std::string, std::string> examine;
};

// The routing of a level definition: the back and close buttons, the room
// rows and the close-up names by the level's rule.
inline std::function<bool(const std::string&)> routingOf(const level_runtime::LevelDefinition& d) {
  auto routes = d.routes;
  bool prefix = d.zoomRule == level_runtime::ZoomRule::Prefix;
  return [routes, prefix](const std::string& name) {
    if (name == "downbtn" || name == "closeBtn" || routes.count(name)) return true;
    return prefix ? name.rfind("zoom", 0) == 0 : name.find("zoom") != std::string::npos;
  };
}

// A state with every flag of the level set (devices opened, items taken),
// but for `unset`, and the given values.
inline WalkState openedState(const level_runtime::StateSchema& schema,
                             const std::set<std::string>& unset,
                             std::map<std::string, amf3::Value> values = {}) {
  WalkState s{"opened", std::move(values), {}};
  for (const std::string& f : schema.flags)
    if (!unset.count(f)) s.values.emplace(f, true);
  return s;
}

// One way between two scenes: a tap on `via` in `from` shows `to`.
struct Way {
  std::string from;
  std::string via;
  std::string to;
};

// Walks a level's scene graph through its loaded module, as a player would:
// from the first room, every scene is entered by continuing a saved game
// there, every navigating object on screen is tapped (each from a fresh
// entry), and every examinable item is pressed in the first room to open its
// inner view. What a tap shows is the way it leads.
class SceneWalk {
 public:
  SceneWalk(LevelDriver& driver, test_support::FakeHost& host, WalkPlan plan)
      : d_(driver), host_(host), plan_(std::move(plan)) {}

  // Called with each scene the first time the walk shows it in a state.
  std::function<void(const std::string& scene, const std::string& state)> onScene;
  // Faults met on the way: buttons that lead nowhere or cannot be tapped.
  std::vector<std::string> faults;

  std::vector<Way> walk(const WalkState& state) {
    std::vector<Way> ways;
    std::set<std::string> queued = {plan_.firstRoom};
    std::deque<std::string> todo = {plan_.firstRoom};
    while (!todo.empty()) {
      std::string scene = todo.front();
      todo.pop_front();
      for (Way& w : waysFrom(scene, state)) {
        if (isScene(w.to) && !isInner(w.to) && queued.insert(w.to).second) todo.push_back(w.to);
        ways.push_back(std::move(w));
      }
    }
    for (Way& w : innerViews(state)) ways.push_back(std::move(w));
    return ways;
  }

  // Shows `scene` by continuing a game saved there in `state`.
  void open(const std::string& scene, const WalkState& state) {
    auto r = amf3::makeObject();
    r->set("saved", "saved");
    r->set("labelname", scene);
    r->set("timeCount", 60);
    for (const auto& [key, value] : state.values) r->set(key, value);
    for (std::size_t i = 0; i < state.inventory.size(); ++i) {
      int p = state.inventory[i];
      r->set(level_runtime::numbered("inven", static_cast<int>(i) + 1),
             amf3::makeArray({true, true, p, level_runtime::numbered("i", p)}));
    }
    host_.slot() = r;
    d_.load(d_.language());
    d_.tap(plan_.continueButton);
    d_.wait(200);
    if (d_.scene() != scene) d_.fail("a game saved in " + scene + " continues in " + d_.scene());
    std::string key = scene + " " + state.name;
    if (onScene && shown_.insert(key).second) onScene(scene, state.name);
  }

 private:
  bool isScene(const std::string& label) const {
    return d_.gm().hasLabel(label) && label != "start" && label != "inst" && label != "game" &&
           label != "cong";
  }
  static bool isInner(const std::string& label) { return label.rfind("iner", 0) == 0; }

  // The navigating objects a player can see and tap, in display order.
  std::vector<engine::DisplayObject*> buttons(const std::string& scene) {
    std::vector<engine::DisplayObject*> found;
    std::function<void(engine::DisplayObject&)> visit = [&](engine::DisplayObject& o) {
      for (const auto& child : o.children()) {
        if (!child->effectivelyVisible()) continue;
        const std::string& name = child->name();
        bool slot = name.size() > 1 && name[0] == 'i' &&
                    name.find_first_not_of("0123456789", 1) == std::string::npos;
        if (!slot && plan_.navigates(name)) {
          if (d_.pointOn(*child))
            found.push_back(child.get());
          else if (child->mouseEnabled && child->pointerReachable())
            fault(scene + ": " + name + " is shown but cannot be tapped");
        }
        visit(*child);
      }
    };
    visit(d_.gm());
    return found;
  }

  void fault(const std::string& what) {
    if (std::find(faults.begin(), faults.end(), what) == faults.end()) faults.push_back(what);
  }

  Way tapButton(const std::string& scene, std::size_t index, const std::function<void()>& reach) {
    reach();
    std::vector<engine::DisplayObject*> now = buttons(scene);
    if (index >= now.size()) d_.fail(scene + " shows other buttons on a second entry");
    std::string name = now[index]->name();
    d_.tapObject(*now[index], name);
    d_.wait(100);
    Way w{scene, name, d_.scene()};
    if (w.to == scene) fault(scene + ": " + name + " leads nowhere");
    return w;
  }

  std::vector<Way> waysFrom(const std::string& scene, const WalkState& state) {
    open(scene, state);
    std::vector<Way> ways;
    std::size_t count = buttons(scene).size();
    for (std::size_t i = 0; i < count; ++i)
      ways.push_back(tapButton(scene, i, [&] { open(scene, state); }));
    return ways;
  }

  // Each examinable item of the state's inventory, pressed in the first room,
  // and the buttons of the inner view it opens.
  std::vector<Way> innerViews(const WalkState& state) {
    std::vector<Way> ways;
    for (int picture : state.inventory) {
      if (!plan_.examine.count(level_runtime::numbered("i", picture))) continue;
      std::string item = level_runtime::numbered("item ", picture);
      auto press = [&] {
        open(plan_.firstRoom, state);
        d_.pressItem(picture);
        d_.wait(100);
      };
      press();
      std::string view = d_.scene();
      ways.push_back({plan_.firstRoom, item, view});
      if (!isInner(view)) {
        fault(plan_.firstRoom + ": " + item + " opens no inner view");
        continue;
      }
      if (onScene && shown_.insert(view + " " + state.name).second) onScene(view, state.name);
      std::size_t count = buttons(view).size();
      for (std::size_t i = 0; i < count; ++i) ways.push_back(tapButton(view, i, press));
    }
    return ways;
  }

  LevelDriver& d_;
  test_support::FakeHost& host_;
  WalkPlan plan_;
  std::set<std::string> shown_;
};

// The scenes linked to `from` along the ways: those it leads to, or with
// `backwards` those that lead to it.
inline std::set<std::string> linked(const std::vector<Way>& ways, const std::string& from,
                                    bool backwards = false) {
  std::set<std::string> reach = {from};
  for (bool grew = true; grew;) {
    grew = false;
    for (const Way& w : ways) {
      const std::string& near = backwards ? w.to : w.from;
      const std::string& far = backwards ? w.from : w.to;
      if (reach.count(near) && reach.insert(far).second) grew = true;
    }
  }
  return reach;
}

}  // namespace level_test

namespace level_test {

// The faults of a level's scene graph, walked in each of `states`: a scene
// reached that leads back to no first room, a scene that no way reaches, and
// what the walk met on the way.
inline std::vector<std::string> graphFaults(SceneWalk& walk, const std::vector<WalkState>& states,
                                            const std::vector<std::string>& scenes,
                                            const std::string& firstRoom,
                                            std::vector<Way>* all = nullptr) {
  std::vector<std::string> faults;
  std::set<std::string> reached;
  for (const WalkState& state : states) {
    std::vector<Way> ways = walk.walk(state);
    std::set<std::string> back = linked(ways, firstRoom, true);
    for (const std::string& s : linked(ways, firstRoom)) {
      reached.insert(s);
      if (!back.count(s)) faults.push_back(state.name + ": no way back from " + s);
    }
    if (all) all->insert(all->end(), ways.begin(), ways.end());
  }
  for (const std::string& s : scenes)
    if (!reached.count(s)) faults.push_back("nothing leads to " + s);
  faults.insert(faults.end(), walk.faults.begin(), walk.faults.end());
  return faults;
}

// Where the back button of a scene leads along the ways ("" if it has none).
inline std::string backOf(const std::vector<Way>& ways, const std::string& scene) {
  for (const Way& w : ways)
    if (w.from == scene && w.via == "downbtn") return w.to;
  return {};
}

}  // namespace level_test

namespace level_test {

// The walk's plan from a level's definition.
inline WalkPlan planOf(const level_runtime::LevelDefinition& d) {
  return {"main1", d.continueButton, routingOf(d), d.examine};
}

// The two states a level is walked in: a new game with every examinable
// item in its slots (the devices closed), and every flag set but `unset`
// with the given values (the devices opened).
inline std::vector<WalkState> walkStates(const level_runtime::LevelDefinition& d,
                                         const std::set<std::string>& unset,
                                         std::map<std::string, amf3::Value> values = {}) {
  WalkState closed{"closed", {}, {}};
  std::set<int> pictures;
  for (const auto& [code, view] : d.examine) pictures.insert(std::stoi(code.substr(1)));
  closed.inventory.assign(pictures.begin(), pictures.end());
  return {closed, openedState(d.state, unset, std::move(values))};
}

inline std::vector<std::string> sceneLabels(const level_runtime::LevelDefinition& d) {
  std::vector<std::string> labels;
  for (const auto& s : d.scenes) labels.push_back(s.label);
  return labels;
}

// Walks a level from its definition in its two states (walkStates): its
// faults, a step that could not be played among them, and its ways.
inline std::vector<std::string> walkLevel(LevelDriver& driver, test_support::FakeHost& host,
                                          const level_runtime::LevelDefinition& d,
                                          const std::set<std::string>& unset,
                                          std::map<std::string, amf3::Value> values,
                                          std::vector<Way>& ways) {
  SceneWalk walk(driver, host, planOf(d));
  try {
    return graphFaults(walk, walkStates(d, unset, std::move(values)), sceneLabels(d), "main1",
                       &ways);
  } catch (const std::exception& e) {
    return {e.what()};
  }
}

// The parts of a scene that an open hint's panel covers: the hint's text and
// its margin, against each part's bounds.
inline std::vector<std::string> coveredByHint(
    const engine::DisplayObject& hintText, const std::vector<std::string>& parts,
    const std::function<engine::DisplayObject*(const std::string&)>& find) {
  engine::Rect t = hintText.stageBounds();
  engine::Rect panel{t.x - 8, t.y - 8, t.w + 16, t.h + 16};
  std::vector<std::string> covered;
  for (const std::string& part : parts) {
    engine::DisplayObject* o = find(part);
    if (!o || panel.intersects(o->stageBounds())) covered.push_back(part);
  }
  return covered;
}

}  // namespace level_test
