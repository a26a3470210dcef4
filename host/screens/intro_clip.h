#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The 100-frame intro on the start-up frame; its last frame hides it and
// shows the title.
std::shared_ptr<engine::Clip> makeIntroClip(HostShell& host);

}  // namespace host
