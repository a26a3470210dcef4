#pragma once

#include <dlfcn.h>

#include <stdexcept>

#include "level_runtime/level_contract.h"

namespace level_test {

// A built level module, loaded the way the host loads it.
class Module {
 public:
  explicit Module(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
  }
  ~Module() { dlclose(handle_); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  const contract::LevelModuleInfo* info() const {
    auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle_, QUARROWIN_LEVEL_ENTRY_NAME));
    return entry ? entry() : nullptr;
  }

 private:
  void* handle_;
};

}  // namespace level_test
