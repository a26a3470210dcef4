#include "host/panels/house_adverts.h"

#include <memory>

#include "host/host_shell.h"
#include "host/strings/host_strings.h"
#include "platform/desktop_services.h"

namespace host {

void placeHouseAdverts(HostShell& host, platform::DesktopAdverts& adverts) {
  adverts.setTexts({host::text("advert_banner"), host::text("advert_house")});
  // The adverts outlive the host: a late advert finds no host to show in.
  std::weak_ptr<engine::DisplayObject> weak = host.ptr();
  auto into = [weak](Overlay kind) {
    return [weak, kind](const engine::DisplayObjectPtr& piece) {
      if (auto held = weak.lock()) static_cast<HostShell&>(*held).overlays().add(kind, piece);
    };
  };
  adverts.setPlacement({into(Overlay::Banner), into(Overlay::FullScreenAdvert)});
}

}  // namespace host
