/*
 * Gathers the settings, state, items, drop rules, sounds and scenes into one `LevelDefinition`.
 * `makeDefinition` applies the plain settings first and then attaches the tables, while
 * `definition` keeps a single finished copy for its callers.
 */
#include "levels/level81/level81_definition.h"

#include "levels/level81/data_81.h"
#include "levels/level81/item_art.h"
#include "levels/level81/item_table.h"
#include "levels/level81/level81_sounds.h"
#include "levels/level81/level81_strings.h"
#include "levels/level81/scene_table.h"

namespace level81 {

void applySettings(level_runtime::LevelDefinition& d) {
  d.number = kLevelNumber;
  d.gameFrame = 21;
  d.clearBackFrameOnStart = false;
  d.muteFrameAfterScene = true;
  d.routes = level_runtime::sameNameRoutes({"main", "main1", "main2", "main3", "main4"});
  d.removelDropsHover = true;
  d.clockWritesSaved = false;
  d.paidHints = true;
  d.hintCount = 18;
  d.interfaceButtons = {false, false, false, 0, true};
  d.clipStyle.clickSound = "click";
  d.clipStyle.revealDelayMs = 200;
  d.clipStyle.rearmWhenOpen = true;
}

level_runtime::LevelDefinition makeDefinition() {
  level_runtime::LevelDefinition d;
  applySettings(d);
  // The address of the returned reference is stored, not a copy, so the text table has to outlive
  // the definition.
  d.title = &text("level_title");
  d.state = data81Schema();
  d.itemNames = strInventoryObject();
  d.drawItem = drawItem;
  d.examine = examineTable();
  d.drops = dropRules();
  d.exhausted = exhaustedRules();
  d.sounds = sounds();
  d.scenes = sceneDefinitions();
  return d;
}

std::shared_ptr<const level_runtime::LevelDefinition> definition() {
  // Built on the first call; later calls share the same constant object, so callers cannot alter
  // it for one another.
  static const auto made = std::make_shared<const level_runtime::LevelDefinition>(makeDefinition());
  return made;
}

}  // namespace level81
