#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

struct LevelSet {
  int first;      // first level number
  int last;       // last level number
  int pages;      // frames of the page clip
  int installed;  // the level shipped with the application
};

// The set of page "g<k>", k = 2, 3, 4.
LevelSet levelSetOf(int k);

// A level-set page "g2", "g3" or "g4": the page clip `TotalLevel` of level
// buttons `L<N>`, `prevBtn`, `nextBtn`, `MainMeneumc` and the common controls.
std::shared_ptr<engine::Clip> makeSetPage(HostShell& host, int k);

}  // namespace host
