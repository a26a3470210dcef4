#include "level_runtime/level_sounds.h"

#include "engine/engine.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

void LevelSounds::play(const std::string& name, double volume) {
  if (!engine::Engine::exists()) return;
  engine::AudioSink& audio = engine::Engine::current().audio();
  if (sink_ != &audio) {
    sink_ = &audio;
    made_.clear();
  }
  std::string carried = cat(name, def_.soundSuffix());
  // A sink that forgets (or never keeps) sounds is not fed twice by this level.
  if (!made_.count(carried) && !audio.hasSound(carried)) {
    for (const SoundDef& sound : def_.sounds)
      if (sound.name == name && sound.make) {
        audio.registerSound(carried, sound.make());
        break;
      }
    made_.insert(carried);
  }
  audio.play(carried, volume);
}

}  // namespace level_runtime
