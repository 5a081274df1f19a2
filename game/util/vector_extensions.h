// Small vector helpers of the maker's utility set.
#pragma once

#include "engine/core/math.h"

namespace orvel::utility {

struct VectorExtensions {
  static tw::Vec2 ToVector2(tw::Vec3 vector) { return {vector.x, vector.y}; }
  /// Length of (x, y), ignoring z.
  static float MagnitudeXY(tw::Vec3 vector) { return tw::Vec2{vector.x, vector.y}.Length(); }
  static tw::Vec3 Scale(tw::Vec3 vector, float scale) { return vector * scale; }
  static tw::Vec2 Scale(tw::Vec2 vector, float scale) { return vector * scale; }
};

}  // namespace orvel::utility
