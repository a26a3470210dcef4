#pragma once

#include "engine/display_object.h"
#include "level_runtime/level_services.h"
#include "level_runtime/world_clips/world_clip.h"

// Level 81's world clips (locks, props and the end), each the runtime's kind
// or one of the level's own, configured as data with its art. Every clip
// stands at the stage origin and draws in stage coordinates.
namespace level81::world {

using Services = level_runtime::LevelServices;
using Ptr = engine::DisplayObjectPtr;

// An item offered at frame `frame` of its parent, as child pt<picture>.
level_runtime::PickupOffer offer(int picture, int frame, const engine::Rect& box);
level_runtime::ClipArt itemArt(int picture, const engine::Rect& box);

// Locks P1..P10 (P6 is the sliding tiles).
Ptr lock(Services& s, int number);

// Props.
Ptr socket4(Services& s);              // zoom4: key 3 behind the slide
Ptr socket8(Services& s);              // zoom8: P3's colours behind the slide
Ptr cupboard5(Services& s);            // zoom5: screwdriver and pencil 5
Ptr cupboard10(Services& s);           // zoom10: the fish
Ptr cupboard24(Services& s);           // zoom24: the card leading to zoom25
Ptr mirror(Services& s);               // iner1
Ptr cluePaper(Services& s);            // iner2
Ptr fish(Services& s);                 // iner3
Ptr sharpener(Services& s, int pair);  // iner4: s1..s4
Ptr bread(Services& s);                // iner5
Ptr scroll(Services& s);               // iner6
Ptr mug(Services& s);                  // iner7: c1
Ptr elephant(Services& s);             // zoom16
Ptr wallSwitch(Services& s);           // zoom28
Ptr oven(Services& s);                 // zoom19
Ptr buttonBox(Services& s);            // zoom20
Ptr exitDoor(Services& s);             // zoom27
Ptr exitClip(Services& s);             // main2: the way out

}  // namespace level81::world
