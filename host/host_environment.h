#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/save_storage.h"
#include "platform/browser.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace platform {
class HttpsFetcher;
}

namespace host {

// Everything the host is given by the program that runs it; the host reaches
// the outside world only through these.
struct HostEnvironment {
  platform::Settings settings;
  // Private storage: the save file and downloaded modules live here.
  std::filesystem::path dataDirectory;
  // Where the installed level modules (Game1.so, Game41.so, Game81.so) are.
  std::filesystem::path moduleDirectory;
  // Null means the save file "Quarrowin.conf" in dataDirectory.
  std::shared_ptr<SaveStorage> saveStorage;

  // A service that is not offered is an empty handle: its steps are skipped.
  platform::Services services;
  // Null: no browser, addresses are not opened.
  std::shared_ptr<platform::Browser> browser;
  // Null: no network; downloads fail as a failed load. Not owned; the host
  // polls it once a frame.
  platform::HttpsFetcher* fetcher = nullptr;

  // Wall-clock milliseconds since 1970 (the gift countdown).
  std::function<double()> wallClockMs;
  // A uniform random number in [0, 1).
  std::function<double()> random;
  // Ends the application (pause popup quit, exit panel).
  std::function<void()> exitApplication;
};

}  // namespace host
