/*
 * Runs clips through their frames and compares the order of frame actions, the children present
 * and the frame reached with what is expected. A test builds a clip with actions and child
 * factories, puts it on the engine's stage, which enters frame 1, and then moves it by a goto call
 * or by engine ticks. Entering a frame first makes the children placed there and runs their first
 * frames, then runs the clip's own action. A frame change asked for while an action runs is queued
 * and carried out after that action returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/engine.h"
#include "tests/engine/test_tree.h"

namespace {

using engine::Clip;
using engine::ClipPtr;
using engine::make;
using engine_test::nameOf;

using Log = std::vector<std::string>;

class ClipTest : public testing::Test {
 protected:
  engine::Engine engine;
  Log log;

  // A one-frame clip whose first frame writes `name` into the log.
  Clip::Factory logging(const std::string& name) {
    // The name is captured by copy, since the factory and the action it sets both run after
    // logging() has returned and its reference parameter may be gone.
    return [this, name] {
      auto c = make<Clip>(1);
      c->setFrameAction(1, [this, name] { log.push_back(name); });
      return c;
    };
  }
};

TEST_F(ClipTest, ChildrenFirstFramesRunBeforeTheParentsFrameAction) {
  auto scene = make<Clip>(3);
  scene->stop();
  // Logged by addChild below, not by gotoAndStop: a clip that has no frame yet enters frame 1 when
  // it is added.
  scene->setFrameAction(1, [&] { log.push_back("scene:1"); });
  scene->setFrameAction(2, [&] { log.push_back("scene:2"); });
  scene->place("door", 2, 2, [&] {
    auto door = make<Clip>(2);
    door->place("handle", 1, 2, logging("handle:1"));
    door->setFrameAction(1, [&] { log.push_back("door:1"); });
    return door;
  });
  scene->place("lamp", 2, 3, logging("lamp:1"));
  engine.stage().addChild(scene);
  scene->gotoAndStop(2);
  // Placement order, each child's own placements before its action, the parent last.
  EXPECT_EQ(log, (Log{"scene:1", "handle:1", "door:1", "lamp:1", "scene:2"}));
}

TEST_F(ClipTest, PlacedChildrenAreMadeAndDiscardedWithTheirFrames) {
  auto scene = make<Clip>(4);
  scene->stop();
  scene->addLabel("main1", 1);
  // A placement by label lasts until the next label. "zoom2" on frame 4 ends the span of "zoom1",
  // which is why "c" is gone there.
  scene->addLabel("zoom1", 3);
  scene->addLabel("zoom2", 4);
  scene->place("a", 1, 2, [] { return make<Clip>(1); });
  scene->place("b", 2, 3, [] { return make<Clip>(1); });
  scene->place("c", "zoom1", [] { return make<Clip>(1); });  // frame 3 only
  engine.stage().addChild(scene);
  scene->addChild(engine_test::group("dyn"));  // added by code: stays on top

  struct Row {
    int frame;
    std::vector<std::string> children;
  };
  // The rows build on each other: each jump starts from the frame the row before left. The last
  // one goes from 1 straight to 3, so "b" must be made although frame 2, where its range begins,
  // was skipped.
  const std::vector<Row> rows = {
      {2, {"a", "b", "dyn"}}, {3, {"b", "c", "dyn"}}, {4, {"dyn"}},
      {1, {"a", "dyn"}},      {3, {"b", "c", "dyn"}},
  };
  for (const auto& row : rows) {
    scene->gotoAndStop(row.frame);
    std::vector<std::string> names;
    for (const auto& c : scene->children()) names.push_back(c->name());
    EXPECT_EQ(names, row.children) << "frame " << row.frame;
    for (const auto& name : row.children)
      EXPECT_EQ(nameOf(scene->findPath(name)), name) << "frame " << row.frame;
  }
}

TEST_F(ClipTest, AChildKeptAcrossFramesOfItsRangeIsTheSameObjectAndANewOneAfterLeaving) {
  auto scene = make<Clip>(3);
  scene->stop();
  scene->place("a", 1, 2, [] { return make<Clip>(1); });
  engine.stage().addChild(scene);
  // A weak pointer, because a shared one would keep the child alive and expired() below could not
  // become true.
  std::weak_ptr<engine::DisplayObject> first = scene->childByName("a")->ptr();
  scene->gotoAndStop(2);
  EXPECT_EQ(scene->childByName("a"), first.lock().get());
  scene->gotoAndStop(3);
  EXPECT_EQ(scene->childByName("a"), nullptr);
  EXPECT_TRUE(first.expired()) << "a discarded child is released";
  scene->gotoAndStop(1);
  // The first child is known to be released, so this is a new one. Comparing addresses would prove
  // nothing, as freed memory may be used again.
  ASSERT_NE(scene->childByName("a"), nullptr);
  EXPECT_TRUE(scene->childByName("a")->onStage());
}

TEST_F(ClipTest, FindPathFollowsNamesThroughNestedClips) {
  auto root = make<Clip>(1);
  root->place("mcContent", 1, 1, [] {
    auto content = make<Clip>(1);
    content->place("mcContainer", 1, 1, [] {
      auto container = make<Clip>(1);
      container->place("i1", 1, 1, [] { return make<Clip>(3); });
      return container;
    });
    return content;
  });
  engine.stage().addChild(root);
  EXPECT_EQ(nameOf(root->findPath("mcContent/mcContainer/i1")), "i1");
  EXPECT_EQ(nameOf(root->findPath("mcContent/i1")), "i1") << "a step may skip levels";
  EXPECT_EQ(root->findPath("mcContent/missing"), nullptr);
  EXPECT_NE(root->find<Clip>("mcContent/mcContainer/i1"), nullptr);
}

TEST_F(ClipTest, FrameChangeAskedInsideAnActionWaitsUntilItReturns) {
  auto clip = make<Clip>(3);
  clip->stop();
  // running counts the actions now on the call stack and deepest keeps its highest value. If a
  // goto entered its frame at once, the nested action would raise deepest to 2.
  int running = 0, deepest = 0;
  // body is copied into the returned lambda, which outlives this call; the counters are shared by
  // reference and live until the test ends.
  auto guard = [&](auto body) {
    return [&, body] {
      deepest = std::max(deepest, ++running);
      body();
      --running;
    };
  };
  clip->setFrameAction(1, guard([&] {
                         // This request is only queued, so the next line still sees frame 1. Once
                         // the action returns, frame 3 is entered, its action asks for 2 in turn,
                         // and 2 is entered last. The addChild call below returns after the whole
                         // chain is done.
                         clip->gotoAndStop(3);
                         log.push_back("1: still on " + std::to_string(clip->currentFrame()));
                       }));
  clip->setFrameAction(3, guard([&] {
                         clip->gotoAndStop(2);
                         log.push_back("3");
                       }));
  clip->setFrameAction(2, guard([&] { log.push_back("2"); }));
  engine.stage().addChild(clip);
  EXPECT_EQ(log, (Log{"1: still on 1", "3", "2"}));
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(deepest, 1) << "no frame action ran inside another";
  EXPECT_FALSE(engine.frames().inAction());
}

TEST_F(ClipTest, ChildAskingItsParentToMoveWaitsForTheParentsFrameChange) {
  auto scene = make<Clip>(3);
  scene->stop();
  scene->setFrameAction(2, [&] { log.push_back("scene:2"); });
  scene->setFrameAction(3, [&] { log.push_back("scene:3"); });
  scene->place("switch", 2, 2, [&] {
    auto s = make<Clip>(1);
    s->setFrameAction(1, [&] {
      log.push_back("switch:1");
      // Runs while the scene is still entering frame 2, before the scene's own action for it. The
      // request has to wait, or "scene:2" would be logged after "scene:3" or not at all.
      scene->gotoAndStop(3);
    });
    return s;
  });
  engine.stage().addChild(scene);
  scene->gotoAndStop(2);
  EXPECT_EQ(log, (Log{"switch:1", "scene:2", "scene:3"}));
  EXPECT_EQ(scene->currentFrame(), 3);
}

TEST_F(ClipTest, GotoTheShownFrameOnlyChangesPlayback) {
  auto clip = make<Clip>(3);
  int runs = 0;
  clip->setFrameAction(2, [&] { ++runs; });
  engine.stage().addChild(clip);
  clip->gotoAndStop(2);
  clip->gotoAndStop(2);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(clip->isPlaying());
  // The frame is already shown, so its action does not run again, yet the clip goes from stopped
  // to playing.
  clip->gotoAndPlay(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipTest, LabelsAndFrameLimits) {
  auto clip = make<Clip>(5);
  clip->addLabel("open", 2);
  clip->addLabel("end", 4);
  engine.stage().addChild(clip);
  clip->stop();
  struct Row {
    std::string label;  // "" means the frame number below
    int frame;
    int expectFrame;
    std::string currentLabel;
    std::string frameLabel;
  };
  // currentLabel is the last label at or before the frame, so frame 3 still gives "open" from
  // frame 2, while frameLabel is empty unless a label sits on that very frame. Numbers are held
  // within 1 to 5, so 99 gives 5 and -4 gives 1. An unknown label leaves the clip on frame 3.
  const std::vector<Row> rows = {
      {"open", 0, 2, "open", "open"}, {"", 3, 3, "open", ""}, {"nope", 0, 3, "open", ""},
      {"end", 0, 4, "end", "end"},    {"", 99, 5, "end", ""}, {"", -4, 1, "", ""},
  };
  for (const auto& row : rows) {
    if (row.label.empty())
      clip->gotoAndStop(row.frame);
    else
      clip->gotoAndStop(row.label);
    EXPECT_EQ(clip->currentFrame(), row.expectFrame) << row.label << row.frame;
    EXPECT_EQ(clip->currentLabel(), row.currentLabel) << row.label << row.frame;
    EXPECT_EQ(clip->currentFrameLabel(), row.frameLabel) << row.label << row.frame;
  }
  EXPECT_EQ(clip->frameOf("end"), 4);
  // Frames count from 1, so 0 is free to mean that no such label exists.
  EXPECT_EQ(clip->frameOf("nope"), 0);
}

TEST_F(ClipTest, PlaysLoopingOnFrameTicksUntilStopped) {
  auto clip = make<Clip>(3);
  engine.stage().addChild(clip);
  std::vector<int> frames{clip->currentFrame()};
  for (int i = 0; i < 4; ++i) {
    engine.tickFrame();
    frames.push_back(clip->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2}));
  clip->stop();
  engine.tickFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  clip->gotoAndPlay(3);  // entered at once, the next tick moves on
  EXPECT_EQ(clip->currentFrame(), 3);
  engine.tickFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(ClipTest, AStopInTheLastFramesActionHoldsTheClipThere) {
  auto clip = make<Clip>(3);
  clip->setFrameAction(3, [&] { clip->stop(); });
  engine.stage().addChild(clip);
  engine.advanceBy(1000);
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipTest, ClipsOffTheStageDoNotPlay) {
  auto holder = engine_test::group("holder");
  auto clip = make<Clip>(3);
  // Joining a parent is enough to enter frame 1, even away from the stage; playing on from there
  // needs the stage. A clip with no parent reports frame 0, as the next test shows.
  holder->addChild(clip);
  EXPECT_EQ(clip->currentFrame(), 1);
  engine.advanceBy(500);
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(ClipTest, ANeverAddedClipHasNoFrameUntilSentToOne) {
  auto clip = make<Clip>(4);
  int runs = 0;
  clip->setFrameAction(2, [&] { ++runs; });
  EXPECT_EQ(clip->currentFrame(), 0);
  clip->gotoAndStop(2);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(runs, 1);
  engine.stage().addChild(clip);  // keeps the frame it was sent to
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(runs, 1);
}

TEST_F(ClipTest, AnActionThatDropsItsOwnClipFromTheTreeIsSafe) {
  auto scene = make<Clip>(2);
  scene->stop();
  scene->place("bomb", 2, 2, [&] {
    auto bomb = make<Clip>(2);
    bomb->stop();
    // The action holds a raw pointer because a shared one would make the clip own itself through
    // its action and keep it from being released. After the removal the lambda still uses its
    // captures, so they must stay alive until it returns.
    bomb->setFrameAction(2, [&, raw = bomb.get()] {
      raw->removeFromParent();  // the last owner lets go inside the action
      log.push_back("gone");
    });
    return bomb;
  });
  engine.stage().addChild(scene);
  scene->gotoAndStop(2);
  scene->child<Clip>("bomb")->gotoAndStop(2);
  EXPECT_EQ(log, Log{"gone"});
  EXPECT_EQ(scene->childByName("bomb"), nullptr);
}

TEST_F(ClipTest, DeferredChangesRunInOrderAndOnlyOutsideActions) {
  engine.frames().afterChanges([&] { log.push_back("now"); });
  EXPECT_EQ(log, Log{"now"}) << "nothing running: no reason to wait";
  log.clear();
  engine.frames().runAction([&] {
    engine.frames().afterChanges([&] {
      log.push_back("a");
      // A deferred change counts as an action too. That is why "c", asked for from inside "a",
      // joins the queue behind "b" instead of running on the spot.
      EXPECT_TRUE(engine.frames().inAction());
      engine.frames().afterChanges([&] { log.push_back("c"); });
    });
    engine.frames().afterChanges([&] { log.push_back("b"); });
    log.push_back("action");
  });
  EXPECT_EQ(log, (Log{"action", "a", "b", "c"}));
}

}  // namespace
