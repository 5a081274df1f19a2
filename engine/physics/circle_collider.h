// A circle: the player character's body, pickups, round enemies and their trigger areas.
#pragma once

#include "engine/physics/collider.h"

namespace tw {

/// A circle of `radius` around `offset`. Under uneven scale the radius follows the larger of the
/// object's x and y scale.
class CircleCollider final : public Collider {
 public:
  CircleCollider() : Collider(ColliderShape::Circle) {}

  /// Local radius (world units before scaling); 0.5 by default.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  /// World centre and radius as the object is placed now.
  Vec2 WorldCenter() const;
  float WorldRadius() const;

  bool OverlapPoint(Vec2 worldPoint) const override;
  Aabb Bounds() const override;
  /// Fields: those of Collider and "radius" (at least 0).
  void ReadFields(const Fields& fields) override;

 private:
  float radius_ = 0.5f;
  mutable Vec2 queryCenter_;
  mutable float queryRadius_ = 0;
};

}  // namespace tw
