#include "levels/level81/level81_definition.h"

#include "level_runtime/installed_settings.h"
#include "levels/level81/data_81.h"
#include "levels/level81/item_art.h"
#include "levels/level81/item_table.h"
#include "levels/level81/level81_sounds.h"
#include "levels/level81/scene_table.h"

namespace level81 {

level_runtime::LevelDefinition makeDefinition() {
  level_runtime::LevelDefinition d = level_runtime::installedLevelSettings(kLevelNumber);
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
  static const auto made = std::make_shared<const level_runtime::LevelDefinition>(makeDefinition());
  return made;
}

}  // namespace level81
