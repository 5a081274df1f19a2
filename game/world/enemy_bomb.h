// The bomb: wakes when the player comes near, chases it, blows up and pushes it away.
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

class EnemyBombAnimator;
class Squid;

/// Start -> Triggered -> Exploded -> switched off. Moves and tweens on its own time line; turns and
/// flies in world space, so a mirrored level changes nothing of its chase.
class EnemyBomb : public tw::Component, public Respawnable {
 public:
  enum class State { Start = 0, Triggered = 1, Exploded = 2 };

  /// Called through the relay by the explode event: "Collider" off, and a player within
  /// `blastRadius` gets a blast of 10 x (1 - t)^2 over the rest of a second, t starting at d / radius.
  void Explode();
  /// Called through the relay when the explosion has played: the bomb switches off.
  void ExplodeDone();

  State GetState() const { return state; }
  float BlastForce() const { return blastForce; }
  float Speed() const { return speed; }
  float BlastRadius() const { return blastRadius; }
  Squid* RememberedSquid() const;

  /// Fields: "blastRadius" (world units), "maxRotation" (degrees per second, 1000),
  /// "squidSpeedMultiplier" (share of the player's base speed, 0.95).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnRespawn() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  float blastRadius = 1.5f;
  float maxRotation = 1000;
  float squidSpeedMultiplier = 0.95f;
  tw::Timeline* time = nullptr;
  EnemyBombAnimator* animator = nullptr;
  tw::Animator* stateMachine = nullptr;
  tw::Collider* enemyCollider = nullptr;
  tw::Collider* triggerCollider = nullptr;
  State state = State::Start;
  tw::Ref<Squid> squid;
  float blastForce = 0;
  float speed = 0;
  tw::Tween speedTween;
  tw::Tween blastTween;
};

}  // namespace tidewell
