// The stalker: sleeps until something swims into its trigger area, then homes in on that.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/world/respawnable.h"

namespace tw {
class Collider;
}

namespace tidewell {

/// Its prey is whatever woke it, not only the player. Moves on the runtime's scaled frame time (not
/// a time line), and its speed-up tween does too. The prey may be destroyed with its level: the
/// chase then stops where it is.
class EnemyStakler : public tw::Component, public Respawnable {
 public:
  float Speed() const { return speed; }
  float MaxSpeed() const { return maxSpeed; }
  tw::GameObject* Prey() const { return preyTransform.Get(); }

  /// Fields: "maxSpeed" (world units per second, 2).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnRespawn() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Collider* trigger = nullptr;
  tw::Ref<tw::GameObject> preyTransform;
  float speed = 0;
  float maxSpeed = 2;
  tw::Tween speedTween;
};

}  // namespace tidewell
