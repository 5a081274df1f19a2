// A rectangle: the bars of lines, currents' areas, touch areas.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/shape_geometry.h"

namespace tw {

/// A rectangle of `size` centred on `offset`, turned by `angle` relative to its object. A box
/// thinner than 0.01 world units once scaled acts as the segment along its length; one smaller than
/// that both ways has no shape.
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  /// Local width and height (world units before scaling); 1 x 1 by default.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  /// Turn relative to the object, degrees counter-clockwise.
  float Angle() const { return angle_; }
  void SetAngle(float degrees);
  /// The four world corners as the object is placed now.
  void WorldCorners(Vec2 out[4]) const;

  bool OverlapPoint(Vec2 worldPoint) const override;
  Aabb Bounds() const override;
  /// Fields: those of Collider, "size" ([w, h], each at least 0) and "angle" (degrees).
  void ReadFields(const Fields& fields) override;

 private:
  Vec2 size_{1, 1};
  float angle_ = 0;
  mutable bool querySolid_ = false;
  mutable Affine queryInverse_;
  mutable shape_geometry::LocalBox queryBox_;
};

}  // namespace tw
