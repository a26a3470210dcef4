/*
 * Plays scenes of the test level through taps, drags and a hand-advanced clock, and checks that
 * clips in the world change frame, hold input, show hints and offer items at the right moments.
 * The tests start from a saved game, act through the fixture's helpers and then read flags, frames
 * and the inventory back from the controller. Progress lives in flags that are also written to the
 * saved record, and a clip shown again takes its end state from them. Time moves only when a test
 * advances the engine, so delays can be checked to the millisecond. The order of steps matters: a
 * lock needs its clue seen first, and a tap made while input is held is lost.
 */
#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "level_runtime/world_clips/code_wheel_puzzle.h"
#include "level_runtime/world_clips/pickup_clip.h"
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

using namespace test_level;

// Time enough for any opening of the test level and an item's flight.
constexpr std::int64_t kSettle = 1500;

class WorldClipsInLevel : public RuntimeTest {
 public:
  // Taps the point at the object's centre, not the object itself, so held input still blocks it.
  // The assertion ends only this helper; the calling test records the failure and runs on.
  void tapPath(const std::string& path) {
    auto* o = gm->sceneObject(path);
    ASSERT_NE(o, nullptr) << path;
    tapAt(centre(o));
  }
  // Taps each name in turn: navigation buttons, wheels, boxes.
  void go(std::initializer_list<const char*> names) {
    for (const char* n : names) tapPath(n);
  }
  // Looked up anew on each call because leaving a scene destroys its clips. Null when the current
  // scene has no such lock.
  level_runtime::CodeWheelPuzzle* lock() {
    return dynamic_cast<level_runtime::CodeWheelPuzzle*>(gm->sceneObject("lock"));
  }
  // A missing clip gives -1, which no expected frame equals, so the comparison fails instead of
  // dereferencing null.
  int frameOf(const std::string& path) {
    auto* c = sceneClip(path);
    return c ? c->currentFrame() : -1;
  }
  level_runtime::PickupClip* pickup(const std::string& path) {
    return dynamic_cast<level_runtime::PickupClip*>(gm->sceneObject(path));
  }
  // Shown and clickable, or (false) not there to take.
  bool offered(const std::string& path) {
    auto* p = pickup(path);
    return p && p->visible && p->armed();
  }
  bool hintShown(int n) {
    auto* h = gm->sceneObject(level_runtime::numbered("hint", n));
    return h && h->visible;
  }
  // Both switches must be on, so input that was only half restored still reads as closed.
  bool inputOpen() const { return gm->mouseEnabled && gm->mouseChildren; }
  // A wheel rests on frame 1 and a tap moves it one frame, so target - 1 taps reach the target.
  // Call it only with the wheels at rest; a second call in the same visit would start from the
  // wrong frame.
  void turnWheelsToTargets() {
    for (int i = 0; i < kWheel1Target - 1; ++i) tapPath("lock/n1");
    for (int i = 0; i < kWheel2Target - 1; ++i) tapPath("lock/n2");
  }
  // From main2: reads the clue, solves the lock and lets it open.
  void solveLock() {
    // The visit to zoom5 sets the clue flag; without it the right combination would leave the lock
    // closed. The walk ends in zoom4, where the lock is.
    go({"zoom5", "downbtn", "zoom4"});
    turnWheelsToTargets();
    engine.advanceBy(kSettle);
  }
  // In zoom7: drops the tiles of slots `slots` one after the other, waiting
  // for each part's input lock to end.
  void fillReceiver(std::initializer_list<int> slots) {
    // Slots are counted at the moment of the drop. The inventory closes up after a tile leaves, so
    // {1, 1, 1} drops three different tiles.
    for (int n : slots) {
      dragSlotOnto(n, "T");
      engine.advanceBy(100);
    }
  }
};

TEST_F(WorldClipsInLevel, LockStaysClosedUntilItsClueWasSeenThenOpensAfterTheDelay) {
  continueGame(savedGame("zoom4", {}));
  ASSERT_NE(lock(), nullptr);
  EXPECT_TRUE(lock()->wheelsLive(lock()->member().outer));
  // The right combination is entered without the clue. It must neither set the flag nor start the
  // delay, and the wait below shows that nothing fires late.
  turnWheelsToTargets();
  EXPECT_EQ(frameOf("lock/n1"), kWheel1Target);
  EXPECT_EQ(frameOf("lock/n2"), kWheel2Target);
  EXPECT_FALSE(gm->flag("puzzlesolved1"));
  EXPECT_FALSE(lock()->delayPending());
  engine.advanceBy(kSettle);
  EXPECT_EQ(frameOf("lock"), 1);
  EXPECT_TRUE(lock()->wheelsLive(lock()->member().outer));

  go({"downbtn", "zoom5"});
  EXPECT_TRUE(gm->flag("clue_seen1"));
  // The record is checked as well as the live flag: progress has to be stored at once, not when
  // the scene is left.
  EXPECT_TRUE(record().value("clue_seen1").asBool());
  go({"downbtn", "zoom4"});
  EXPECT_EQ(frameOf("lock/n1"), 1);  // a new visit, wheels at rest
  // Wheel 1 alone must not solve the lock. The single tap on wheel 2 that follows completes it,
  // which relies on that wheel's target being frame 2.
  for (int i = 0; i < kWheel1Target - 1; ++i) tapPath("lock/n1");
  EXPECT_FALSE(gm->flag("puzzlesolved1"));
  tapPath("lock/n2");  // the completing click
  EXPECT_TRUE(gm->flag("puzzlesolved1"));
  EXPECT_TRUE(record().value("puzzlesolved1").asBool());
  EXPECT_FALSE(lock()->wheelsLive(lock()->member().outer));
  tapPath("lock/n1");  // a solved lock's wheels take no clicks
  EXPECT_EQ(frameOf("lock/n1"), kWheel1Target);
  EXPECT_TRUE(inputOpen());

  // 299 ms and then 1 ms pin the delay to exactly 300 ms after the solving click.
  engine.advanceBy(299);
  EXPECT_EQ(frameOf("lock"), 1);
  engine.advanceBy(1);
  EXPECT_EQ(frameOf("lock"), 2);
  EXPECT_TRUE(inputOpen());  // the opening of these locks keeps input
  EXPECT_TRUE(hintShown(3));
  engine.advanceBy(kSettle);
  EXPECT_EQ(frameOf("lock"), kLockEnd);
  EXPECT_FALSE(sceneClip("lock")->isPlaying());
  EXPECT_FALSE(hintShown(3));
  ASSERT_TRUE(offered("lock/mc"));

  tapPath("lock/mc");
  EXPECT_FALSE(pickup("lock/mc")->visible);
  EXPECT_FALSE(gm->flag("ring_taken"));  // set when the ring lands
  // The item's flight holds input until it lands, unlike the opening of the lock.
  EXPECT_FALSE(inputOpen());
  engine.advanceBy(kSettle);
  EXPECT_TRUE(gm->flag("ring_taken"));
  EXPECT_EQ(gm->inventoryPictures(), std::vector<int>{kRing});
  EXPECT_TRUE(inputOpen());
}

TEST_F(WorldClipsInLevel, LeavingWithinTheLockDelayShowsItOpenNextVisit) {
  continueGame(savedGame("main2", {}));
  go({"zoom5", "downbtn", "zoom4"});
  turnWheelsToTargets();
  ASSERT_TRUE(gm->flag("puzzlesolved1"));
  // Leaves 100 ms into the 300 ms delay. The later 400 ms bring the total to 500 ms, so a timer
  // that outlived the scene would have fired by then.
  engine.advanceBy(100);
  tap("downbtn");
  EXPECT_EQ(gm->currentLabel(), "main2");
  engine.advanceBy(400);
  EXPECT_TRUE(inputOpen());
  EXPECT_EQ(gm->currentLabel(), "main2");
  tapPath("zoom4");
  EXPECT_EQ(frameOf("lock"), kLockEnd);
  EXPECT_TRUE(offered("lock/mc"));
  EXPECT_FALSE(hintShown(3));
}

TEST_F(WorldClipsInLevel, RevealPlaysAfterItsDropThenOffersItsItem) {
  continueGame(savedGame("zoom6", {kCrank}));
  EXPECT_EQ(frameOf("chest"), 1);
  // The item does not exist on the closed frame, so the lookup gives null rather than a hidden
  // clip.
  EXPECT_EQ(pickup("chest/mc"), nullptr);
  EXPECT_TRUE(hintShown(2));
  dragSlotOnto(1, "chest");
  EXPECT_TRUE(gm->flag("i12_Hit"));
  EXPECT_TRUE(record().value("i12_Hit").asBool());
  EXPECT_TRUE(gm->inventoryPictures().empty());
  EXPECT_EQ(frameOf("chest"), 2);
  EXPECT_FALSE(inputOpen());
  engine.advanceBy(300);
  EXPECT_FALSE(inputOpen());
  // The hint stays while the chest is still opening and goes only once the end is reached.
  EXPECT_TRUE(hintShown(2));
  engine.advanceBy(kSettle);
  EXPECT_EQ(frameOf("chest"), kChestEnd);
  EXPECT_FALSE(sceneClip("chest")->isPlaying());
  EXPECT_TRUE(inputOpen());
  EXPECT_FALSE(hintShown(2));
  ASSERT_TRUE(offered("chest/mc"));
  tapPath("chest/mc");
  engine.advanceBy(kSettle);
  EXPECT_TRUE(gm->flag("scroll_taken"));
  EXPECT_EQ(gm->inventoryPictures(), std::vector<int>{kScroll});
}

TEST_F(WorldClipsInLevel, ClickRevealOpensOnOneClickWithoutSound) {
  continueGame(savedGame("zoom6", {}));
  // Earlier sounds are dropped so that the check below sees only what the click on the box causes.
  audio.played.clear();
  tapPath("box");
  EXPECT_TRUE(gm->flag("Ahit1"));
  EXPECT_TRUE(record().value("Ahit1").asBool());
  EXPECT_EQ(frameOf("box"), 2);
  EXPECT_TRUE(audio.played.empty());
  EXPECT_TRUE(inputOpen());
  engine.advanceBy(kSettle);
  EXPECT_EQ(frameOf("box"), kBoxEnd);
  EXPECT_FALSE(sceneClip("box")->isPlaying());
  ASSERT_TRUE(offered("box/mc"));
  tapPath("box/mc");
  engine.advanceBy(kSettle);
  EXPECT_TRUE(gm->flag("pearl_taken"));
  EXPECT_EQ(gm->inventoryPictures(), std::vector<int>{kPearl});
  // A click on the opened box changes nothing.
  tapAt({gm->sceneObject("box")->stageBounds().x + 5, gm->sceneObject("box")->stageBounds().y + 5});
  EXPECT_EQ(frameOf("box"), kBoxEnd);
  EXPECT_FALSE(pickup("box/mc")->visible);
}

TEST_F(WorldClipsInLevel, ReceiverFillsInFlagOrderAndOpensAfterTheLastDrop) {
  // Tile 3 first: it fills the first part all the same.
  continueGame(savedGame("zoom7", {kTile3, kTile1, kTile2}));
  EXPECT_TRUE(hintShown(4));
  // Slot 1 holds tile 3, yet t1 is set and b1 moves: the part filled depends on how many flags are
  // set, not on which tile is dropped.
  dragSlotOnto(1, "T");
  EXPECT_TRUE(gm->flag("t1"));
  EXPECT_FALSE(gm->flag("t2"));
  EXPECT_EQ(frameOf("T/b1"), 2);
  EXPECT_EQ(frameOf("T/b2"), 1);
  EXPECT_FALSE(inputOpen());  // the part's animation holds input
  engine.advanceBy(100);
  EXPECT_TRUE(inputOpen());
  EXPECT_EQ(gm->inventoryPictures(), (std::vector<int>{kTile1, kTile2}));
  fillReceiver({2});  // tile 2
  EXPECT_TRUE(gm->flag("t2"));
  EXPECT_FALSE(gm->flag("t3"));
  EXPECT_GT(frameOf("T/b2"), 1);
  dragSlotOnto(1, "T");  // tile 1, the last
  EXPECT_TRUE(gm->flag("t3"));
  EXPECT_TRUE(record().value("t3").asBool());
  EXPECT_TRUE(gm->inventoryPictures().empty());
  EXPECT_EQ(frameOf("T"), 1);
  // The 300 ms count from the last drop, during which the receiver itself stays on frame 1
  // although its third part is already filled.
  engine.advanceBy(299);
  EXPECT_EQ(frameOf("T"), 1);
  engine.advanceBy(1);
  EXPECT_EQ(frameOf("T"), 2);
  // This opening holds input, where the lock's does not.
  EXPECT_FALSE(inputOpen());
  engine.advanceBy(kSettle);
  EXPECT_EQ(frameOf("T"), kReceiverEnd);
  EXPECT_TRUE(inputOpen());
  EXPECT_FALSE(hintShown(4));
  ASSERT_TRUE(offered("T/mc"));
  tapPath("T/mc");
  engine.advanceBy(kSettle);
  EXPECT_EQ(gm->inventoryPictures(), std::vector<int>{kGear});
}

TEST_F(WorldClipsInLevel, LeavingBeforeTheReceiverOpensPlaysNothingAndShowsItDoneNextVisit) {
  continueGame(savedGame("zoom7", {kTile1, kTile2, kTile3}));
  fillReceiver({1, 1});
  dragSlotOnto(1, "T");
  ASSERT_TRUE(gm->flag("t3"));
  // A weak pointer, since a shared one would keep the old clip alive and the expiry check below
  // could never pass.
  std::weak_ptr<engine::DisplayObject> old = sceneClip("T")->ptr();
  engine.advanceBy(100);  // the part's input lock is over
  ASSERT_TRUE(inputOpen());
  tap("downbtn");
  EXPECT_EQ(gm->currentLabel(), "main2");
  EXPECT_TRUE(old.expired());
  // With the 100 ms above this makes 500 ms since the last drop, well past the 300 ms at which the
  // receiver would have opened.
  engine.advanceBy(400);
  EXPECT_TRUE(inputOpen());
  EXPECT_EQ(gm->currentLabel(), "main2");
  tapPath("zoom7");
  EXPECT_EQ(frameOf("T"), kReceiverEnd);
  for (const char* part : {"T/b1", "T/b2", "T/b3"}) EXPECT_EQ(frameOf(part), kPartEnd) << part;
  EXPECT_TRUE(offered("T/mc"));
  EXPECT_FALSE(hintShown(4));
  EXPECT_TRUE(inputOpen());
}

TEST_F(WorldClipsInLevel, PassageButtonAppearsOnceItsFlagIsSetAndLeadsToItsScene) {
  continueGame(savedGame("main2", {}));
  auto* button = gm->sceneObject("zoom8");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->visible);
  // The point is kept because the button pointer dies with its scene. The same spot is tapped
  // hidden and then shown, so visibility is the only difference.
  engine::Point at = centre(button);
  audio.played.clear();
  tapAt(at);
  EXPECT_EQ(gm->currentLabel(), "main2");
  EXPECT_TRUE(audio.played.empty());

  go({"zoom6", "box"});
  engine.advanceBy(kSettle);
  tap("downbtn");
  ASSERT_TRUE(gm->sceneObject("zoom8")->visible);
  audio.played.clear();
  tapAt(at);
  EXPECT_EQ(gm->currentLabel(), "zoom8");
  EXPECT_EQ(audio.played, std::vector<std::string>{"arrowsnd_7"});
  EXPECT_EQ(gm->navigation().backFrame(), "main2");
}

// Each clip's end state on a later visit, with only the items not yet taken.
TEST_F(WorldClipsInLevel, RevisitsShowEndStatesWithOnlyUntakenItems) {
  continueGame(savedGame("main2", {kCrank}));
  solveLock();
  tapPath("lock/mc");  // the ring is taken, the scroll and the pearl are not
  engine.advanceBy(kSettle);
  go({"downbtn", "zoom6"});
  dragSlotOnto(1, "chest");
  tapPath("box");  // ignored: the chest's opening holds input
  EXPECT_FALSE(gm->flag("Ahit1"));
  engine.advanceBy(kSettle);
  tapPath("box");
  engine.advanceBy(kSettle);
  go({"downbtn", "zoom4"});
  EXPECT_EQ(frameOf("lock"), kLockEnd);
  EXPECT_FALSE(lock()->wheelsLive(lock()->member().outer));
  // A taken item still exists on the end frame but is hidden, so its presence and its visibility
  // are checked apart.
  ASSERT_NE(pickup("lock/mc"), nullptr);
  EXPECT_FALSE(pickup("lock/mc")->visible);
  EXPECT_FALSE(hintShown(3));
  go({"downbtn", "zoom6"});
  EXPECT_EQ(frameOf("chest"), kChestEnd);
  EXPECT_TRUE(offered("chest/mc"));
  EXPECT_EQ(frameOf("box"), kBoxEnd);
  EXPECT_TRUE(offered("box/mc"));
  EXPECT_FALSE(hintShown(2));
  tapPath("box/mc");
  engine.advanceBy(kSettle);
  go({"downbtn", "zoom6"});
  EXPECT_FALSE(pickup("box/mc")->visible);
  EXPECT_TRUE(offered("chest/mc"));
}

// What a continued game shows of every world clip after a save.
struct ClipStates {
  // Numbers hold clip frames and the four flags on the last line tell whether an item can still be
  // taken. The expected value below is filled by position, so a new or moved field must be matched
  // there.
  std::vector<int> bag;
  bool passageShown = false;
  int lock = 0, chest = 0, box = 0, receiver = 0;
  bool ring = false, scroll = false, pearl = false, gear = false;
  bool operator==(const ClipStates&) const = default;
};

// Lets a failed comparison print named states instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ClipStates& s) {
  os << "bag";
  for (int p : s.bag) os << ' ' << p;
  return os << " passage " << s.passageShown << " lock " << s.lock << " chest " << s.chest
            << " box " << s.box << " receiver " << s.receiver << " offered ring " << s.ring
            << " scroll " << s.scroll << " pearl " << s.pearl << " gear " << s.gear;
}

TEST_F(WorldClipsInLevel, ContinuedGameShowsTheSameStates) {
  continueGame(savedGame("main2", {kCrank, kTile2, kTile3, kTile1}));
  solveLock();
  tapPath("lock/mc");
  engine.advanceBy(kSettle);
  go({"downbtn", "zoom6"});
  dragSlotOnto(1, "chest");
  engine.advanceBy(kSettle);
  tapPath("box");
  engine.advanceBy(kSettle);
  tapPath("box/mc");
  engine.advanceBy(kSettle);
  go({"downbtn", "zoom7"});
  // By now the crank is used and the ring and pearl were added behind the tiles, so slot 1 holds
  // tiles 2, 3 and 1 in turn and {ring, pearl} remains.
  fillReceiver({1, 1, 1});
  engine.advanceBy(kSettle);
  tap("downbtn");

  // Must start in main2 and returns there. It only walks and looks, taking nothing, so it can run
  // before and after the reload and give comparable results.
  auto read = [this] {
    ClipStates s;
    s.bag = gm->inventoryPictures();
    s.passageShown = gm->sceneObject("zoom8")->visible;
    tapPath("zoom4");
    s.lock = frameOf("lock");
    s.ring = offered("lock/mc");
    go({"downbtn", "zoom6"});
    s.chest = frameOf("chest");
    s.scroll = offered("chest/mc");
    s.box = frameOf("box");
    s.pearl = offered("box/mc");
    go({"downbtn", "zoom7"});
    s.receiver = frameOf("T");
    s.gear = offered("T/mc");
    tap("downbtn");
    return s;
  };
  ASSERT_EQ(gm->currentLabel(), "main2");
  const ClipStates before = read();
  EXPECT_EQ(before, (ClipStates{{kRing, kPearl},
                                true,
                                kLockEnd,
                                kChestEnd,
                                kBoxEnd,
                                kReceiverEnd,
                                false,
                                true,
                                false,
                                true}));

  // The host keeps the record as file bytes; a new controller reads them back.
  ASSERT_EQ(host.Game[kNumber].get(), &record());
  // Going through bytes yields a separate object, so the continued game can rely only on what
  // survives encoding.
  amf3::DecodeResult saved = amf3::decode(amf3::encode(record()));
  ASSERT_TRUE(saved.ok()) << saved.error;
  // The old scene tree is torn down first, so the states read later come from the new controller
  // alone.
  root->removeFromParent();
  root.reset();
  gm = nullptr;
  continueGame(saved.value.asObject());
  ASSERT_EQ(gm->currentLabel(), "main2");
  for (const char* f : {"clue_seen1", "puzzlesolved1", "ring_taken", "i12_Hit", "Ahit1",
                        "pearl_taken", "t1", "t2", "t3"})
    EXPECT_TRUE(gm->flag(f)) << f;
  // The scroll and the gear were left lying on purpose: flags that were not set must stay unset
  // after the reload too.
  for (const char* f : {"scroll_taken", "gear_taken"}) EXPECT_FALSE(gm->flag(f)) << f;
  EXPECT_EQ(read(), before);
}

}  // namespace
}  // namespace runtime_test
