#include "level_runtime/level_root.h"
#include "level_runtime/text_util.h"

#include "engine/engine.h"
#include "level_runtime/level_controller.h"

namespace level_runtime {

LevelRoot::LevelRoot(std::shared_ptr<const LevelDefinition> definition)
    : LevelRootContract(1), WalkThrough_url_no(definition->number), def_(std::move(definition)) {
  setName("root");
  stop();
  setFrameAction(1, [this] { stop(); });
  place("gameMc", 1, 1, [this]() -> engine::DisplayObjectPtr {
    auto self = std::static_pointer_cast<LevelRoot>(weak_from_this().lock());
    return engine::make<LevelController>(def_, self);
  });
}

void LevelRoot::ensureFirstFrame() {
  // The host adds the root before the hand-shake; a root that was never added
  // still gets its first frame, so the controller exists.
  if (currentFrame() == 0) onFirstAdded();
}

void LevelRoot::getAccess(contract::HostShellContract* host, const contract::LevelOptions& options,
                          const std::string& language) {
  ensureFirstFrame();
  languge = language;
  parentContainer = host;
  obj = options;
  if (host) host->responseFun();
  int n = WalkThrough_url_no;
  if (host && n >= 1 && n <= contract::kLevelCount && host->Game[static_cast<std::size_t>(n)])
    bbj = host->Game[static_cast<std::size_t>(n)];
  else
    bbj = amf3::makeObject();
  if (auto* c = controller()) c->call();
}

LevelController* LevelRoot::controller() { return child<LevelController>("gameMc"); }

contract::LevelControllerContract* LevelRoot::gameMc() {
  ensureFirstFrame();
  return controller();
}

std::shared_ptr<LevelRoot> makeLevelRoot(std::shared_ptr<const LevelDefinition> definition) {
  if (engine::Engine::exists()) {
    auto& audio = engine::Engine::current().audio();
    for (const auto& sound : definition->sounds) {
      std::string name = cat(sound.name, definition->soundSuffix());
      if (!audio.hasSound(name)) audio.registerSound(name, sound.data);
    }
  }
  return engine::make<LevelRoot>(std::move(definition));
}

}  // namespace level_runtime
