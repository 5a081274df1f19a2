// The moray's trail.
#include "game/world/enemy_moray.h"

#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"

namespace tidewell {

// Looks up the trail renderer on a nested child and clears it on demand; without that child or its
// renderer, clearing does nothing.
void EnemyMoray::OnCreate() {
  if (tw::GameObject* t = gameObject().FindChild("Animation/Trail"))
    trail = t->GetComponent<tw::TrailRenderer>();
}

void EnemyMoray::ClearTrail() {
  if (trail) trail->Clear();
}

}  // namespace tidewell
