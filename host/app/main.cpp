#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "host/app/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  platform::Settings settings;
  settings.applyEnvironment(platform::processEnvironment());
  auto problems = app::parseCommandLine(args, options, settings);
  if (options.help) {
    std::cout << app::usage();
    return 0;
  }
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << "quarrowin: " << p << "\n";
    std::cerr << app::usage();
    return 2;
  }
  if (options.headless) {
    // No window and no audio device: everything runs on virtual time.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // The window names the menu entry, so the desktop shows the entry's icon for it.
  setenv("SDL_VIDEO_X11_WMCLASS", QUARROWIN_DESKTOP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", QUARROWIN_DESKTOP_ID, 0);
  const bool headless = options.headless;
  try {
    app::App application(std::move(options), std::move(settings));
    return application.run();
  } catch (const app::StartRefused& e) {
    std::cerr << "quarrowin: " << e.what() << "\n";
    // A player who started the game from a menu sees no terminal.
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quarrowin", e.what(), nullptr);
    return e.status;
  } catch (const std::exception& e) {
    std::cerr << "quarrowin: " << e.what() << "\n";
    return 1;
  }
}
