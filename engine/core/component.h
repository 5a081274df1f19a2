// Base of every behaviour attached to a scene object, with the lifecycle moments the runtime calls.
//
// Lifecycle timing (all on the one game thread):
// - OnCreate: once, when the component exists and its object is first active in the hierarchy
//   (at once for an active object; for a template copy, after the whole copy is built and its
//   references are linked). A component on an inactive object gets it when the object turns on.
// - OnEnable / OnDisable: each time the component becomes / stops being active-and-enabled.
//   OnEnable follows OnCreate directly.
// - OnStart: once, in the first frame step after creation in which the component is active and
//   enabled, before its first OnUpdate.
// - OnUpdate: every frame while active and enabled, after physics and before tweens.
// - OnLateUpdate: every frame after all updates, routines, tweens and animators; first those of
//   LateOrder::Camera (what moves the view), then the rest, each group in creation order.
// - OnDestroy: once, at the end of the frame in which destruction was requested (after OnDisable).
// - Trigger and collision hooks: after each physics step, before OnStart and OnUpdate of the frame.
// Routines started by a component stop when its object is deactivated or destroyed.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tw {

class GameObject;
class Transform;
class Runtime;
class Fields;
class Collider;
struct Collision;

/// Which group a component's OnLateUpdate runs in (see LateUpdateOrder).
enum class LateOrder : uint8_t {
  Camera,   ///< moves the view: runs before anything that reads where the camera is this frame
  Default,  ///< everything else
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Reads editor fields from a template; wrong types fail loudly, and so does a key that no
  /// ReadFields reads (engine/content/read_check.h): read every field the content may give.
  virtual void ReadFields(const Fields&) {}

  // Lifecycle hooks; see the file comment for when each runs.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics hooks, fed by the physics facility after each step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}

  /// Whether the runtime should call OnUpdate / OnLateUpdate. Read once, when the component is
  /// added (a component that answers false is then never visited by that loop), unless WantsChange.
  virtual bool WantsUpdate() const { return true; }
  virtual bool WantsLateUpdate() const { return true; }
  /// True when WantsUpdate or WantsLateUpdate may answer differently later: they are then asked
  /// every frame.
  virtual bool WantsChange() const { return false; }
  /// Read once, when the component is added; the scene's order of objects then does not matter.
  virtual LateOrder LateUpdateOrder() const { return LateOrder::Default; }

 private:
  friend class GameObject;
  friend class Runtime;
  // Sets enableCalled_ and tells the runtime, whose frame loops only visit components with it set.
  void SetEnableCalled(bool on);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate ran
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool inStartQueue_ = false;
  bool waitsToStart_ = false;  // among the runtime's waiters that could not start
  bool visitsUpdate_ = false;  // may want OnUpdate, as read when added
  bool visitsLate_ = false;    // may want OnLateUpdate, as read when added
  LateOrder lateOrder_ = LateOrder::Default;
  uint32_t runtimeIndex_ = 0;
  // Where it waits to start among the others (see Runtime::StartKey).
  uint64_t startRoot_ = 0;
  uint64_t startPath_ = 0;
  int routineCount_ = 0;
};

}  // namespace tw
