// The whirler's pull.
#include "game/world/enemy_whirler.h"

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider.h"
#include "game/player/squid.h"
#include "game/world/enemy_motion.h"

namespace tidewell {

// Draws a squid towards the circle's centre while it is inside the trigger area. Entry and exit
// just set and clear the remembered squid; the updates work out the pull from the distance and add
// it to the squid's movement, so the whirler never sets the squid's position itself.
Squid* EnemyWhirler::RememberedSquid() const { return squid.Get(); }

float EnemyWhirler::Pull(float d, float radius, float baseSpeed) {
  // The negation also returns 0 for a NaN distance. With radius 0 no distance passes, so the
  // division below is not reached.
  if (!(d < radius)) return 0;
  // With radius 2 and base speed 5, the pull is 0.3 * 5 * 0.5 = 0.75 at distance 1 and nears 1.5
  // at the centre.
  return 0.3f * baseSpeed * (1 - d / radius);
}

void EnemyWhirler::OnCreate() {
  // The circle measured in world units, so a scaled template pulls over what it shows.
  for (const auto& c : gameObject().Components())
    if (auto* circle = dynamic_cast<tw::CircleCollider*>(c.get())) colliderRadius = circle->WorldRadius();
}

void EnemyWhirler::OnRespawn() {
  squid.Reset();
  // Measures the circle again, as the world scale may differ after reuse.
  OnCreate();
}

void EnemyWhirler::OnTriggerEnter(tw::Collider& other) {
  if (Squid* found = enemy::SquidOf(other)) squid = found;
}

void EnemyWhirler::OnTriggerExit(tw::Collider& other) {
  if (enemy::SquidOf(other)) squid.Reset();
}

void EnemyWhirler::OnUpdate() {
  Squid* target = squid.Get();
  if (!target) return;
  const tw::Vec2 to = transform().Position().xy() - target->transform().Position().xy();
  const float pull = Pull(to.Length(), colliderRadius, target->CurrentBaseSpeed());
  const tw::Vec2 push = to.Normalized() * pull;
  if (enemy::Finite(push)) target->AddToMovement(tw::Vec3{push.x, push.y, 0});
}

}  // namespace tidewell
