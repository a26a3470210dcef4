// Level 81 played from a new game to the completion screen through the built
// module, with taps, drags and waits only; and continued at a few points.
#include <gtest/gtest.h>

#include "tests/levels/level81/level81_playthrough.h"

namespace level81_test {
namespace {

class Level81Playthrough : public ::testing::Test {
 public:
  Level81Playthrough() : module(QUARROWIN_LEVEL81_MODULE) { engine.setAudio(&audio); }
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  Module module;
  Snap none = [](const std::string&) {};
};

void expectCompleted(Driver& d, FakeHost& host, int coinsBefore) {
  EXPECT_EQ(d.scene(), "cong");
  auto* score = dynamic_cast<engine::TextField*>(d.screenObject("score"));
  ASSERT_NE(score, nullptr);
  EXPECT_FALSE(score->text().empty());
  EXPECT_GT(std::stoi(score->text()), 1000);
  // The rating check, then the level's completion with its number.
  auto check = std::find(host.calls.begin(), host.calls.end(), "checkRFun");
  auto done = std::find(host.calls.begin(), host.calls.end(), "shared_object 81");
  ASSERT_NE(check, host.calls.end());
  ASSERT_NE(done, host.calls.end());
  EXPECT_LT(check - host.calls.begin(), done - host.calls.begin());
  // The host's slot is empty again: no game left to continue.
  EXPECT_FALSE(host.Game[81]->has("saved"));
  EXPECT_LE(host.totalCoins, coinsBefore);
}

TEST_F(Level81Playthrough, NewGameToTheCompletionScreen) {
  Driver d(module, engine, host);
  d.newGame();
  ASSERT_EQ(d.scene(), "main1");
  int coins = host.totalCoins;
  try {
    firstHalf(d, none);
    secondHalf(d, none);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  expectCompleted(d, host, coins);
  EXPECT_EQ(host.totalCoins, coins - 5);  // one paid hint
  // Every effect the level plays is its own, under the level's suffix.
  for (const char* sound : {"arrowsnd_81", "itemcollect_81", "click_81", "slide_81", "dopen_81",
                            "copen_81", "door_open_81"})
    EXPECT_GT(audio.plays(sound), 0) << sound;
}

TEST_F(Level81Playthrough, ContinuedHalfwayAfterAReloadFinishesTheGame) {
  {
    Driver d(module, engine, host);
    d.newGame();
    try {
      firstHalf(d, none);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    ASSERT_TRUE(host.Game[81]->has("saved"));
  }
  Driver d(module, engine, host);
  ASSERT_TRUE(d.shown("continuebtn"));
  d.continueGame();
  EXPECT_EQ(d.scene(), "main2");
  EXPECT_TRUE(d.holds(14));
  EXPECT_TRUE(d.holds(15));
  try {
    secondHalf(d, none);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  expectCompleted(d, host, 100);
  // The next start offers no continue.
  d.load();
  EXPECT_FALSE(d.shown("continuebtn"));
}

TEST_F(Level81Playthrough, LeftInsideAnInnerViewContinuesWhereItWasOpened) {
  {
    Driver d(module, engine, host);
    d.newGame();
    d.go({"main4", "main3", "zoom6"});
    d.take({"pt6"});
    d.back();
    d.pressItem(6);
    ASSERT_EQ(d.scene(), "iner1");
  }
  Driver d(module, engine, host);
  d.continueGame();
  EXPECT_EQ(d.scene(), "main3");
  EXPECT_TRUE(d.holds(6));
  EXPECT_TRUE(d.shown("i1"));
}

TEST_F(Level81Playthrough, LeftAfterTheDoorOpenedTheLevelEndsOnContinue) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", "main2");
  r->set("finalkey_hitted", true);
  r->set("timeCount", 500);
  host.Game[81] = r;
  Driver d(module, engine, host);
  d.continueGame();
  EXPECT_EQ(d.scene(), "main2");
  // No input is taken on the way out.
  d.wait(1000);
  EXPECT_FALSE(d.gm().mouseChildren);
  d.wait(1500);
  EXPECT_EQ(d.scene(), "cong");
  auto* score = dynamic_cast<engine::TextField*>(d.screenObject("score"));
  ASSERT_NE(score, nullptr);
  // 1000 + 1000000 / t, t a little over the 500 s saved by the time it ends.
  int shown = std::stoi(score->text());
  bool matches = false;
  for (int t = 500; t <= 504; ++t)
    matches = matches || shown == 1000 + static_cast<int>(1000000.0 / t + 0.5);
  EXPECT_TRUE(matches) << shown;
}

}  // namespace
}  // namespace level81_test
