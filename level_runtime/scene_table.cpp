/*
 * Turns a level's table of scene rows into the definitions the controller's timeline uses. Builder
 * functions create rows, SceneTable keeps them in order, and sceneDefinitions() wraps each in
 * callbacks that later run enterScene() or the level's content maker. Those callbacks refer back
 * to the table's rows instead of copying them, so the table has to be complete before the
 * conversion.
 */
#include "level_runtime/scene_table.h"

#include <charconv>

#include "level_runtime/level_controller.h"

namespace level_runtime {

namespace {

SceneSpec row(std::string label, SceneKind kind, std::string back, std::string stands) {
  SceneSpec s;
  s.label = std::move(label);
  s.kind = kind;
  s.back = std::move(back);
  s.stands = std::move(stands);
  return s;
}

}  // namespace

SceneSpec room(std::string label, std::string stands) {
  return row(std::move(label), SceneKind::Room, {}, std::move(stands));
}

SceneSpec closeUp(std::string label, std::string back, std::string stands) {
  return row(std::move(label), SceneKind::CloseUp, std::move(back), std::move(stands));
}

SceneSpec inner(std::string label, std::string stands) {
  return row(std::move(label), SceneKind::Inner, {}, std::move(stands));
}

int SceneFrames::frameOf(const std::string& label) const {
  if (label.size() <= 4) return 0;
  int number = 0;
  const char* last = label.data() + label.size();
  // The whole rest of the label must be a number: with main at 10, "main12" gives 22, while
  // "main12b" gives 0.
  auto [end, error] = std::from_chars(label.data() + 4, last, number);
  if (error != std::errc{} || end != last) return 0;
  if (label.starts_with("main")) return main + number;
  if (label.starts_with("zoom")) return zoom + number;
  if (label.starts_with("iner")) return iner + number;
  return 0;
}

// The returned reference is for filling in the row at once; the next add() may reallocate the
// vector and invalidate it.
SceneSpec& SceneTable::add(SceneSpec row) {
  rows_.push_back(std::move(row));
  return rows_.back();
}

const SceneSpec* SceneTable::find(const std::string& label) const {
  for (const SceneSpec& s : rows_)
    if (s.label == label) return &s;
  return nullptr;
}

void enterScene(const SceneSpec& row, LevelController& gm, const SceneEntry& everyScene) {
  // Flags come first because the hint rules below read the same controller and may depend on them.
  for (const std::string& flag : row.seenFlags) gm.setFlag(flag, true);
  for (const HintSpec& h : row.hints) gm.hints().armHint(h.number, h.visible(gm));
  if (everyScene) everyScene(row, gm);
  if (row.enter) row.enter(gm);
}

std::vector<SceneDef> sceneDefinitions(const SceneTable& table, const SceneFrames& frames,
                                       const SceneContent& content, const SceneEntry& everyScene) {
  std::vector<SceneDef> defs;
  for (const SceneSpec& row : table.rows()) {
    SceneDef d;
    d.label = row.label;
    d.frame = frames.frameOf(row.label);
    d.kind = row.kind;
    d.backTarget = row.back;
    // Points into the table's vector, so adding rows after this can leave the callbacks dangling.
    const SceneSpec* s = &row;
    d.onEnter = [s, everyScene](LevelController& gm) { enterScene(*s, gm, everyScene); };
    d.content = [s, content](LevelController& gm) { return content(*s, gm); };
    defs.push_back(std::move(d));
  }
  return defs;
}

void placeWorldChild(engine::Clip& scene, const WorldChild& child, LevelServices& services) {
  // Only pointers are captured; the child and the services must live as long as the scene can call
  // this maker.
  const WorldChild* wc = &child;
  LevelServices* sv = &services;
  scene.place(child.name, 1, 1, [wc, sv] {
    engine::DisplayObjectPtr made = wc->make(*sv);
    if (!wc->name.empty()) made->setName(wc->name);
    // Added to the object's own position, so an offset chosen by its maker is kept.
    made->x += wc->at.x;
    made->y += wc->at.y;
    return made;
  });
}

}  // namespace level_runtime
