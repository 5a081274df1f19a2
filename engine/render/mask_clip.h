// Clipping convex polygons against a convex mask on the CPU: the part inside it, or the pieces
// outside it. Texture coordinates and colours are interpolated at the cuts.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace tw {

struct ClipVertex {
  Vec2 p;
  Vec2 uv;
  Color c;
};

/// A convex polygon of at most Capacity corners.
struct ClipPolygon {
  static constexpr int Capacity = 24;
  std::array<ClipVertex, Capacity> v{};
  int count = 0;
  float Area() const;  ///< signed; positive for counter-clockwise corners (y up)
};

/// Keeps the part of `poly` on the inner side of the line a->b (the left side, for a
/// counter-clockwise mask). False when nothing is left or the result would not fit.
bool ClipHalfPlane(const ClipPolygon& poly, Vec2 a, Vec2 b, ClipPolygon& out);

/// The part of convex `poly` inside the convex polygon `mask` (`maskCount` corners in either
/// winding). False when they do not overlap, or the mask has no area.
bool ClipInside(const ClipPolygon& poly, const Vec2* mask, int maskCount, ClipPolygon& out);

/// The part of convex `poly` outside the convex `mask`, as at most `maskCount` convex pieces written
/// to out[0..]; returns how many (at most `maxOut`). A mask without area leaves `poly` whole.
int ClipOutside(const ClipPolygon& poly, const Vec2* mask, int maskCount, ClipPolygon* out, int maxOut);

}  // namespace tw
