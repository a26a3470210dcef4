/*
 * Plays level 1 through once with a recording host and recording audio, then checks the score, the
 * emptied record and the sounds that were played.
 */
#include <gtest/gtest.h>

#include "tests/levels/level1/level1_playthrough.h"

namespace level1_test {
namespace {

class Level1Game : public ::testing::Test {
 protected:
  Level1Game() { engine.setAudio(&audio); }
  Module module{QUARROWIN_LEVEL1_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
};

TEST_F(Level1Game, NewGamePlaysThroughToTheCompletionScreen) {
  Driver d(module, engine, host);
  std::vector<std::string> seen;
  // An exception from the script becomes a test failure with its message, and FAIL returns before
  // the checks of the end state.
  try {
    playToEnd(d, [&](const std::string& at) { seen.push_back(at); });
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  EXPECT_EQ(d.scene(), "cong");
  // The cast gives null for a missing object as well as for one that is no text field, so one
  // assertion covers both.
  auto* score = dynamic_cast<engine::TextField*>(d.gm().findDescendant("score"));
  ASSERT_NE(score, nullptr);
  EXPECT_FALSE(score->text().empty());
  EXPECT_GT(std::stoi(score->text()), 1000);
  // The completion screen hands an empty record to the host and reports the level.
  EXPECT_FALSE(host.Game[1]->has("saved"));
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "shared_object 1"), host.calls.end());
  EXPECT_NE(std::find(audio.played.begin(), audio.played.end(), "itemcollect_1"),
            audio.played.end());
  EXPECT_NE(std::find(audio.played.begin(), audio.played.end(), "arrowsnd_1"), audio.played.end());
}

}  // namespace
}  // namespace level1_test
