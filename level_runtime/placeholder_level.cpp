/*
 * Fills in a minimal level definition whose one scene, labelled like the "main1" route, sits on
 * the frame right after the game frame.
 */
#include "level_runtime/placeholder_level.h"

#include "level_runtime/sound_synth.h"

namespace level_runtime {

LevelDefinition placeholderLevel(int number) {
  LevelDefinition d;
  d.number = number;
  d.routes = sameNameRoutes({"main", "main1"});
  d.sounds = synth::standardSounds(d.navigationSound);
  d.itemNames = {""};
  SceneDef room;
  room.label = "main1";
  room.frame = d.gameFrame + 1;
  room.kind = SceneKind::Room;
  d.scenes.push_back(room);
  return d;
}

}  // namespace level_runtime
