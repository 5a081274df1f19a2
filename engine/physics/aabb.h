// Axis-aligned box in world units, the shape of a collider's bounds.
#pragma once

#include "engine/core/math.h"

namespace tw {

/// An axis-aligned box; `min` is the lower-left corner, `max` the upper-right one (world units).
struct Aabb {
  Vec2 min;
  Vec2 max;

  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  /// Half the size.
  Vec2 Extents() const { return (max - min) * 0.5f; }
  /// Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace tw
