#pragma once

#include <string>
#include <vector>

#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"

// Level 81's state record: every progress flag of the level, saved under its
// own name. The common members (clock, scene, hint number, roll1..roll18) are
// the runtime's.
namespace level81 {

inline constexpr int kLevelNumber = 81;
inline constexpr int kHintCount = 18;

// Every flag of the level, in the order the tables of the level list them:
// clue flags, solved flags, taken flags, use flags, click flags.
const std::vector<std::string>& flagNames();
level_runtime::StateSchema data81Schema();

// The knife's two cuts end here: after both the knife leaves the inventory,
// after one its hidden slot shows again.
void knifecheckfun(level_runtime::LevelServices& s);
// With all four pencils sharpened, P7's clue counts as seen.
void checkpencil(level_runtime::LevelServices& s);

}  // namespace level81
