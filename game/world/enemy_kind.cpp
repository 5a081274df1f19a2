// Names of the enemy classes behind a collider.
#include "game/world/enemy_kind.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "game/world/enemy_bomb.h"
#include "game/world/enemy_follower.h"
#include "game/world/enemy_moray.h"
#include "game/world/enemy_stakler.h"
#include "game/world/enemy_stalk_up.h"
#include "game/world/enemy_whirler.h"
#include "game/world/spawner.h"

namespace tidewell {

// Climbs from the given object through its parents and returns at the first match, so the nearest
// matching object decides and a collider on a child part still reports its owner. The results are
// string literals, which the caller must not free.
const char* EnemyKind(const tw::GameObject& part) {
  for (const tw::GameObject* g = &part; g; g = g->Parent()) {
    if (g->GetComponent<EnemyBomb>()) return "EnemyBomb";
    if (g->GetComponent<EnemyFollower>()) return "EnemyFollower";
    if (g->GetComponent<EnemyStakler>()) return "EnemyStakler";
    if (g->GetComponent<EnemyStalkUp>()) return "EnemyStalkUp";
    if (g->GetComponent<EnemyWhirler>()) return "EnemyWhirler";
    if (g->GetComponent<EnemyMoray>()) return "EnemyMoray";
    // A jelly is told by its object's name, not by a component, so a renamed one is no longer
    // found here.
    if (std::string_view(g->Name()) == Spawner::JellyName) return "Jelly";
  }
  return "Enemy";
}

}  // namespace tidewell
