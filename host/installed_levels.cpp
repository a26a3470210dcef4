/*
 * Looks a level number up in a compile-time array filled from the build's list; a number not
 * listed gives false.
 */
#include "host/installed_levels.h"

#include <algorithm>
#include <array>

#ifndef QUARROWIN_INSTALLED_LEVELS
#error "the build names the installed levels in QUARROWIN_INSTALLED_LEVELS"
#endif

namespace host {

bool isInstalledLevel(int number) {
  static constexpr std::array kInstalled{QUARROWIN_INSTALLED_LEVELS};
  return std::find(kInstalled.begin(), kInstalled.end(), number) != kInstalled.end();
}

}  // namespace host
