#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/clip.h"
#include "engine/localized_text_clip.h"
#include "level_runtime/text_util.h"
#include "level_runtime/world_clips/clip_style.h"

namespace level_runtime {

class LevelController;
class LevelData;

// A frame of a clip given by number or by label; neither means "any frame".
struct FrameRef {
  int frame = 0;
  std::string label;

  static FrameRef at(int frame) { return {frame, {}}; }
  static FrameRef named(std::string label) { return {0, std::move(label)}; }
  static FrameRef any() { return {}; }
  bool isAny() const { return frame == 0 && label.empty(); }
  // The clip shows this frame (always true for "any").
  bool shownBy(const engine::Clip& clip) const;
  void playFrom(engine::Clip& clip) const;
};

enum class SceneKind { Room, CloseUp, Inner };

// One scene of the controller's timeline.
struct SceneDef {
  std::string label;
  int frame = 0;
  SceneKind kind = SceneKind::Room;
  std::string backTarget;  // close-ups: where the back button leads
  // The level's own entry script, run after the framework's (scene recorded,
  // back target set): hint icons, clue flags, devices.
  std::function<void(LevelController&)> onEnter;
  // The scene's world content, made when the scene is entered and discarded
  // when it is left. Null gives an empty titled room.
  std::function<engine::DisplayObjectPtr(LevelController&)> content;
};

// One part of a receiver group.
struct ReceiverPart {
  std::string flag;
  std::string code;    // keyed by item: only this code fills the part
  std::string target;  // keyed by place: target path in the scene ("" = the rule's)
  std::string hit;     // part whose bounds are tested ("" = the part's target)
  std::string play;    // what plays when it is filled ("" = the part's hit path or target)
  FrameRef from = FrameRef::at(2);
  std::optional<FrameRef> ready;  // the target's ready state ("" = the rule's)
};

enum class DropKind { Consume, Keep };
enum class DropForm { Single, Ordered, Keyed, Counter };

// One row of the level's ordered drop list. Paths are '/'-joined instance
// names below the scene's content ("A", "A/uground").
struct DropRule {
  std::vector<std::string> codes;
  std::string scene;
  std::string target = "A";
  std::string hit;  // tested part of the target ("" = the target itself)
  FrameRef ready = FrameRef::at(1);
  DropForm form = DropForm::Single;
  DropKind kind = DropKind::Consume;
  // Single: the done flag and the effect.
  std::string doneFlag;
  std::string play;  // "" = the target
  FrameRef from = FrameRef::at(2);
  std::string sound;
  bool lock = false;
  // Ordered and keyed receiver groups, in flag order.
  std::vector<ReceiverPart> parts;
  std::string finishPlay;  // plays when the group's last flag is set ("" = none)
  FrameRef finishFrom = FrameRef::at(2);
  int finishDelayMs = 300;
  std::string finishSound;  // played at once when the group's last flag is set
  // Counter: below its limit, one drop adds 1 (stored as text).
  std::string counter;
  int limit = 0;
  // Further conditions over the level's state.
  std::function<bool(const LevelData&)> when;
};

// Removes pictures from the inventory once every flag of allOf is set.
struct ExhaustedRule {
  std::vector<std::string> codes;
  std::vector<std::string> allOf;
  std::vector<int> pictures;
};

// The saved members a level declares beside the common ones.
struct StateSchema {
  std::vector<std::string> flags;
  std::vector<std::string> counters;
  // Counters stored in the record as decimal text.
  std::vector<std::string> textCounters;
  // Members the restore copies; empty means every declared member.
  std::vector<std::string> restore;
  int rollCount = 0;  // roll1..rollM
};

// A sound effect the level carries, synthesized the first time it plays.
struct SoundDef {
  std::string name;  // without the level suffix
  std::function<engine::SoundData()> make;
};

enum class ButtonInput { Click, Press };
enum class ZoomRule { Contains, Prefix };
enum class CongHostCalls { RatingThenShare, ShareFromNotice };

struct InterfaceButtons {
  bool language = true;
  bool share = true;
  bool walkthrough = true;
  int rate = 1;
  bool mainMenu = true;
  // Opens the level's linkUrl (the maker's social page) in the browser.
  bool link = false;
};

// Draws item picture `picture` into a box.
using ItemDrawer = std::function<void(engine::Canvas&, int picture, const engine::Rect&)>;

// Everything that makes one level: its settings and its content tables. A
// level's own folder fills it; the defaults are those of the runtime's
// template.
struct LevelDefinition {
  int number = 1;
  // The level's name on the start screen under its number, in the twenty
  // languages; none shows the number alone.
  const engine::Translations* title = nullptr;

  // Screens.
  int startFrame = 1;
  int instFrame = 11;
  int gameFrame = 22;
  int congFrame = 79;
  bool recordHolderOnce = false;  // made at construction instead of on every start
  ButtonInput startButtons = ButtonInput::Click;
  std::string startClickSound;  // played at volume 1 whatever the sound switch
  int startDelayMs = 5;         // 0: startgame at once
  // The start screen's play and continue buttons.
  std::string playButton = "playbtn";
  std::string continueButton = "continuebtn";
  bool clearBackFrameOnStart = true;
  // The instructions' back button animates in and takes a press only once its
  // animation has reached its last frame.
  bool instBackArmedAtEnd = false;
  bool muteFrameAfterScene = false;

  // Navigation.
  std::string navigationSound = "arrowsnd";
  std::map<std::string, std::string> routes;  // room rows: tapped name -> scene
  ZoomRule zoomRule = ZoomRule::Contains;
  std::function<void(LevelController&)> onBackButton;  // extra step before downbtn
  // Extra step when an examinable item is pressed in the inventory.
  std::function<void(LevelController&)> onExaminePress;

  // Inventory and scroll.
  double viewportHeight = 410;
  bool removelDropsHover = false;
  // Leaving a slot empties the hover text instead of hiding it.
  bool hoverEmptiedOnLeave = false;
  // The game screen carries only the scroll bar's drawn art (`_mcScrollbar`);
  // each game start makes a new control that adopts it (`mcScrollbar`).
  bool scrollBarFromArt = false;

  // Clock and sound.
  bool clockWritesSaved = true;

  // Hints.
  bool paidHints = false;
  int hintCount = 0;

  // Completion.
  int scoreBonus = 1000;
  CongHostCalls congHostCalls = CongHostCalls::RatingThenShare;
  InterfaceButtons interfaceButtons;
  std::string linkUrl;  // the link button's address

  // World clips.
  ClipStyle clipStyle;

  // Content.
  StateSchema state;
  std::vector<SceneDef> scenes;
  ItemDrawer drawItem;
  std::vector<std::string> itemNames;          // index = picture number, index 0 empty
  std::map<std::string, std::string> examine;  // item code -> inner view
  std::vector<DropRule> drops;
  std::vector<ExhaustedRule> exhausted;
  std::vector<SoundDef> sounds;

  int itemCount() const { return itemNames.empty() ? 0 : static_cast<int>(itemNames.size()) - 1; }
  const SceneDef* scene(const std::string& label) const;
  std::string soundSuffix() const { return numbered("_", number); }
};

// Routing rows that lead each tapped name to the scene of the same name.
std::map<std::string, std::string> sameNameRoutes(std::initializer_list<const char*> names);

}  // namespace level_runtime
