#include <memory>

#include "level_runtime/installed_settings.h"
#include "level_runtime/module_entry.h"

namespace {

// Until the level's content lands: its screens over one empty room.
std::shared_ptr<const level_runtime::LevelDefinition> definition() {
  static const auto made = std::make_shared<const level_runtime::LevelDefinition>(
      level_runtime::placeholderLevel(1, "Level 1"));
  return made;
}

}  // namespace

QUARROWIN_LEVEL_MODULE(1, definition)
