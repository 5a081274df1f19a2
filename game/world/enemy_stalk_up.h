// The stalk-up: wakes when the player passes over it and shoots straight up until it hits a line.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/world/respawnable.h"

namespace tw {
class Animator;
class Collider;
class Timeline;
}  // namespace tw

namespace tidewell {

class Squid;

/// Points straight up whatever its level's mirroring. Its rise and its speed-up tween run on its
/// time line.
class EnemyStalkUp : public tw::Component, public Respawnable {
 public:
  /// Called through the relay by the wake clip: speed from 0.05 to 2.25 x the player's base speed
  /// in 0.05 s.
  void StartStalking();
  /// Called by its shard on touching a line: stops and switches off.
  void OnHitLine();
  float Speed() const { return speed; }
  bool Woken() const { return woken; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnRespawn() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Collider* trigger = nullptr;
  tw::Timeline* time = nullptr;
  tw::Animator* animator = nullptr;
  float speed = 0;
  bool woken = false;  // the trigger area is off
  tw::Ref<Squid> squid;
  tw::Tween stalkTween;
};

/// A solid, "Enemy"-tagged part of the stalk-up: touching a "Line" stops its stalk-up and switches
/// its own collider off.
class EnemyStalkUpShard : public tw::Component, public Respawnable {
 public:
  void OnCreate() override;
  void OnCollisionEnter(const tw::Collision& collision) override;
  void OnRespawn() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Collider* solid = nullptr;
  EnemyStalkUp* stalkUp = nullptr;
};

}  // namespace tidewell
