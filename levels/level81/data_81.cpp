/*
 * Defines the level's saved flags and two checks that combine several of them. flagNames() builds
 * the list once, and data81Schema() passes it with the roll count to the runtime. The checks read
 * use flags through LevelServices, so a caller must set its own flag before calling them.
 */
#include "levels/level81/data_81.h"

#include "level_runtime/text_util.h"

namespace level81 {

using level_runtime::numbered;

// The lambda runs on the first call only; later calls return the same vector. Flags are looked up
// by these strings, so the spelling must match what callers pass: checkpencil() builds
// pencil_hitted1 to pencil_hitted4.
const std::vector<std::string>& flagNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> f;
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 10}) f.push_back(numbered("clue_seen", n));
    for (int n = 1; n <= 10; ++n) f.push_back(numbered("puzzlesolved", n));
    for (const char* t :
         {"pencil_taken1",   "button_taken1",   "key_taken1",      "sd_taken",    "pencil_taken2",
          "mirror_taken",    "clue_taken",      "button_taken2",   "key_taken2",  "fish_taken",
          "pencil_taken3",   "pencil_taken4",   "sharpner_taken1", "knife_taken", "magnifier_taken",
          "sharpner_taken2", "sharpner_taken3", "sharpner_taken4", "bowl_taken",  "bowl_taken2",
          "button_taken3",   "button_taken4",   "scroll_taken",    "cup_taken1",  "cup_taken2",
          "key_taken3",      "finalkey_taken"})
      f.emplace_back(t);
    for (const char* u :
         {"button_hitted1", "key_hitted1", "sd_hitted", "button_hitted2", "key_hitted2",
          "knife_hitted", "knife_hitted2", "magnifier_hitted", "pencil_hitted1", "pencil_hitted2",
          "pencil_hitted3", "pencil_hitted4", "bowl_hitted", "button_hitted3", "button_hitted4",
          "allbtn_hitted", "cup_hitted", "key_hitted3", "finalkey_hitted"})
      f.emplace_back(u);
    for (const char* c : {"elephant_click", "mirror_click", "clue_click", "scrl1_click",
                          "swi1_click", "swi2_click", "green1_click", "red_click", "green2_click"})
      f.emplace_back(c);
    return f;
  }();
  return names;
}

level_runtime::StateSchema data81Schema() {
  level_runtime::StateSchema schema;
  schema.flags = flagNames();
  schema.rollCount = kHintCount;
  return schema;
}

// The order of the two cuts does not matter, and a call before either cut also shows slot 14.
void knifecheckfun(level_runtime::LevelServices& s) {
  if (s.flag("knife_hitted") && s.flag("knife_hitted2"))
    s.visiblefalse(14);
  else
    s.visibletrue(14);
}

// Leaves at the first pencil still missing; once all four are done, repeated calls set the same
// flag again without further effect.
void checkpencil(level_runtime::LevelServices& s) {
  for (int n = 1; n <= 4; ++n)
    if (!s.flag(numbered("pencil_hitted", n))) return;
  s.setFlag("clue_seen7", true);
}

}  // namespace level81
