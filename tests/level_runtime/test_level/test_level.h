#pragma once

#include "level_runtime/level_definition.h"

namespace test_level {

inline constexpr int kNumber = 7;

// Pictures of the test level's items.
enum Item : int {
  kKey = 1,      // consumed on zoom1's target A
  kLamp = 2,     // kept (hidden) on zoom2's target L
  kButton1 = 3,  // the three buttons fill zoom2's receiver R in flag order
  kButton2 = 4,
  kButton3 = 5,
  kCoin1 = 6,  // zoom3's coin box counts them, at most 2
  kCoin2 = 7,
  kBox = 8,  // opens iner1; leaves once the gem is taken
  kGem = 9,
  kWeight = 10,  // either pan P1 or P2 of zoom3
  kItemCount = 10
};

// A small level with rooms main1 and main2, close-ups zoom1 to zoom3 and the
// inner view iner1; its rows exercise every drop form.
level_runtime::LevelDefinition definition();

}  // namespace test_level
