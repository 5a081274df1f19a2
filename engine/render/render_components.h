// Template names of the render components.
#pragma once

namespace tw {

/// Registers "SpriteRenderer", "SpriteMask", "ParticleSystem", "TrailRenderer" and "Camera" with the
/// component registry, so that templates can name them. Safe to call more than once.
void RegisterRenderComponents();

}  // namespace tw
