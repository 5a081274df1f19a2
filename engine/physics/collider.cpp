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

// Ties circle, box and edge colliders to the physics world and answers point and bounding-box
// questions about them in world space. A collider registers when created, wakes its world entry
// when enabled and unregisters when destroyed, each step being skipped when there is no world.
// Setters call ShapeChanging before storing the new value. Circle and box point tests keep their
// mapped shape between calls through QueryKept, while bounds are worked out afresh.
GameObject& Collision::gameObject() const { return other->gameObject(); }

// ---- Collider ------------------------------------------------------------------------------------

Collider::~Collider() {
  // For a collider still registered when freed. The derived part is already gone here, so nothing
  // reached from this call may use Bounds or OverlapPoint on it.
  if (world_) world_->Unregister(this);
}

Rigidbody* Collider::AttachedRigidbody() const { return attached_.Get(); }

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  ShapeChanging();
  isTrigger_ = trigger;
}

void Collider::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  ShapeChanging();
  offset_ = offset;
}

// For a parked circle going from radius 0.5 to 2, the body comes back with 0.5 first, and the
// dirty flag then asks for the shape with 2.
void Collider::ShapeChanging() {
  // A parked body is made again from the values it was built with, so they must still be there.
  if (parked_ && world_) world_->Unpark(this);
  shapeDirty_ = true;
  // A new size or offset does not alter the transform's placement version, so the kept query data
  // has to be dropped here.
  queryKept_ = false;
}

// Returning false already marks the data as kept, so the caller must refill all of it at once: a
// second call at the same placement returns true.
bool Collider::QueryKept() const {
  const uint32_t placement = gameObject().transform().PlacementVersion();
  if (queryKept_ && queryPlacement_ == placement) return true;
  queryKept_ = true;
  queryPlacement_ = placement;
  return false;
}

void Collider::OnCreate() {
  seenCreate_ = true;
  if (PhysicsWorld* w = PhysicsWorld::TryCurrent(); w && !world_) w->Register(this);
}

void Collider::OnEnable() {
  // Set before Wake so that IsLive can already answer true during that call.
  on_ = true;
  if (world_) world_->Wake(this);
}

void Collider::OnDisable() {
  on_ = false;
  hasSample_ = false;
  synced_ = false;
}

void Collider::OnDestroy() {
  on_ = false;
  if (world_) world_->Unregister(this);
}

// ---- CircleCollider ------------------------------------------------------------------------------

void CircleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  ShapeChanging();
  radius_ = radius;
}

Vec2 CircleCollider::WorldCenter() const { return transform().LocalToWorld().Apply(Offset()); }

float CircleCollider::WorldRadius() const {
  return sg::MapCircle(transform().LocalToWorld(), Offset(), radius_).radius;
}

bool CircleCollider::OverlapPoint(Vec2 worldPoint) const {
  // The game asks every frame where a held finger is; most circles have not moved since.
  if (!QueryKept()) {
    sg::MappedCircle c = sg::MapCircle(transform().LocalToWorld(), Offset(), radius_);
    queryCenter_ = c.center;
    queryRadius_ = c.radius;
  }
  // Comparing squares avoids a root, and the rim counts as inside: with radius 1.5, a point 1.5
  // away gives 2.25 <= 2.25.
  return (worldPoint - queryCenter_).LengthSquared() <= queryRadius_ * queryRadius_;
}

Aabb CircleCollider::Bounds() const {
  sg::MappedCircle c = sg::MapCircle(transform().LocalToWorld(), Offset(), radius_);
  Vec2 r{c.radius, c.radius};
  return {c.center - r, c.center + r};
}

// ---- BoxCollider ---------------------------------------------------------------------------------

void BoxCollider::SetSize(Vec2 size) {
  if (size_ == size) return;
  ShapeChanging();
  size_ = size;
}

void BoxCollider::SetAngle(float degrees) {
  if (angle_ == degrees) return;
  ShapeChanging();
  angle_ = degrees;
}

void BoxCollider::WorldCorners(Vec2 out[4]) const {
  sg::MapBox(transform().LocalToWorld(), Offset(), size_, angle_, out);
}

bool BoxCollider::OverlapPoint(Vec2 worldPoint) const {
  if (!QueryKept()) {
    Affine m = transform().LocalToWorld();
    Vec2 q[4];
    sg::MapBox(m, Offset(), size_, angle_, q);
    querySolid_ = sg::IsSolidQuad(q);  // too thin to hold a point otherwise
    queryInverse_ = m.Inverse();
    queryBox_ = sg::LocalBox(Offset(), size_, angle_);
  }
  // The point is taken into local space instead of testing against turned corners. querySolid_
  // comes first, so the inverse is not applied for a box squashed flat.
  return querySolid_ && queryBox_.Contains(queryInverse_.Apply(worldPoint));
}

Aabb BoxCollider::Bounds() const {
  Vec2 q[4];
  WorldCorners(q);
  // Starts from a real corner; starting from zero would stretch the box to the world origin.
  Aabb b{q[0], q[0]};
  for (const Vec2& p : q) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// ---- EdgeCollider --------------------------------------------------------------------------------

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
  // There is no equality check here, so setting the same points again still asks for a new shape.
  ShapeChanging();
  points_ = std::move(points);
}

// The index is not checked and must be below the number of points.
Vec2 EdgeCollider::WorldPoint(size_t index) const {
  return transform().TransformPoint(points_[index] + Offset());
}

bool EdgeCollider::OverlapPoint(Vec2) const { return false; }

Aabb EdgeCollider::Bounds() const {
  Affine m = transform().LocalToWorld();
  // Without points the result is a box of zero size at the offset, and points_[0] below is not
  // read.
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
