// Relays a clear to the ClearParticleSystem of a copied effect.
#include "game/util/clear_particles_on_clone.h"

#include "engine/core/game_object.h"
#include "game/util/clear_particle_system.h"

namespace orvel::utility {

void ClearParticlesOnClone::ClearParticleSystems() {
  if (auto* clear = gameObject().GetComponentInChildren<ClearParticleSystem>()) clear->ClearParticleSystems();
}

}  // namespace orvel::utility
