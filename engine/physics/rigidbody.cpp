// Rigidbody registration with the physics world.
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace tw {

// Enabling joins the current physics world unless `world_` already names one; disabling and
// destruction leave through `world_`, and do nothing without it.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveRigidbody(this);
}

void Rigidbody::OnEnable() {
  on_ = true;
  if (PhysicsWorld* w = PhysicsWorld::TryCurrent(); w && !world_) w->AddRigidbody(this);
}

void Rigidbody::OnDisable() {
  on_ = false;
  hasSample_ = false;
  if (world_) world_->RemoveRigidbody(this);
}

}  // namespace tw
