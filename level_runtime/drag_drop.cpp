/*
 * A press on a slot either opens an inner view or starts a drag with a ghost copy painted above
 * the scene; the release runs the level's drop rules against the slot's last bounds and then sends
 * the slot home. The flag clicked_ ties the handlers together: downFun sets it, endPress clears
 * it, and upFun ignores a release without it. A matching rule hides the slot, records progress
 * through the controller and plays clips found by scene path. Slot, ghost and delayed receiver are
 * held weakly, so each use locks and checks first.
 */
#include "level_runtime/drag_drop.h"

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

// The static cast holds because downFun stores nothing but a SlotClip here. The raw pointer does
// not keep the slot alive, and it is null once the slot is gone.
SlotClip* DragDrop::globalMc() const { return static_cast<SlotClip*>(globalMc_.lock().get()); }

void DragDrop::arm() {
  gm_.on(engine::EventType::PointerUp, "upFun", [this](engine::Event& e) { upFun(e); });
  gm_.on(engine::EventType::PointerLeave, "upFun1", [this](engine::Event& e) { upFun1(e); });
}

// Handlers are removed by event type and name, so both must match those given in arm.
void DragDrop::disarm() {
  gm_.off(engine::EventType::PointerUp, "upFun");
  gm_.off(engine::EventType::PointerLeave, "upFun1");
}

void DragDrop::downFun(engine::Event& event) {
  // A second press is ignored until the first has ended through upFun or upFun1.
  if (clicked_) return;
  auto* s = dynamic_cast<SlotClip*>(event.currentTarget);
  if (!s || !engine::Engine::exists()) return;
  const LevelDefinition& d = gm_.definition();
  globalMc_ = s->ptr();
  clicked_ = true;
  if (auto* column = gm_.inventory().mcContainer()) column->bringToFront(s);
  auto examined = d.examine.find(s->strName);
  if (examined != d.examine.end()) {
    if (d.onExaminePress) d.onExaminePress(gm_);
    // The test is for a label that begins with "iner": an inner view is not opened on top of
    // another one.
    if (gm_.currentLabel().rfind("iner", 0) != 0)
      gm_.navigation().openInnerView(*s, examined->second);
    return;
  }
  engine::Engine::current().startDrag(s);
  // The panel's viewport clips the slot; a copy drawn over the scene shows the
  // item wherever the finger takes it.
  std::weak_ptr<engine::DisplayObject> weakSlot = s->ptr();
  auto ghost = engine::make<engine::Shape>();
  ghost->setName("dragGhost");
  ghost->mouseEnabled = false;
  ItemDrawer drawer = d.drawItem ? d.drawItem : drawPlainItem;
  engine::DisplayObject* self = &gm_;
  // The ghost is a child of the controller, so the slot's art rectangle goes from slot to stage to
  // controller coordinates at each paint. Nothing is drawn once the slot is hidden or gone.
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
  gm_.addChild(ghost);
  dragGhost_ = ghost;
}

void DragDrop::endPress() {
  if (engine::Engine::exists()) engine::Engine::current().stopDrag();
  clicked_ = false;
  if (auto ghost = dragGhost_.lock()) ghost->removeFromParent();
}

void DragDrop::upFun(engine::Event&) {
  SlotClip* s = globalMc();
  if (!clicked_ || !s) return;
  std::string code = s->strName;
  int number = 0;
  // The first character is skipped and the rest read as a number: a letter followed by 12 gives
  // 12. Without digits atoi gives 0, which the range check below rejects.
  if (s->name().size() > 1) number = std::atoi(s->name().c_str() + 1);
  endPress();
  // Measured before the rules run, so each rule tests the same rectangle even if an earlier one
  // hid the slot. The loop does not stop at a match, and later rules see the flags and counters
  // already changed.
  engine::Rect released = s->stageBounds();
  for (const DropRule& rule : gm_.definition().drops) tryRule(rule, code, released, *s);
  const auto& homeX = gm_.inventory().posXarray();
  const auto& homeY = gm_.inventory().posYarray();
  if (number >= 1 && number < static_cast<int>(homeX.size())) {
    s->x = homeX[static_cast<std::size_t>(number)];
    s->y = homeY[static_cast<std::size_t>(number)];
  }
}

void DragDrop::upFun1(engine::Event&) {
  if (clicked_) endPress();
}

bool DragDrop::targetReady(engine::DisplayObject* target, const FrameRef& ready) const {
  if (!target) return false;
  if (ready.isAny()) return true;
  auto* clip = dynamic_cast<engine::Clip*>(target);
  return clip && ready.shownBy(*clip);
}

void DragDrop::playPath(const std::string& path, const FrameRef& from) {
  if (auto* clip = dynamic_cast<engine::Clip*>(gm_.navigation().scenePath(path)))
    from.playFrom(*clip);
}

// Every hit hides the slot, but only Consume also clears placed, which must happen before finish
// calls rearrange.
void DragDrop::applyHit(const DropRule& rule, SlotClip& s) {
  s.visible = false;
  if (rule.kind == DropKind::Consume) s.placed = false;
}

bool DragDrop::tryRule(const DropRule& rule, const std::string& code, const engine::Rect& released,
                       SlotClip& s) {
  if (!contains(rule.codes, code)) return false;
  if (gm_.currentLabel() != rule.scene) return false;
  const LevelData& data = gm_.data();
  if (rule.when && !rule.when(data)) return false;
  // Readiness is judged on the target, overlap on the hit object; an empty hit path means the
  // target serves for both.
  auto hits = [&](const std::string& targetPath, const FrameRef& ready,
                  const std::string& hitPath) {
    engine::DisplayObject* target = gm_.navigation().scenePath(targetPath);
    if (!targetReady(target, ready)) return false;
    engine::DisplayObject* tested = hitPath.empty() ? target : gm_.navigation().scenePath(hitPath);
    return tested && tested->stageBounds().intersects(released);
  };
  auto finish = [&] {
    if (rule.kind == DropKind::Consume) gm_.inventory().rearrange();
  };
  switch (rule.form) {
    case DropForm::Single: {
      // The flag makes the rule work once; with no flag named it can work again.
      if (!rule.doneFlag.empty() && data.flag(rule.doneFlag)) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      if (!rule.doneFlag.empty()) gm_.setFlag(rule.doneFlag, true);
      playPath(rule.play.empty() ? rule.target : rule.play, rule.from);
      if (!rule.sound.empty()) gm_.playsound(rule.sound);
      if (rule.lock) gm_.enablefalse();
      finish();
      return true;
    }
    case DropForm::Counter: {
      // With a limit of 3, drops at counts 0, 1 and 2 are taken and the fourth is refused.
      if (data.counter(rule.counter) >= rule.limit) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      gm_.setCounter(rule.counter, data.counter(rule.counter) + 1);
      playPath(rule.play.empty() ? rule.target : rule.play, rule.from);
      if (!rule.sound.empty()) gm_.playsound(rule.sound);
      if (rule.lock) gm_.enablefalse();
      finish();
      return true;
    }
    case DropForm::Ordered: {
      // Parts fill in list order: the first one with an unset flag is next, wherever on the
      // receiver the item lands.
      auto part = std::find_if(rule.parts.begin(), rule.parts.end(),
                               [&](const ReceiverPart& p) { return !data.flag(p.flag); });
      if (part == rule.parts.end()) return false;
      if (!hits(rule.target, rule.ready, rule.hit)) return false;
      applyHit(rule, s);
      gm_.setFlag(part->flag, true);
      playPath(part->play, part->from);
      if (!rule.sound.empty()) gm_.playsound(rule.sound);
      if (rule.lock) gm_.enablefalse();
      finish();
      finishGroup(rule);
      return true;
    }
    case DropForm::Keyed: {
      for (const ReceiverPart& p : rule.parts) {
        if (data.flag(p.flag)) continue;
        // A part without a code of its own takes any code the rule lists.
        if (!p.code.empty() && p.code != code) continue;
        const std::string& target = p.target.empty() ? rule.target : p.target;
        // The hit area is the part's own hit, else its own target, else the rule's hit; if that is
        // empty too, hits tests the target.
        const std::string& hit = p.hit.empty() ? (p.target.empty() ? rule.hit : p.target) : p.hit;
        if (!hits(target, p.ready ? *p.ready : rule.ready, hit)) continue;
        applyHit(rule, s);
        gm_.setFlag(p.flag, true);
        playPath(p.play.empty() ? (p.hit.empty() ? target : p.hit) : p.play, p.from);
        if (!rule.sound.empty()) gm_.playsound(rule.sound);
        if (rule.lock) gm_.enablefalse();
        finish();
        finishGroup(rule);
        return true;  // one release fills at most one part
      }
      return false;
    }
  }
  return false;
}

void DragDrop::finishGroup(const DropRule& rule) {
  if (rule.finishPlay.empty()) return;
  // The caller has already set the flag of the part just filled, so this passes only when the last
  // gap closes.
  for (const ReceiverPart& p : rule.parts)
    if (!gm_.data().flag(p.flag)) return;
  if (!rule.finishSound.empty()) gm_.playsound(rule.finishSound);
  auto* target = gm_.navigation().scenePath(rule.finishPlay);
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

// A null code checks all rules. A rule with an empty allOf holds at once, as all_of is true for an
// empty range.
void DragDrop::runExhausted(const std::string* onlyCode) {
  for (const ExhaustedRule& rule : gm_.definition().exhausted) {
    if (onlyCode && !contains(rule.codes, *onlyCode)) continue;
    bool holds = std::all_of(rule.allOf.begin(), rule.allOf.end(),
                             [this](const std::string& f) { return gm_.data().flag(f); });
    if (!holds) continue;
    for (int picture : rule.pictures) gm_.visiblefalse(picture);
  }
}

}  // namespace level_runtime
