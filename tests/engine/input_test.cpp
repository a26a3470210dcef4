/*
 * Feeds pointer positions in stage coordinates to the engine and checks which object is hit, which
 * events follow and in what order listeners hear them. A hit test picks the topmost reachable
 * object, and the event then climbs from that target through its ancestors. The listeners write
 * target and current target to a shared log, so one string shows both where an event began and
 * where it was heard. Dragging, hover, masks and the hand cursor are tested on the same footing.
 */
#include <gtest/gtest.h>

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
using engine::Point;
using engine::Rect;
using engine_test::box;
using engine_test::group;
using engine_test::nameOf;

using Log = std::vector<std::string>;

// Each test gets its own engine and log, so pointer position, drag state and recorded lines start
// afresh.
class InputTest : public testing::Test {
 protected:
  engine::Engine engine;
  Log log;

  // Press and release at one point, which yields a click as long as both find the same object.
  void tap(Point p) {
    engine.pointerDown(p);
    engine.pointerUp(p);
  }
  // Writes lines such as "down knob@door": the event name, the object hit, then the object whose
  // listener is running. The key is fixed, so a second call for the same object and type adds no
  // second line.
  void record(DisplayObject& o, EventType type, const std::string& what) {
    o.on(type, "record", [this, what](Event& e) {
      log.push_back(what + " " + nameOf(e.target) + "@" + nameOf(e.currentTarget));
    });
  }
};

// controller > scene > door > knob, as a level lays out a room.
class RoomTest : public InputTest {
 protected:
  // Positions add up along the chain: the door covers (50,150) to (150,350) on the stage, and the
  // knob starts at (120,240).
  std::shared_ptr<DisplayObject> controller = group("controller");
  std::shared_ptr<DisplayObject> scene = group("scene", 0, 100);
  std::shared_ptr<DisplayObject> door = box("door", {0, 0, 100, 200}, 50, 50);
  std::shared_ptr<DisplayObject> knob = box("knob", {0, 0, 20, 20}, 70, 90);

  // Only the fixture and the tree hold these objects, which lets a test drop its own pointer and
  // watch the object die.
  void SetUp() override {
    engine.stage().addChild(controller);
    controller->addChild(scene);
    scene->addChild(door);
    door->addChild(knob);
  }
};

TEST_F(RoomTest, TapReachesTheControllerNamingTheInnermostObject) {
  struct Row {
    Point at;
    std::string target;
  };
  const std::vector<Row> rows = {
      {{125, 245}, "knob"},    // 50+70+5, 100+50+90+5
      {{60, 160}, "door"},     // on the door beside the knob
      {{10, 10}, "(none)"},    // nothing there: the controller hears nothing
      {{149, 349}, "door"},    // last pixel of the door
      {{150, 350}, "(none)"},  // just outside it
  };
  std::string seen;
  controller->on(EventType::Click, "zoomFun", [&](Event& e) {
    seen = nameOf(e.target);
    EXPECT_EQ(e.currentTarget, controller.get());
  });
  for (const auto& row : rows) {
    // Reset before each tap, so a row that expects no event cannot pass or fail on the name left
    // by the row before.
    seen = "(none)";
    tap(row.at);
    EXPECT_EQ(seen, row.target) << row.at.x << "," << row.at.y;
    // The hit test alone must agree with the target the click carried; a null result reads as
    // "(none)".
    EXPECT_EQ(nameOf(engine.hitTest(row.at)), row.target);
  }
}

TEST_F(RoomTest, BubblingVisitsEachAncestorAndStopsWhenAsked) {
  for (auto* o : {knob.get(), door.get(), scene.get(), controller.get(), &engine.stage()})
    record(*o, EventType::PointerDown, "down");
  engine.pointerDown({125, 245});
  EXPECT_EQ(log, (Log{"down knob@knob", "down knob@door", "down knob@scene", "down knob@controller",
                      "down knob@stage"}));
  log.clear();
  // Stopping takes effect above the door. The door's own recording listener is still heard, and
  // the scene, the controller and the stage are not.
  door->on(EventType::PointerDown, "stop", [](Event& e) { e.stopPropagation(); });
  engine.pointerDown({125, 245});
  EXPECT_EQ(log, (Log{"down knob@knob", "down knob@door"}));
}

TEST_F(RoomTest, HandCursorShowsOverAHandObjectAndWhatItHolds) {
  door->handCursor = true;
  // Covers (50,150) to (90,190) on the stage. It was added after the controller, so it lies on top
  // and hides the door's hand there.
  auto cover = box("cover", {0, 0, 40, 40}, 50, 150);  // a panel over the door's corner
  engine.stage().addChild(cover);
  struct Row {
    Point at;
    bool hand;
  };
  // The knob has no hand flag of its own and takes it from the door, while the cover, outside the
  // door's subtree, does not.
  const std::vector<Row> rows = {
      {{125, 245}, true},   // the knob, inside the door
      {{140, 330}, true},   // the door beside the knob
      {{60, 160}, false},   // the cover over the door
      {{10, 10}, false},    // nothing there
      {{150, 350}, false},  // just outside the door
  };
  for (const Row& row : rows)
    EXPECT_EQ(engine.handCursorAt(row.at), row.hand) << row.at.x << "," << row.at.y;
  door->visible = false;
  EXPECT_FALSE(engine.handCursorAt({140, 330}));
  door->visible = true;
  // Both flags are needed: with mouseChildren left on, the knob would still be reachable.
  door->mouseEnabled = false;
  door->mouseChildren = false;  // the pointer passes through it
  EXPECT_FALSE(engine.handCursorAt({140, 330}));
}

TEST_F(RoomTest, ClickNeedsPressAndReleaseOnTheSameObject) {
  record(*controller, EventType::Click, "click");
  record(*controller, EventType::PointerUp, "up");
  engine.pointerDown({125, 245});  // knob
  // Press on the knob and release on the door: the door hears the release, but no click follows.
  // The next pair differs in position and shares its object, so it does click, after the release.
  engine.pointerUp({60, 160});     // door
  engine.pointerDown({60, 160});
  engine.pointerUp({60, 170});
  EXPECT_EQ(log, (Log{"up door@controller", "up door@controller", "click door@controller"}));
}

TEST_F(RoomTest, InputOverNothingGoesToTheStageAlone) {
  record(engine.stage(), EventType::Click, "click");
  record(*controller, EventType::Click, "click");
  // This point lies outside the room. The stage is then the target itself, and the controller,
  // being below it, is not on the event's path.
  tap({400, 700});
  EXPECT_EQ(log, Log{"click stage@stage"});
}

TEST_F(RoomTest, AListenerMayDetachTheTargetWhileItsEventBubbles) {
  // Captures a raw pointer on purpose. A shared pointer held by the object's own listener would be
  // a cycle, and the object could not expire.
  knob->on(EventType::Click, "take", [raw = knob.get()](Event&) { raw->removeFromParent(); });
  std::weak_ptr<DisplayObject> weak = knob;
  // Leaves the tree as the owner, so the removal inside the listener would destroy the knob in the
  // middle of delivery if the engine did not hold on to it until the event is done.
  knob.reset();
  record(*controller, EventType::Click, "click");
  tap({125, 245});
  EXPECT_EQ(log, Log{"click knob@controller"}) << "the chain was fixed before delivery";
  EXPECT_TRUE(weak.expired());
}

TEST_F(InputTest, DisabledInputPassesThroughToWhatLiesBelow) {
  struct Row {
    bool overlayEnabled, overlayChildren, labelEnabled;
    // Expected names at (10,10), where all three boxes overlap, and at (100,100), where the
    // overlay lies over the button.
    std::string onLabel, onOverlayArt;
  };
  // The overlay (0,0,200,200) with a label (0,0,50,50) covers a button (0,0,300,300).
  const std::vector<Row> rows = {
      {true, true, true, "label", "overlay"},    {false, true, true, "label", "button"},
      {true, false, true, "overlay", "overlay"}, {false, false, true, "button", "button"},
      {true, true, false, "overlay", "overlay"}, {false, true, false, "button", "button"},
  };
  for (const auto& row : rows) {
    auto root = group("root");
    root->addChild(box("button", {0, 0, 300, 300}));
    auto overlay = box("overlay", {0, 0, 200, 200});
    auto label = box("label", {0, 0, 50, 50});
    overlay->mouseEnabled = row.overlayEnabled;
    overlay->mouseChildren = row.overlayChildren;
    label->mouseEnabled = row.labelEnabled;
    overlay->addChild(label);
    root->addChild(overlay);
    engine.stage().addChild(root);
    // The three flags as digits, such as 101, to tell which row failed.
    std::string what = std::to_string(row.overlayEnabled) + std::to_string(row.overlayChildren) +
                       std::to_string(row.labelEnabled);
    EXPECT_EQ(nameOf(engine.hitTest({10, 10})), row.onLabel) << what;
    EXPECT_EQ(nameOf(engine.hitTest({100, 100})), row.onOverlayArt) << what;
    // Beyond the overlay's 200 pixels its flags must not matter.
    EXPECT_EQ(nameOf(engine.hitTest({250, 250})), "button") << what;
    root->removeFromParent();
  }
}

TEST_F(InputTest, ASingleTapTargetCountsItsChildrensArea) {
  auto slot = group("i1", 100, 100);  // no art of its own, a picture inside
  // The picture can no longer be a target, but its area, (100,100) to (140,140) on the stage, now
  // stands for the slot.
  slot->mouseChildren = false;
  slot->addChild(box("picture", {0, 0, 40, 40}));
  engine.stage().addChild(slot);
  EXPECT_EQ(nameOf(engine.hitTest({120, 120})), "i1");
  EXPECT_EQ(engine.hitTest({150, 150}), nullptr);
  // With neither itself nor its children open to the pointer, the slot is not hit at all.
  slot->mouseEnabled = false;
  EXPECT_EQ(engine.hitTest({120, 120}), nullptr);
}

TEST_F(InputTest, InvisibleObjectsAreNotHit) {
  auto below = box("below", {0, 0, 100, 100});
  auto above = box("above", {0, 0, 100, 100});
  engine.stage().addChild(below);
  engine.stage().addChild(above);
  EXPECT_EQ(nameOf(engine.hitTest({5, 5})), "above");
  above->visible = false;
  EXPECT_EQ(nameOf(engine.hitTest({5, 5})), "below");
  above->visible = true;
  // A scale of 0 cannot be inverted, so the hit test has to treat it as a case of its own. The
  // point tested has x at 0, on the line to which the object shrinks.
  above->scaleX = 0;
  EXPECT_EQ(nameOf(engine.hitTest({0, 5})), "below") << "a collapsed object has no area";
}

TEST_F(InputTest, MasksLimitWhereChildrenAreHit) {
  // A 410-pixel viewport over a tall column of slots.
  auto viewport = group("mcContent", 0, 100);
  // The mask is in the viewport's coordinates, so on the stage it runs from y 100 to 510.
  viewport->setMask(Rect{0, 0, 100, 410});
  auto column = group("mcContainer");
  for (const char* name : {"i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "i10"})
    column->addChild(
        box(name, {0, 0, 100, 100}, 0, 100.0 * static_cast<double>(column->children().size())));
  viewport->addChild(column);
  engine.stage().addChild(viewport);
  struct Row {
    double columnY;
    Point at;
    std::string target;
  };
  // The slot follows from the pointer's y minus 100 minus columnY: 505 gives 405, inside i5, and
  // 150 with the column at -300 gives 350, inside i4. 515 gives 415, past the mask though i5
  // reaches on to 500; 90 is above the mask though i3 lies there.
  const std::vector<Row> rows = {
      {0, {50, 150}, "i1"},    {0, {50, 505}, "i5"},       {0, {50, 515}, "(none)"},
      {-300, {50, 150}, "i4"}, {-300, {50, 90}, "(none)"},
  };
  for (const auto& row : rows) {
    column->y = row.columnY;
    EXPECT_EQ(nameOf(engine.hitTest(row.at)), row.target) << row.columnY << " " << row.at.y;
  }
}

TEST_F(InputTest, HitRectReplacesTheArtForPointerHits) {
  auto button = box("button", {0, 0, 10, 10});
  // Reaches from -20 to 30 on both axes, so points outside the 10 by 10 art still hit, and 35 does
  // not.
  button->setHitRect(Rect{-20, -20, 50, 50});
  engine.stage().addChild(button);
  EXPECT_EQ(nameOf(engine.hitTest({-10, -10})), "button");
  EXPECT_EQ(nameOf(engine.hitTest({29, 29})), "button");
  EXPECT_EQ(engine.hitTest({35, 5}), nullptr);
}

TEST_F(InputTest, DragKeepsTheGrabOffsetInTheParentsCoordinates) {
  auto panel = group("panel", 50, 0);
  panel->scaleX = panel->scaleY = 2;
  // The parent's offset and scale give 50 + 2 * 100 and 0 + 2 * 100.
  auto slot = box("slot", {0, 0, 20, 20}, 100, 100);  // on the stage at (250, 200)
  panel->addChild(slot);
  engine.stage().addChild(panel);
  // Must come before startDrag, which takes the grab offset from the current pointer position:
  // here 10 pixels right of and below the slot's origin on the stage.
  engine.pointerDown({260, 210});
  engine.startDrag(slot.get());
  EXPECT_EQ(engine.dragged(), slot.get());
  struct Row {
    Point pointer;
    double x, y;
  };
  // The pointer at (360,410) less the grab offset is (350,400); taking off the panel's 50 and
  // halving gives (150,200). The first row repeats the press point, so the slot must not jump.
  const std::vector<Row> rows = {{{260, 210}, 100, 100}, {{360, 410}, 150, 200}, {{60, 10}, 0, 0}};
  for (const auto& row : rows) {
    engine.pointerMove(row.pointer);
    EXPECT_DOUBLE_EQ(slot->x, row.x);
    EXPECT_DOUBLE_EQ(slot->y, row.y);
  }
  engine.stopDrag();
  // After the drag ends the slot stays where the last move left it.
  engine.pointerMove({300, 300});
  EXPECT_DOUBLE_EQ(slot->x, 0);
  EXPECT_EQ(engine.dragged(), nullptr);
}

TEST_F(InputTest, RemovingTheDraggedObjectOrItsParentStopsTheDrag) {
  auto panel = group("panel");
  auto slot = box("slot", {0, 0, 20, 20});
  panel->addChild(slot);
  engine.stage().addChild(panel);
  engine.startDrag(slot.get());
  // The slot keeps its parent here, but leaves the stage along with it, and that is enough to end
  // the drag.
  panel->removeFromParent();
  EXPECT_EQ(engine.dragged(), nullptr);
  // Moves the slot out of the detached panel, so the second half tests removing the dragged object
  // itself.
  engine.stage().addChild(slot);
  engine.startDrag(slot.get());
  slot->removeFromParent();
  EXPECT_EQ(engine.dragged(), nullptr);
}

TEST_F(InputTest, HoverSendsOutThenOverAndMovesBubble) {
  auto controller = group("controller");
  auto a = box("a", {0, 0, 50, 50});
  auto b = box("b", {50, 0, 50, 50});
  controller->addChild(a);
  controller->addChild(b);
  engine.stage().addChild(controller);
  record(*controller, EventType::PointerOver, "over");
  record(*controller, EventType::PointerOut, "out");
  record(*controller, EventType::PointerMove, "move");
  engine.pointerMove({10, 10});
  engine.pointerMove({20, 10});
  engine.pointerMove({60, 10});
  // Nothing lies at this point, so b gets its out event, and the move goes to the stage without
  // passing the controller.
  engine.pointerMove({60, 300});
  EXPECT_EQ(log,
            (Log{"over a@controller", "move a@controller", "move a@controller", "out a@controller",
                 "over b@controller", "move b@controller", "out b@controller"}));
}

// Were the event to bubble, the log would also hold "leave slot@controller". The detached object
// has a listener too and must stay silent.
TEST_F(InputTest, PointerLeaveReachesEveryListenerOnTheStageWithoutBubbling) {
  auto controller = group("controller");
  auto slot = box("slot", {0, 0, 50, 50});
  controller->addChild(slot);
  engine.stage().addChild(controller);
  auto detached = group("detached");
  for (DisplayObject* o :
       std::initializer_list<DisplayObject*>{controller.get(), slot.get(), detached.get()})
    record(*o, EventType::PointerLeave, "leave");
  engine.pointerLeave();
  EXPECT_EQ(log, (Log{"leave controller@controller", "leave slot@slot"}));
}

TEST_F(InputTest, InputTimeIsNotedForIdleDetection) {
  engine.advanceBy(1500);
  // Passing time alone does not count as input; the press below stamps the current engine time.
  EXPECT_EQ(engine.lastInputTime(), 0);
  engine.pointerDown({1, 1});
  EXPECT_EQ(engine.lastInputTime(), 1500);
  EXPECT_EQ(engine.pointer().x, 1);
}

}  // namespace
