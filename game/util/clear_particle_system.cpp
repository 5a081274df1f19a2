// Clearing the particles of the listed systems.
#include "game/util/clear_particle_system.h"

#include "engine/content/fields.h"
#include "engine/render/particle_system.h"

namespace orvel::utility {

void ClearParticleSystem::ReadFields(const tw::Fields& fields) {
  fields.Read("particleSystems", particleSystems);
}

void ClearParticleSystem::ClearParticleSystems() {
  for (tw::ParticleSystem* p : particleSystems)
    if (p) p->Clear();
}

}  // namespace orvel::utility
