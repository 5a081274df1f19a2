// The moray: an enemy carried along its spawner's path, leaving a trail that the path's clip clears.
#pragma once

#include "engine/core/component.h"
#include "game/world/respawnable.h"

namespace tw {
class TrailRenderer;
}

namespace tidewell {

class EnemyMoray : public tw::Component, public Respawnable {
 public:
  /// Empties the trail (so a path that jumps back to its start draws no streak).
  void ClearTrail();
  tw::TrailRenderer* Trail() const { return trail; }

  void OnCreate() override;
  void OnStart() override { ClearTrail(); }
  void OnRespawn() override { ClearTrail(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::TrailRenderer* trail = nullptr;
};

}  // namespace tidewell
