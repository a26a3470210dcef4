/*
 * Checks the values tweens give at exact virtual times, and what becomes of a tween that ends, is
 * cancelled or loses its properties to a newer one. Tests start tweens with engine.tweens().to,
 * naming only the properties to drive, and then advance the clock. Completion callbacks write to a
 * local list or counter, which shows which of them ran and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_tree.h"

namespace {

using engine::Ease;
using engine::TweenTo;
using engine_test::group;

class TweenTest : public testing::Test {
 protected:
  engine::Engine engine;
  // Not added to the stage in these tests; tweens drive it all the same.
  std::shared_ptr<engine::DisplayObject> item = group("item");
};

TEST_F(TweenTest, EasedValuesAtExactVirtualTimes) {
  struct Row {
    Ease ease;
    std::int64_t at;
    double expected;
  };
  // From 100 to 300 over 500 ms.
  const std::vector<Row> rows = {
      {Ease::QuadOut, 0, 100},
      {Ease::QuadOut, 100, 172},
      {Ease::QuadOut, 250, 250},
      {Ease::QuadOut, 500, 300},
      {Ease::QuadOut, 900, 300},
      {Ease::ExpoOut, 0, 100},
      {Ease::ExpoOut, 50, 200},
      {Ease::ExpoOut, 250, 293.75},
      {Ease::ExpoOut, 499, 300 - 200 * std::pow(2.0, -9.98)},
      {Ease::ExpoOut, 500, 300},
      {Ease::Linear, 250, 200},
      {Ease::Linear, 125, 150},
  };
  // QuadOut at 100 of 500 ms: t/d is 0.2, so 100 + 200 * 0.2 * 1.8 = 172. ExpoOut at 50 ms: 1 -
  // 2^-1 is a half, so 200.
  for (const auto& row : rows) {
    // A tween starts from the value the object has, so x must be put back for each row.
    item->x = 100;
    engine.tweens().to(item, TweenTo{.x = 300}, 500, row.ease);
    std::int64_t start = engine.now();
    engine.advanceTo(start + row.at);
    EXPECT_NEAR(item->x, row.expected, 1e-9) << static_cast<int>(row.ease) << " at " << row.at;
    // Rows read before 500 ms leave their tween running; it must not go on moving x in the next
    // row.
    engine.tweens().cancelAll(item.get());
  }
}

TEST_F(TweenTest, EaseFunctionMatchesItsFormulas) {
  // -c(t/d)(t/d - 2) + b and c(1 - 2^(-10 t/d)) + b; the expo curve lands exactly on b + c.
  EXPECT_DOUBLE_EQ(engine::easeValue(Ease::QuadOut, 250, 0, 100, 500), 75);
  EXPECT_DOUBLE_EQ(engine::easeValue(Ease::ExpoOut, 250, 0, 100, 500), 96.875);
  // The power formula alone would give 100 * (1 - 2^-10), about 99.9, so the end needs a case of
  // its own.
  EXPECT_DOUBLE_EQ(engine::easeValue(Ease::ExpoOut, 500, 0, 100, 500), 100);
  // With no duration t/d cannot be computed; the result is start plus change, 5 + 100.
  EXPECT_DOUBLE_EQ(engine::easeValue(Ease::QuadOut, 10, 5, 100, 0), 105)
      << "no duration: at the end";
}

TEST_F(TweenTest, DrivesSeveralPropertiesAndCompletesOnceAtTheEnd) {
  item->alpha = 0;
  std::vector<std::int64_t> completions;
  engine.tweens().to(item, TweenTo{.scaleX = 2, .scaleY = 3, .alpha = 1}, 200, Ease::Linear,
                     [&] { completions.push_back(engine.now()); });
  engine.advanceBy(100);
  // Both scales start at 1: half way to 2 is 1.5, and half way to 3 is 2.
  EXPECT_DOUBLE_EQ(item->scaleX, 1.5);
  EXPECT_DOUBLE_EQ(item->scaleY, 2);
  EXPECT_DOUBLE_EQ(item->alpha, 0.5);
  // This step runs from 100 to 400, yet the callback must see 200.
  engine.advanceBy(300);
  EXPECT_EQ(completions, std::vector<std::int64_t>{200})
      << "completes at its own end, inside the step";
  EXPECT_DOUBLE_EQ(item->scaleY, 3);
  EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, AReplacedTweenNeverCallsItsCompletion) {
  std::vector<std::string> done;
  auto first = engine.tweens().to(item, TweenTo{.x = 100}, 500, Ease::ExpoOut,
                                  [&] { done.push_back("first"); });
  engine.advanceBy(250);
  // Takes over x, the only property of the first tween. With nothing left to drive, that tween is
  // gone at once, before the clock moves.
  engine.tweens().to(item, TweenTo{.x = -50}, 500, Ease::ExpoOut,
                     [&] { done.push_back("second"); });
  EXPECT_FALSE(engine.tweens().running(first));
  engine.advanceBy(1000);
  EXPECT_EQ(done, std::vector<std::string>{"second"});
  EXPECT_DOUBLE_EQ(item->x, -50);
}

TEST_F(TweenTest, APartlyReplacedTweenKeepsItsOtherPropertiesAndItsCompletion) {
  std::vector<std::string> done;
  engine.tweens().to(item, TweenTo{.x = 100, .y = 100}, 400, Ease::Linear,
                     [&] { done.push_back("both"); });
  // Takes x but leaves y with the first tween, which therefore runs on to 400 and still completes.
  // The callbacks come at 100, 200 and 400, and x stays at 10.
  engine.tweens().to(item, TweenTo{.x = 10}, 200, Ease::Linear, [&] { done.push_back("x"); });
  auto other = group("other");
  engine.tweens().to(other, TweenTo{.y = 7}, 100, Ease::Linear, [&] { done.push_back("other"); });
  engine.advanceBy(400);
  EXPECT_EQ(done, (std::vector<std::string>{"other", "x", "both"}));
  EXPECT_DOUBLE_EQ(item->x, 10);
  EXPECT_DOUBLE_EQ(item->y, 100);
  EXPECT_DOUBLE_EQ(other->y, 7);
}

TEST_F(TweenTest, CompletionsRunInStartOrderAndMayChainNewTweens) {
  std::vector<std::string> done;
  auto b = group("b");
  // Both tweens end at 300, so only the order of starting decides which callback runs first.
  engine.tweens().to(b, TweenTo{.x = 1}, 300, Ease::Linear, [&] { done.push_back("b"); });
  engine.tweens().to(item, TweenTo{.x = 1}, 300, Ease::Linear, [&] {
    done.push_back("item");
    // Started from inside a completion at 300, with x at 1; at 350 it is half way back, at 0.5.
    engine.tweens().to(item, TweenTo{.x = 0}, 100, Ease::Linear, [&] { done.push_back("back"); });
  });
  engine.advanceBy(300);
  EXPECT_EQ(done, (std::vector<std::string>{"b", "item"}));
  EXPECT_TRUE(engine.tweens().anyRunning(item.get()));
  engine.advanceBy(50);
  EXPECT_DOUBLE_EQ(item->x, 0.5);
  engine.advanceBy(50);
  EXPECT_EQ(done.back(), "back");
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdate) {
  int done = 0;
  engine.tweens().to(item, TweenTo{.y = 9}, 0, Ease::QuadOut, [&] { ++done; });
  EXPECT_EQ(done, 0);
  // Starting the tween calls nothing itself. A step of zero length is enough to update it and
  // complete it.
  engine.advanceBy(0);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(item->y, 9);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompletion) {
  int done = 0;
  auto id = engine.tweens().to(item, TweenTo{.x = 100}, 100, Ease::Linear, [&] { ++done; });
  engine.advanceBy(30);
  engine.tweens().cancel(id);
  engine.advanceBy(100);
  // Linear, so 30 of 100 ms leaves x at 30; cancelling neither finishes the move nor takes it
  // back.
  EXPECT_DOUBLE_EQ(item->x, 30);
  EXPECT_EQ(done, 0);
  // Its callback is not run either, so code that waits for a completion must drive at least one
  // property.
  engine.tweens().to(item, TweenTo{}, 100, Ease::Linear, [&] { ++done; });
  engine.advanceBy(200);
  EXPECT_EQ(done, 0) << "a tween of no property is dropped";
}

}  // namespace
