#pragma once

#include <string>

namespace level1 {

// "i" 4 "_Hit" -> "i4_Hit", built without a temporary on the left of +.
inline std::string named(const char* prefix, int n, const char* suffix = "") {
  std::string s = prefix;
  s += std::to_string(n);
  s += suffix;
  return s;
}

}  // namespace level1
