#pragma once

namespace platform {
class DesktopAdverts;
}

namespace host {

class HostShell;

// The desktop's house adverts take their places in the host's overlays and
// show the host's texts in its language.
void placeHouseAdverts(HostShell& host, platform::DesktopAdverts& adverts);

}  // namespace host
