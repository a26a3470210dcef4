#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The social popup of the level page: a close button `mcClose` and three link
// buttons to the maker's social pages. Frame 1 hides it and wires the close
// button; frame 2 goes back to frame 1 (its reset).
std::shared_ptr<engine::Clip> makeSocialPopup(HostShell& host);

}  // namespace host
