/*
 * Gives the world clips their common machinery: work lists per frame, data-driven steps, pick-up
 * children, click handling and delays. Constructors register work through addWork, which runs it
 * in order when the frame's action fires. Pick-ups are placed as children by factories and then
 * offered by work on the same frame. Callbacks that may come late hold a weak pointer and check
 * that the clip is still on stage.
 */
#include "level_runtime/world_clips/world_clip.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/world_clips/pickup_clip.h"

namespace level_runtime {

engine::Clip::Painter plainPainter(engine::Rect area) {
  return [area](engine::Canvas& canvas, const engine::Clip& clip) {
    int frames = std::max(1, clip.totalFrames());
    // The shade runs from 0.35 on the first frame to 0.85 on the last; with 5 frames, frame 3
    // gives 0.6. The inner max avoids dividing by zero for a single frame.
    double shade = 0.35 + 0.5 * (clip.currentFrame() - 1) / std::max(1, frames - 1);
    canvas.beginPath();
    canvas.roundedRect(area, 6);
    canvas.fill(engine::Color{shade, shade * 0.9, shade * 0.75, 1}, true);
    canvas.stroke(engine::Color::rgb(0x3a2c1e), 2);
  };
}

void applyArt(engine::Clip& clip, const ClipArt& art) {
  clip.setArtRect(art.area);
  clip.setPainter(art.painter ? art.painter : plainPainter(art.area));
}

WorldClip::WorldClip(LevelServices& services, int totalFrames)
    : engine::Clip(totalFrames), services_(services) {}

WorldClip::~WorldClip() {
  // A clip may outlive the engine; its timers can then no longer be reached.
  if (!engine::Engine::exists()) return;
  for (engine::TimerId id : delays_) engine::Engine::current().timers().clear(id);
}

bool WorldClip::delayPending() const {
  if (!engine::Engine::exists()) return false;
  return std::any_of(delays_.begin(), delays_.end(), [](engine::TimerId id) {
    return engine::Engine::current().timers().active(id);
  });
}

// Frames out of range are clamped, so work for frame 9 of a 5-frame clip runs on frame 5. The
// frame action is installed with the first entry only and later entries join its list. A jump to
// another frame does not end the loop: the remaining work of this frame still runs.
void WorldClip::addWork(int frame, std::function<void()> work) {
  frame = std::clamp(frame, 1, totalFrames());
  auto& list = work_[frame];
  list.push_back(std::move(work));
  if (list.size() == 1)
    setFrameAction(frame, [this, frame] {
      // Copy: work may add work to its own frame.
      auto copy = work_[frame];
      // Iterating the stored list itself would break if an addition made the vector reallocate;
      // work added here waits for the next run.
      for (auto& fn : copy) fn();
    });
}

void WorldClip::addSteps(const std::vector<FrameStep>& steps) {
  for (const FrameStep& step : steps) addWork(step.frame, [this, step] { runStep(step); });
}

// The order matters where actions meet: a step with both lock and unlock calls enabletrue last,
// and flags are set before the scene change, so a step that sets its own showSceneUnless flag
// skips that change.
void WorldClip::runStep(const FrameStep& step) {
  LevelServices& s = services_;
  if (step.stop) stop();
  if (step.lock) s.enablefalse();
  if (step.unlock) s.enabletrue();
  for (const auto& sound : step.sounds) s.playsound(sound);
  if (step.hintScene.empty() || s.currentScene() == step.hintScene)
    for (int hint : step.hideHints) s.setHintVisible(hint, false);
  for (const auto& rule : step.hintRules)
    s.setHintVisible(rule.number, !allSet(rule.hiddenWhenAll));
  for (int picture : step.removeItems) s.visiblefalse(picture);
  for (const auto& flag : step.setFlags) s.setFlag(flag, true);
  if (!step.showScene.empty() && (step.showSceneUnless.empty() || !s.flag(step.showSceneUnless)))
    s.showScene(step.showScene);
  if (step.endLevel) {
    s.removel();
    s.endLevel();
  }
}

void WorldClip::addLabels(const FrameLabels& labels) {
  for (const auto& [label, frame] : labels) addLabel(label, frame);
}

void WorldClip::placeChildren(const std::vector<ChildPlacement>& children) {
  for (const auto& c : children) place(c.name, c.from, c.to, c.factory);
}

void WorldClip::placePickups(const std::vector<PickupOffer>& offers) {
  for (const PickupOffer& offer : offers) {
    offers_.push_back(offer);
    // The false marks the pick-up as not its own clip, so its first frame only stops it and the
    // parent decides when to offer it.
    PickupMember member{offer.item, false};
    LevelServices* services = &services_;
    engine::Point at = offer.at;
    auto pickup = [services, member, at] {
      auto clip = engine::make<PickupClip>(*services, member);
      clip->x = at.x;
      clip->y = at.y;
      return clip;
    };
    if (offer.part.empty()) {
      place(offer.child, offer.frame, offer.frame, pickup);
    } else {
      place(offer.part, offer.frame, offer.frame, [pickup, name = offer.child] {
        auto part = engine::make<engine::Clip>(1);
        part->stop();
        // Inside a part, the pick-up is added by hand and named here, because offerPickupsOf looks
        // it up by that name.
        auto clip = pickup();
        clip->setName(name);
        part->addChild(clip);
        return part;
      });
    }
    // The click area lies over the picture.
    if (!offer.item.clickArea.empty()) {
      engine::Rect area = offer.item.art.area;
      place(offer.item.clickArea, offer.frame, offer.frame, [area, at] {
        auto hit = engine::make<engine::Shape>(area, nullptr);
        hit->x = at.x;
        hit->y = at.y;
        return hit;
      });
    }
  }
  // One call offers all pick-ups of a frame, so each frame is registered once: offers on frames 3,
  // 2, 3 give work on 2 and 3.
  std::vector<int> frames;
  for (const auto& offer : offers) frames.push_back(offer.frame);
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  for (int frame : frames) addWork(frame, [this, frame] { offerPickupsOf(frame); });
}

// Runs after the children of the frame are placed; one that cannot be found is skipped.
void WorldClip::offerPickupsOf(int frame) {
  for (const PickupOffer& offer : offers_) {
    if (offer.frame != frame) continue;
    engine::DisplayObject* holder = offer.part.empty() ? this : childByName(offer.part);
    auto* pickup = holder ? holder->child<PickupClip>(offer.child) : nullptr;
    if (!pickup) continue;
    if (offer.playOnWhenTaken) {
      std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
      pickup->setOnTaken([weak] {
        // The locked object is this clip itself, which makes the static cast valid.
        if (auto self = weak.lock(); self && self->onStage()) static_cast<WorldClip&>(*self).play();
      });
    }
    pickup->offer();
  }
}

// Must not be called from a constructor: weak_from_this is empty until a shared pointer owns the
// clip, and the delay would then do nothing.
void WorldClip::after(std::int64_t ms, std::function<void()> fn) {
  std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
  auto& timers = engine::Engine::current().timers();
  // Forgets finished timers, so the list does not grow with each delay over the clip's life.
  std::erase_if(delays_, [&timers](engine::TimerId id) { return !timers.active(id); });
  delays_.push_back(timers.setTimeout(ms, [weak, fn = std::move(fn)] {
    auto self = weak.lock();
    if (!self || !self->onStage()) return;
    // The lock held in self keeps the clip alive while fn runs, so callers may capture a plain
    // this.
    fn();
  }));
}

bool WorldClip::allSet(const std::vector<std::string>& flags) const {
  return std::all_of(flags.begin(), flags.end(),
                     [this](const std::string& f) { return services_.flag(f); });
}

// Disarming first leaves one handler under this key, even when the target was armed before for the
// other event type.
void WorldClip::armClick(engine::DisplayObject& target, std::function<void()> fn, bool onPress) {
  disarm(target);
  target.handCursor = true;
  target.on(onPress ? engine::EventType::PointerDown : engine::EventType::Click, kClickKey,
            [fn = std::move(fn)](engine::Event&) { fn(); });
}

// Removes both kinds of listener, as the caller need not know which one armClick used.
void WorldClip::disarm(engine::DisplayObject& target) {
  target.off(engine::EventType::Click, kClickKey);
  target.off(engine::EventType::PointerDown, kClickKey);
  target.handCursor = false;
}

}  // namespace level_runtime
