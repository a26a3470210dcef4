/*
 * Turns taps on named objects into moves along the controller's timeline and remembers where back
 * and close lead. A tap goes from zoomFun to route, which picks a label and hands it to showScene.
 * For the scene entered, makeScene supplies the content and sceneEntry records progress and sets
 * the buttons, leaving backFrame_ ready for the next back tap.
 */
#include "level_runtime/navigation.h"

#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"

namespace level_runtime {

void Navigation::zoomFun(engine::Event& event) {
  if (!event.target) return;
  route(event.target->name());
}

void Navigation::route(const std::string& name) {
  if (name.empty()) return;
  const LevelDefinition& d = gm_.definition();
  const std::string& sound = d.navigationSound;
  if (name == "downbtn") {
    // The level's step runs before the target is checked, so it happens even when there is nowhere
    // to go back to.
    if (d.onBackButton) d.onBackButton(gm_);
    if (backFrame_.empty()) return;
    showScene(backFrame_);
    gm_.playsound(sound);
    return;
  }
  if (name == "closeBtn") {
    if (lastobj_.empty()) return;
    closeInnerView();
    return;
  }
  if (auto it = d.routes.find(name); it != d.routes.end()) {
    gm_.playsound(sound);
    showScene(it->second);
    return;
  }
  // Routes were tried first, so a route row overrides this rule. The name itself is the scene
  // label: "zoom1" passes under both rules, "myzoom1" only under Contains.
  bool closeUp = d.zoomRule == ZoomRule::Prefix ? name.rfind("zoom", 0) == 0
                                                : name.find("zoom") != std::string::npos;
  if (closeUp) {
    showScene(name);
    gm_.playsound(sound);
  }
}

void Navigation::arm() {
  gm_.on(engine::EventType::Click, "zoomFun", [this](engine::Event& e) { zoomFun(e); });
}

void Navigation::disarm() { gm_.off(engine::EventType::Click, "zoomFun"); }

void Navigation::showScene(const std::string& label) {
  if (gm_.hasLabel(label)) gm_.gotoAndStop(label);
}

std::string Navigation::openingScene() const {
  const LevelDefinition& d = gm_.definition();
  const std::string& saved = gm_.data().currentlabel;
  // A label that is no room or close-up of the level (a screen's, an inner
  // view's, a name the level lacks, bytes that are no text) opens the first
  // room, so play never stops on the game screen's loading frame, jumps to
  // another screen or resumes in an inner view that has nothing to close to.
  if (const SceneDef* s = d.scene(saved); s && s->kind != SceneKind::Inner) return saved;
  for (const SceneDef& s : d.scenes)
    if (s.kind == SceneKind::Room) return s.label;
  return d.scenes.empty() ? saved : d.scenes.front().label;
}

void Navigation::startOfPlay() {
  if (gm_.definition().clearBackFrameOnStart) backFrame_.clear();
  lastFrame_.clear();
  lastobj_.clear();
}

engine::DisplayObjectPtr Navigation::makeScene(const SceneDef& scene) {
  engine::DisplayObjectPtr made = scene.content ? scene.content(gm_) : nullptr;
  // Covers both a scene without a content function and a function that returned null.
  if (!made) made = emptyScene(scene.label, scene.kind);
  scene_ = made;
  return made;
}

void Navigation::sceneEntry(const SceneDef& scene) {
  gm_.stop();
  // Inner views are not recorded, so a saved game resumes in the room or close-up they were opened
  // from.
  if (scene.kind != SceneKind::Inner) {
    gm_.data().setCurrentLabel(scene.label, gm_.record());
    gm_.record().set("saved", "saved");
  }
  // Other kinds leave the target alone, so an inner view opened over a close-up does not lose it.
  if (scene.kind == SceneKind::CloseUp) backFrame_ = scene.backTarget;
  if (auto* down = gm_.screenObject("downbtn")) down->visible = scene.kind == SceneKind::CloseUp;
  if (auto* close = gm_.screenObject("closeBtn")) close->visible = scene.kind == SceneKind::Inner;
  // Running last lets the level override the button visibility and back target set above.
  if (scene.onEnter) scene.onEnter(gm_);
}

engine::DisplayObject* Navigation::sceneObject(const std::string& name) {
  auto scene = scene_.lock();
  // Something else may still hold a scene that has left the timeline, so being alive is not
  // enough; it must also be a child of the controller.
  if (!scene || scene->parent() != &gm_) return nullptr;
  if (scene->name() == name) return scene.get();
  if (auto* found = scene->findPath(name)) return found;
  return gm_.findPath(name);
}

engine::DisplayObject* Navigation::scenePath(const std::string& path) const {
  auto scene = scene_.lock();
  if (!scene || scene->parent() != &gm_) return nullptr;
  return path.empty() ? scene.get() : scene->findPath(path);
}

void Navigation::openInnerView(SlotClip& slot, const std::string& label) {
  // The label has to be read before showScene moves the timeline, since closeInnerView returns to
  // it.
  lastFrame_ = gm_.currentLabel();
  slot.visible = false;
  lastobj_ = slot.name();
  showScene(label);
}

void Navigation::closeInnerView() {
  SlotClip* s = gm_.inventory().slotNamed(lastobj_);
  if (!s) return;
  s->visible = true;
  gm_.playsound(gm_.definition().navigationSound);
  // The code is copied before the exhausted rules run, as they can take pictures out of the
  // inventory.
  std::string code = s->strName;
  gm_.dragDrop().runExhaustedFor(code);
  showScene(lastFrame_);
}

}  // namespace level_runtime
