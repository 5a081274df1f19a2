// An open polyline: thin barriers such as the segment across a line's hole.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/collider.h"

namespace tw {

/// Segments joining `points` (moved by `offset`) in order; touchable from both sides, with no
/// inside. Segments shorter than 0.01 world units once scaled are left out.
class EdgeCollider final : public Collider {
 public:
  EdgeCollider() : Collider(ColliderShape::Edge) {}

  /// Local points (before the offset and the object's transform); (-0.5, 0), (0.5, 0) by default.
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  size_t PointCount() const { return points_.size(); }
  /// Point `index` in world coordinates as the object is placed now.
  Vec2 WorldPoint(size_t index) const;

  /// Always false: an edge has no inside.
  bool OverlapPoint(Vec2 worldPoint) const override;
  Aabb Bounds() const override;
  /// Fields: those of Collider and "points" ([[x, y], ...], at least two).
  void ReadFields(const Fields& fields) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace tw
