// Placement of a scene object relative to its parent: position, angle about the view axis, scale.
#pragma once

#include <cstdint>

#include "engine/core/float_bits.h"
#include "engine/core/math.h"

namespace tw {

class GameObject;

/// Local position (3-vector), local angle in degrees counter-clockwise about the view axis, and
/// local scale (3-vector; negative x or y mirrors). World values compose through the parents.
/// The world angle is the sum of the local angles up the chain; the world matrix includes scale,
/// so a mirrored parent mirrors its children on screen.
/// The world placement is kept from one question to the next: the setters, and a change of parent,
/// mark it stale for the object and everything below it.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (Same(localPosition_, p)) return;
    localPosition_ = p;
    Moved();
  }
  float LocalAngle() const { return localAngle_; }
  void SetLocalAngle(float degrees) {
    if (FloatBits(localAngle_) == FloatBits(degrees)) return;
    localAngle_ = degrees;
    Moved();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (Same(localScale_, s)) return;
    localScale_ = s;
    Moved();
  }

  /// World position; z adds up through the parents.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  void SetPosition(Vec2 world) { SetPosition(Vec3{world, Position().z}); }
  /// World angle in degrees.
  float Angle() const;
  void SetAngle(float worldDegrees);
  /// Product of the scales up the chain (exact without rotation between levels).
  Vec3 LossyScale() const;

  /// Maps local to world points, scale, rotation and mirroring included.
  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const { return local.Rotated(Angle()); }

  /// Unit vectors of the object's axes in world space (rotation only).
  Vec2 Up() const { return Vec2{0, 1}.Rotated(Angle()); }
  Vec2 Right() const { return Vec2{1, 0}.Rotated(Angle()); }

  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

  /// Changes whenever the world placement is worked out anew (a local value or a parent changed):
  /// while it stays the same, so do the world matrix, position, angle and scale, and the parents.
  uint32_t PlacementVersion() const {
    if (stale_) WorldPlacement();
    return version_;
  }

 private:
  // A change of parent moves the object in the world.
  friend class GameObject;
  friend class Runtime;

  struct World {
    Affine matrix;  // local to world
    float z = 0;    // world z of the origin
    Vec3 scale;     // lossy scale
    float angle = 0;
  };

  // A stale transform has only stale ones below it, so marking stops at the first stale child.
  void Moved() {
    if (!stale_) MarkStale();
  }
  void MarkStale();
  // The same bits: setting them again leaves the kept world values right (layout and animation
  // write the same values frame after frame).
  static bool Same(Vec3 a, Vec3 b) {
    return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y) &&
           FloatBits(a.z) == FloatBits(b.z);
  }
  const World& WorldPlacement() const;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  float localAngle_ = 0;  // degrees
  Vec3 localScale_{1, 1, 1};
  mutable World world_;
  mutable bool stale_ = true;
  mutable uint32_t version_ = 0;
};

}  // namespace tw
