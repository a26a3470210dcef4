#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The no-network notice `internetPopup` with its close button `btnClose`;
// hidden until the network test finds no network.
std::shared_ptr<engine::Clip> makeInternetPopup(HostShell& host);

}  // namespace host
