// The physics step: colliders placed where the game put their objects, contacts found by Box2D, and
// the trigger and collision hooks called afterwards.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace tw {

class Collider;
class Rigidbody;

/// One per Runtime; it adds itself to the runtime's physics phase when made and leaves it when
/// destroyed (no need to AddSystem it; it steps at most once a frame). Colliders made before it are
/// taken over.
///
/// Each frame's step, when the scaled frame time is above 0 (a paused game clock steps nothing):
/// 1. every live collider's body is put at its object's world position and angle (scale and
///    mirroring are built into the shape, rebuilt when they change); switched-off colliders leave,
///    giving their Box2D bodies back until they are switched on again;
/// 2. Box2D steps once, with every solid contact switched off so that nothing pushes;
/// 3. touching pairs are compared with the last step's and the hooks are called (see Collider for
///    the rules). Contacts seen from hooks are those of this step: objects moved in a hook or in
///    OnUpdate are met at the next step.
/// Once warmed up, a step allocates nothing (Box2D reuses its pools when shapes are rebuilt).
class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of the current runtime; asserts that there is one.
  static PhysicsWorld& Current();
  static PhysicsWorld* TryCurrent();

  void Step(const FrameTime& time) override;

  /// Live colliders (triggers too) whose shape holds `worldPoint` as objects are placed now, the one
  /// in front first: smaller world z first (nearer the viewer), then the newer collider first.
  /// Fills `out` (cleared first); allocates nothing once `out` has room.
  void OverlapPoint(Vec2 worldPoint, std::vector<Collider*>& out) const;
  std::vector<Collider*> OverlapPoint(Vec2 worldPoint) const;
  /// The front collider under `worldPoint`, or nullptr.
  Collider* OverlapPointFront(Vec2 worldPoint) const;

  /// Colliders known to the world (created at least once and not destroyed).
  size_t ColliderCount() const;
  /// Colliders that took part in the last step with a shape.
  size_t ActiveBodyCount() const;
  /// Touching pairs after the last step.
  size_t TouchingPairCount() const;
  /// Steps run so far.
  int StepCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Register(Collider* c);
  void Unregister(Collider* c);
  // `c` was switched on: it takes part from the next step.
  void Wake(Collider* c);
  // Makes a parked collider's body again, switched off, before its shape values change.
  void Unpark(Collider* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);

  Runtime& runtime_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
