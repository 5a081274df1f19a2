// Registers the utility components with the component registry.
#pragma once

namespace orvel::utility {

/// Makes "AnimationEventListener", "OneShotParticleSystem", "ColorParticleSystem",
/// "ClearParticleSystem" and "ClearParticlesOnClone" known to templates. Safe to call more than once.
void RegisterUtilComponents();

}  // namespace orvel::utility
