#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace level_runtime {

// Nearest whole number, halves upward.
inline double roundHalfUp(double v) { return std::floor(v + 0.5); }

// The play clock as shown: minutes and seconds, each with a leading zero when
// it has one digit; minutes are not capped, and no part is ever negative.
inline std::string clockText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  std::string out;
  auto two = [&out](std::int64_t v) {
    if (v < 10) out += '0';
    out += std::to_string(v);
  };
  two(seconds / 60);
  out += ':';
  two(seconds % 60);
  return out;
}

// 1000000 / t to the nearest whole number (halves up), t taken as at least 1,
// plus the level's bonus.
inline std::int64_t levelScore(std::int64_t seconds, std::int64_t bonus) {
  std::int64_t t = seconds < 1 ? 1 : seconds;
  return (2 * 1000000 + t) / (2 * t) + bonus;
}

// Vertical offset of the slot column for a scroll fraction.
inline double scrollOffset(double columnHeight, double viewportHeight, double fraction) {
  double off = -roundHalfUp((columnHeight - viewportHeight) * fraction);
  return off == 0 ? 0 : off;  // no negative zero
}

}  // namespace level_runtime
