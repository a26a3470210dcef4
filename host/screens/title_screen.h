#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The title page "title": start button, more-games panel, out-now button.
std::shared_ptr<engine::Clip> makeTitleScreen(HostShell& host);

}  // namespace host
