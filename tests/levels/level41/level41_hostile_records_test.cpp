#include <gtest/gtest.h>

#include "levels/level41/level41_definition.h"
#include "platform/offscreen.h"
#include "tests/levels/level41/level41_fixture.h"
#include "tests/levels/support/hostile_records.h"
#include "tests/levels/support/level_module.h"

namespace level41_test {
namespace {

// Games continued from records the game could never have written: each must
// open a room or close-up the player can leave, with a running clock.
class Level41HostileRecord : public Level41Test {
 protected:
  // The record of a game played into the first room's close-ups.
  contract::Record midGame() {
    load();
    newGame();
    tap("zoom1");
    take("m1zoom1");
    back();
    tap("zoom2");
    tap("m1zoom2/obj1");
    wait(1000);
    back();
    tap("zoom3");
    tap("hint15");
    return level_test::copyOf(*host.Game[41]);
  }
  level_test::LevelDriver& reload() {
    if (root) root->removeFromParent();
    root.reset();
    d.reset();
    d = std::make_unique<level_test::LevelDriver>(built, engine, host);
    return *d;
  }

  level_test::Module built{QUARROWIN_LEVEL41_MODULE};
  std::unique_ptr<level_test::LevelDriver> d;
};

TEST_F(Level41HostileRecord, NoRecordStrandsThePlayer) {
  contract::Record base = midGame();
  platform::Offscreen screen(120, 200);
  level_test::HostileLevel level{level41::definition(), "btnContinue"};
  level.draw = [&] { screen.render(engine); };
  std::vector<level_test::HostileCase> cases = level_test::commonCases(*level.definition);
  cases.push_back({"a lock open whose clue was never seen, the door open", [](amf3::Object& r) {
                     r.set("num1_Corrected", true);
                     r.set("magnifier_taken", false);
                     r.set("door1_open", true);
                   }});
  level_test::runHostileRecords(
      level, *base, cases, 300, [this]() -> level_test::LevelDriver& { return reload(); },
      [this](contract::Record r) { host.Game[41] = std::move(r); });
}

}  // namespace
}  // namespace level41_test
