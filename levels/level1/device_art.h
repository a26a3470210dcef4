#pragma once

#include <string>

#include "engine/clip.h"
#include "level_runtime/level_services.h"

// Frame-dependent drawings of level 1's devices, each in its clip's own
// coordinates. Openings animate over the frames the devices' tables give.
namespace level1::art {

using Painter = engine::Clip::Painter;

// Code wheels: frame N shows the number N on a drum; the rim colour may come
// from the wheel's name (n1, n2, ...).
Painter wheel(double w, double h, bool coloured);
// A chest whose front carries the wheels and whose lid lifts over frames
// [openFrom, openTo]; `inside` draws what the open chest shows (under its
// pick-ups), in chest coordinates.
struct ChestLook {
  double w = 280, h = 300;
  double lidH = 120;  // height of the opening at the top
  engine::Color body = engine::Color::rgb(0x8a5a2b);
  bool metal = false;
  int openFrom = 2, openTo = 19;
  // Two-stage: an inner door over the opening slides down over these frames.
  int innerFrom = 0, innerTo = 0;
  std::string note;  // written inside the open chest
};
Painter chest(ChestLook look);

Painter targetBoard();
Painter latchBox();
Painter cupboardDoor();
Painter silverChest();
Painter buttonPanel();
Painter buttonHole();
Painter clayJar();
Painter altar();
Painter stoneCup();
Painter hatch();
Painter knifeSlot();
Painter underground();
Painter vaseTable();
Painter vase();
Painter ironPanel();
Painter compartment();
Painter exitDoor(int openFrom, int openTo);
Painter swapBoard();
Painter swapTile();
Painter soilBed();
Painter winch();
Painter coinBox(const level_runtime::LevelServices* s, std::string counter);
Painter scalePan(int openTo);
Painter bowView();
Painter shoeView();
Painter matchboxView();
Painter lampView();
Painter pressBox();
Painter pressButton(int presses);
Painter ballHole();
Painter paperPiece(int quarter);
Painter assembledPaper();
Painter potView(bool clay, int openTo);

}  // namespace level1::art
