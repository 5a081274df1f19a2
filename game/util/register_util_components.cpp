// Template names of the utility components.
#include "game/util/register_util_components.h"

#include "engine/content/component_registry.h"
#include "game/util/animation_event_listener.h"
#include "game/util/clear_particle_system.h"
#include "game/util/clear_particles_on_clone.h"
#include "game/util/color_particle_system.h"
#include "game/util/demo_orbit.h"
#include "game/util/one_shot_particle_system.h"

namespace orvel::utility {

// Ties each utility component type to the string under which templates ask for it, with one
// Register call per type; content has to match the string and not the C++ type, so renaming a
// class here leaves content valid while changing a string breaks templates that still use it.
void RegisterUtilComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<AnimationEventListener>("AnimationEventListener");
  ComponentRegistry::Register<OneShotParticleSystem>("OneShotParticleSystem");
  ComponentRegistry::Register<ColorParticleSystem>("ColorParticleSystem");
  ComponentRegistry::Register<ClearParticleSystem>("ClearParticleSystem");
  ComponentRegistry::Register<ClearParticlesOnClone>("ClearParticlesOnClone");
  ComponentRegistry::Register<DemoOrbit>("DemoOrbit");
}

}  // namespace orvel::utility
