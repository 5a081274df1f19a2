// Placement of a scene object relative to its parent: position, angle about the view axis, scale.
#pragma once

#include "engine/core/math.h"

namespace tw {

class GameObject;

/// Local position (3-vector), local angle in degrees counter-clockwise about the view axis, and
/// local scale (3-vector; negative x or y mirrors). World values compose through the parents.
/// The world angle is the sum of the local angles up the chain; the world matrix includes scale,
/// so a mirrored parent mirrors its children on screen.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* Parent() const;

  Vec3 localPosition{0, 0, 0};
  float localAngle = 0;  ///< degrees
  Vec3 localScale{1, 1, 1};

  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vec3 p) { localPosition = p; }
  float LocalAngle() const { return localAngle; }
  void SetLocalAngle(float degrees) { localAngle = degrees; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(Vec3 s) { localScale = s; }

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

 private:
  GameObject& owner_;
};

}  // namespace tw
