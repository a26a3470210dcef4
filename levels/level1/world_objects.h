#pragma once

#include <string>

#include "engine/display_object.h"
#include "level_runtime/level_services.h"
#include "level_runtime/world_clips/world_clip.h"

// Level 1's world clips, each configured as data over the runtime's kinds, with
// its art. Positions inside a clip are in the clip's own coordinates.
namespace level1::world {

using Services = level_runtime::LevelServices;
using Ptr = engine::DisplayObjectPtr;

// An item lying in the world or offered by a device: its picture drawn in a
// square of `size`.
level_runtime::PickupItem item(int picture, double size, std::string clickArea = "");
level_runtime::PickupOffer offer(std::string child, int frame, int picture, double size,
                                 engine::Point at, std::string clickArea = "");
// A free pick-up of its own.
Ptr pickup(Services& s, int picture, double size);
// A navigation area; its instance name says where it leads.
Ptr navArea(const engine::Rect& area);
// Hint icon hint<N>; frame 2 shows its text in the given language.
Ptr hintIcon(const std::string& textKey, const std::string& language);

// Room 1.
Ptr targetBoard(Services& s, bool copy);    // zoom4 (A) and its copy on zoom3
Ptr arrowShot(Services& s);                 // zoom5, shown after the shot
Ptr latchBoxButton(Services& s);            // zoom5: leads to zoom6
Ptr shotCompartmentButton(Services& s);     // zoom4: back into zoom5 after the shot
Ptr latchLock(Services& s);                 // zoom6: P10
Ptr lock1(Services& s);                     // zoom9: P1
Ptr lampCupboard(Services& s);              // zoom10: target of key1
Ptr silverChest(Services& s);               // zoom12: target of key2
Ptr lock2(Services& s, bool twin);          // zoom15: P2 and P3; zoom16: the second clip of P2
Ptr lock4(Services& s);                     // zoom17: P4
Ptr lock5(Services& s);                     // zoom22: P5
Ptr buttonPanel(Services& s);               // zoom23: receiver of the buttons
Ptr clayJar(Services& s);                   // zoom24: target of the hammer
Ptr lock6(Services& s);                     // zoom27: P6
Ptr stoneAltar(Services& s, bool display);  // zoom28 (A) and its display copy on zoom26
Ptr floorHatch(Services& s);                // zoom29: knife slots and the underground

// Room 2.
Ptr vaseTable(Services& s);        // zoom31: receiver of the flowers
Ptr ironPanel(Services& s);        // zoom32: target of key3
Ptr lock7(Services& s);            // zoom33: P7
Ptr coinCompartment(Services& s);  // zoom34
Ptr exitView(Services& s);         // zoom35: the second clip of the exit
Ptr swapBoard(Services& s);        // zoom36
Ptr soilBed(Services& s);          // zoom37: target of the fork

// Room 3.
Ptr winch(Services& s);                  // zoom39: target of the chain
Ptr coinBox(Services& s, int box);       // zoom40 (1), zoom41 (2)
Ptr scalePan(Services& s, bool second);  // main3: pans A and B
Ptr exitDoor(Services& s);               // main3: the exit
Ptr winchHatchButton(Services& s);       // main3: zoom39, shown when both boxes are full

// Inner views.
Ptr bowView(Services& s);                  // iner1
Ptr shoeView(Services& s);                 // iner2
Ptr matchboxView(Services& s);             // iner3
Ptr lampView(Services& s);                 // iner4
Ptr boxView(Services& s);                  // iner5
Ptr paperPiece(Services& s, int quarter);  // iner6
Ptr assembledPaper(Services& s);           // iner6
Ptr potView(Services& s, bool second);     // iner7, iner8

}  // namespace level1::world
