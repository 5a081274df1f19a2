// The stalker's wake-up and chase.
#include "game/world/enemy_stakler.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/world/enemy_motion.h"

namespace tidewell {

// Chases whatever object enters the trigger area first. That entry stores the object as prey,
// turns the trigger off and starts a short speed tween; the updates then step straight towards the
// prey's current position. An empty prey reference makes them do nothing. OnRespawn ends the chase
// and turns the trigger on again, so that the stalker can be woken anew.
void EnemyStakler::ReadFields(const tw::Fields& fields) {
  fields.Read("maxSpeed", maxSpeed);
  // The negated test also rejects NaN, which a plain "below 0" would let through.
  if (!(maxSpeed >= 0)) fields.Fail("maxSpeed", "expected a speed of at least 0");
}

void EnemyStakler::OnCreate() {
  for (const auto& c : gameObject().Components())
    if (auto* col = dynamic_cast<tw::Collider*>(c.get()); col && col->IsTrigger()) trigger = col;
}

void EnemyStakler::OnRespawn() {
  speedTween.Kill();
  speed = 0;
  preyTransform.Reset();
  if (trigger) trigger->SetEnabled(true);
}

void EnemyStakler::OnTriggerEnter(tw::Collider& other) {
  if (preyTransform) return;
  if (trigger) trigger->SetEnabled(false);
  preyTransform = &other.gameObject();
  speedTween.Kill();
  // With maxSpeed 2 the speed is 1 after 0.1 s and stays at 2 from 0.2 s on.
  speedTween = tw::Tween::FromTo([this](float v) { speed = v; }, 0.0f, maxSpeed, 0.2f)
                   .SetEase(tw::EaseType::Linear)
                   .SetLink(&gameObject());
}

void EnemyStakler::OnUpdate() {
  tw::GameObject* prey = preyTransform.Get();
  if (!prey) return;
  const tw::Vec2 to = prey->transform().Position().xy() - transform().Position().xy();
  // At speed 2 and a frame of 0.02 s the step is 0.04, so a gap of 0.03 is closed exactly.
  const float step = speed * tw::Runtime::Current().Time().deltaTime;
  const float distance = to.Length();
  // Never past the prey: a step longer than the gap lands on it.
  enemy::MoveBy(transform(), distance <= step ? to : to.Normalized() * step);
}

}  // namespace tidewell
