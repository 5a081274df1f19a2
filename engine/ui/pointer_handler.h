// Pointer events of the user interface, for components that want presses on their element.
#pragma once

#include "engine/core/math.h"

namespace tw {

class GameObject;

struct PointerEvent {
  int finger = 0;             ///< 0 for the mouse and the first finger
  Vec2 screenPosition;        ///< pixels, origin top-left, y down
  GameObject* hit = nullptr;  ///< the raycast target under the pointer (nullptr: none)
};

/// Mix into a Component (`class Sprayer : public tw::Component, public tw::PointerHandler`). A press
/// goes to the topmost raycast target under the pointer and from there to the nearest object,
/// itself or a parent, that has an active and enabled PointerHandler component; that handler then
/// gets the down, the up (wherever the pointer is) and, when the pointer comes up over the same
/// handler's object or below it, the click. Each finger presses separately.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace tw
