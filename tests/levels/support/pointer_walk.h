#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level_runtime/level_definition.h"
#include "level_runtime/text_util.h"
#include "tests/levels/support/scene_walk.h"
#include "tests/support/pointer_audit.h"
#include "tests/support/recording_audio.h"

namespace level_test {

// Audits the pointer on a level's start screen and on every scene and inner
// view in both walk states: where the hand shows and taps do nothing, or taps
// act under the arrow. `allowed` holds the parts that may differ on purpose.
inline std::vector<std::string> pointerFaults(LevelDriver& d, engine::Engine& engine,
                                              test_support::FakeHost& host,
                                              test_support::RecordingAudio& audio,
                                              const level_runtime::LevelDefinition& def,
                                              const std::set<std::string>& unset,
                                              std::map<std::string, amf3::Value> values,
                                              const std::set<std::string>& allowed = {}) {
  // Every slot carries the hand, empty or not, and so do the scroll bar's
  // track, knob and arrows, which are held and dragged: a tap where the knob
  // already is, or an arrow at its end, moves nothing.
  std::set<std::string> deliberate = {"mcContent/mcContainer/i", "mcScrollbar/"};
  deliberate.insert(allowed.begin(), allowed.end());
  std::vector<std::string> faults;
  std::vector<std::string> links;
  engine.setLinkOpener([&links](const std::string& url) {
    links.push_back(url);
    return true;
  });
  SceneWalk walk(d, host, planOf(def));
  test_support::PointerAudit audit(engine);
  audit.observe = [&] {
    std::ostringstream seen;
    test_support::describeShown(engine.stage(), seen);
    seen << d.scene() << '\n';
    for (const std::string& s : audio.played) seen << s << ' ';
    for (const std::string& c : host.calls) seen << c << ' ';
    for (const std::string& l : links) seen << l << ' ';
    return seen.str();
  };
  // Every showing starts from the same host: sounds on, the same coins.
  // What the showing itself asked for is not the tap's doing.
  const int coins = host.totalCoins;
  auto run = [&](const std::string& screen) {
    auto show = std::move(audit.show);
    audit.show = [&] {
      host.effectsoundoff = true;
      host.totalCoins = coins;
      host.dontshow_hintvar = false;
      show();
      host.calls.clear();
      audio.played.clear();
      links.clear();
    };
    for (const std::string& f : audit.audit(screen)) {
      bool ok = false;
      for (const std::string& a : deliberate) ok = ok || f.find(a) != std::string::npos;
      if (!ok) faults.push_back(f);
    }
  };
  // The hint icons a scene holds, to be audited open too; one whose clue a
  // state has not seen, or whose puzzle it has solved, is shown as its rule
  // would show it.
  auto hintIcon = [&](const std::string& name) {
    auto* scene = d.gm().childByName("scene");
    return scene ? scene->childByName(name) : nullptr;
  };
  auto hintsHeld = [&] {
    std::vector<std::string> names;
    for (int n = 1; n <= 40; ++n)
      if (hintIcon(level_runtime::numbered("hint", n)))
        names.push_back(level_runtime::numbered("hint", n));
    return names;
  };
  try {
    audit.show = [&] { d.load(d.language()); };
    run("start");
    audit.show = [&] {
      host.slot() = amf3::makeObject();
      d.load(d.language());
      d.tap(d.shown("playbtn") ? "playbtn" : "btnPlay");
      d.wait(500);
    };
    run("instructions");
    audit.show = [&] {
      walk.open("main1", WalkState{"closed", {}, {}});
      d.gm().gotoAndStop("cong");
      d.wait(500);
    };
    run("completed");
    for (const WalkState& state : walkStates(def, unset, std::move(values))) {
      for (const std::string& scene : sceneLabels(def)) {
        if (scene.rfind("iner", 0) == 0) continue;
        audit.show = [&] { walk.open(scene, state); };
        run(scene + " " + state.name);
        // Each hint opened as a player opens it, paid for when it asks.
        walk.open(scene, state);
        for (const std::string& hint : hintsHeld()) {
          audit.show = [&] {
            walk.open(scene, state);
            hintIcon(hint)->visible = true;
            d.tap(hint);
            if (auto answer = std::move(host.held)) answer(true);
            d.wait(300);
          };
          run(scene + " " + state.name + ", " + hint + " open");
        }
      }
      for (int picture : state.inventory) {
        if (!def.examine.count(level_runtime::numbered("i", picture))) continue;
        audit.show = [&] {
          walk.open("main1", state);
          d.pressItem(picture);
        };
        run(level_runtime::numbered("item ", picture) + " " + state.name);
      }
    }
  } catch (const std::exception& e) {
    faults.push_back(e.what());
  }
  engine.setLinkOpener({});
  return faults;
}

}  // namespace level_test
