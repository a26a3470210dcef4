#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip.h"
#include "engine/timers.h"
#include "level_runtime/level_services.h"

namespace level_runtime {

class PickupClip;

// How a clip or one of its children looks: the area it covers (and takes the
// pointer in) and a frame-dependent painter. An empty painter draws a plain
// box that changes shade with the frame, so clips work without art.
struct ClipArt {
  engine::Rect area{0, 0, 60, 60};
  engine::Clip::Painter painter;
};

engine::Clip::Painter plainPainter(engine::Rect area);
void applyArt(engine::Clip& clip, const ClipArt& art);

// Frame labels of a member: label and frame.
using FrameLabels = std::vector<std::pair<std::string, int>>;

// Actions of one frame, run in this order: stop, lock, unlock, sounds, hint
// icons, removals from the inventory, flags, scene change, end of the level.
struct FrameStep {
  int frame = 0;
  bool stop = false;
  bool lock = false;
  bool unlock = false;
  std::vector<std::string> sounds;
  std::vector<int> hideHints;
  // Hides the hints only while the controller still shows this scene.
  std::string hintScene;
  // Shows hint `number` unless every flag of `hiddenWhenAll` is set.
  struct HintRule {
    int number = 0;
    std::vector<std::string> hiddenWhenAll;
  };
  std::vector<HintRule> hintRules;
  std::vector<int> removeItems;
  std::vector<std::string> setFlags;
  std::string showScene;
  // Scene change skipped while this flag is set.
  std::string showSceneUnless;
  bool endLevel = false;
};

// An item lying in the world: picture number and taken flag.
struct PickupItem {
  int picture = 0;
  std::string takenFlag;
  // Where the picture and the click area are two children: the click area's
  // name (a sibling of the picture); empty when the picture takes the click.
  std::string clickArea;
  ClipArt art;
};

// A pick-up child offered by its parent at the parent's frame `frame`.
struct PickupOffer {
  std::string child;  // "mc", "mc2", "pt8", "obj1"
  int frame = 0;
  // The part of the parent that holds the pick-up ("m2zoom20a"), placed with
  // it; empty: the parent holds it itself.
  std::string part;
  PickupItem item;
  engine::Point at;
  // The parent plays on when this item is taken (a second stage).
  bool playOnWhenTaken = false;
};

// Any other named child (navigation buttons, art): placed on frames [from, to].
struct ChildPlacement {
  std::string name;
  int from = 1;
  int to = 1;
  engine::Clip::Factory factory;
};

// Base of the world clip kinds: the controller's services, frame work built
// from data, placed pick-ups and one-shot delays owned by the clip.
class WorldClip : public engine::Clip {
 public:
  WorldClip(LevelServices& services, int totalFrames);
  ~WorldClip() override;

  LevelServices& services() const { return services_; }
  const ClipStyle& style() const { return services_.clipStyle(); }
  // True while a one-shot delay of this clip is pending.
  bool delayPending() const;

 protected:
  // Appends work to a frame; every frame runs its work in the order added.
  void addWork(int frame, std::function<void()> work);
  void addSteps(const std::vector<FrameStep>& steps);
  void runStep(const FrameStep& step);
  void addLabels(const FrameLabels& labels);
  void placeChildren(const std::vector<ChildPlacement>& children);
  // Places the pick-ups and offers them when their frame is entered.
  void placePickups(const std::vector<PickupOffer>& offers);
  void offerPickupsOf(int frame);

  // A one-shot delay that ends in nothing when the clip has left the stage by
  // then (the scene was left): no frame change and no input change.
  void after(std::int64_t ms, std::function<void()> fn);

  bool allSet(const std::vector<std::string>& flags) const;
  void armClick(engine::DisplayObject& target, std::function<void()> fn, bool onPress = false);
  void disarm(engine::DisplayObject& target);

  static constexpr const char* kClickKey = "worldClip";

 private:
  LevelServices& services_;
  std::map<int, std::vector<std::function<void()>>> work_;
  std::vector<PickupOffer> offers_;
  std::vector<engine::TimerId> delays_;
};

}  // namespace level_runtime
