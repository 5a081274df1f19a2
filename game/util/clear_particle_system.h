// Clears the particles of a list of particle systems set in the template.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace tw {
class ParticleSystem;
}

namespace orvel::utility {

class ClearParticleSystem : public tw::Component {
 public:
  /// Removes every particle of every listed system (their playing goes on).
  void ClearParticleSystems();
  const std::vector<tw::ParticleSystem*>& ParticleSystems() const { return particleSystems; }
  void SetParticleSystems(std::vector<tw::ParticleSystem*> systems) { particleSystems = std::move(systems); }

  /// Fields: "particleSystems" (list of object paths, each holding a particle system).
  void ReadFields(const tw::Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::vector<tw::ParticleSystem*> particleSystems;
};

}  // namespace orvel::utility
