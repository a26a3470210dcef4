#pragma once

#include <string>

#include "levels/level41/clip41.h"

// The world clips of level 41's close-ups. Each is made from the level's
// flags every time its scene is entered (or, with miniature services, for the
// room overview) and sized for the close-up's device box, 300 x 440.
namespace level41::devices {

inline constexpr engine::Rect kBox{0, 0, 300, 440};

// The nine code-wheel locks, by the clip name ("m1zoom3", "m2zoom25").
Ptr lock(Services& s, const std::string& clip);

// Room 1.
Ptr freeItem(Services& s, int picture, const std::string& takenFlag);  // zoom1 and the like
Ptr wallButton(Services& s);                                           // m1zoom2
Ptr hiddenPicture(Services& s);                                        // m1zoom4
Ptr swapGrid(Services& s);                                             // m1zoom9
Ptr torchHolder(Services& s);                                          // m1zoom8
Ptr colourSequence(Services& s);                                       // m1zoom16
Ptr roomDoor(Services& s, bool miniature);                             // m1zoom18

// Room 2.
Ptr triangleReceiver(Services& s);  // m2zoom23
Ptr chargeMachine(Services& s);     // m2zoom24
Ptr bellSequence(Services& s);      // m2zoom27
Ptr symbolReceiver(Services& s);    // m2zoom29
Ptr book(Services& s);              // m2zoom31
Ptr keyedSlots(Services& s);        // m2zoom32
Ptr exitDoor(Services& s);          // m2zoom33, the close-up
Ptr exitDoorMiniature();            // m2zoom33 of the room-2 overview

// A sub-slot of a receiver: frame 1 empty, then the item settles in; its
// last frame shows it in place, also at once once its flag is set.
Ptr receiverPart(Services& s, const std::string& flag, engine::Rect area, Painter painter,
                 int frames = 6);

// The seven pictures of the swap grid's tiles.
void paintTilePicture(engine::Canvas& c, int picture, const engine::Rect& box);

// The swap grid's paid skip: the host's answer.
void skipAnswered(Services& s, bool paid);

}  // namespace level41::devices
