/*
 * Loads a level from a shared library and hands back either its root object or a text saying why
 * not. openLevelModule opens the library, finds its entry point, checks the description it
 * returns, and only then has it make a root. openCheckedLevelModule first looks for a descriptor
 * path the loader does not know yet and passes that on.
 */
#include "host/loader/module_library.h"
#include "host/numbered.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <vector>

namespace host {

namespace {

// Handles of every module opened; never closed.
std::vector<void*>& openHandles() {
  static std::vector<void*> handles;
  return handles;
}

}  // namespace

OpenedModule openLevelModule(const std::string& path, int expectedLevel) {
  OpenedModule result;
  // Clears an error left by an earlier call, such as the probing in openCheckedLevelModule, so the
  // text read below belongs to this dlopen.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    result.error = std::string("not a loadable module: ") + (why ? why : path);
    return result;
  }
  // Kept before the checks, so a module refused further down stays open as well.
  openHandles().push_back(handle);
  void* symbol = dlsym(handle, QUARROWIN_LEVEL_ENTRY_NAME);
  if (!symbol) {
    result.error = "the module has no level entry point";
    return result;
  }
  auto entry = reinterpret_cast<QuarrowinLevelEntry>(symbol);
  // Module code runs from here on; an exception it throws becomes an error text and root stays
  // empty.
  try {
    const contract::LevelModuleInfo* info = entry();
    if (!info) {
      result.error = "the module describes no level";
      return result;
    }
    if (info->abiVersion != contract::kLevelAbiVersion) {
      result.error =
          "the module was built for contract version " + std::to_string(info->abiVersion);
      return result;
    }
    if (info->levelNumber != expectedLevel) {
      result.error = numbered("the module is level ", info->levelNumber) + ", not " +
                     std::to_string(expectedLevel);
      return result;
    }
    if (!info->makeRoot) {
      result.error = "the module makes no level root";
      return result;
    }
    std::shared_ptr<contract::LevelRootContract> root;
    info->makeRoot(&root);
    if (!root) {
      result.error = "the module made no level root";
      return result;
    }
    result.root = std::move(root);
  } catch (const std::exception& e) {
    result.error = std::string("the module failed to start: ") + e.what();
  } catch (...) {
    result.error = "the module failed to start";
  }
  return result;
}

OpenedModule openCheckedLevelModule(int fd, int expectedLevel) {
  std::vector<int> duplicates;  // descriptors of the same file, closed once it is loaded
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  bool named = true;
  while (void* loaded = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
    // Gives back the extra reference that the probe took.
    dlclose(loaded);
    const int duplicate = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
      named = false;
      break;
    }
    // Stays open until the module is loaded: closed now, its number could come straight back and
    // the loop would try the same name again. With 7 and 8 taken as names, the module opens under
    // the next free number, say 9.
    duplicates.push_back(duplicate);
    path = "/proc/self/fd/" + std::to_string(duplicate);
  }
  OpenedModule result;
  if (named)
    result = openLevelModule(path, expectedLevel);
  else
    result.error = "no descriptor left to open the checked module";
  for (int duplicate : duplicates) ::close(duplicate);
  return result;
}

}  // namespace host
