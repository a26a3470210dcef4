#pragma once

#include <memory>
#include <string>

#include "engine/language.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

class LevelController;

// The outermost object of a level module: keeps the host, the save record the
// host holds for the level and the display language, and carries the
// controller `gameMc`. The level's texts show its language (a language scope).
class LevelRoot : public contract::LevelRootContract, public engine::LanguageScope {
 public:
  explicit LevelRoot(std::shared_ptr<const LevelDefinition> definition);

  contract::HostShellContract* parentContainer = nullptr;
  contract::LevelOptions obj;
  contract::Record bbj = amf3::makeObject();
  engine::Language languge;
  const int WalkThrough_url_no;

  void getAccess(contract::HostShellContract* host, const contract::LevelOptions& options,
                 const std::string& language) override;
  contract::LevelControllerContract* gameMc() override;
  int levelNumber() const override { return WalkThrough_url_no; }
  engine::Language displayLanguage() const override { return languge; }
  LevelController* controller();

 private:
  void ensureFirstFrame();
  std::shared_ptr<const LevelDefinition> def_;
};

// Makes the root of a level from its definition.
std::shared_ptr<LevelRoot> makeLevelRoot(std::shared_ptr<const LevelDefinition> definition);

}  // namespace level_runtime
