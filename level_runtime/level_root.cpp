#include "level_runtime/level_root.h"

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
  bool firstHandShake = parentContainer == nullptr;
  // A label that names no language shows the level in English.
  languge = engine::Language::fromLabel(language).value_or(engine::Language{});
  parentContainer = host;
  // The start screen was made on the module's first frame, before any language
  // was known; at the first hand-shake nothing has been shown to the player
  // yet, so its texts take the host's language now. A later hand-shake leaves
  // the texts on screen to the host, which announces the change.
  if (firstHandShake) engine::announceLanguageChange(*this);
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
  return engine::make<LevelRoot>(std::move(definition));
}

}  // namespace level_runtime
