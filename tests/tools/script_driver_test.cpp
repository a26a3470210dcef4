/*
 * Tests the script driver against a small program held in memory. FakeTarget puts a few objects on
 * the stage of a real engine and answers the remaining queries with fixed values, so a script's
 * outcome is known beforehand. The parameterised cases each run one script and check the exit
 * status and a fragment of the output. The separate tests cover taps reaching their object, the
 * text form of values and the save dump.
 */
#include "tools/driver/script_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/shapes.h"

namespace {

// A stage with a button that counts taps and a box that follows drags.
class FakeTarget : public driver::DriverTarget {
 public:
  FakeTarget() {
    auto panel = engine::make<engine::DisplayObject>();
    panel->setName("panel");
    // The button covers 100 to 200 across and 100 to 150 down within the panel, so a tap at its
    // centre lands on 150, 125 there.
    auto button = engine::make<engine::Shape>(engine::Rect{0, 0, 100, 50}, nullptr);
    button->setName("ok");
    button->x = 100;
    button->y = 100;
    // The handler keeps this, so the FakeTarget has to stay at the same address while its stage
    // can still deliver clicks.
    button->on(engine::EventType::Click, "count", [this](engine::Event&) { ++taps; });
    panel->addChild(button);
    auto hidden = engine::make<engine::Shape>(engine::Rect{0, 0, 10, 10}, nullptr);
    hidden->setName("secret");
    // It stays in the tree and can still be found by path, which separates "found hidden" from
    // "nothing matches" in the cases below.
    hidden->visible = false;
    panel->addChild(hidden);
    auto label = engine::make<engine::TextField>(engine::Rect{0, 0, 100, 20}, engine::TextStyle{},
                                                 "Hello there");
    label->setName("label");
    panel->addChild(label);
    engine_.stage().addChild(panel);
  }
  engine::Engine& engine() override { return engine_; }
  void advance(std::int64_t ms) override { engine_.advanceBy(ms); }
  std::string screenLabel() override { return "title"; }
  int loadedLevelNumber() override { return 0; }
  // With no controller, "expect scene" has to report "(no level)"; the last case relies on it.
  contract::LevelControllerContract* levelController() override { return nullptr; }
  contract::HostShellContract* host() override { return nullptr; }
  void backKey() override { ++backs; }
  void focusLost() override {}
  void focusBack() override {}
  bool advertClose() override { return false; }
  void moveWallClock(double) override {}
  void setNextRandom(double) override {}
  std::string screenshot(const std::filesystem::path&) override { return {}; }
  // The nested object gives the scripts a two-step path, Game41/labelname, beside the top-level
  // keys tcoin and effectsoundoff. Keys left out here, such as Game41/timeCount, serve the
  // missing-key cases.
  std::optional<amf3::Value> saveFileRecord() override {
    auto record = amf3::makeObject();
    auto level = amf3::makeObject();
    level->set("labelname", "zoom12");
    record->set("Game41", level);
    record->set("tcoin", 25);
    record->set("effectsoundoff", true);
    return amf3::Value(record);
  }
  std::filesystem::path analyticsFile() override { return {}; }
  std::vector<std::string> soundsPlayed() override { return {"arrowsnd_1"}; }

  int taps = 0;
  int backs = 0;

 private:
  engine::Engine engine_;
};

// An empty messagePart is found in any output, so such a case checks the status alone.
struct Case {
  const char* script;
  int status;
  const char* messagePart;
};

class ScriptDriverTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptDriverTest, RunsOrStopsAtTheFailingLine) {
  FakeTarget target;
  std::ostringstream out;
  driver::ScriptDriver driver(target, out);
  std::istringstream script(GetParam().script);
  // The output is attached to a failure because it holds the driver's own message with the script
  // line that stopped it.
  EXPECT_EQ(driver.run(script, "play.txt"), GetParam().status) << out.str();
  EXPECT_NE(out.str().find(GetParam().messagePart), std::string::npos) << out.str();
}

// Line numbers in the expected messages count from 1: "fly away" is the third line of its script,
// hence play.txt:3. The label is looked up both as panel/label and by its bare name, and the
// wanted text is given with and without quotes.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptDriverTest,
    ::testing::Values(Case{"# comment\n\necho hi\nexpect screen title\n", 0, "hi"},
                      Case{"expect screen levelselect\n", 1,
                           "play.txt:1: expected screen levelselect, found title"},
                      Case{"tap panel/ok\nexpect visible panel/ok\nexpect hidden panel/secret\n", 0,
                           ""},
                      Case{"tap panel/nothing\n", 1, "play.txt:1: nothing matches panel/nothing"},
                      Case{"expect visible panel/secret\n", 1, "found hidden"},
                      Case{"expect text panel/label Hello there\n", 0, ""},
                      Case{"expect text label \"Hello\"\n", 1, "found \"Hello there\""},
                      Case{"expect save Game41/labelname zoom12\nexpect save tcoin 25\n"
                           "expect save effectsoundoff true\n",
                           0, ""},
                      Case{"expect save Game41/timeCount 3\n", 1, "no such key"},
                      Case{"expect unsaved Game41/timeCount\nexpect unsaved Game1\n", 0, ""},
                      Case{"expect unsaved Game41/labelname\n", 1,
                           "expected no Game41/labelname in the save file, found zoom12"},
                      Case{"expect sound arrowsnd_1\n", 0, ""},
                      Case{"wait 1000\nkey back\nfly away\n", 1, "play.txt:3: unknown command fly"},
                      Case{"expect scene main1\n", 1, "found (no level)"}));

// A bare name and a full path must lead to the same button, so the two taps bring its counter to
// 2.
TEST(ScriptDriver, TapReachesTheObjectUnderItsCentre) {
  FakeTarget target;
  std::ostringstream out;
  driver::ScriptDriver driver(target, out);
  std::istringstream script("tap ok\ntap panel/ok\nkey back\n");
  ASSERT_EQ(driver.run(script, "s"), 0) << out.str();
  EXPECT_EQ(target.taps, 2);
  EXPECT_EQ(target.backs, 1);
}

// Whole doubles lose their decimals, so 86401.0 reads 86401, while 0.5 keeps its fraction. Strings
// stand without quotes, inside arrays as well.
TEST(ScriptDriver, ValueTextForms) {
  EXPECT_EQ(driver::valueText(amf3::Value(true)), "true");
  EXPECT_EQ(driver::valueText(amf3::Value(86401.0)), "86401");
  EXPECT_EQ(driver::valueText(amf3::Value(0.5)), "0.5");
  EXPECT_EQ(driver::valueText(amf3::Value("3")), "3");
  EXPECT_EQ(driver::valueText(amf3::Value(amf3::makeArray({true, true, 7, "i7"}))),
            "[true, true, 7, i7]");
}

}  // namespace

namespace {

TEST(ScriptDriver, DumpSavePrintsTheRecordAsJson) {
  FakeTarget target;
  std::ostringstream out;
  driver::ScriptDriver driver(target, out);
  std::istringstream script("dump save\n");
  ASSERT_EQ(driver.run(script, "s"), 0) << out.str();
  // Unlike valueText, the JSON form puts quotes around keys and strings, but the number 25 stays
  // bare.
  EXPECT_NE(out.str().find("\"labelname\": \"zoom12\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"tcoin\": 25"), std::string::npos) << out.str();
}

}  // namespace
