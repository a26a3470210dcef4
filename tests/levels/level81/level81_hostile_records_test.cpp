#include <gtest/gtest.h>

#include "levels/level81/level81_definition.h"
#include "platform/offscreen.h"
#include "tests/levels/level81/level81_playthrough.h"
#include "tests/levels/support/hostile_records.h"

namespace level81_test {
namespace {

// Games continued from records the game could never have written: each must
// open a view the player can leave, with a running clock.
class Level81HostileRecord : public ::testing::Test {
 protected:
  Level81HostileRecord() { engine.setAudio(&audio); }

  // The record of a game played through its first half.
  contract::Record midGame() {
    Driver& g = reload();
    g.newGame();
    firstHalf(g, [](const std::string&) {});
    return level_test::copyOf(*host.Game[81]);
  }
  Driver& reload() {
    d = std::make_unique<Driver>(module, engine, host);
    return *d;
  }

  Module module{QUARROWIN_LEVEL81_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::unique_ptr<Driver> d;
};

TEST_F(Level81HostileRecord, NoRecordStrandsThePlayer) {
  contract::Record base = midGame();
  platform::Offscreen screen(120, 200);
  level_test::HostileLevel level{level81::definition()};
  level.draw = [&] { screen.render(engine); };
  std::vector<level_test::HostileCase> cases = level_test::commonCases(*level.definition);
  cases.push_back(
      {"every slot holding the last item", [](amf3::Object& r) {
         int last = level81::definition()->itemCount();
         for (int n = 1; n <= 66; ++n)
           r.set(numbered("inven", n), amf3::makeArray({true, true, last, numbered("i", last)}));
       }});
  level_test::runHostileRecords(
      level, *base, cases, 300, [this]() -> level_test::LevelDriver& { return reload(); },
      [this](contract::Record r) { host.Game[81] = std::move(r); });
}

}  // namespace
}  // namespace level81_test
