#pragma once

#include <string>

namespace level41 {

// Controller fields that belong to single puzzles: they live as long as the
// loaded module and are neither saved nor cleared by a new game.
struct PuzzleFields {
  std::string st;   // entry of the colour buttons on "zoom16"
  std::string st2;  // entry of the bell buttons on "zoom27"
  int cout = 0;     // clicks of the swap grid's current pair (0 or 1)
  int str1 = 0;     // number of the pair's first tile
  int st1 = 0;      // picture that tile showed
};

PuzzleFields& puzzleFields();

// The targets of the two press sequences.
inline const std::string kStrs = "n1n2n3n4n5n6";
inline const std::string kStrs2 = "m2m2m3m1m3m4m4";

// A press appended `name` to `entry`: false when its last character differs
// from the target's character at the same place (also past the target's end).
bool entryStillRight(const std::string& entry, const std::string& target);

}  // namespace level41
