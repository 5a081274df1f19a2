// The gesture layer: turns the input queue into touch-start, touch-down (every frame while held),
// touch-up and tap gestures with the object under the finger, presses of user-interface elements,
// per-object touch handlers and the back key.
#pragma once

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/gesture.h"
#include "engine/input/input_event.h"

namespace tw {

class Collider;
class Component;
class GameObject;

struct GestureSettings {
  /// A lift is a tap when the finger stayed within this distance of where it went down...
  float tapMaxMoveInches = 0.12f;
  /// ...and was down no longer than this (seconds of unscaled real time).
  float tapMaxSeconds = 0.8f;
};

/// One per Runtime; it adds itself to the input phase when made and leaves it when destroyed.
///
/// Each frame's input step takes the queued events due at this frame (Runtime frameCount), in
/// push order:
/// - Down: the finger is picked (user-interface raycast targets first, through CanvasSystem, then
///   touch colliders through PhysicsWorld::OverlapPoint at the main camera's world point); a press
///   of an element goes to the canvas (Button, Toggle, PointerHandler), a touch collider's object
///   gets OnTouchStart; then onTouchStart. A Down for a finger already down counts as a Move.
/// - Move: the finger's position. Moves of a finger that is not down are ignored.
/// - Up: onTouchDown first if the finger has not had one this frame (so every touch has at least
///   one), then the canvas's up and click, the object's OnTouchUp, onTouchUp, and for a tap the
///   object's OnTap and onTap.
/// - Back: BackDown() is true for this frame and onBack runs.
/// Then every finger still down gets onTouchDown (once a frame, with what lies under it now).
/// Events with a finger outside 0..MaxFingers-1 or a position that is not finite are dropped.
/// Handlers run on the game thread inside the step; they may destroy objects or switch them off.
/// Nothing is allocated in a frame once warmed up, unless recording.
class GestureSystem final : public System {
 public:
  static constexpr int MaxFingers = FingerMap::MaxFingers;

  explicit GestureSystem(Runtime& runtime, GestureSettings settings = {});
  ~GestureSystem() override;
  GestureSystem(const GestureSystem&) = delete;
  GestureSystem& operator=(const GestureSystem&) = delete;

  static GestureSystem* TryCurrent();

  /// Where the window pump, tests and the bot push raw events.
  InputQueue& Queue() { return queue_; }
  const GestureSettings& Settings() const { return settings_; }
  void SetSettings(const GestureSettings& s) { settings_ = s; }

  void Step(const FrameTime& time) override;

  Event<const Gesture&> onTouchStart;
  Event<const Gesture&> onTouchDown;
  Event<const Gesture&> onTouchUp;
  Event<const Gesture&> onTap;
  Event<> onBack;

  /// The back key went down during this frame's input step.
  bool BackDown() const { return backDown_; }
  bool IsFingerDown(int finger) const;
  /// Fingers down now.
  int FingerCount() const;
  /// What lies under a screen point (pixels from the lower-left, y up), by the picking rules;
  /// `overUI` tells whether it is a user-interface element.
  GameObject* Pick(Vec2 position, bool* overUI = nullptr);

  /// Keeps every event taken from now on (with the frame that took it), for SaveInputRecording.
  void StartRecording();
  void StopRecording() { recording_ = false; }
  const std::vector<InputEvent>& Recording() const { return recorded_; }

  /// Lifts every finger without telling anyone (scene changes, losing the window).
  void CancelTouches();

 private:
  struct Finger {
    bool down = false;
    Vec2 position;  // screen points, y up
    Vec2 start;
    Vec2 lastSent;        // position of the last onTouchDown
    float maxTravel = 0;  // farthest from the start so far, pixels
    double downTime = 0;  // unscaled real seconds
    int sentFrame = -1;   // frame of the last onTouchDown
    bool startedOverUI = false;
    Ref<GameObject> startObject;    // picked at the start
    Ref<GameObject> handlerObject;  // the object whose TouchHandlers get this touch
  };

  void Handle(const InputEvent& e);
  void OnDown(int finger, Vec2 p);
  void OnUp(int finger, Vec2 p);
  void SendTouchDown(int finger);
  Gesture MakeGesture(GestureType type, int finger, Finger& f);
  GameObject* PickCollider(Vec2 position, GameObject** handlerObject);
  static GameObject* HandlerObjectOf(GameObject* g);
  template <class Fn>
  static void ForEachHandler(GameObject* g, Fn fn);
  Vec2 ToScreenPoint(const InputEvent& e) const;
  Vec2 ToWindowPixel(Vec2 screenPoint) const;

  Runtime& runtime_;
  GestureSettings settings_;
  InputQueue queue_;
  std::vector<InputEvent> due_;
  std::vector<Collider*> overlap_;
  std::array<Finger, MaxFingers> fingers_{};
  bool backDown_ = false;
  bool laidOut_ = false;  // the canvases were laid out in this step
  int frame_ = 0;
  double now_ = 0;
  bool recording_ = false;
  std::vector<InputEvent> recorded_;
};

}  // namespace tw
