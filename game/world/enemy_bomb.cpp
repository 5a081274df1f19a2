// The bomb's wake-up, chase, blast and end.
#include "game/world/enemy_bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/player/squid.h"
#include "game/world/enemy_motion.h"
#include "game/world/enemy_relays.h"

namespace tidewell {

// Runs the bomb as a small state machine. A squid entering the trigger area starts the follow
// animation and a speed tween; the updates then turn the bomb towards the squid and move it along
// its drawn up axis. An animation event reaches Explode through the relay, which starts a fading
// blast that the updates add to the squid's movement. ExplodeDone switches the object off, and
// OnRespawn brings it back to Start for reuse.
Squid* EnemyBomb::RememberedSquid() const { return squid.Get(); }

void EnemyBomb::ReadFields(const tw::Fields& fields) {
  fields.Read("blastRadius", blastRadius);
  fields.Read("maxRotation", maxRotation);
  fields.Read("squidSpeedMultiplier", squidSpeedMultiplier);
  // Written as a negation so that NaN fails too; Explode divides by this radius.
  if (!(blastRadius > 0)) fields.Fail("blastRadius", "expected a radius above 0");
}

void EnemyBomb::OnCreate() {
  time = gameObject().GetComponent<tw::Timeline>();
  if (tw::GameObject* anim = gameObject().FindChild("Animation")) {
    animator = anim->GetComponent<EnemyBombAnimator>();
    stateMachine = anim->GetComponent<tw::Animator>();
  }
  if (tw::GameObject* c = gameObject().FindChild("Collider")) enemyCollider = c->GetComponent<tw::Collider>();
  for (const auto& c : gameObject().Components())
    if (auto* col = dynamic_cast<tw::Collider*>(c.get()); col && col->IsTrigger()) triggerCollider = col;
  state = State::Start;
}

void EnemyBomb::OnRespawn() {
  // Both tweens write to fields that are reset below, so they end first; a live one would
  // overwrite the zeros.
  speedTween.Kill();
  blastTween.Kill();
  state = State::Start;
  squid.Reset();
  speed = 0;
  blastForce = 0;
  if (triggerCollider) triggerCollider->SetEnabled(true);
  if (enemyCollider) enemyCollider->SetEnabled(true);
}

void EnemyBomb::OnTriggerEnter(tw::Collider& other) {
  if (state != State::Start) return;
  Squid* found = enemy::SquidOf(other);
  if (!found) return;
  if (triggerCollider) triggerCollider->SetEnabled(false);
  state = State::Triggered;
  squid = found;
  if (stateMachine) stateMachine->Play("enemy_bomb_follow", 0, 0);
  const tw::Vec2 to = found->transform().Position().xy() - transform().Position().xy();
  // A zero offset has no direction, so the angle then stays as it is. Atan2(-x, y) measures
  // counter-clockwise from up: a squid straight to the right, (1, 0), gives -90.
  if (to.LengthSquared() > 0) enemy::SetVisualAngle(transform(), tw::Atan2(-to.x, to.y) * tw::Rad2Deg);
  speedTween.Kill();
  // The end speed is taken from the squid's base speed at this moment and does not follow later
  // changes: base 4 with 0.95 climbs to 3.8 within a second.
  speedTween = tw::Tween::FromTo([this](float v) { speed = v; }, 0.0f,
                                 found->CurrentBaseSpeed() * squidSpeedMultiplier, 1.0f)
                   .SetEase(tw::EaseType::Linear)
                   .SetTimeline(time)
                   .SetLink(&gameObject());
}

void EnemyBomb::OnUpdate() {
  const float dt = enemy::DeltaTime(time);
  if (state == State::Triggered) {
    Squid* target = squid.Get();
    // Without a moving squid the bomb keeps its heading but still flies on below.
    if (target && target->IsMoving()) {
      const tw::Vec2 to = target->transform().Position().xy() - transform().Position().xy();
      if (to.LengthSquared() > 0) {
        const float wanted = tw::Atan2(-to.x, to.y) * tw::Rad2Deg;
        const float current = enemy::VisualAngle(transform());
        const float turn = tw::math::WrapAngle(wanted - current);
        // At 1000 degrees per second, a frame of 0.016 s turns the bomb by at most 16 degrees.
        const float limit = maxRotation * dt;
        enemy::SetVisualAngle(transform(), current + std::clamp(turn, -limit, limit));
      }
    }
    enemy::MoveBy(transform(), enemy::VisualUp(transform()) * (speed * dt));
  } else if (state == State::Exploded) {
    Squid* target = squid.Get();
    if (!target) return;
    const tw::Vec2 away = (target->transform().Position().xy() - transform().Position().xy()).Normalized();
    target->AddToMovement(tw::Vec3{away.x * blastForce, away.y * blastForce, 0});
    // The tween ends at 0, and letting go of the squid then ends the pushes. The force is also 0
    // if Explode found the squid out of range, so the first update afterwards drops it.
    if (blastForce == 0) squid.Reset();
  }
}

void EnemyBomb::Explode() {
  state = State::Exploded;
  speedTween.Kill();
  if (enemyCollider) enemyCollider->SetEnabled(false);
  Squid* target = squid.Get();
  if (!target) return;
  const float d = tw::Vec2::Distance(target->transform().Position().xy(), transform().Position().xy());
  if (d >= blastRadius) return;
  blastTween.Kill();
  blastTween = tw::Tween::FromTo([this](float v) { blastForce = v; }, 10.0f, 0.0f, 1.0f)
                   .SetEase(tw::EaseType::OutQuad)
                   .SetTimeline(time)
                   .SetLink(&gameObject());
  // Starts part of the way in, so a nearer squid gets a stronger and longer push. At distance 0.75
  // with radius 1.5 it starts at t = 0.5 with 10 * 0.25 = 2.5 and lasts half a second.
  blastTween.Goto(d / blastRadius, true);
}

void EnemyBomb::ExplodeDone() { gameObject().SetActive(false); }

}  // namespace tidewell
