#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The language page "lang": the chooser and its continue `Titlecontinue`.
std::shared_ptr<engine::Clip> makeLanguagePage(HostShell& host);

}  // namespace host
