#pragma once

#include <string>
#include <string_view>

namespace level_runtime {

// Joins texts by appending (also keeps GCC 12 clear of a false -Wrestrict on
// "literal" + std::string).
inline std::string cat(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a);
  out.append(b);
  return out;
}

// "inven" and 12 give "inven12".
inline std::string numbered(std::string_view prefix, long long n) {
  return cat(prefix, std::to_string(n));
}

}  // namespace level_runtime
