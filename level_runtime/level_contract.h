#pragma once

// The contract between the host and a level module: the host operations and
// fields a level uses, and the root and controller members the host touches.
// Nothing else crosses between the two sides.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "amf3/value.h"
#include "engine/clip.h"
#include "engine/shapes.h"

namespace contract {

// Raised whenever a type below, or an engine type it hands across, changes
// layout or meaning; the host refuses a module built against another version.
constexpr int kLevelAbiVersion = 2;
constexpr int kLevelCount = 108;

// A level's save record: an open key-value record, shared by reference between
// the host's slot and the running level.
using Record = amf3::ObjectPtr;
// Answer of the host's hint and skip panels: true paid, false closed.
using ResultCallback = std::function<void(bool)>;

// Handed to getAccess; levels read none of it.
struct LevelOptions {};

// What a level sees of its host (the host's HostShell derives from it).
class HostShellContract {
 public:
  virtual ~HostShellContract() = default;

  // Slots Game1..Game108 at index 1..108 (index 0 unused); never null.
  std::array<Record, kLevelCount + 1> Game{};
  int totalCoins = 0;
  bool effectsoundoff = true;
  bool dontshow_hintvar = false;
  static constexpr int REQUIRED_HINT_PUZZLE_COINS = 5;

  virtual void responseFun() = 0;
  virtual void storeData1(Record record) = 0;
  virtual void MainMenu() = 0;
  virtual void main_langfun() = 0;
  virtual void shared_object(int levelNumber) = 0;
  virtual void checkRFun() = 0;
  virtual void rFun() = 0;
  virtual void mutefun() = 0;
  virtual void walkthroughFun(int levelNumber) = 0;
  virtual void deductHintPuzzleCoins(int a, int b, ResultCallback callback) = 0;
  virtual void deductSkipPuzzleCoins(int a, int b, ResultCallback callback) = 0;
};

// The controller's live record holder: `data` is the level's save record,
// `clear` hands a new empty one to the host.
struct LevelRecordHolder {
  Record data = amf3::makeObject();
  std::function<void()> clear;
};

// The members of a level controller that the host touches.
class LevelControllerContract : public engine::Clip {
 public:
  using engine::Clip::Clip;

  LevelRecordHolder sharedobj;
  bool pausevar = false;

  virtual void soundreset() = 0;
  // The game screen's coin text, or null while it is not on screen.
  virtual engine::TextField* txtCoins() = 0;
  // The start screen's continue-or-new-game popup with its language-framed
  // children lang1, btnContinue and btnPlay, or null off the start screen.
  virtual engine::Clip* sharedPopup() = 0;

  // Read-only views for the scripted driver and tests.
  // A state member by name ("i4_Hit", "cont1", "timeCount", "currentlabel"),
  // or undefined when the level has no such member.
  virtual amf3::Value stateValue(const std::string& name) const = 0;
  // Picture numbers of the filled slots, in slot order.
  virtual std::vector<int> inventoryPictures() const = 0;
  // The play clock's text as shown ("0:0", "02:06").
  virtual std::string clockText() const = 0;
};

// The outermost object of a level module.
class LevelRootContract : public engine::Clip {
 public:
  using engine::Clip::Clip;

  virtual void getAccess(HostShellContract* host, const LevelOptions& obj,
                         const std::string& languge) = 0;
  virtual LevelControllerContract* gameMc() = 0;
  virtual int levelNumber() const = 0;
};

// What a module exports under the C name below. The host reads abiVersion
// first and touches nothing else when it differs.
struct LevelModuleInfo {
  int abiVersion;
  int levelNumber;
  void (*makeRoot)(std::shared_ptr<LevelRootContract>* out);
};

}  // namespace contract

#define QUARROWIN_LEVEL_ENTRY_NAME "quarrowin_level_module"
extern "C" {
using QuarrowinLevelEntry = const contract::LevelModuleInfo* (*)();
}
