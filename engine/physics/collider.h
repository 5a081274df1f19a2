// Base of the shape components (circle, box, edge) that give a scene object contacts and trigger areas.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/aabb.h"

class b2Body;

namespace tw {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape : uint8_t { Circle, Box, Edge };

/// A shape in its object's local space: offsets, sizes and angles are scaled, turned and mirrored by
/// the object's world transform, parents included (a new shape is built when that scale changes).
///
/// Which pairs touch: a collider belongs to the nearest enabled Rigidbody on its object or above it;
/// one without is static. Two colliders interact when at least one belongs to a Rigidbody and they
/// do not belong to the same one. Two edge colliders never touch. A pair with any trigger in it
/// sends trigger events, otherwise collision events. Nothing pushes anything: the game places every
/// object itself.
///
/// Events, after each physics step, to every component of each collider's object (enabled or not):
/// OnCollisionEnter / OnTriggerEnter on the first step of a touch, OnCollisionStay / OnTriggerStay
/// on every later step while it lasts, OnTriggerExit on the first step it has ended. Exits of the
/// step go out first, then enters and stays, pair by pair in the order the colliders were created.
///
/// Switching off: a disabled collider, or one on an inactive or destroyed object, has no shape in
/// the world and fires nothing. A pair it was in ends silently: no OnTriggerExit on either side (as
/// in the common engines; the game clears what its triggers set when it resets). Switched on again
/// while overlapping, the pair starts afresh with an enter. A collider switched off, deactivated or
/// destroyed from a hook gets no further events in that step, and nobody gets events about it.
class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape Shape() const { return shape_; }
  /// A trigger area reports overlaps (trigger events) instead of solid contacts.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Centre of the shape in the object's local space (world units before scaling).
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  /// Whether `worldPoint` lies in the shape as the object is placed now (edges contain nothing).
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
  /// The shape's world box as the object is placed now.
  virtual Aabb Bounds() const = 0;

  /// The Rigidbody this collider belonged to at the last physics step; nullptr for a static one.
  Rigidbody* AttachedRigidbody() const;
  /// World velocity of the object measured over the last physics step (world units per second).
  Vec2 Velocity() const { return velocity_; }
  /// Whether the collider takes part now: enabled, its object active, not being destroyed.
  bool IsLive() const { return on_ && !IsDestroying(); }

  /// Fields: "isTrigger" (bool), "offset" ([x, y]).
  void ReadFields(const Fields& fields) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  /// Call just before a size, radius, point or other shape value changes: asks for a new shape at
  /// the next physics step.
  void ShapeChanging();
  /// For a subclass's point tests: true when what it kept at the last call that returned false still
  /// holds (the same placement and shape); false when it has to work it out again and keep it.
  bool QueryKept() const;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;

  ColliderShape shape_;
  bool isTrigger_ = false;
  Vec2 offset_{0, 0};

  // Kept by the world.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  uint32_t serial_ = 0;      // registration order in the world; orders pairs and ties in queries
  uint32_t worldIndex_ = 0;  // slot in the world's list
  int groupId_ = 0;          // instance id of the attached Rigidbody, 0 when static
  Ref<Rigidbody> attached_;
  Affine builtMap_{0, 0, 0, 0, 0, 0};
  bool shapeDirty_ = true;
  bool seenCreate_ = false;
  bool on_ = false;
  bool hasSample_ = false;
  // The body is as the last sync left it while the placement and the Rigidbodies stay the same.
  bool synced_ = false;
  // Switched off, the body was given back to Box2D; its fixtures are made again from builtMap_
  // and the shape values (which stay as they were) before anything else is done with it.
  bool parked_ = false;
  uint32_t syncedPlacement_ = 0;
  uint32_t syncedRigidbodies_ = 0;
  Vec2 parkedPosition_;
  float parkedAngle_ = 0;
  Vec2 lastPosition_;
  Vec2 velocity_;
  mutable bool queryKept_ = false;
  mutable uint32_t queryPlacement_ = 0;
};

}  // namespace tw
