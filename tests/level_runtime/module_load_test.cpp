/*
 * Tests built level modules from outside: a module is opened as a shared library, its entry
 * function is found by name, and the level it makes is played through the contract interfaces
 * against a fake host and recorded audio. One route goes from the start screen to the first room;
 * others continue a saved record that is plain, has a hint paid for, or holds nonsense. A module
 * must outlive the roots it makes, since their code lives in the library.
 */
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
  // A copy would close the same handle a second time.
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  const contract::LevelModuleInfo* info() const {
    if (!handle_) return nullptr;
    auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle_, QUARROWIN_LEVEL_ENTRY_NAME));
    return entry ? entry() : nullptr;
  }
  // dlerror tells of the latest failure. info() makes no dl call without a handle, so the message
  // from the failed dlopen is still there when a test prints it.
  std::string error() const { return handle_ ? "" : dlerror(); }

 private:
  void* handle_;
};

struct ModuleCase {
  const char* path;
  int number;
  const char* playButton = "playbtn";
  const char* continueButton = "continuebtn";
};

class ModuleLoadTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleLoadTest, RootPlaysThroughStartInstructionsAndRoom) {
  const ModuleCase c = GetParam();
  // Declared before anything made from it, so it is destroyed last and the library is still loaded
  // when the root goes.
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
    // A failed assertion inside the lambda ends only this tap; the test itself goes on to its next
    // check.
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
    // Either way the clock reads the same: 1005 ms hold one full second of play whether it starts
    // at 0 or at 5 ms.
    engine.advanceBy(1005);  // play starts at once or 5 ms later
    EXPECT_EQ(gm->currentLabel(), "main1");
    EXPECT_EQ(gm->clockText(), "00:01");
    EXPECT_EQ(gm->stateValue("currentlabel").asString(), "main1");
    EXPECT_TRUE(gm->stateValue("no_such_member").isUndefined());
    EXPECT_NE(gm->txtCoins(), nullptr);
    root->removeFromParent();
  }
}

// The test level is always in the list; a numbered level joins only when the build defines the
// path to its module.
std::vector<ModuleCase> builtModules() {
  std::vector<ModuleCase> out{{QUARROWIN_TEST_LEVEL_MODULE, 7}};
#ifdef QUARROWIN_LEVEL1_MODULE
  out.push_back({QUARROWIN_LEVEL1_MODULE, 1});
#endif
#ifdef QUARROWIN_LEVEL41_MODULE
  out.push_back({QUARROWIN_LEVEL41_MODULE, 41, "btnPlay", "btnContinue"});
#endif
#ifdef QUARROWIN_LEVEL81_MODULE
  out.push_back({QUARROWIN_LEVEL81_MODULE, 81});
#endif
  return out;
}

INSTANTIATE_TEST_SUITE_P(Built, ModuleLoadTest, ::testing::ValuesIn(builtModules()));

// A built module's level continued from a record the host holds, through
// the contract only.
class SavedGameInModule {
 public:
  SavedGameInModule(const Module& module, int number, contract::Record record,
                    const char* continueButton = "continuebtn") {
    engine.setAudio(&audio);
    host.level = number;
    host.slot() = std::move(record);
    module.info()->makeRoot(&root);
    engine.stage().addChild(root);
    root->getAccess(&host, {}, "english");
    gm = root->gameMc();
    auto* cont = gm->findDescendant(continueButton);
    // Without a continue button the level stays on its start screen and nothing is asserted here;
    // the caller notices by the label.
    if (!cont) return;
    engine::Point at = cont->stageBounds().center();
    engine.pointerDown(at);
    engine.pointerUp(at);
    engine.advanceBy(5);
  }
  // Takes the root off the stage while engine, host and audio still exist; the members are
  // destroyed after this body, in reverse order.
  ~SavedGameInModule() { root->removeFromParent(); }
  // The badge of hint<N> on the scene shown: 1 shown, 0 hidden, -1 no icon.
  int badge(int hint) const {
    auto* icon = gm->findDescendant(level_runtime::numbered("hint", hint));
    // A hidden icon also ends in -1, so a result of 0 proves that the icon is on screen and just
    // its badge is not.
    auto* badge = icon && icon->effectivelyVisible() ? icon->childByName("reduced") : nullptr;
    return badge ? (badge->visible ? 1 : 0) : -1;
  }

  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::shared_ptr<contract::LevelRootContract> root;
  contract::LevelControllerContract* gm = nullptr;
};

contract::Record savedIn(const std::string& label, int timeCount = 10) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", label);
  r->set("timeCount", timeCount);
  return r;
}

struct HintBadgeCase {
  const char* what;
  const char* path;
  int number;
  const char* scene;  // shows hint<hint> on a fresh game
  int hint;
  bool paid;
  const char* continueButton = "continuebtn";
};

class ModuleHintBadgeTest : public ::testing::TestWithParam<HintBadgeCase> {};

TEST_P(ModuleHintBadgeTest, FreeHintsShowNoPriceAndPaidOnesShowItUntilPaid) {
  const HintBadgeCase c = GetParam();
  Module module(c.path);
  ASSERT_TRUE(module.info()) << module.error();
  {
    // The enclosing block ends this first level before the second is made from the same module.
    SavedGameInModule level(module, c.number, savedIn(c.scene), c.continueButton);
    ASSERT_EQ(level.gm->currentLabel(), c.scene);
    EXPECT_EQ(level.badge(c.hint), c.paid ? 1 : 0);
  }
  auto paidBefore = savedIn(c.scene);
  // The roll entry with the hint's number marks it as paid for. With it set, a paid hint must look
  // like a free one: icon shown, badge hidden.
  paidBefore->set(level_runtime::numbered("roll", c.hint), true);
  SavedGameInModule level(module, c.number, paidBefore, c.continueButton);
  EXPECT_EQ(level.badge(c.hint), 0);
}

std::vector<HintBadgeCase> hintBadgeCases() {
  std::vector<HintBadgeCase> out;
#ifdef QUARROWIN_LEVEL1_MODULE
  out.push_back({"level1_free", QUARROWIN_LEVEL1_MODULE, 1, "zoom4", 1, false});
#endif
#ifdef QUARROWIN_LEVEL41_MODULE
  out.push_back({"level41_paid", QUARROWIN_LEVEL41_MODULE, 41, "zoom4", 1, true, "btnContinue"});
#endif
#ifdef QUARROWIN_LEVEL81_MODULE
  out.push_back({"level81_paid", QUARROWIN_LEVEL81_MODULE, 81, "zoom4", 6, true});
#endif
  return out;
}

INSTANTIATE_TEST_SUITE_P(Built, ModuleHintBadgeTest, ::testing::ValuesIn(hintBadgeCases()),
                         [](const auto& info) { return std::string(info.param.what); });

// A record written by hand: a scene the level lacks, a screen's label or bytes
// that are no text, and a clock far outside the hundred hours a game keeps.
TEST_P(ModuleLoadTest, HostileSavedSceneAndClockContinueInTheFirstRoomAtZero) {
  const ModuleCase c = GetParam();
  Module module(c.path);
  ASSERT_TRUE(module.info()) << module.error();
  for (const char* label : {"zoom999", "cong", "\xc3\x28\xff"}) {
    // One time is the largest 32-bit int, the other is negative. Both must come out as 0 rather
    // than being cut to the nearest limit.
    for (int time : {2147483647, -125}) {
      SavedGameInModule level(module, c.number, savedIn(label, time), c.continueButton);
      EXPECT_EQ(level.gm->currentLabel(), "main1") << label;
      // The bad label is replaced in the host's record as well, not just on screen.
      EXPECT_EQ(level.host.slot()->value("labelname").asString(), "main1");
      EXPECT_EQ(level.gm->stateValue("timeCount").asInt(), 0) << time;
      level.engine.advanceBy(1000);
      EXPECT_EQ(level.gm->clockText(), "00:01") << time;
      EXPECT_EQ(level.host.count("storeData1"), 0);  // the saved game was not replaced
    }
  }
}

}  // namespace
}  // namespace runtime_test
