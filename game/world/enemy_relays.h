// Relays on the enemies' animation children: named animation events become calls on the enemy.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class EnemyBomb;
class EnemyFollower;
class EnemyMoray;
class EnemyStalkUp;

/// Base: registers its operations with the animation events of its own object when created.
class EnemyRelay : public tw::Component {
 public:
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

/// Events "OnExplode" and "OnExplodeDone" of the bomb's clips; finds the bomb among its parents.
class EnemyBombAnimator final : public EnemyRelay {
 public:
  void OnExplode();
  void OnExplodeDone();
  void OnCreate() override;

 private:
  EnemyBomb* bomb = nullptr;
};

/// Event "MoveOnX" of the follower's clip; finds the follower among its parents.
class EnemyFollowerAnimator final : public EnemyRelay {
 public:
  void MoveOnX();
  void OnCreate() override;

 private:
  EnemyFollower* follower = nullptr;
};

/// Event "StartStalking" of the stalk-up's wake clip; finds the stalk-up among its parents.
class EnemyStalkUpAnimator final : public EnemyRelay {
 public:
  void StartStalking();
  void OnCreate() override;

 private:
  EnemyStalkUp* stalkUp = nullptr;
};

/// Event "ClearTrail" of a clip on a parent object (a spawner's path): clears the trail of the moray
/// among its children; without one it does nothing. Looks again each time, since the spawner's copy
/// may be made after the relay.
class ClearTrailOnMoray final : public EnemyRelay {
 public:
  void ClearTrail();
  void OnCreate() override;
};

/// The events each relay answers, for content checks.
struct RelayEvents {
  const char* relay;
  const char* events[2];
};
inline constexpr RelayEvents RelayEventTable[] = {
    {"EnemyBombAnimator", {"OnExplode", "OnExplodeDone"}},
    {"EnemyFollowerAnimator", {"MoveOnX", nullptr}},
    {"EnemyStalkUpAnimator", {"StartStalking", nullptr}},
    {"ClearTrailOnMoray", {"ClearTrail", nullptr}},
};

}  // namespace tidewell
