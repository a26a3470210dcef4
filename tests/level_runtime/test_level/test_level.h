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
  kRing = 11,    // inside zoom4's lock
  kCrank = 12,   // opens zoom6's chest
  kScroll = 13,  // inside the chest
  kPearl = 14,   // inside zoom6's box, which opens with a click
  kGear = 15,    // inside zoom7's receiver
  kTile1 = 16,   // the three tiles fill the receiver in flag order
  kTile2 = 17,
  kTile3 = 18,
  kItemCount = 18
};

// Frames of the world clips of zoom4 to zoom7.
inline constexpr int kLockEnd = 12;  // label "end"; the hint hides a frame before
inline constexpr int kWheelFrames = 4;
inline constexpr int kWheel1Target = 3;
inline constexpr int kWheel2Target = 2;
inline constexpr int kChestEnd = 12;     // locks at 2, unlocks and hides hint2 at 11
inline constexpr int kBoxEnd = 8;        // label "end"
inline constexpr int kPartEnd = 6;       // locks at 2, unlocks at 4
inline constexpr int kReceiverEnd = 10;  // locks at 2, unlocks and hides hint4 at 9

// A small level with rooms main1 and main2, close-ups zoom1 to zoom8 and the
// inner view iner1; its rows exercise every drop form, and zoom4 to zoom8
// hold one world clip of each kind.
level_runtime::LevelDefinition definition();

}  // namespace test_level
