// A crash during play loses at most the last second: the real game, headless,
// plays level 1 from a script and is killed (SIGKILL) at random moments, a
// hundred times; each start continues from what the file holds.
//
// The play is cut into steps, each one action that changes the level's record
// (a pick-up, a scene change, a solved lock), followed by 1.1 s of play, a
// read of the save file (which waits for any save on its way to the disk) and
// the line "verified K". After each kill:
//  - the file decodes, and its level record (the play clock aside) is the
//    record after some step k of a run without kills: never a mix of two;
//  - k is at least the last step the game had verified before it was killed,
//    so no step older than a second was lost;
//  - the next start opens the level, continues (the saved scene, the
//    inventory), and plays steps k + 1 ... with every expectation met.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "amf3/json.h"
#include "host/save/save_file.h"
#include "tests/host/app/game_process.h"

namespace app::test {
namespace {

// Room 1 of level 1 up to the hammer, one change of the record a step.
const std::vector<std::vector<std::string>> kSteps = {
    {"tap zoom2", "wait 100"},
    {"tap bow", "wait 800"},
    {"tap bigrope", "wait 800"},
    {"tap downbtn", "wait 100"},
    {"tap zoom11", "wait 100"},
    {"tap smallrope", "wait 800"},
    {"tap cluepaper1", "wait 800"},
    {"tap downbtn", "wait 100"},
    {"tap zoom7", "wait 100"},
    {"tap arrow", "wait 800"},
    {"tap downbtn", "wait 100"},
    {"tap zoom1", "wait 100"},
    {"tap matchbox", "wait 800"},
    {"tap zoom8", "wait 100"},
    {"tap downbtn", "wait 100"},  // back to the desk it was opened from
    {"tap zoom9", "wait 100"},
    // The dials are not kept; the lock's opening is.
    {"tap lock1/n1", "wait 50", "tap lock1/n2", "wait 50", "tap lock1/n2", "wait 50",
     "tap lock1/n4", "wait 50", "tap lock1/n4", "wait 50", "tap lock1/n4", "wait 1500"},
    {"tap lock1/mc", "wait 800"},
    {"tap downbtn", "wait 100"},
    {"tap downbtn", "wait 100"},
    {"tap zoom14", "wait 100"},
    {"tap shoe", "wait 800"},
    {"tap downbtn", "wait 100"},
    {"tap zoom21", "wait 100"},
    {"tap hammer", "wait 800"},
    {"tap downbtn", "wait 100"},
};
constexpr int kNoStep = -1;  // no game in progress yet

// The level's record as the file holds it, the play clock aside; empty when
// the level has no game in progress.
std::string levelProgress(const amf3::ObjectPtr& save) {
  if (!save) return "";
  auto level = save->value("Game1").asObject();
  if (!level || !level->has("saved")) return "";
  amf3::Object progress = *level;
  progress.erase("timeCount");
  return amf3::toJson(amf3::Value{std::make_shared<amf3::Object>(progress)}, 0);
}

// From the start of the game to level 1's first room in play: the language
// page only before it was confirmed, the new-game panel while it is offered,
// and continue when a game is in progress, a new game otherwise.
std::string scriptFrom(const amf3::ObjectPtr& save, int firstStep) {
  std::ostringstream s;
  s << "wait 5000\ntap Titlecontinue34\n";
  if (!save || !save->value("LangEnter").asBool()) s << "expect screen lang\ntap Titlecontinue\n";
  s << "expect screen levelselect\n";
  if (save && save->value("newGift").asBool() && save->value("newgame_num").asInt() < 3 &&
      !save->value("newgame_opened").asBool())
    s << "tap newGame_panel/closebtn\n";
  s << "tap b1\nexpect screen g2\ntap L1\nwait 3000\nexpect level 1\n";
  if (levelProgress(save).empty())
    s << "tap playbtn\nwait 100\ntap backbtn\nwait 200\nexpect scene main1\n"
      << "wait 1100\nexpect save Game1/saved saved\n";
  else
    s << "tap continuebtn\nwait 300\n";
  for (int k = firstStep; k < static_cast<int>(kSteps.size()); ++k) {
    for (const auto& line : kSteps[static_cast<std::size_t>(k)]) s << line << "\n";
    s << "wait 1100\nexpect save Game1/saved saved\necho verified " << k << "\n";
  }
  return s.str();
}

amf3::ObjectPtr savedRecord(const std::filesystem::path& data) {
  host::ReadResult r = host::SaveFile(data).read();
  return r.status == host::ReadStatus::Ok ? r.record : nullptr;
}

class KillDuringPlay : public ::testing::Test {
 protected:
  std::filesystem::path writeScript(const std::string& text) {
    auto path = scratch_.path() / "play.txt";
    std::ofstream(path) << text;
    return path;
  }
  // Runs to the end of the script; the exit status.
  int runToTheEnd(const std::filesystem::path& data, const std::string& script) {
    GameProcess game(data, writeScript(script), scratch_.path() / "game.err");
    while (game.readLine(60'000)) {
    }
    return game.wait();
  }
  std::string errors() { return slurp(scratch_.path() / "game.err"); }

  host::test::TempDir scratch_;
};

TEST_F(KillDuringPlay, EachRestartContinuesFromTheLastSecond) {
  // The record after each step, from a run without kills: a start and one step
  // each time, which also shows that continuing works from every step.
  const auto reference = scratch_.path() / "reference";
  std::vector<std::string> after;  // after[k]: the level's record after step k
  ASSERT_EQ(runToTheEnd(reference, scriptFrom(nullptr, static_cast<int>(kSteps.size()))), 0)
      << errors();
  const std::string newGame = levelProgress(savedRecord(reference));
  ASSERT_FALSE(newGame.empty());
  for (int k = 0; k < static_cast<int>(kSteps.size()); ++k) {
    std::string script = scriptFrom(savedRecord(reference), k);
    script = script.substr(0, script.find("echo verified " + std::to_string(k)));
    ASSERT_EQ(runToTheEnd(reference, script), 0) << "step " << k << "\n" << errors();
    after.push_back(levelProgress(savedRecord(reference)));
    ASSERT_NE(after.back(), k == 0 ? newGame : after[after.size() - 2])
        << "step " << k << " saved nothing";
  }
  auto stepOf = [&](const std::string& progress) {
    if (progress.empty() || progress == newGame) return kNoStep;
    for (int k = static_cast<int>(after.size()) - 1; k >= 0; --k)
      if (after[static_cast<std::size_t>(k)] == progress) return k;
    return -2;  // a record no step leads to
  };

  const auto data = scratch_.path() / "data";
  std::mt19937 random(77);
  int kills = 0, lostNothing = 0, finished = 0;
  for (int round = 0; kills < 100 && round < 1000; ++round) {
    amf3::ObjectPtr save = savedRecord(data);
    int done = stepOf(levelProgress(save));
    if (done == static_cast<int>(kSteps.size()) - 1) {
      // The room is done: the next round starts the level afresh.
      ++finished;
      std::filesystem::remove_all(data);
      continue;
    }
    GameProcess game(data, writeScript(scriptFrom(save, done + 1)), scratch_.path() / "game.err");
    ASSERT_TRUE(game.started());
    // Killed during the start now and then, else after a few steps, at a
    // random moment of the next one (its action, its save, its read).
    int lastVerified = done;
    int stepsToWait = std::uniform_int_distribution<int>(-1, 3)(random);
    if (stepsToWait < 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150'000)(random)));
    } else {
      for (int seen = 0; seen < stepsToWait;) {
        auto line = game.readLine(30'000);
        if (!line) break;
        if (line->rfind("verified ", 0) == 0) {
          lastVerified = std::stoi(line->substr(9));
          ++seen;
        }
      }
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4'000)(random)));
    }
    game.signal(SIGKILL);
    int status = game.wait();
    // Lines that reached the pipe before the kill count too.
    while (auto line = game.readLine(0))
      if (line->rfind("verified ", 0) == 0) lastVerified = std::stoi(line->substr(9));
    ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << "status " << status << "\n" << errors();
    if (status == 128 + SIGKILL) ++kills;  // else it played to the end first

    SCOPED_TRACE("round " + std::to_string(round));
    amf3::ObjectPtr left = savedRecord(data);
    ASSERT_TRUE(left || !std::filesystem::exists(data / "Quarrowin.conf"))
        << "the save is unreadable";
    int step = stepOf(levelProgress(left));
    ASSERT_NE(step, -2) << "a record no step leads to:\n" << levelProgress(left);
    EXPECT_GE(step, lastVerified) << "a verified step was lost";
    lostNothing += step == lastVerified;
  }
  EXPECT_EQ(kills, 100);
  std::printf(
      "%d kills, %d of them with nothing saved after the last verified step; "
      "the room played to its end %d times\n",
      kills, lostNothing, finished);
}

}  // namespace
}  // namespace app::test
