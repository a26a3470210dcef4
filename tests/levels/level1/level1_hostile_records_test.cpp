#include <gtest/gtest.h>

#include "levels/level1/level1_definition.h"
#include "platform/offscreen.h"
#include "tests/levels/level1/level1_playthrough.h"
#include "tests/levels/support/hostile_records.h"

namespace level1_test {
namespace {

// Games continued from records the game could never have written: each must
// open a room or close-up the player can leave, with a running clock.
class Level1HostileRecord : public ::testing::Test {
 protected:
  Level1HostileRecord() { engine.setAudio(&audio); }

  // The record of a game played through half of the first room.
  contract::Record midGame() {
    auto d = std::make_unique<Driver>(module, engine, host);
    startNewGame(*d);
    roomOneFirstHalf(*d, [](const std::string&) {});
    return level_test::copyOf(*host.Game[1]);
  }
  Driver& reload() {
    d = std::make_unique<Driver>(module, engine, host);
    return *d;
  }

  Module module{QUARROWIN_LEVEL1_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::unique_ptr<Driver> d;
};

TEST_F(Level1HostileRecord, NoRecordStrandsThePlayer) {
  contract::Record base = midGame();
  platform::Offscreen screen(120, 200);
  level_test::HostileLevel level{level1::definition()};
  level.draw = [&] { screen.render(engine); };
  std::vector<level_test::HostileCase> cases = level_test::commonCases(*level.definition);
  cases.push_back({"a lock solved whose key was never taken, key used", [](amf3::Object& r) {
                     r.set("puzzlesolved1", true);
                     r.set("key1_taken", false);
                     r.set("i11_Hit", true);
                   }});
  cases.push_back(
      {"the way out reached with the inventory full", [](amf3::Object& r) {
         r.set("i17_Hit", true);
         r.set("labelname", "zoom39");
         for (int n = 1; n <= 66; ++n)
           r.set(level1::named("inven", n),
                 amf3::makeArray({true, true, 1 + n % 41, level1::named("i", 1 + n % 41)}));
       }});
  level_test::runHostileRecords(
      level, *base, cases, 300, [this]() -> level_test::LevelDriver& { return reload(); },
      [this](contract::Record r) { host.Game[1] = std::move(r); });
}

// A coin box's count the game never writes (below none or above full) comes
// back within what the box can hold, so the box and the chain after it still
// work.
TEST_F(Level1HostileRecord, ACoinCountOutOfRangeComesBackWithinTheBox) {
  struct Case {
    amf3::Value saved;
    int restored;
  };
  for (const Case& c : {Case{"5", 4}, Case{"-1", 0}, Case{"99999999999", 0}, Case{9, 4},
                        Case{-3, 0}, Case{1e308, 0}, Case{"x", 0}, Case{"4", 4}}) {
    auto r = amf3::makeObject();
    r->set("saved", "saved");
    r->set("labelname", "zoom39");
    r->set("i35_Hit", true);
    r->set("i36_Hit", true);
    r->set("cont1", c.saved);
    r->set("cont2", "4");
    r->set("inven1", amf3::makeArray({true, true, 17, "i17"}));
    host.Game[1] = r;
    Driver& g = reload();
    g.tap("continuebtn");
    g.wait(200);
    ASSERT_EQ(g.scene(), "zoom39");
    EXPECT_EQ(g.number("cont1"), c.restored) << "saved " << c.saved.asString();
    // The chain takes only with both boxes full.
    try {
      g.drag(17, "A");
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    EXPECT_EQ(g.flag("i17_Hit"), c.restored == 4) << "saved " << c.saved.asString();
  }
}

}  // namespace
}  // namespace level1_test
