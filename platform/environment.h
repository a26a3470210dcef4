#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Reads an environment variable; tests pass a table instead of the process
// environment. An unset or empty variable reads as nothing.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

Environment processEnvironment();

}  // namespace platform
