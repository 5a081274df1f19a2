// The follower's drift.
#include "game/world/enemy_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/clock/timeline.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/player/squid.h"
#include "game/world/enemy_motion.h"

namespace tidewell {

// Moves the object by a stored velocity whose two axes are set in different places. Entering the
// trigger area sets the rise and remembers the squid; MoveOnX, called by the relay, sets the
// sideways part while a squid is remembered. Leaving clears the sideways part and the squid, so
// later beats change nothing, and the rise goes on until a respawn.
Squid* EnemyFollower::RememberedSquid() const { return squid.Get(); }

void EnemyFollower::OnCreate() {
  time = gameObject().GetComponent<tw::Timeline>();
  for (const auto& c : gameObject().Components())
    if (auto* col = dynamic_cast<tw::Collider*>(c.get()); col && col->IsTrigger()) trigger = col;
  velocity = {0, 0};
}

void EnemyFollower::OnRespawn() {
  velocity = {0, 0};
  squid.Reset();
}

void EnemyFollower::OnUpdate() { enemy::MoveBy(transform(), velocity * enemy::DeltaTime(time)); }

void EnemyFollower::OnTriggerEnter(tw::Collider& other) {
  Squid* found = enemy::SquidOf(other);
  if (!found) return;
  velocity.y = found->CurrentBaseSpeed() * 0.3f;
  squid = found;
}

void EnemyFollower::OnTriggerExit(tw::Collider& other) {
  if (!enemy::SquidOf(other)) return;
  velocity.x = 0;
  squid.Reset();
}

void EnemyFollower::MoveOnX() {
  Squid* target = squid.Get();
  if (!target) return;
  const float dx = target->transform().Position().x - transform().Position().x;
  // Capping by the distance slows the drift near the squid: with base speed 5 the limit is 1, but
  // at dx = 0.4 the speed is 0.4.
  const float step = std::min(std::fabs(dx), target->CurrentBaseSpeed() * 0.2f);
  velocity.x = dx > 0 ? step : (dx < 0 ? -step : 0.0f);
}

}  // namespace tidewell
