// The follower: rises once the player passes near it and steps sideways towards it on its clip's beat.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/world/respawnable.h"

namespace tw {
class Collider;
class Timeline;
}  // namespace tw

namespace tidewell {

class Squid;

/// Moves by `velocity` in world axes on its time line (a mirrored level does not turn it round).
/// Entering its trigger area sets the rise to 0.3 x the player's base speed; leaving it stops the
/// sideways drift and keeps the rise.
class EnemyFollower : public tw::Component, public Respawnable {
 public:
  /// Called through the relay: sideways velocity towards the player, at most 0.2 x its base speed
  /// and at most the distance to it (per second).
  void MoveOnX();
  tw::Vec2 Velocity() const { return velocity; }
  Squid* RememberedSquid() const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnTriggerExit(tw::Collider& other) override;
  void OnRespawn() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Collider* trigger = nullptr;
  tw::Timeline* time = nullptr;
  tw::Vec2 velocity{0, 0};
  tw::Ref<Squid> squid;
};

}  // namespace tidewell
