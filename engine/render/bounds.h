// Axis-aligned boxes in world space: what a renderer covers.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace tw {

/// A box given by its centre and half sizes (world units). A renderer that draws nothing has
/// empty bounds.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  ///< half the size on each axis
  bool empty = true;

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f, false}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  /// Grows to hold `p` (an empty box becomes the point).
  void Encapsulate(Vec3 p) {
    if (empty) {
      *this = {p, {0, 0, 0}, false};
      return;
    }
    Vec3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  /// Overlap in x and y (the view is 2D); empty boxes overlap nothing.
  bool Intersects2D(const Bounds& o) const {
    if (empty || o.empty) return false;
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
  }
};

}  // namespace tw
