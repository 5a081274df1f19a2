// Marks an object as one that moves and meets the rest of the world.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tw {

class PhysicsWorld;

/// The colliders on this object and below it (down to a deeper Rigidbody) belong to it. Two static
/// colliders never meet; a collider of a Rigidbody meets static ones and those of other Rigidbodies,
/// never its own. The game still places the object itself: nothing here moves it. A disabled
/// Rigidbody counts as absent.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  /// World velocity of the object measured over the last physics step (world units per second).
  Vec2 Velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  bool on_ = false;
  bool hasSample_ = false;
  Vec2 lastPosition_;
  Vec2 velocity_;
};

}  // namespace tw
