#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/display_object.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"

namespace level_runtime {

// The table a level writes its scenes in: one row per room, close-up and
// inner view, with everything decided about it. The runtime turns the rows
// into the scenes of the controller's timeline; the level gives the art.

// A tappable area leading to the scene named like it (zoomFun routes by
// instance name).
struct NavButton {
  std::string name;
  engine::Rect area;
};

// A hint icon hint<N>: the text it opens to, and the rule that shows it on
// every entry to the scene.
struct HintSpec {
  int number = 0;
  std::string textKey;
  std::function<bool(const LevelState&)> visible;
};

// A world object of the scene: its instance name (empty: the object names
// itself), where it stands and how it is made.
struct WorldChild {
  std::string name;
  engine::Point at;
  std::function<engine::DisplayObjectPtr(LevelServices&)> make;
};

// An item lying in the scene that the controller itself hands out (`pt<P>`).
struct LyingItem {
  int picture = 0;
  engine::Rect area;
};

struct SceneSpec {
  std::string label;
  SceneKind kind = SceneKind::CloseUp;
  std::string back;    // close-ups: target of the back button
  std::string stands;  // what stands there, in words
  std::vector<WorldChild> world;
  std::vector<NavButton> nav;
  std::vector<LyingItem> items;
  std::vector<HintSpec> hints;
  std::vector<std::string> seenFlags;  // clue scenes: set on every entry
  // What the level draws behind the scene's world, in scene coordinates.
  std::function<void(engine::Canvas&)> backdrop;
  // The level's own entry step, after the seen flags and the hint icons.
  std::function<void(LevelController&)> enter;
};

SceneSpec room(std::string label, std::string stands = {});
SceneSpec closeUp(std::string label, std::string back, std::string stands = {});
SceneSpec inner(std::string label, std::string stands = {});

// Where the scenes lie on the controller's timeline: "main<N>" on frame
// main + N, "zoom<N>" on zoom + N, "iner<N>" on iner + N.
struct SceneFrames {
  int main = 0;
  int zoom = 0;
  int iner = 0;
  // 0 for a label of none of the three kinds.
  int frameOf(const std::string& label) const;
};

class SceneTable {
 public:
  SceneSpec& add(SceneSpec row);
  const SceneSpec* find(const std::string& label) const;
  const std::vector<SceneSpec>& rows() const { return rows_; }

 private:
  std::vector<SceneSpec> rows_;
};

// How a level makes a row's content (its art and layout), and the entry step
// it adds to every scene.
using SceneContent = std::function<engine::DisplayObjectPtr(const SceneSpec&, LevelController&)>;
using SceneEntry = std::function<void(const SceneSpec&, LevelController&)>;

// The common entry steps: the seen flags set, every hint icon armed by its
// rule, then the level's step for every scene, then the row's own.
void enterScene(const SceneSpec& row, LevelController& gm, const SceneEntry& everyScene = {});

// The rows as the runtime takes them. The rows must outlive the definitions.
std::vector<SceneDef> sceneDefinitions(const SceneTable& table, const SceneFrames& frames,
                                       const SceneContent& content,
                                       const SceneEntry& everyScene = {});

// Places a world child on `scene` as its first frame's child, named and moved
// to where it stands.
void placeWorldChild(engine::Clip& scene, const WorldChild& child, LevelServices& services);

}  // namespace level_runtime
