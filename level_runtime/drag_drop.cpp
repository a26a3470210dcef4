#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"

namespace level_runtime {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LevelController::downFun(engine::Event& event) {
  if (clicked) return;
  auto* s = dynamic_cast<SlotClip*>(event.currentTarget);
  if (!s || !engine::Engine::exists()) return;
  globalMc = s;
  clicked = true;
  if (auto* column = mcContainer()) column->bringToFront(s);
  auto examined = def_->examine.find(s->strName);
  if (examined != def_->examine.end()) {
    if (def_->onExaminePress) def_->onExaminePress(*this);
    std::string scene = currentLabel();
    if (scene.rfind("iner", 0) != 0) {
      lastFrame = scene;
      s->visible = false;
      lastobj = s->name();
      showScene(examined->second);
    }
    return;
  }
  engine::Engine::current().startDrag(s);
  // The panel's viewport clips the slot; a copy drawn over the scene shows the
  // item wherever the finger takes it.
  std::weak_ptr<engine::DisplayObject> weakSlot = s->ptr();
  auto ghost = engine::make<engine::Shape>();
  ghost->setName("dragGhost");
  ghost->mouseEnabled = false;
  ItemDrawer drawer = def_->drawItem ? def_->drawItem : drawPlainItem;
  engine::DisplayObject* self = this;
  ghost->setPainter([weakSlot, drawer, self](engine::Canvas& c) {
    auto held = weakSlot.lock();
    auto* slotClip = dynamic_cast<SlotClip*>(held.get());
    if (!slotClip || !slotClip->visible) return;
    engine::Rect stage = slotClip->stageTransform().apply(layout::kSlotArt);
    engine::Point a = self->stageToLocal({stage.x, stage.y});
    engine::Point b = self->stageToLocal({stage.right(), stage.bottom()});
    engine::Rect box{a.x, a.y, b.x - a.x, b.y - a.y};
    drawer(c, slotClip->currentFrame(), box);
  });
  addChild(ghost);
  dragGhost_ = ghost;
}

void LevelController::upFun(engine::Event&) {
  if (!clicked || !globalMc) return;
  SlotClip* s = globalMc;
  std::string code = s->strName;
  int number = 0;
  if (s->name().size() > 1) number = std::atoi(s->name().c_str() + 1);
  if (engine::Engine::exists()) engine::Engine::current().stopDrag();
  clicked = false;
  if (auto ghost = dragGhost_.lock()) ghost->removeFromParent();
  engine::Rect released = s->stageBounds();
  for (const DropRule& rule : def_->drops) tryRule(rule, code, released, *s);
  if (number >= 1 && number < static_cast<int>(posXarray.size())) {
    s->x = posXarray[static_cast<std::size_t>(number)];
    s->y = posYarray[static_cast<std::size_t>(number)];
  }
}

void LevelController::upFun1(engine::Event&) {
  if (!clicked) return;
  if (engine::Engine::exists()) engine::Engine::current().stopDrag();
  clicked = false;
  if (auto ghost = dragGhost_.lock()) ghost->removeFromParent();
}

bool LevelController::targetReady(engine::DisplayObject* target, const FrameRef& ready) const {
  if (!target) return false;
  if (ready.isAny()) return true;
  auto* clip = dynamic_cast<engine::Clip*>(target);
  return clip && ready.shownBy(*clip);
}

void LevelController::playPath(const std::string& path, const FrameRef& from) {
  if (auto* clip = dynamic_cast<engine::Clip*>(scenePath(path))) from.playFrom(*clip);
}

void LevelController::applyHit(const DropRule& rule, SlotClip& s) {
  s.visible = false;
  if (rule.kind == DropKind::Consume) s.placed = false;
}

bool LevelController::tryRule(const DropRule& rule, const std::string& code,
                              const engine::Rect& released, SlotClip& s) {
  if (!contains(rule.codes, code)) return false;
  if (currentLabel() != rule.scene) return false;
  if (rule.when && !rule.when(data_)) return false;
  auto hits = [&](const std::string& targetPath, const FrameRef& ready,
                  const std::string& hitPath) {
    engine::DisplayObject* target = scenePath(targetPath);
    if (!targetReady(target, ready)) return false;
    engine::DisplayObject* tested = hitPath.empty() ? target : scenePath(hitPath);
    return tested && tested->stageBounds().intersects(released);
  };
  auto finish = [&] {
    if (rule.kind == DropKind::Consume) rearrange();
  };
  switch (rule.form) {
    case DropForm::Single: {
      if (!rule.doneFlag.empty() && data_.flag(rule.doneFlag)) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      if (!rule.doneFlag.empty()) setFlag(rule.doneFlag, true);
      playPath(rule.play.empty() ? rule.target : rule.play, rule.from);
      if (!rule.sound.empty()) playsound(rule.sound);
      if (rule.lock) enablefalse();
      finish();
      return true;
    }
    case DropForm::Counter: {
      if (data_.counter(rule.counter) >= rule.limit) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      setCounter(rule.counter, data_.counter(rule.counter) + 1);
      playPath(rule.play.empty() ? rule.target : rule.play, rule.from);
      if (!rule.sound.empty()) playsound(rule.sound);
      if (rule.lock) enablefalse();
      finish();
      return true;
    }
    case DropForm::Ordered: {
      auto part = std::find_if(rule.parts.begin(), rule.parts.end(),
                               [&](const ReceiverPart& p) { return !data_.flag(p.flag); });
      if (part == rule.parts.end()) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      setFlag(part->flag, true);
      playPath(part->play, part->from);
      if (!rule.sound.empty()) playsound(rule.sound);
      if (rule.lock) enablefalse();
      finish();
      finishGroup(rule);
      return true;
    }
    case DropForm::Keyed: {
      for (const ReceiverPart& p : rule.parts) {
        if (data_.flag(p.flag)) continue;
        if (!p.code.empty() && p.code != code) continue;
        const std::string& target = p.target.empty() ? rule.target : p.target;
        const std::string& hit = p.hit.empty() ? (p.target.empty() ? rule.hit : p.target) : p.hit;
        if (!hits(target, p.ready ? *p.ready : rule.ready, hit)) continue;
        applyHit(rule, s);
        setFlag(p.flag, true);
        playPath(p.play.empty() ? (p.hit.empty() ? target : p.hit) : p.play, p.from);
        if (!rule.sound.empty()) playsound(rule.sound);
        if (rule.lock) enablefalse();
        finish();
        finishGroup(rule);
        return true;  // one release fills at most one part
      }
      return false;
    }
  }
  return false;
}

void LevelController::finishGroup(const DropRule& rule) {
  if (rule.finishPlay.empty()) return;
  for (const ReceiverPart& p : rule.parts)
    if (!data_.flag(p.flag)) return;
  if (!rule.finishSound.empty()) playsound(rule.finishSound);
  auto* target = scenePath(rule.finishPlay);
  if (!target || !engine::Engine::exists()) return;
  // The delayed start acts on the receiver of the scene it was completed in;
  // once that scene is left the receiver is gone and nothing plays.
  std::weak_ptr<engine::DisplayObject> weakTarget = target->ptr();
  FrameRef from = rule.finishFrom;
  engine::Engine::current().timers().setTimeout(rule.finishDelayMs, [weakTarget, from] {
    auto held = weakTarget.lock();
    auto* clip = dynamic_cast<engine::Clip*>(held.get());
    if (clip && clip->onStage()) from.playFrom(*clip);
  });
}

void LevelController::runExhausted(const std::string* onlyCode) {
  for (const ExhaustedRule& rule : def_->exhausted) {
    if (onlyCode && !contains(rule.codes, *onlyCode)) continue;
    bool holds = std::all_of(rule.allOf.begin(), rule.allOf.end(),
                             [this](const std::string& f) { return data_.flag(f); });
    if (!holds) continue;
    for (int picture : rule.pictures) visiblefalse(picture);
  }
}

void LevelController::inerwindowfun() { runExhausted(nullptr); }

void LevelController::closeInnerView() {
  SlotClip* s = slotNamed(lastobj);
  if (!s) return;
  s->visible = true;
  playsound(def_->navigationSound);
  std::string code = s->strName;
  runExhausted(&code);
  showScene(lastFrame);
}

}  // namespace level_runtime
