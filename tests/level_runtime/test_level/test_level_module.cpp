/*
 * Registers the test level as a module under its number, with one shared definition made on first
 * use.
 */
#include <memory>

#include "level_runtime/module_entry.h"
#include "tests/level_runtime/test_level/test_level.h"

namespace {

std::shared_ptr<const level_runtime::LevelDefinition> definition() {
  static const auto made =
      std::make_shared<const level_runtime::LevelDefinition>(test_level::definition());
  return made;
}

}  // namespace

QUARROWIN_LEVEL_MODULE(test_level::kNumber, definition)
