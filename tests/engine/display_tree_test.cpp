/*
 * Exercises the object tree on its own: listeners, parent and child links, bounds, drawing order,
 * visibility and ownership. The tests build small trees from named groups and boxes, attach them
 * to the engine's stage where stage membership matters, and then compare a log, a rectangle or a
 * pointer with the expected value. Listeners report through captured counters or the fixture's
 * log, so the order of log entries is the order of delivery. The closing test leaves the fixture
 * out because it checks the lifetime of the engine itself.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "tests/engine/recording_canvas.h"
#include "tests/engine/test_tree.h"

namespace {

using engine::DisplayObject;
using engine::Event;
using engine::EventType;
using engine::make;
using engine::Rect;
using engine_test::box;
using engine_test::group;

using Log = std::vector<std::string>;

// Googletest builds a fresh fixture for each test, so trees and logs do not leak from one to the
// next. It also means an engine already exists inside these tests, and constructing another one
// there would abort.
class TreeTest : public testing::Test {
 protected:
  engine::Engine engine;
  Log log;
};

// Exact comparison of doubles is enough here because the expected values are small whole numbers
// and the scales are 1 or 2, so no rounding enters.
bool sameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Gives failure messages readable numbers, since the boolean from sameRect says nothing about
// which side is off.
std::string show(const Rect& r) {
  std::ostringstream out;
  out << '(' << r.x << ',' << r.y << ',' << r.w << ',' << r.h << ')';
  return out.str();
}

TEST_F(TreeTest, AListenerAddedTwiceUnderOneKeyRunsOnce) {
  auto o = group("o");
  int runs = 0;
  o->on(EventType::Click, "zoomFun", [&](Event&) { ++runs; });
  // The three increments differ in size so that the sum tells which listeners ran: 1 means the
  // first registration stood, 100 that the second replaced it, 101 that both ran, and anything
  // from 1000 up that the event type was ignored.
  o->on(EventType::Click, "zoomFun", [&](Event&) { runs += 100; });
  o->on(EventType::PointerDown, "zoomFun",
        [&](Event&) { runs += 1000; });  // another type: another listener
  Event e;
  e.type = EventType::Click;
  o->dispatchHere(e);
  EXPECT_EQ(runs, 1);
  o->off(EventType::Click, "zoomFun");
  o->dispatchHere(e);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(o->hasListener(EventType::PointerDown, "zoomFun"));
}

TEST_F(TreeTest, ListenersChangedDuringDeliveryTakeEffectAtOnce) {
  auto o = group("o");
  o->on(EventType::Click, "first", [&](Event&) {
    log.push_back("first");
    // The listener edits the list that is being walked at that moment. Delivery must cope with
    // both a removal ahead of the current position and an append.
    o->off(EventType::Click, "second");
    o->on(EventType::Click, "late", [&](Event&) { log.push_back("late"); });
  });
  o->on(EventType::Click, "second", [&](Event&) { log.push_back("second"); });
  Event e;
  e.type = EventType::Click;
  o->dispatchHere(e);
  EXPECT_EQ(log, Log{"first"})
      << "a removed listener is skipped, an added one waits for the next event";
  log.clear();
  // On the second pass "first" registers "late" again, but the key is already taken, so "late"
  // still runs once.
  o->dispatchHere(e);
  EXPECT_EQ(log, (Log{"first", "late"}));
}

TEST_F(TreeTest, StageEventsReachTheWholeSubtreeParentFirst) {
  auto outer = group("outer");
  auto inner = group("inner");
  outer->addChild(inner);
  for (auto* o : {outer.get(), inner.get()}) {
    // The loop variable o is captured by value; a reference to it would dangle once the loop is
    // over, long before the events arrive.
    o->on(EventType::AddedToStage, "t", [&, o](Event&) { log.push_back("added " + o->name()); });
    o->on(EventType::RemovedFromStage, "t",
          [&, o](Event&) { log.push_back("removed " + o->name()); });
  }
  // Having a parent is not enough: outer itself is not attached yet, so inner is off the stage
  // too.
  EXPECT_FALSE(inner->onStage());
  engine.stage().addChild(outer);
  EXPECT_TRUE(inner->onStage());
  outer->removeFromParent();
  EXPECT_FALSE(inner->onStage());
  EXPECT_EQ(log, (Log{"added outer", "added inner", "removed outer", "removed inner"}));
}

TEST_F(TreeTest, AddingAChildThatHasAParentMovesIt) {
  auto a = group("a"), b = group("b"), item = group("item");
  engine.stage().addChild(a);
  a->addChild(item);
  int added = 0;
  item->on(EventType::AddedToStage, "t", [&](Event&) { ++added; });
  // The move takes item off the stage, because a was attached and b is not. The counter stays at 0
  // until b is attached below.
  b->addChild(item);
  EXPECT_EQ(item->parent(), b.get());
  EXPECT_TRUE(a->children().empty());
  EXPECT_FALSE(item->onStage()) << "b is not on the stage";
  engine.stage().addChild(b);
  EXPECT_EQ(added, 1);
  // Re-adding to the same parent raises it without stage events.
  auto top = group("top");
  b->addChild(top);
  // The children of b go from item, top to top, item, so item ends at index 1. It was on the stage
  // before and after, hence no second added event.
  b->addChild(item);
  EXPECT_EQ(b->childIndex(item.get()), 1u);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(b->addChild(b), nullptr) << "an object cannot contain itself";
  // Either call would close a cycle in the tree. Refusal is reported by a null result.
  EXPECT_EQ(item->addChild(b), nullptr) << "nor its own ancestor";
}

TEST_F(TreeTest, ChildOrderOperations) {
  auto p = group("p");
  for (const char* n : {"a", "b", "c"}) p->addChild(group(n));
  // Joins the child names from back to front, so one short string shows the whole order.
  auto names = [&] {
    std::string s;
    for (const auto& c : p->children()) s += c->name();
    return s;
  };
  // The front is the end of the list, because later children are drawn over earlier ones: abc
  // becomes bca.
  p->bringToFront(p->childByName("a"));
  EXPECT_EQ(names(), "bca");
  p->setChildIndex(p->childByName("a"), 0);
  EXPECT_EQ(names(), "abc");
  // Inserting at 1 shifts b and c up by one and overwrites nothing.
  p->addChildAt(group("d"), 1);
  EXPECT_EQ(names(), "adbc");
  // A child that is not found yields the number of children, one past the last valid index, so
  // callers must compare before using the result.
  EXPECT_EQ(p->childIndex(nullptr), p->children().size());
}

TEST_F(TreeTest, FindDescendantSearchesDepthFirstInDrawingOrder) {
  auto root = group("root");
  auto first = group("first");
  first->addChild(group("x"));  // inside the first child: found before the later sibling
  root->addChild(first);
  root->addChild(group("x"));
  EXPECT_EQ(root->findDescendant("x")->parent(), first.get());
  // childByName looks at direct children alone and so skips the x nested in first, which the
  // depth-first search finds.
  EXPECT_EQ(root->childByName("x")->parent(), root.get());
  EXPECT_EQ(root->findPath("/x")->parent(), root.get()) << "a path step prefers a direct child";
}

TEST_F(TreeTest, BoundsCoverArtAndVisibleChildren) {
  struct Row {
    const char* what;
    Rect art;
    Rect childArt;
    double cx, cy, cscale;
    bool childVisible;
    // Expected bounds in the parent's own coordinates, so its position of (100,200) does not
    // appear in them. In the scaled row a 5 by 5 child at (10,10) with scale 2 gives
    // (10,10,10,10); the parent's empty art does not stretch the result to the origin.
    Rect expectLocal;
  };
  const std::vector<Row> rows = {
      {"art only", {0, 0, 10, 10}, {}, 0, 0, 1, true, {0, 0, 10, 10}},
      {"child beside", {0, 0, 10, 10}, {0, 0, 5, 5}, 20, 0, 1, true, {0, 0, 25, 10}},
      {"scaled child", {}, {0, 0, 5, 5}, 10, 10, 2, true, {10, 10, 10, 10}},
      {"child left and above", {0, 0, 10, 10}, {-5, -5, 5, 5}, 0, 0, 1, true, {-5, -5, 15, 15}},
      {"hidden child", {0, 0, 10, 10}, {0, 0, 5, 5}, 50, 50, 1, false, {0, 0, 10, 10}},
  };
  for (const auto& row : rows) {
    auto parent = box("p", row.art, 100, 200);
    auto child = box("c", row.childArt, row.cx, row.cy);
    child->scaleX = child->scaleY = row.cscale;
    child->visible = row.childVisible;
    parent->addChild(child);
    // The holder is not put on the stage; stageBounds just applies the transforms up the chain of
    // parents.
    auto holder = group("holder");
    holder->scaleX = holder->scaleY = 2;
    holder->addChild(parent);
    EXPECT_TRUE(sameRect(parent->localBounds(), row.expectLocal))
        << row.what << " " << show(parent->localBounds());
    Rect e = row.expectLocal;
    // The parent's offset is added first and the holder's scale of 2 applied after. For the row
    // "child beside", (0,0,25,10) becomes (200,400,50,20).
    Rect stage{2 * (100 + e.x), 2 * (200 + e.y), 2 * e.w, 2 * e.h};
    EXPECT_TRUE(sameRect(parent->stageBounds(), stage))
        << row.what << " " << show(parent->stageBounds());
  }
}

TEST_F(TreeTest, HitTestObjectIsBoundingBoxOverlap) {
  struct Row {
    const char* what;
    double bx, by;
    bool overlap;
  };
  // a covers (100,100)-(150,150) on the stage; b is 20 by 20.
  const std::vector<Row> rows = {
      {"inside", 110, 110, true}, {"corner", 140, 140, true},    {"touching edge", 150, 100, false},
      {"above", 100, 70, false},  {"just over", 149, 149, true},
  };
  auto a = box("a", {0, 0, 50, 50}, 100, 100);
  engine.stage().addChild(a);
  for (const auto& row : rows) {
    // The holder sits 5 to the left and b's art starts at 5, so b lands exactly at bx. A test that
    // ignored either offset would fail the edge rows.
    auto holder = group("holder", row.bx - 5, row.by);
    holder->addChild(box("b", {5, 0, 20, 20}));
    engine.stage().addChild(holder);
    EXPECT_EQ(a->hitTestObject(*holder->childByName("b")), row.overlap) << row.what;
    // The holder has no art, so its box is that of its child; the answer must be the same with the
    // roles swapped.
    EXPECT_EQ(holder->hitTestObject(*a), row.overlap) << row.what;
    holder->removeFromParent();
  }
  // The point (110,110) lies well inside a, so position alone would suggest an overlap.
  auto empty = group("empty", 110, 110);
  engine.stage().addChild(empty);
  EXPECT_FALSE(a->hitTestObject(*empty)) << "an object without area overlaps nothing";
}

TEST_F(TreeTest, RenderDrawsTransformedAlphaMaskAndChildrenInOrder) {
  auto panel = box("panel", {0, 0, 100, 50}, 10, 20);
  panel->setMask(Rect{0, 0, 80, 40});
  panel->alpha = 0.5;
  panel->scaleX = 2;
  auto label = make<engine::TextField>(Rect{1, 2, 30, 10}, engine::TextStyle{}, "Hi");
  panel->addChild(label);
  auto hidden = make<engine::TextField>(Rect{0, 0, 5, 5}, engine::TextStyle{}, "hidden");
  // A hidden child must leave no trace in the calls, not even a save and restore pair.
  hidden->visible = false;
  panel->addChild(hidden);
  auto image = std::make_shared<engine::PixelImage>();
  image->width = 4;
  image->height = 3;
  // One entry for each of the 4 by 3 pixels.
  image->pixels.assign(12, 0xff000000u);
  auto picture = make<engine::Bitmap>(image);
  picture->x = 5;
  panel->addChild(picture);
  engine.stage().addChild(panel);

  engine_test::RecordingCanvas canvas;
  engine.render(canvas);
  // The first save and translate belong to the stage. For the panel the order is translate, scale,
  // alpha, clip, then the children inside the same save, so they inherit all four. Unit scale and
  // full alpha produce no call.
  const Log expected = {
      "save",      "translate 0 0",  "save",          "translate 10 20",   "scale 2 1",
      "alpha 0.5", "clip 0 0 80 40", "save",          "translate 0 0",     "text 'Hi' 1 2 30 10",
      "restore",   "save",           "translate 5 0", "image 4x3 0 0 4 3", "restore",
      "restore",   "restore",
  };
  EXPECT_EQ(canvas.calls, expected);
  EXPECT_TRUE(sameRect(picture->artRect(), Rect{0, 0, 4, 3}));
}

TEST_F(TreeTest, EffectiveVisibilityAndReachabilityLookAtAncestors) {
  auto outer = group("outer");
  auto inner = group("inner");
  outer->addChild(inner);
  EXPECT_FALSE(inner->effectivelyVisible()) << "off the stage";
  engine.stage().addChild(outer);
  EXPECT_TRUE(inner->effectivelyVisible());
  outer->visible = false;
  EXPECT_FALSE(inner->effectivelyVisible());
  // Reachability ignores visibility: outer is hidden here, and only its mouseChildren flag cuts
  // inner off.
  EXPECT_TRUE(inner->pointerReachable());
  outer->mouseChildren = false;
  EXPECT_FALSE(inner->pointerReachable());
}

TEST_F(TreeTest, ADetachedObjectOutlivesItsPlaceInTheTree) {
  auto item = group("item");
  std::weak_ptr<DisplayObject> weak = item;
  engine.stage().addChild(item);
  // removeChild hands back a shared pointer. Once item is reset below, kept is the sole owner, and
  // dropping it destroys the object.
  auto kept = engine.stage().removeChild(item.get());
  item.reset();
  EXPECT_FALSE(weak.expired());
  kept.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(engine.stage().removeChild(nullptr), nullptr);
}

TEST(EngineLifetime, OnlyOneEngineAtATime) {
  EXPECT_FALSE(engine::Engine::exists());
  {
    engine::Engine e;
    EXPECT_TRUE(engine::Engine::exists());
    EXPECT_EQ(&engine::Engine::current(), &e);
    // The death test runs its statement in a child process, so the abort does not touch e in this
    // one. The text is matched against what the child writes to stderr.
    EXPECT_DEATH(engine::Engine second, "second engine");
  }
  EXPECT_FALSE(engine::Engine::exists());
}

}  // namespace
