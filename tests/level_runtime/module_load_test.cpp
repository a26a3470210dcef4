#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

// Loads a built level module the way the host does.
class Module {
 public:
  explicit Module(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (handle_) dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  const contract::LevelModuleInfo* info() const {
    if (!handle_) return nullptr;
    auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle_, QUARROWIN_LEVEL_ENTRY_NAME));
    return entry ? entry() : nullptr;
  }
  std::string error() const { return handle_ ? "" : dlerror(); }

 private:
  void* handle_;
};

struct ModuleCase {
  const char* path;
  int number;
  const char* playButton = "playbtn";
};

class ModuleLoadTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleLoadTest, RootPlaysThroughStartInstructionsAndRoom) {
  const ModuleCase c = GetParam();
  Module module(c.path);
  ASSERT_TRUE(module.info()) << module.error();
  const contract::LevelModuleInfo* info = module.info();
  EXPECT_EQ(info->abiVersion, contract::kLevelAbiVersion);
  EXPECT_EQ(info->levelNumber, c.number);
  {
    RecordingAudio audio;
    engine::Engine engine;
    engine.setAudio(&audio);
    FakeHost host;
    host.level = c.number;
    std::shared_ptr<contract::LevelRootContract> root;
    info->makeRoot(&root);
    ASSERT_TRUE(root);
    engine.stage().addChild(root);
    root->getAccess(&host, {}, "english");
    EXPECT_EQ(root->levelNumber(), c.number);
    auto* gm = root->gameMc();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->currentLabel(), "start");
    auto tap = [&](const std::string& name) {
      auto* o = gm->findDescendant(name);
      ASSERT_NE(o, nullptr) << name;
      // A button that answers the press may be gone by the release.
      engine::Point at = o->stageBounds().center();
      engine.pointerDown(at);
      engine.pointerUp(at);
    };
    tap(c.playButton);
    EXPECT_EQ(gm->currentLabel(), "inst");
    EXPECT_EQ(host.count("storeData1"), 1);
    engine.advanceBy(1000);  // a back button that animates in stands still by then
    tap("backbtn");
    engine.advanceBy(1005);  // play starts at once or 5 ms later
    EXPECT_EQ(gm->currentLabel(), "main1");
    EXPECT_EQ(gm->clockText(), "00:01");
    EXPECT_EQ(gm->stateValue("currentlabel").asString(), "main1");
    EXPECT_TRUE(gm->stateValue("no_such_member").isUndefined());
    EXPECT_NE(gm->txtCoins(), nullptr);
    root->removeFromParent();
  }
}

std::vector<ModuleCase> builtModules() {
  std::vector<ModuleCase> out{{QUARROWIN_TEST_LEVEL_MODULE, 7}};
#ifdef QUARROWIN_LEVEL41_MODULE
  out.push_back({QUARROWIN_LEVEL41_MODULE, 41, "btnPlay"});
#endif
#ifdef QUARROWIN_LEVEL81_MODULE
  out.push_back({QUARROWIN_LEVEL81_MODULE, 81});
#endif
  return out;
}

INSTANTIATE_TEST_SUITE_P(Built, ModuleLoadTest, ::testing::ValuesIn(builtModules()));

}  // namespace
}  // namespace runtime_test
