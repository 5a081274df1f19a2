// The render components by template name.
#include "engine/render/render_components.h"

#include "engine/content/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace tw {

// Ties each render component class to the string by which templates name it. The strings are what
// templates refer to, so changing one cuts off templates that use it; a new component needs its
// own line.
void RegisterRenderComponents() {
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SpriteMask>("SpriteMask");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<Camera>("Camera");
}

}  // namespace tw
