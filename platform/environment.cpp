/*
 * Wraps std::getenv in a callable that copies each value, so callers hold no pointer into the
 * environment.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

Environment processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

}  // namespace platform
