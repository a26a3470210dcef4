#pragma once

#include <cstdint>

#include "platform/offscreen.h"

namespace platform::pixels {

struct Argb {
  int a, r, g, b;
};

inline Argb argb(std::uint32_t p) {
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
          static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

// Pixels in [x0, x1) x [y0, y1) that differ from the given colour.
inline int countDiffering(const Offscreen& surface, int x0, int y0, int x1, int y1,
                          std::uint32_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (surface.pixel(x, y) != colour) ++n;
  return n;
}

}  // namespace platform::pixels
