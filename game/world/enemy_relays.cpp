// The four relays.
#include "game/world/enemy_relays.h"

#include "engine/anim/animation_events.h"
#include "engine/core/game_object.h"
#include "game/world/enemy_bomb.h"
#include "game/world/enemy_follower.h"
#include "game/world/enemy_moray.h"
#include "game/world/enemy_stalk_up.h"

namespace tidewell {

// Connects animation events to calls on the enemies. OnCreate of each relay registers named
// handlers with the events of its own object; a fired event runs the matching method, which
// forwards to the enemy. Three relays look up their enemy through the parents at creation, keep
// the pointer and do nothing if there was none. The trail relay searches its children at each
// event instead.
void EnemyBombAnimator::OnCreate() {
  bomb = gameObject().GetComponentInParent<EnemyBomb>();
  auto& events = tw::AnimationEvents::On(gameObject());
  events.Add(
      "OnExplode", [this](std::string_view) { OnExplode(); }, this);
  events.Add(
      "OnExplodeDone", [this](std::string_view) { OnExplodeDone(); }, this);
}
void EnemyBombAnimator::OnExplode() {
  if (bomb) bomb->Explode();
}
void EnemyBombAnimator::OnExplodeDone() {
  if (bomb) bomb->ExplodeDone();
}

void EnemyFollowerAnimator::OnCreate() {
  // Looked up this once, so the relay must already sit under its follower when it is created.
  follower = gameObject().GetComponentInParent<EnemyFollower>();
  tw::AnimationEvents::On(gameObject())
      .Add(
          "MoveOnX", [this](std::string_view) { MoveOnX(); }, this);
}
void EnemyFollowerAnimator::MoveOnX() {
  if (follower) follower->MoveOnX();
}

void EnemyStalkUpAnimator::OnCreate() {
  stalkUp = gameObject().GetComponentInParent<EnemyStalkUp>();
  tw::AnimationEvents::On(gameObject())
      .Add(
          "StartStalking", [this](std::string_view) { StartStalking(); }, this);
}
void EnemyStalkUpAnimator::StartStalking() {
  if (stalkUp) stalkUp->StartStalking();
}

void ClearTrailOnMoray::OnCreate() {
  tw::AnimationEvents::On(gameObject())
      .Add(
          "ClearTrail", [this](std::string_view) { ClearTrail(); }, this);
}
void ClearTrailOnMoray::ClearTrail() {
  // Holding no pointer between events means that a replaced moray is found at the next one.
  if (EnemyMoray* moray = gameObject().GetComponentInChildren<EnemyMoray>()) moray->ClearTrail();
}

}  // namespace tidewell
