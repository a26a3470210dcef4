#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {

class DisplayObject;

enum class EventType {
  PointerDown,   // press
  PointerUp,     // release
  Click,         // press and release on the same innermost object
  PointerMove,   // pointer moved over the object
  PointerOver,   // pointer entered the object (bubbles)
  PointerOut,    // pointer left the object (bubbles)
  PointerLeave,  // the pointer left the stage: sent to every listener, no bubbling
  EnterFrame,    // once per frame tick, to every listener on the stage
  AddedToStage,
  RemovedFromStage,
  LanguageChanged,  // the display language changed: sent down a subtree, no bubbling
};

struct Event {
  EventType type = EventType::Click;
  Point stage;                             // pointer in stage coordinates
  DisplayObject* target = nullptr;         // innermost object
  DisplayObject* currentTarget = nullptr;  // object whose listener runs
  bool propagationStopped = false;
  void stopPropagation() { propagationStopped = true; }
};

using Listener = std::function<void(Event&)>;

// Listeners are identified by a key chosen by whoever adds them ("zoomFun"), so
// the same listener added twice runs once and can be removed by its key.
using ListenerKey = std::string;

}  // namespace engine
