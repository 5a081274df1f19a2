// The shards a standard break or graze throws from the line.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace tw {
class ParticleSystem;
}

namespace tidewell {

class LineShards : public tw::Component {
 public:
  /// Every shard effect faces `direction` (+1 or -1) and has its horizontal start size scaled
  /// by `scaleModifier` relative to the template.
  void SetDirectionAndSize(int direction, float scaleModifier);

  float StdStartSizeXMultiplier() const { return stdStartSizeXMultiplier; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::vector<tw::ParticleSystem*> shards;
  float stdStartSizeXMultiplier = 1;
};

}  // namespace tidewell
