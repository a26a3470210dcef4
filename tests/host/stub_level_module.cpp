// A small level module for the host's tests: a root with a controller that
// records the hand-shake. Built several times with different definitions.
#include <cstdio>
#include <memory>

#include "amf3/value.h"
#include "level_runtime/level_contract.h"

#ifndef STUB_LEVEL
// One number serves as slot index, levelNumber and module info, so a build that defines another
// keeps the three in step.
#define STUB_LEVEL 41
#endif
#ifndef STUB_ABI
// A build can define another number to get a module whose ABI version differs from the contract's.
#define STUB_ABI contract::kLevelAbiVersion
#endif

namespace {

class StubController : public contract::LevelControllerContract {
 public:
  StubController() : contract::LevelControllerContract(2) {
    addLabel("start", 1);
    addLabel("cong", 2);
    setArtRect({0, 0, 480, 800});
    stop();
  }
  void soundreset() override { pausevar = false; }
  engine::TextField* txtCoins() override { return nullptr; }
  engine::Clip* sharedPopup() override { return nullptr; }
  // Tests hold the controller through the contract, so the recorded hand-shake is read by name
  // here. Other names give a default value.
  amf3::Value stateValue(const std::string& name) const override {
    if (name == "getAccessCount") return getAccessCount;
    if (name == "languge") return language;
    return {};
  }
  std::vector<int> inventoryPictures() const override { return {}; }
  std::string clockText() const override { return "0:0"; }

  int getAccessCount = 0;
  std::string language;
};

class StubRoot : public contract::LevelRootContract {
 public:
  StubRoot() : contract::LevelRootContract(1) {
    controller_ = std::make_shared<StubController>();
    controller_->setName("gameMc");
    addChild(controller_);
  }
  // The language is stored before the host is answered, so it can already be read during
  // responseFun. The slot is taken after the answer and the count goes up last, so a count of 1
  // means one hand-shake ran to its end.
  void getAccess(contract::HostShellContract* host, const contract::LevelOptions&,
                 const std::string& languge) override {
    controller_->language = languge;
    host->responseFun();
    controller_->sharedobj.data = host->Game[STUB_LEVEL];
    ++controller_->getAccessCount;
  }
  contract::LevelControllerContract* gameMc() override { return controller_.get(); }
  int levelNumber() const override { return STUB_LEVEL; }

 private:
  std::shared_ptr<StubController> controller_;
};

// Each call makes a new root owned by the caller's pointer. Its code and deleter live in this
// library, which must stay mapped until the last pointer to it is gone.
void makeRoot(std::shared_ptr<contract::LevelRootContract>* out) {
  *out = std::make_shared<StubRoot>();
}

const contract::LevelModuleInfo kInfo{STUB_ABI, STUB_LEVEL, &makeRoot};

#ifdef STUB_MARKER
// Runs as the library is mapped, before anything of it is called.
__attribute__((constructor)) void leaveMarker() {
  if (std::FILE* marker = std::fopen(STUB_MARKER, "w")) std::fclose(marker);
}
#endif

}  // namespace

#ifndef STUB_NO_ENTRY
// C linkage keeps the name unmangled for lookup by string, and default visibility exports it even
// from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const contract::LevelModuleInfo*
quarrowin_level_module() {
  return &kInfo;
}
#else
// Gives a library that can be loaded but lacks the expected entry name.
extern "C" __attribute__((visibility("default"))) int quarrowin_something_else() {
  return kInfo.levelNumber;
}
#endif
