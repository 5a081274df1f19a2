// Template names of the physics components.
#pragma once

namespace tw {

/// Registers "CircleCollider", "BoxCollider", "EdgeCollider" and "Rigidbody" with the component
/// registry, so that templates can name them. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace tw
