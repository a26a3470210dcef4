#pragma once

namespace host {

// The levels installed with the game, which load from the application's own
// module directory; every other level is downloaded. The list comes from the
// build, one entry per level folder.
bool isInstalledLevel(int number);

}  // namespace host
