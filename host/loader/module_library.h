#pragma once

#include <memory>
#include <string>

#include "level_runtime/level_contract.h"

namespace host {

struct OpenedModule {
  std::shared_ptr<contract::LevelRootContract> root;  // set on success
  std::string error;                                  // why not, otherwise
};

// Opens a level module file and makes its root. The file must be a shared
// library exporting the level entry point, built for this contract version
// and for the level number asked for. Libraries stay open for the life of the
// process: a level's pending timers may still run code of it after unload.
OpenedModule openLevelModule(const std::string& path, int expectedLevel);

// Opens a checked module through its open descriptor, under a name that no library loaded
// before holds: the dynamic loader knows libraries by the name they were opened with, and
// "/proc/self/fd/N" comes back once N is reused, which would hand back the earlier library
// instead of the checked bytes.
OpenedModule openCheckedLevelModule(int fd, int expectedLevel);

}  // namespace host
