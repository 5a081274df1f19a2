// Template names of the physics components.
#include "engine/physics/physics_components.h"

#include "engine/content/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/rigidbody.h"

namespace tw {

// Ties each component type to the string templates name it by, so changing a string breaks
// templates that use it, while renaming the C++ class does not.
void RegisterPhysicsComponents() {
  ComponentRegistry::Register<CircleCollider>("CircleCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<EdgeCollider>("EdgeCollider");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace tw
