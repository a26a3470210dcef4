#include "engine/frame_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/engine.h"
#include "engine/shapes.h"
#include "tests/engine/test_tree.h"

namespace {

using engine::Clip;
using engine::make;
using engine::TextField;
using Log = std::vector<std::string>;

class FrameOrderTest : public testing::Test {
 protected:
  engine::Engine engine;
  Log log;

  // A child that logs its making, its first frame and its leaving the stage.
  Clip::Factory logged(const std::string& name) {
    return [this, name] {
      log.push_back("make " + name);
      auto c = make<Clip>(1);
      c->setFrameAction(1, [this, name] { log.push_back("first frame " + name); });
      c->on(engine::EventType::RemovedFromStage, "log",
            [this, name](engine::Event&) { log.push_back("exit " + name); });
      return c;
    };
  }
  static Clip::Factory field(const std::string& name, const std::string& text = "0") {
    return [name, text] {
      return make<TextField>(engine::Rect{0, 0, 50, 20}, engine::TextStyle{}, text);
    };
  }
  static std::string textAt(const engine::DisplayObject& root, const std::string& path) {
    auto* f = root.find<TextField>(path);
    return f ? f->text() : "(none)";
  }
};

TEST_F(FrameOrderTest, AFrameChangeRunsExitEnterActionThenTheChangesItAskedFor) {
  auto other = make<Clip>(2);
  other->stop();
  other->setFrameAction(2, [&] { log.push_back("other action 2"); });
  auto clip = make<Clip>(2);
  clip->stop();
  clip->place("a", 1, 1, logged("a"));
  clip->place("b", 2, 2, logged("b"));
  clip->setFrameAction(2, [&] {
    other->gotoAndStop(2);
    log.push_back("action 2, other on " + std::to_string(other->currentFrame()));
  });
  engine.stage().addChild(other);
  engine.stage().addChild(clip);
  log.clear();
  clip->gotoAndStop(2);
  EXPECT_EQ(log,
            (Log{"exit a", "make b", "first frame b", "action 2, other on 1", "other action 2"}));
  EXPECT_FALSE(engine.frames().inAction());
}

TEST_F(FrameOrderTest, WorkAfterChangesWaitsForEveryChangeTheyLeadTo) {
  // Frame 3 goes straight back to frame 1, as a panel that starts afresh does.
  auto panel = make<Clip>(3);
  panel->stop();
  panel->setFrameAction(3, [&] { panel->gotoAndStop(1); });
  panel->setFrameAction(1, [&] { log.push_back("panel 1"); });
  auto host = make<Clip>(2);
  host->stop();
  host->setFrameAction(2, [&] {
    panel->gotoAndStop(3);
    engine::afterFrameChanges(
        [&] { log.push_back("after, panel on " + std::to_string(panel->currentFrame())); });
    log.push_back("host action");
  });
  engine.stage().addChild(host);
  engine.stage().addChild(panel);
  log.clear();
  host->gotoAndStop(2);
  EXPECT_EQ(log, (Log{"host action", "panel 1", "after, panel on 1"}));
  log.clear();
  engine::afterFrameChanges([&] { log.push_back("at once"); });
  EXPECT_EQ(log, Log{"at once"}) << "nothing running: no reason to wait";
}

// Code sets a frame and then writes its texts; inside an action the change
// waits, and the texts still show on the frame that was set.
TEST_F(FrameOrderTest, TextsWrittenWhileAChangeWaitsShowOnTheNewFrame) {
  struct Case {
    const char* name;
    bool insideAction;
    const char* path;  // the field written, also its path on the new frame
  };
  const Case cases[] = {
      {"at once", false, "txtCoins"},
      {"waiting", true, "txtCoins"},
      {"waiting, nested field", true, "balance/txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = make<Clip>(2);
    panel->stop();
    panel->place("txtCoins", 1, 1, field("txtCoins"));
    panel->place("txtCoins", 2, 2, field("txtCoins"));
    for (int frame : {1, 2})
      panel->place("balance", frame, frame, [] {
        auto holder = make<Clip>(1);
        holder->place("txt", 1, 1, field("txt"));
        return holder;
      });
    engine.stage().addChild(panel);
    panel->gotoAndStop(2);
    auto open = [&] {
      panel->gotoAndStop(1);
      panel->find<TextField>(c.path)->setText("50");
    };
    if (c.insideAction)
      engine.frames().runAction(open);
    else
      open();
    EXPECT_EQ(panel->currentFrame(), 1);
    EXPECT_EQ(textAt(*panel, c.path), "50");
    panel->removeFromParent();
  }
}

TEST_F(FrameOrderTest, AWaitingChangeKeepsOnlyTextsWrittenAfterItWasAskedAndNotWrittenAgain) {
  auto panel = make<Clip>(3);
  panel->stop();
  for (int frame : {1, 2, 3}) panel->place("txt", frame, frame, field("txt", "new"));
  panel->place("kept", 1, 3, field("kept"));
  std::string writtenByFrame3 = "";
  panel->setFrameAction(3, [&] {
    if (!writtenByFrame3.empty()) panel->find<TextField>("txt")->setText(writtenByFrame3);
  });
  engine.stage().addChild(panel);

  // Written before the change was asked: the old frame's text goes with it.
  engine.frames().runAction([&] {
    panel->find<TextField>("txt")->setText("before");
    panel->gotoAndStop(2);
  });
  EXPECT_EQ(textAt(*panel, "txt"), "new");

  // The new frame writes the field itself, later: its own text stands.
  writtenByFrame3 = "from frame 3";
  engine.frames().runAction([&] {
    panel->gotoAndStop(3);
    panel->find<TextField>("txt")->setText("meanwhile");
  });
  EXPECT_EQ(textAt(*panel, "txt"), "from frame 3");

  // A field on both frames is the same one and keeps what was written.
  auto* kept = panel->find<TextField>("kept");
  engine.frames().runAction([&] {
    panel->gotoAndStop(1);
    kept->setText("kept");
  });
  EXPECT_EQ(panel->find<TextField>("kept"), kept);
  EXPECT_EQ(kept->text(), "kept");
  EXPECT_EQ(textAt(*panel, "txt"), "new");
}

// A change to a frame that moves on at once (3, then 1) still shows the text
// on the frame the clip ends on.
TEST_F(FrameOrderTest, TextsFollowAWaitingChangeThatMovesOnAtOnce) {
  auto panel = make<Clip>(3);
  panel->stop();
  panel->place("txtCoins", 1, 1, field("txtCoins"));
  panel->place("txtCoins", 2, 2, field("txtCoins"));
  panel->setFrameAction(3, [&] { panel->gotoAndStop(1); });
  engine.stage().addChild(panel);
  panel->gotoAndStop(2);
  engine.frames().runAction([&] {
    panel->gotoAndStop(3);
    panel->find<TextField>("txtCoins")->setText("30");
  });
  EXPECT_EQ(panel->currentFrame(), 1);
  EXPECT_EQ(textAt(*panel, "txtCoins"), "30");
}

}  // namespace
