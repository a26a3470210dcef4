#pragma once

#include "engine/canvas.h"

// The clue pictures of level 41, drawn in the close-up's device box
// (300 x 440). Each carries the emblem of the lock or device it opens.
namespace level41::clues {

void dice(engine::Canvas& c);          // "zoom6": the code of the lock on "zoom7"
void gridPainting(engine::Canvas& c);  // "zoom8": the swap grid's solved picture
void leftHalf(engine::Canvas& c);      // "zoom12": first two wheels of "zoom14"
void rightHalf(engine::Canvas& c);     // "zoom13": last two wheels of "zoom14"
void rainbow(engine::Canvas& c);       // "zoom15": the order of the colour buttons
void tallies(engine::Canvas& c);       // "iner1": the code of the latch on "zoom17"
void bellTune(engine::Canvas& c);      // "iner2": the order of the bells on "zoom27"
void starChart(engine::Canvas& c);     // "zoom19": the code of the lock on "zoom20"

}  // namespace level41::clues
