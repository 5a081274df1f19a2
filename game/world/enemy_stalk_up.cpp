// The stalk-up's wake, rise and stop at a line.
#include "game/world/enemy_stalk_up.h"

#include "engine/anim/animator.h"
#include "engine/clock/timeline.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/player/squid.h"
#include "game/world/enemy_motion.h"

namespace tidewell {

// Takes the stalk-up from sleep through a straight rise to its end at a line. A squid's entry
// plays the wake animation and sets woken; StartStalking, called by the relay, then ramps up the
// speed that the updates apply along the drawn up axis. The shard, a component on the same object
// or below it, reports contact with a line through OnHitLine. Each of the two switches its own
// collider off and turns it on again in its own respawn.
void EnemyStalkUp::OnCreate() {
  time = gameObject().GetComponent<tw::Timeline>();
  for (const auto& c : gameObject().Components())
    if (auto* col = dynamic_cast<tw::Collider*>(c.get()); col && col->IsTrigger()) trigger = col;
  if (tw::GameObject* anim = gameObject().FindChild("Animation"))
    animator = anim->GetComponent<tw::Animator>();
  transform().SetLocalAngle(0);
}

void EnemyStalkUp::OnRespawn() {
  stalkTween.Kill();
  speed = 0;
  woken = false;
  squid.Reset();
  transform().SetLocalAngle(0);
  if (trigger) trigger->SetEnabled(true);
}

void EnemyStalkUp::OnTriggerEnter(tw::Collider& other) {
  if (woken) return;
  Squid* found = enemy::SquidOf(other);
  if (!found) return;
  if (animator) animator->Play("enemy_stalkup_activate", 0, 0);
  if (trigger) trigger->SetEnabled(false);
  woken = true;
  squid = found;
}

void EnemyStalkUp::StartStalking() {
  Squid* target = squid.Get();
  // The squid is needed for its base speed; if it is gone, the speed stays 0 and the stalk-up does
  // not rise.
  if (!target) return;
  stalkTween.Kill();
  // With a base speed of 4 the speed ends at 9.
  stalkTween =
      tw::Tween::FromTo([this](float v) { speed = v; }, 0.05f, target->CurrentBaseSpeed() * 2.25f, 0.05f)
          .SetEase(tw::EaseType::Linear)
          .SetTimeline(time)
          .SetLink(&gameObject());
}

void EnemyStalkUp::OnUpdate() {
  // Between waking and StartStalking the speed is still 0, so the object stays in place while the
  // wake animation plays.
  if (!woken) return;
  enemy::MoveBy(transform(), enemy::VisualUp(transform()) * (speed * enemy::DeltaTime(time)));
}

void EnemyStalkUp::OnHitLine() {
  // Ended before the speed is cleared, since a live tween would set it again.
  stalkTween.Kill();
  speed = 0;
  gameObject().SetActive(false);
}

void EnemyStalkUpShard::OnCreate() {
  solid = gameObject().GetComponent<tw::Collider>();
  stalkUp = gameObject().GetComponentInParent<EnemyStalkUp>();
}

void EnemyStalkUpShard::OnRespawn() {
  // Undoes the switch-off made on touching a line; a reused shard would otherwise have no collider
  // to hit the next one with.
  if (solid) solid->SetEnabled(true);
}

void EnemyStalkUpShard::OnCollisionEnter(const tw::Collision& collision) {
  if (!collision.gameObject().CompareTag("Line")) return;
  if (stalkUp) stalkUp->OnHitLine();
  if (solid) solid->SetEnabled(false);
}

}  // namespace tidewell
