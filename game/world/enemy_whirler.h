// The whirler: pulls the player towards its centre while it is inside its circle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/world/respawnable.h"

namespace tw {
class Collider;
}

namespace tidewell {

class Squid;

/// Pull at distance d: 0.3 x the player's base speed x (1 - d / colliderRadius), towards the centre
/// (world units per second, given with AddToMovement each frame); none at the rim or at the centre
/// itself, where there is no direction.
class EnemyWhirler : public tw::Component, public Respawnable {
 public:
  /// The pull's size at distance `d` for a player of base speed `baseSpeed`.
  static float Pull(float d, float colliderRadius, float baseSpeed);
  float ColliderRadius() const { return colliderRadius; }
  Squid* RememberedSquid() const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnTriggerExit(tw::Collider& other) override;
  void OnRespawn() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  float colliderRadius = 0;
  tw::Ref<Squid> squid;
};

}  // namespace tidewell
