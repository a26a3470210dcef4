#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "level_runtime/level_services.h"
#include "level_runtime/world_clips/world_clip.h"

namespace level81 {

// A world clip of one of the runtime's kinds with level-81 work of its own on
// some frames (the knife check of the fish and the dough, the pencil check of
// the sharpeners, the turned mirror). The work runs after the kind's own.
template <class Kind, class Member>
class HookedClip : public Kind {
 public:
  using Hook = std::pair<int, std::function<void(HookedClip&)>>;
  HookedClip(level_runtime::LevelServices& services, Member member, std::vector<Hook> hooks)
      : Kind(services, std::move(member)) {
    for (auto& [frame, fn] : hooks) this->addWork(frame, [this, fn = std::move(fn)] { fn(*this); });
  }
};

}  // namespace level81
