/*
 * Fills a LevelDefinition with the fixed settings of one level, chosen by number, and can add a
 * single room so that there is a scene to enter. Fields that a branch leaves alone keep
 * LevelDefinition's own defaults. A number other than 41 or 81 takes the last branch but keeps its
 * own number and routes.
 */
#include "level_runtime/installed_settings.h"

#include "level_runtime/sound_synth.h"

namespace level_runtime {

LevelDefinition installedLevelSettings(int number) {
  LevelDefinition d;
  d.number = number;
  d.routes = standardRoutes(number);
  if (number == 41) {
    d.startFrame = 1;
    d.instFrame = 11;
    d.gameFrame = 21;
    d.congFrame = 99;
    d.recordHolderOnce = true;
    d.startButtons = ButtonInput::Press;
    d.startClickSound = "click1";
    d.startDelayMs = 0;
    d.navigationSound = "click1";
    d.zoomRule = ZoomRule::Prefix;
    d.viewportHeight = 450;
    d.clockWritesSaved = false;
    d.paidHints = true;
    d.hintCount = 16;
    d.state.rollCount = 16;
    d.scoreBonus = 0;
    d.congHostCalls = CongHostCalls::ShareFromNotice;
    d.interfaceButtons = {true, true, true, 2, true, true};
    d.linkUrl = "https://social.quarrowin.example/quarrowin";
    d.instBackArmedAtEnd = true;
    d.hoverEmptiedOnLeave = true;
    d.scrollBarFromArt = true;
  } else if (number == 81) {
    d.gameFrame = 21;
    d.clearBackFrameOnStart = false;
    d.muteFrameAfterScene = true;
    d.clockWritesSaved = false;
    d.paidHints = true;
    d.hintCount = 18;
    d.state.rollCount = 18;
    d.removelDropsHover = true;
    d.interfaceButtons = {false, false, false, 0, true};
  } else {
    d.hintCount = 19;
    d.state.rollCount = 30;
  }
  // Must follow the branches, because it reads navigationSound, which level 41 sets there.
  d.sounds = synth::standardSounds(d.navigationSound);
  return d;
}

LevelDefinition placeholderLevel(int number) {
  LevelDefinition d = installedLevelSettings(number);
  d.itemNames = {""};
  SceneDef room;
  room.label = "main1";
  // The room takes the frame right after the game frame: 22 for levels 41 and 81, whose gameFrame
  // is 21.
  room.frame = d.gameFrame + 1;
  room.kind = SceneKind::Room;
  d.scenes.push_back(room);
  return d;
}

}  // namespace level_runtime
