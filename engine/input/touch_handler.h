// Per-object touch handlers: touch start, touch up and tap on an object with a touch collider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/gesture.h"

namespace tw {

/// Mix into a Component (`class ShopSlot : public tw::Component, public tw::TouchHandler`), or put a
/// TouchReceiver on the object. A collider counts as a touch target when its object, or a parent
/// of it, has an active and enabled TouchHandler; the nearest such object gets the calls, on every
/// TouchHandler component it has: OnTouchStart when a finger goes down on the collider (unless a
/// user-interface element lies over it), then OnTouchUp when that finger lifts, wherever it is,
/// and OnTap right after when the lift made a tap. Switching the collider off takes the object out
/// of picking; an up still reaches the object the touch started on while it exists.
class TouchHandler {
 public:
  virtual ~TouchHandler() = default;
  virtual void OnTouchStart(const Gesture&) {}
  virtual void OnTouchUp(const Gesture&) {}
  virtual void OnTap(const Gesture&) {}
};

/// A ready-made TouchHandler whose calls are events to subscribe to.
class TouchReceiver : public Component, public TouchHandler {
 public:
  Event<const Gesture&> onTouchStart;
  Event<const Gesture&> onTouchUp;
  Event<const Gesture&> onTap;

  void OnTouchStart(const Gesture& g) override { onTouchStart.Invoke(g); }
  void OnTouchUp(const Gesture& g) override { onTouchUp.Invoke(g); }
  void OnTap(const Gesture& g) override { onTap.Invoke(g); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tw
