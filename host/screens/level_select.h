#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The level select "levelselect": the three set buttons b1, b2, b3, the
// more-games panel and the common page controls.
std::shared_ptr<engine::Clip> makeLevelSelect(HostShell& host);

}  // namespace host
