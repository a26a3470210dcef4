#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/clip.h"
#include "engine/display_object.h"
#include "engine/frame_order.h"
#include "engine/timers.h"
#include "engine/tween.h"

namespace engine {

struct EngineConfig {
  double frameRate = 24;  // timeline frames a second
  double stageWidth = 480;
  double stageHeight = 800;
};

// The one main loop: a stage (the root of the display tree), virtual time in
// milliseconds that the caller advances (from a real or a test clock), timers,
// tweens, timeline frame ticks and pointer input. One engine exists at a time;
// display objects and level modules reach it through Engine::current().
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  const EngineConfig& config() const { return config_; }
  DisplayObject& stage() { return *stage_; }
  const DisplayObjectPtr& stagePtr() const { return stage_; }

  // Time. Everything due up to the new time runs in time order: timers, frame
  // ticks (tick k at floor(k * 1000 / frameRate) ms), tween completions at their
  // own end; tweens are brought up to each of those moments and to the end. At
  // one moment tweens update first, then the timers, then the frame tick.
  std::int64_t now() const { return now_; }
  void advanceTo(std::int64_t ms);
  void advanceBy(std::int64_t ms) { advanceTo(now_ + ms); }
  std::int64_t framesTicked() const { return frameTicks_; }
  // When the next thing falls due: a frame tick, a timer or a tween's end.
  std::int64_t nextDue() const;

  Timers& timers() { return timers_; }
  Tweener& tweens() { return tweens_; }

  // Pointer input in stage coordinates.
  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  void pointerLeave();
  Point pointer() const { return pointer_; }
  // Time of the last pointer or key input, for idle detection.
  std::int64_t lastInputTime() const { return lastInput_; }
  void noteInput() { lastInput_ = now_; }
  DisplayObject* hitTest(Point stagePoint) { return stage_->hitTarget(stagePoint); }
  // Whether the pointer shows a hand here: the object hit or one holding it asks for it.
  bool handCursorAt(Point stagePoint);

  // Dragging: the object follows the pointer, keeping the offset at which it
  // was grabbed.
  void startDrag(DisplayObject* object);
  void stopDrag();
  DisplayObject* dragged() const { return dragged_.get(); }

  // When frame changes are made: engine/frame_order.h.
  FrameOrder& frames() { return frames_; }

  // Sends an event to every listener for it from root down (drawing order),
  // each still on the stage when its turn comes; no bubbling.
  void broadcast(EventType type, DisplayObject& root);

  void render(Canvas& canvas) const;

  AudioSink& audio() { return *audio_; }
  void setAudio(AudioSink* sink) { audio_ = sink ? sink : &nullAudio_; }
  // Opens a web address outside the application through what the application
  // set (its browser); false when nothing is set or the address was refused.
  void setLinkOpener(std::function<bool(const std::string&)> opener) {
    linkOpener_ = std::move(opener);
  }
  bool openLink(const std::string& url) { return linkOpener_ && linkOpener_(url); }

  // Runs one frame tick at the current time (clips advance, EnterFrame sent).
  void tickFrame();

 private:
  void dispatchBubbling(EventType type, DisplayObject* target, Point p);
  std::int64_t frameTime(std::int64_t k) const;

  EngineConfig config_;
  DisplayObjectPtr stage_;
  std::int64_t now_ = 0;
  std::int64_t frameTicks_ = 0;      // every tick, also those run by tickFrame()
  std::int64_t scheduledTicks_ = 0;  // ticks of the clock's schedule run so far
  Timers timers_;
  Tweener tweens_;
  Point pointer_;
  std::int64_t lastInput_ = 0;
  std::weak_ptr<DisplayObject> pressed_;
  std::weak_ptr<DisplayObject> hovered_;
  DisplayObjectPtr dragged_;
  Point dragOffset_;
  FrameOrder frames_;
  NullAudio nullAudio_;
  AudioSink* audio_ = &nullAudio_;
  std::function<bool(const std::string&)> linkOpener_;
};

}  // namespace engine
