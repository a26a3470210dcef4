/*
 * Declares the scenes of the level as rows of data and turns a row into a live clip for the
 * controller. buildTable() fills the table once, on the first call of table(); the queries at the
 * end that need rows read that one static copy, and content() keeps pointers into it. content()
 * builds a scene in a fixed order: background painter, world objects, navigation areas, hint
 * icons, all in scene coordinates and scaled together onto the game screen. The hint rules test
 * the same flags and counters that the world objects wait for or set, so the rows and the makers
 * in world_objects.cpp must change together.
 */
#include "levels/level1/scene_table.h"

#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "levels/level1/hover_label.h"
#include "levels/level1/names.h"
#include "levels/level1/scene_art.h"
#include "levels/level1/world_objects.h"

namespace level1 {

namespace {

using level_runtime::LevelServices;
using level_runtime::SceneKind;
using Rect = engine::Rect;
namespace w = world;

// Hint rules read the level state through the services.
bool f(const level_runtime::LevelState& s, const char* flag) { return s.flag(flag); }

// The picture number, not the name, decides what is drawn and which taken flag counts: w::pickup()
// passes it to item(), which derives both from it. pick("bow", 36, 330, 3, 120) therefore shows
// picture 3 in a 120 x 120 square at (36, 330).
WorldChild pick(std::string name, double x, double y, int picture, double size) {
  return {std::move(name), {x, y}, [picture, size](LevelServices& s) {
            // Captured by value, because the maker is stored in the row and runs long after this
            // call has returned.
            return w::pickup(s, picture, size);
          }};
}

// For objects with behaviour of their own. The maker is stored, not run, so the table can be built
// before there are any LevelServices. x and y place the clip in the scene, while areas inside the
// maker are in the clip's own coordinates; with x and y at 0, as for the zoom5 button, the two are
// the same.
WorldChild clip(std::string name, double x, double y,
                std::function<engine::DisplayObjectPtr(LevelServices&)> make) {
  return {std::move(name), {x, y}, std::move(make)};
}

using level_runtime::closeUp;
using level_runtime::inner;
using level_runtime::room;

// The reference that add() returns must not be kept past the next add(), since the rows stand in a
// vector that may move them as it grows; each row is finished inside its own block for that
// reason. A label ties the rows together: it is the row's key, the name of the nav areas that lead
// to it, the source of its frame number and the second argument of the close-ups opened from it.
level_runtime::SceneTable buildTable() {
  level_runtime::SceneTable t;
  auto add = [&t](SceneSpec s) -> SceneSpec& { return t.add(std::move(s)); };

  // ---- Room 1: the study. Furniture leads to close-ups; a close-up opened
  // inside another leads back to the one it was opened from.
  {
    SceneSpec& s = add(room("main1",
                            "the study: target board, paintings, window seat, cupboard, "
                            "fireplace, bookshelf, desk, dresser, floor hatch, clay jar"));
    // An area is x, y, width, height: {12, 34, 92, 92} spans x 12 to 104 and y 34 to 126. Nav
    // areas carry no condition and are there from the start, so a way that opens later has to be a
    // world object instead.
    s.nav = {{"zoom3", {12, 34, 92, 92}},      {"zoom13", {110, 36, 98, 74}},
             {"zoom2", {216, 22, 108, 150}},   {"zoom14", {8, 150, 96, 232}},
             {"zoom21", {112, 196, 118, 190}}, {"zoom7", {236, 180, 92, 250}},
             {"zoom1", {6, 398, 128, 104}},    {"zoom29", {128, 418, 96, 66}},
             {"zoom11", {220, 444, 108, 96}},  {"zoom24", {28, 528, 82, 104}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom1", "main1",
                               "desk top: the note (zoom8), lock box P1 (zoom9); "
                               "pick-up matchbox"));
    s.world = {pick("matchbox", 130, 420, 16, 76)};
    s.nav = {{"zoom8", {24, 190, 132, 104}}, {"zoom9", {176, 150, 140, 140}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom2", "main1", "window seat; pick-ups bow and long rope"));
    s.world = {pick("bow", 36, 330, 3, 120), pick("bigrope", 190, 356, 2, 100)};
  }
  {
    SceneSpec& s = add(closeUp("zoom3", "main1",
                               "the wall with the target board (second clip of "
                               "the bowarrow target); leads to zoom4"));
    // The board is 240 units wide at scale 0.62, about 149 units, so it covers x 90 to 239 and y
    // 170 to 319. The zoom4 area below, x 86 to 246 and y 166 to 326, frames it with a small
    // margin; if one is moved or scaled, the other must follow.
    s.world = {
        clip("target2", 90, 170, [](LevelServices& sv) { return w::targetBoard(sv, true); })};
    s.nav = {{"zoom4", {86, 166, 160, 160}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom4", "zoom3",
                               "target board A (bowarrow, rule 1); after the "
                               "shot the open compartment leads to zoom5"));
    // The way to zoom5 is a world object because it must stay hidden until i4_Hit is set. Its name
    // is the label of the scene it opens, just like the name of a nav area.
    s.world = {clip("A", 46, 170, [](LevelServices& sv) { return w::targetBoard(sv, false); }),
               clip("zoom5", 0, 0, [](LevelServices& sv) { return w::shotCompartmentButton(sv); })};
    // True until the shot. targetBoard() hides the same number on its frame 34, which takes the
    // icon down while the scene is open; this rule keeps it away afterwards.
    s.hints = {{1, "hint_bow_target",
                [](const level_runtime::LevelState& sv) { return !f(sv, "i4_Hit"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom5", "zoom4",
                               "the compartment behind the target: the shot "
                               "arrow and the latch box button zoom6"));
    s.world = {clip("arrowShot", 0, 0, [](LevelServices& sv) { return w::arrowShot(sv); }),
               clip("zoom6", 0, 0, [](LevelServices& sv) { return w::latchBoxButton(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom6", "zoom5",
                               "latch box: one-clip lock P10; open it shows "
                               "the code of P4"));
    s.world = {clip("lock10", 36, 190, [](LevelServices& sv) { return w::latchLock(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom7", "main1",
                               "bookshelf: chest P4 (zoom17), calendar (zoom25), "
                               "long chest P6 (zoom27); pick-up arrow"));
    s.world = {pick("arrow", 90, 470, 5, 100)};
    s.nav = {{"zoom17", {24, 84, 150, 110}},
             {"zoom25", {200, 56, 110, 140}},
             {"zoom27", {24, 274, 286, 104}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom8", "zoom1", "clue of P1: the note reads 2 3 1 4"));
    // Bhit1 links the clue to its lock: it is the gate of the wheels in world::lock1() and half of
    // the rule of hint 10, so the spelling must agree in all three places.
    s.seenFlags = {"Bhit1"};
  }
  {
    SceneSpec& s = add(closeUp("zoom9", "zoom1", "lock box P1 (gives key1)"));
    s.world = {clip("lock1", 26, 160, [](LevelServices& sv) { return w::lock1(sv); })};
    // Off before the note is seen (Bhit1 unset), on while the note is known and the box is shut,
    // and off again once puzzlesolved1 is set. A hint shown earlier would point to wheels whose
    // gate is still closed.
    s.hints = {{10, "hint_note_code", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved1") && f(sv, "Bhit1");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom10", "zoom11",
                               "cupboard door with a brass keyhole: target of "
                               "key1 (rule 2), holds the lamp"));
    s.world = {clip("A", 46, 120, [](LevelServices& sv) { return w::lampCupboard(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom11", "main1",
                               "dresser: brass-lock door (zoom10), silver-lock "
                               "chest (zoom12); pick-ups thin rope, paper 1"));
    s.world = {pick("smallrope", 36, 420, 1, 96), pick("cluepaper1", 196, 424, 6, 90)};
    s.nav = {{"zoom10", {18, 100, 136, 200}}, {"zoom12", {176, 140, 140, 150}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom12", "zoom11",
                               "chest with a silver lock: target of key2 "
                               "(rule 3), holds a stone and a ball"));
    s.world = {clip("A", 26, 180, [](LevelServices& sv) { return w::silverChest(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom13", "main1",
                               "three paintings (zoom18 red, zoom19 green, "
                               "zoom20 blue) and the wall safe P5 (zoom22)"));
    s.nav = {{"zoom18", {14, 56, 92, 116}},
             {"zoom19", {120, 56, 92, 116}},
             {"zoom20", {226, 56, 92, 116}},
             {"zoom22", {86, 270, 160, 160}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom14", "main1",
                               "cupboard: lock box P2/P3 (zoom15) and its twin "
                               "(zoom16); pick-up shoe"));
    s.world = {pick("shoe", 100, 430, 15, 120)};
    s.nav = {{"zoom15", {22, 110, 136, 150}}, {"zoom16", {174, 110, 136, 150}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom15", "zoom14",
                               "lock box P2 with the inner lock P3 "
                               "(gives button1)"));
    s.world = {clip("lock2", 26, 140, [](LevelServices& sv) { return w::lock2(sv, false); })};
    // i27_Hit, the lit lamp, is also the gate of the outer wheels. The rule tests puzzlesolved3,
    // the inner lock, and not puzzlesolved2, so the hint outlasts the outer stage and still helps
    // the player who has to find the inner code in the twin box.
    s.hints = {{17, "hint_twin_lock", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved3") && f(sv, "i27_Hit");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom16", "zoom14",
                               "the twin lock box: second clip of P2; open, it "
                               "shows the code of P3"));
    // Both boxes use puzzlesolved2 for their outer wheels, so the level state does not tell which
    // of the two was solved.
    s.world = {clip("lock2b", 26, 140, [](LevelServices& sv) { return w::lock2(sv, true); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom17", "zoom7", "chest P4 (gives button2 and the chain)"));
    s.world = {clip("lock4", 26, 160, [](LevelServices& sv) { return w::lock4(sv); })};
    // puzzlesolved10 comes from the latch box in zoom6 and is the gate of lock4() as well. The
    // rule repeats that order: latch box first, then this chest.
    s.hints = {{11, "hint_latch_code", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved4") && f(sv, "puzzlesolved10");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom18", "zoom13", "clue of P5: red-framed painting of a 6"));
    s.seenFlags = {"Bhit2"};
  }
  {
    SceneSpec& s = add(closeUp("zoom19", "zoom13", "clue of P5: green-framed painting of a 5"));
    s.seenFlags = {"Bhit3"};
  }
  {
    SceneSpec& s = add(closeUp("zoom20", "zoom13", "clue of P5: blue-framed painting of a 7"));
    s.seenFlags = {"Bhit4"};
  }
  {
    SceneSpec& s = add(closeUp("zoom21", "main1",
                               "fireplace: button panel (zoom23), stone altar (zoom26); "
                               "pick-up hammer"));
    s.world = {pick("hammer", 236, 470, 10, 86)};
    s.nav = {{"zoom23", {96, 30, 140, 120}}, {"zoom26", {50, 318, 232, 136}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom22", "zoom13",
                               "wall safe P5 with red, green and blue wheels "
                               "(gives button3 and a stone)"));
    s.world = {clip("lock5", 36, 160, [](LevelServices& sv) { return w::lock5(sv); })};
    // All three painting flags are needed, as in the gate of lock5(). With Bhit2 and Bhit3 set but
    // not Bhit4, the rule is still false, because the player would have 6 and 5 but not the 7 for
    // the blue wheel.
    s.hints = {{12, "hint_paintings", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved5") && f(sv, "Bhit2") && f(sv, "Bhit3") &&
                         f(sv, "Bhit4");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom23", "zoom21",
                               "panel with three button holes: receiver of "
                               "rule 13 (gives ball2 and paper 3)"));
    s.world = {clip("A", 36, 140, [](LevelServices& sv) { return w::buttonPanel(sv); })};
    // Stays true until the last of the three flags is set, so two buttons in their holes do not
    // end the hint. A receiver like this one has no clue scene to wait for, unlike the code locks,
    // whose rules also need a clue flag.
    s.hints = {{13, "hint_buttons", [](const level_runtime::LevelState& sv) {
                  return !(f(sv, "i22_Hit") && f(sv, "i23_Hit") && f(sv, "i24_Hit"));
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom24", "main1",
                               "clay jar: target of the hammer (rule 4), "
                               "holds the little box"));
    s.world = {clip("A", 66, 150, [](LevelServices& sv) { return w::clayJar(sv); })};
    // Hint number 18 serves zoom39 too. content() makes the child name from the number, so two
    // hints with one number can stand in different scenes but not in the same one.
    s.hints = {
        {18, "hint_jar", [](const level_runtime::LevelState& sv) { return !f(sv, "i10_Hit"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom25", "zoom7", "clue of P6: the calendar reads 3 1 4 1 2 3"));
    s.seenFlags = {"Bhit5"};
  }
  {
    SceneSpec& s = add(closeUp("zoom26", "zoom21",
                               "the hearth with the stone altar (display copy "
                               "of the zoom28 receiver); leads to zoom28"));
    // The copy watches the same three flags as the receiver in zoom28, so stones placed there
    // count here as well. This row has no hint, which is why stoneAltar() leaves hint 3 alone when
    // its display argument is true.
    s.world = {clip("altar2", 26, 150, [](LevelServices& sv) { return w::stoneAltar(sv, true); })};
    s.nav = {{"zoom28", {40, 150, 250, 120}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom27", "zoom7",
                               "long chest P6 with six wheels (gives a stone "
                               "and paper 2)"));
    s.world = {clip("lock6", 16, 190, [](LevelServices& sv) { return w::lock6(sv); })};
    s.hints = {{14, "hint_calendar", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved6") && f(sv, "Bhit5");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom28", "zoom26",
                               "stone altar with three cups in A1: receiver of "
                               "rule 14 (gives the two knives)"));
    s.world = {clip("A", 26, 150, [](LevelServices& sv) { return w::stoneAltar(sv, false); })};
    s.hints = {{3, "hint_stones", [](const level_runtime::LevelState& sv) {
                  return !(f(sv, "i28_Hit") && f(sv, "i29_Hit") && f(sv, "i30_Hit"));
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom29", "main1",
                               "floor hatch: knife slots b1, b2 and the "
                               "underground; open, it leads down to main2"));
    s.world = {clip("A", 36, 170, [](LevelServices& sv) { return w::floorHatch(sv); })};
    // Differs from the other slot hints: it goes false as soon as one of the two knives is in, not
    // when both are. Bhit6 is set by the assembled paper, so the hint waits until the player has
    // all four pieces and has looked at them.
    s.hints = {{4, "hint_hatch", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "i19_Hit") && !f(sv, "i20_Hit") && f(sv, "Bhit6");
                }}};
  }

  // ---- Room 2: the cellar, reached down the rope.
  {
    SceneSpec& s = add(room("main2",
                            "the cellar: ladder up (main1), door to room 3 (main3), "
                            "planter shelf, vases, iron panel, cabinet P7, swap board, "
                            "wall compartment, soil bed, crate, workbench"));
    // Rooms and close-ups share one list, since a nav area needs just a label and a rectangle.
    // zoom35 is not in it: its button is a child of the compartment clip in zoom34 and exists on
    // that clip's end frame alone.
    s.nav = {{"main1", {128, 8, 76, 150}},   {"zoom30", {8, 24, 112, 112}},
             {"main3", {238, 176, 90, 210}}, {"zoom31", {10, 162, 108, 104}},
             {"zoom32", {132, 176, 92, 76}}, {"zoom33", {132, 262, 92, 110}},
             {"zoom36", {10, 284, 110, 76}}, {"zoom34", {10, 366, 110, 66}},
             {"zoom42", {8, 452, 108, 120}}, {"zoom37", {120, 466, 112, 84}},
             {"zoom38", {236, 416, 92, 92}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom30", "main2", "planter shelf; pick-ups the two flowers"));
    s.world = {pick("knieflower1", 56, 250, 25, 100), pick("knieflower2", 180, 250, 26, 100)};
  }
  {
    SceneSpec& s = add(closeUp("zoom31", "main2",
                               "table with two vases: receiver of rule 15 "
                               "(gives key3)"));
    s.world = {clip("A", 26, 160, [](LevelServices& sv) { return w::vaseTable(sv); })};
    s.hints = {{6, "hint_vases", [](const level_runtime::LevelState& sv) {
                  return !(f(sv, "i25_Hit") && f(sv, "i26_Hit"));
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom32", "main2",
                               "iron panel: target of key3 (rule 7); open, it "
                               "shows the code of P7"));
    s.world = {clip("A", 56, 150, [](LevelServices& sv) { return w::ironPanel(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom33", "main2", "cabinet P7 (gives pot1)"));
    s.world = {clip("lock7", 26, 160, [](LevelServices& sv) { return w::lock7(sv); })};
    // The opened iron panel is the clue here, so its trigger i13_Hit plays the part that a Bhit
    // flag plays for the notes and paintings: it is the gate of lock7() and the second half of
    // this rule.
    s.hints = {{15, "hint_panel_code", [](const level_runtime::LevelState& sv) {
                  return !f(sv, "puzzlesolved7") && f(sv, "i13_Hit");
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom34", "main2",
                               "wall compartment: opens once after the swap "
                               "puzzle (coin1, coin2); its peephole zoom35"));
    s.world = {
        clip("compartment", 46, 150, [](LevelServices& sv) { return w::coinCompartment(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom35", "zoom34",
                               "view through the peephole: the second clip "
                               "of the exit, the door and its winch"));
    s.world = {clip("exitView", 16, 110, [](LevelServices& sv) { return w::exitView(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom36", "main2",
                               "swap board of five tiles; solved, it leads to "
                               "zoom34"));
    s.world = {clip("swap", 2, 250, [](LevelServices& sv) { return w::swapBoard(sv); })};
  }
  {
    SceneSpec& s = add(closeUp("zoom37", "main2",
                               "soil bed: target of the fork (rule 5), holds "
                               "pot2"));
    s.world = {clip("A", 26, 190, [](LevelServices& sv) { return w::soilBed(sv); })};
    s.hints = {
        {5, "hint_soil", [](const level_runtime::LevelState& sv) { return !f(sv, "i21_Hit"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom38", "main2", "crate; pick-ups the two weights"));
    s.world = {pick("whight1", 56, 300, 35, 100), pick("whight2", 180, 300, 36, 100)};
  }

  // ---- Room 3: the exit hall.
  {
    SceneSpec& s = add(room("main3",
                            "the exit hall: scales with pans A and B (rule 12), the exit, "
                            "the winch hatch zoom39 (both boxes full), door back main2A"));
    // zoom39 stands at (0, 0) because its area is already given in scene coordinates. It needs
    // cont1 and cont2 both at 4, while the exit waits for i17_Hit, the flag that also turns the
    // winch. The buttons to zoom40 and zoom41 are not listed: each pan brings its own on its end
    // frame.
    s.world = {clip("exit", 150, 40, [](LevelServices& sv) { return w::exitDoor(sv); }),
               clip("zoom39", 0, 0, [](LevelServices& sv) { return w::winchHatchButton(sv); }),
               clip("A", 16, 420, [](LevelServices& sv) { return w::scalePan(sv, false); }),
               clip("B", 176, 420, [](LevelServices& sv) { return w::scalePan(sv, true); })};
    s.nav = {{"main2A", {8, 232, 84, 176}}};
    // One weight is not enough to end this hint; scalePan() ties hint 7 to the same two flags when
    // a pan comes to rest, so both places must name both flags.
    s.hints = {{7, "hint_scales", [](const level_runtime::LevelState& sv) {
                  return !(f(sv, "i35_Hit") && f(sv, "i36_Hit"));
                }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom39", "main3",
                               "the winch of the exit: target of the chain "
                               "(rule 6)"));
    s.world = {clip("A", 46, 150, [](LevelServices& sv) { return w::winch(sv); })};
    s.hints = {
        {18, "hint_winch", [](const level_runtime::LevelState& sv) { return !f(sv, "i17_Hit"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom40", "main3", "coin box under pan A: counter cont1 (rule 18)"));
    s.world = {clip("A", 66, 170, [](LevelServices& sv) { return w::coinBox(sv, 1); })};
    // CoinBoxClip repeats this test on its frame 19 to update the icon while the scene is open.
    // With cont1 at 3 both give true, at 4 both give false. The comparison is with exactly 4, so
    // the number must be changed in both places and in winchHatchButton().
    s.hints = {{8, "hint_coinbox",
                [](const level_runtime::LevelState& sv) { return sv.counter("cont1") != 4; }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom41", "main3", "coin box under pan B: counter cont2 (rule 19)"));
    s.world = {clip("A", 66, 170, [](LevelServices& sv) { return w::coinBox(sv, 2); })};
    s.hints = {{9, "hint_coinbox",
                [](const level_runtime::LevelState& sv) { return sv.counter("cont2") != 4; }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom42", "main2", "workbench; pick-up garden fork"));
    s.world = {pick("fork", 110, 300, 21, 120)};
  }

  // ---- Inner views of examined items.
  {
    SceneSpec& s = add(inner("iner1",
                             "the bow: rope (rule 10), then arrow (rule 11); gives the "
                             "loaded bow"));
    s.world = {clip("A", 16, 110, [](LevelServices& sv) { return w::bowView(sv); })};
    // i5_Hit belongs to the second stage of the bow, so the hint still stands after the rope alone
    // has been put on.
    s.hints = {
        {19, "hint_bow", [](const level_runtime::LevelState& sv) { return !f(sv, "i5_Hit"); }}};
  }
  // add() returns the new row, so a row that needs nothing but a world list is filled in one
  // statement. The click itself sets Ahit1, so no flag from another scene is involved.
  add(inner("iner2", "the shoe: a click opens the heel (Ahit1), key2")).world = {
      clip("shoe", 16, 150, [](LevelServices& sv) { return w::shoeView(sv); })};
  add(inner("iner3", "the matchbox: a click opens it (Ahit2), the match")).world = {
      clip("matchbox", 16, 170, [](LevelServices& sv) { return w::matchboxView(sv); })};
  {
    SceneSpec& s = add(inner("iner4",
                             "the lamp: the match lights it (rule 8); lit, its glass "
                             "shows the code of P2"));
    s.world = {clip("A", 66, 90, [](LevelServices& sv) { return w::lampView(sv); })};
    s.hints = {
        {2, "hint_lamp", [](const level_runtime::LevelState& sv) { return !f(sv, "i27_Hit"); }}};
  }
  {
    SceneSpec& s = add(inner("iner5",
                             "the little box: two ball holes (rule 9), then the "
                             "press-count buttons; gives paper 4"));
    s.world = {clip("A", 16, 150, [](LevelServices& sv) { return w::boxView(sv); })};
    // Covers the ball holes alone: with i33_Hit and i34_Hit both set the hint is off, although the
    // buttons may still be unsolved.
    s.hints = {{16, "hint_balls", [](const level_runtime::LevelState& sv) {
                  return !(f(sv, "i33_Hit") && f(sv, "i34_Hit"));
                }}};
  }
  // The pieces are 130 x 210 and meet without a gap: 36 + 130 = 166 and 110 + 210 = 320. The
  // assembled paper starts at the corner of piece1 and measures 260 x 420, so it covers exactly
  // the four of them.
  add(inner("iner6",
            "the torn paper: each piece shows once taken; all four show the drawing "
            "of the hatch, the knives and the code of P7 (Bhit6)"))
      .world = {clip("piece1", 36, 110, [](LevelServices& sv) { return w::paperPiece(sv, 1); }),
                clip("piece2", 166, 110, [](LevelServices& sv) { return w::paperPiece(sv, 2); }),
                clip("piece3", 36, 320, [](LevelServices& sv) { return w::paperPiece(sv, 3); }),
                clip("piece4", 166, 320, [](LevelServices& sv) { return w::paperPiece(sv, 4); }),
                clip("paper", 36, 110, [](LevelServices& sv) { return w::assembledPaper(sv); })};
  add(inner("iner7", "the blue pot: a click lifts the lid (Ahit3), three coins")).world = {
      clip("pot", 46, 150, [](LevelServices& sv) { return w::potView(sv, false); })};
  add(inner("iner8", "the clay pot: a click lifts the lid (Ahit4), three coins")).world = {
      clip("pot", 46, 150, [](LevelServices& sv) { return w::potView(sv, true); })};
  return t;
}

// A function-local static is built once, on first use, and keeps its address until the program
// ends. content() relies on this when it stores pointers to nav and hint rows, so the rows must
// not change after the build.
const level_runtime::SceneTable& table() {
  static const level_runtime::SceneTable t = buildTable();
  return t;
}

// Offsets for rooms, close-ups and inner views, added to the number in the label. main3 is 25,
// zoom1 is 27, zoom42 is 68 and iner1 is 70, so the ranges do not meet. A zoom44 would also give
// 70 and clash with iner1.
constexpr level_runtime::SceneFrames kFrames{22, 26, 69};

// The clip has one frame and is stopped at once, so children placed on frames 1 to 1 stay as long
// as the scene does; movement comes from children with timelines of their own.
engine::DisplayObjectPtr content(const SceneSpec& row, level_runtime::LevelController& gm) {
  auto scene = engine::make<engine::Clip>(1);
  scene->stop();
  const engine::Rect area = level_runtime::layout::kSceneArea;
  scene->x = area.x;
  scene->y = area.y;
  // Both axes are scaled on their own, so the scene fills the area even when its proportions
  // differ from 332 x 670. An area 664 wide, for example, would give scaleX 2.
  scene->scaleX = area.w / kSceneWidth;
  scene->scaleY = area.h / kSceneHeight;
  std::string label = row.label;
  LevelServices* services = &gm;
  // The painter holds its own copy of the label but just a pointer to the controller, which must
  // therefore outlive the clip. Reading the state through that pointer lets a repaint follow
  // changes made since the scene was built.
  scene->setPainter([label, services](engine::Canvas& c, const engine::Clip&) {
    paintScene(c, label, *services);
  });
  for (const WorldChild& child : row.world) level_runtime::placeWorldChild(*scene, child, gm);
  for (const NavButton& nav : row.nav) {
    // Points into the static table rather than copying the row; the factory may run after this
    // function has returned, when the loop variable is gone but the row is not.
    const NavButton* n = &nav;
    scene->place(nav.name, 1, 1, [n] {
      engine::DisplayObjectPtr made = world::navArea(n->area);
      made->setName(n->name);
      return made;
    });
  }
  // Read once per build and copied into the factories, so a change of language reaches the hint
  // icons when a scene is built again.
  std::string language = gm.language();
  for (const HintSpec& hint : row.hints) {
    const HintSpec* h = &hint;
    // The number in this name is the one that timeline steps and setHintVisible() use, so a row
    // and the object that hides its hint must agree on it.
    std::string name = named("hint", hint.number);
    scene->place(name, 1, 1, [h, name, language] {
      engine::DisplayObjectPtr made = world::hintIcon(h->textKey, language);
      made->setName(name);
      return made;
    });
  }
  return scene;
}

}  // namespace

const std::vector<SceneSpec>& sceneTable() { return table().rows(); }

const SceneSpec* findScene(const std::string& label) { return table().find(label); }

// Worked out from the label and the offsets without a look at the rows, so a frame number is no
// proof that the scene exists; findScene() is the one that searches.
int sceneFrame(const std::string& label) { return kFrames.frameOf(label); }

// Gives the shared builder what is special to this level: the rows, the frame offsets, content()
// as the maker of a scene and a hook that receives the controller.
std::vector<level_runtime::SceneDef> sceneDefinitions() {
  // Every scene shows the hover label in the language of the day.
  return level_runtime::sceneDefinitions(
      table(), kFrames, content,
      [](const SceneSpec&, level_runtime::LevelController& gm) { installHoverLabel(gm); });
}

}  // namespace level1
