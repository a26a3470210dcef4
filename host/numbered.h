#pragma once

#include <string>
#include <string_view>

namespace host {

// prefix followed by the decimal number ("Game" 41 -> "Game41").
inline std::string numbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

}  // namespace host
