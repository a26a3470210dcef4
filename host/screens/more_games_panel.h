#pragma once

#include <memory>
#include <string>

#include "engine/display_object.h"

namespace host {

class HostShell;

// What a page's more-games panel's parts are named: the title's panel2
// (buttons v1..v6 with captions txt1..txt6) and the level select's panel1
// (buttons i1..i6, each with its game's name on it).
struct MoreGamesPanelParts {
  std::string panel, close, caption, buttonPrefix, openHandler, closeHandler;
  bool captions = false;  // txt1..txt6 under the buttons
  bool fromLevelSelect = false;
};

// Adds the panel with its six store links over a dimmed page, its caption and
// the close button to the page; the open button shows them and hides itself,
// the close button does the reverse. Everything starts hidden but the open
// button.
void addMoreGamesPanel(HostShell& host, engine::DisplayObject& page,
                       const std::shared_ptr<engine::DisplayObject>& openButton,
                       const MoreGamesPanelParts& parts);

}  // namespace host
