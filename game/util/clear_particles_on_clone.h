// Clears the particles of a copied effect through the ClearParticleSystem on it or below it.
#pragma once

#include "engine/core/component.h"

namespace orvel::utility {

class ClearParticlesOnClone : public tw::Component {
 public:
  /// Calls ClearParticleSystems of the first ClearParticleSystem on this object or below it
  /// (active objects only); without one nothing happens.
  void ClearParticleSystems();

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace orvel::utility
