/*
 * Builds FrameStep records for clip timelines: at() sets just the frame number, and the other
 * helpers start from it and fill in locking, unlocking, a sound or a flag.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

// Frame actions of level 81's clips, by what they do.
namespace level81::steps {

using level_runtime::FrameStep;

inline FrameStep at(int frame) {
  FrameStep s;
  s.frame = frame;
  return s;
}
// With no sounds given the step only locks; the list is taken by value and moved in.
inline FrameStep lockAt(int frame, std::vector<std::string> sounds = {}) {
  FrameStep s = at(frame);
  s.lock = true;
  s.sounds = std::move(sounds);
  return s;
}
inline FrameStep unlockAt(int frame, std::vector<int> hints = {}) {
  FrameStep s = at(frame);
  s.unlock = true;
  s.hideHints = std::move(hints);
  return s;
}
inline FrameStep soundAt(int frame, std::string sound) {
  FrameStep s = at(frame);
  s.sounds = {std::move(sound)};
  return s;
}
inline FrameStep flagAt(int frame, std::string flag) {
  FrameStep s = at(frame);
  s.setFlags = {std::move(flag)};
  return s;
}

}  // namespace level81::steps
