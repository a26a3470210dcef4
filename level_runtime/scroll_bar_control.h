#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/timers.h"

namespace level_runtime {

// The inventory's scroll bar: a track (mcTrack with the background mcBG and
// the knob mcDrag) and two arrows (mcUpLeft, mcDownRight). It reports the
// knob's position as a fraction from 0 to 1, in hundredths, to a callback,
// only when the fraction changes.
class ScrollBarControl : public engine::Clip {
 public:
  explicit ScrollBarControl(double trackLength = 410, double knobLength = 60, double width = 28);
  ~ScrollBarControl() override;

  // Adopts the parts of a drawn art; the art's parent becomes the surface on
  // which moves and releases are followed. Without it the control's own parts
  // are used and its parent is the surface.
  void init(engine::DisplayObject* art);
  void initialize(std::function<void(double)> callback, bool vertical = true, bool arrows = true,
                  double step = 1);
  void reset(bool notify = true);
  void clear();
  // Moves the knob to a fraction with its own ease and reports it, as a press
  // on the track there would.
  void scrollTo(double fraction);
  double fraction() const { return fraction_; }

  // Fraction of a knob position: hundredths, halves up.
  double fractionOf(double position) const;
  double range() const;

 private:
  enum class Hold { None, Track, Knob, Arrow };

  engine::DisplayObject* part(const std::weak_ptr<engine::DisplayObject>& p) const {
    return p.lock().get();
  }
  engine::DisplayObject* surface() const;
  double lengthOf(const engine::DisplayObject* o) const;
  double along(engine::Point stage) const;  // pointer along the track, in track coordinates
  double knobPosition() const;
  void setKnob(double position);
  void animateKnob(double position);
  void report(double position);
  void layoutOwnParts();

  void follow(bool moves);
  void unfollow();
  void trackStep(engine::Point stage);
  void knobMove(engine::Point stage);
  void arrowPress(int direction);
  void arrowStep(double amount);
  void stopArrow();

  double trackLength_, knobLength_, width_;
  std::weak_ptr<engine::DisplayObject> track_, bg_, knob_, up_, down_, surface_;
  bool adopted_ = false;
  std::function<void(double)> callback_;
  bool vertical_ = true;
  bool arrows_ = true;
  double step_ = 1;
  double fraction_ = 0;
  int direction_ = 0;
  double grabOffset_ = 0;
  Hold hold_ = Hold::None;
  bool armed_ = false;
  engine::TimerId pendingStart_ = 0;
  engine::TimerId repeat_ = 0;
  bool repeatMade_ = false;
  std::string key_;
};

}  // namespace level_runtime
