// Collider registration with the physics world and the shapes' point tests and bounds.
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace tw {

namespace sg = shape_geometry;

GameObject& Collision::gameObject() const { return other->gameObject(); }

// ---- Collider ------------------------------------------------------------------------------------

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

Rigidbody* Collider::AttachedRigidbody() const { return attached_.Get(); }

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  MarkShapeDirty();
}

void Collider::OnCreate() {
  seenCreate_ = true;
  if (PhysicsWorld* w = PhysicsWorld::TryCurrent(); w && !world_) w->Register(this);
}

void Collider::OnEnable() { on_ = true; }

void Collider::OnDisable() {
  on_ = false;
  hasSample_ = false;
}

void Collider::OnDestroy() {
  on_ = false;
  if (world_) world_->Unregister(this);
}

// ---- CircleCollider ------------------------------------------------------------------------------

void CircleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  MarkShapeDirty();
}

Vec2 CircleCollider::WorldCenter() const { return transform().LocalToWorld().Apply(Offset()); }

float CircleCollider::WorldRadius() const {
  return sg::MapCircle(transform().LocalToWorld(), Offset(), radius_).radius;
}

bool CircleCollider::OverlapPoint(Vec2 worldPoint) const {
  sg::MappedCircle c = sg::MapCircle(transform().LocalToWorld(), Offset(), radius_);
  return (worldPoint - c.center).LengthSquared() <= c.radius * c.radius;
}

Aabb CircleCollider::Bounds() const {
  sg::MappedCircle c = sg::MapCircle(transform().LocalToWorld(), Offset(), radius_);
  Vec2 r{c.radius, c.radius};
  return {c.center - r, c.center + r};
}

// ---- BoxCollider ---------------------------------------------------------------------------------

void BoxCollider::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider::SetAngle(float degrees) {
  if (angle_ == degrees) return;
  angle_ = degrees;
  MarkShapeDirty();
}

void BoxCollider::WorldCorners(Vec2 out[4]) const {
  sg::MapBox(transform().LocalToWorld(), Offset(), size_, angle_, out);
}

bool BoxCollider::OverlapPoint(Vec2 worldPoint) const {
  Affine m = transform().LocalToWorld();
  Vec2 q[4];
  sg::MapBox(m, Offset(), size_, angle_, q);
  if (!sg::IsSolidQuad(q)) return false;  // too thin to hold a point
  return sg::BoxContainsLocal(m.Inverse().Apply(worldPoint), Offset(), size_, angle_);
}

Aabb BoxCollider::Bounds() const {
  Vec2 q[4];
  WorldCorners(q);
  Aabb b{q[0], q[0]};
  for (const Vec2& p : q) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// ---- EdgeCollider --------------------------------------------------------------------------------

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

Vec2 EdgeCollider::WorldPoint(size_t index) const {
  return transform().TransformPoint(points_[index] + Offset());
}

bool EdgeCollider::OverlapPoint(Vec2) const { return false; }

Aabb EdgeCollider::Bounds() const {
  Affine m = transform().LocalToWorld();
  if (points_.empty()) {
    Vec2 c = m.Apply(Offset());
    return {c, c};
  }
  Vec2 first = m.Apply(points_[0] + Offset());
  Aabb b{first, first};
  for (const Vec2& local : points_) {
    Vec2 p = m.Apply(local + Offset());
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

}  // namespace tw
