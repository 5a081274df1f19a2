// LineShards: the shard effects face the side the line was hit on and grow with the hole.
#include "game/player/line_shards.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/util/transform_extensions.h"

namespace tidewell {

void LineShards::OnCreate() {
  shards.clear();
  gameObject().GetComponentsInChildren<tw::ParticleSystem>(shards, true);
  if (!shards.empty()) stdStartSizeXMultiplier = shards.front()->startSizeMultiplier.x;
}

void LineShards::SetDirectionAndSize(int direction, float scaleModifier) {
  for (tw::ParticleSystem* p : shards) {
    orvel::utility::TransformExtensions::SetLocalScaleX(p->transform(), static_cast<float>(direction));
    p->startSizeMultiplier.x = stdStartSizeXMultiplier * scaleModifier;
  }
}

}  // namespace tidewell
