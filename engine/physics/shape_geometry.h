// Collider shapes mapped through an object's transform: the maths shared by bodies, point tests and bounds.
#pragma once

#include "engine/core/math.h"

namespace tw::shape_geometry {

/// Shortest edge, thickness or segment a shape may have, in world units. Box2D welds polygon corners
/// closer than its slop (0.005) and aborts on the polygon that is left, so anything thinner is
/// handled here first.
inline constexpr float MinFeature = 0.01f;

/// A rigid pose (what a Box2D body can hold) and the linear map that carries the rest of the
/// object's transform (scale, mirroring, shear) into the shape itself.
struct BodyPose {
  Vec2 position;
  float radians = 0;  ///< angle of the object's on-screen x axis
  Affine shapeMap;    ///< object-local to body frame; no translation
};

/// Splits a local-to-world transform. The angle follows the mapped x axis, so turning an object
/// leaves `shapeMap` unchanged and only scale or shear changes ask for a new shape.
BodyPose SplitPose(const Affine& localToWorld);

/// Whether two shape maps are equal up to the rounding of repeated rotations.
bool SameShapeMap(const Affine& a, const Affine& b);

struct MappedCircle {
  Vec2 center;
  float radius = 0;
};

/// A circle through `m`: the centre is mapped, the radius grows with the larger axis scale.
MappedCircle MapCircle(const Affine& m, Vec2 offset, float radius);

/// The four corners of a box (centre `offset`, `size`, turned by `degrees`) through `m`, in order
/// around the box (clockwise when `m` mirrors).
void MapBox(const Affine& m, Vec2 offset, Vec2 size, float degrees, Vec2 out[4]);

/// Whether four corners from MapBox make a parallelogram at least MinFeature thick both ways.
bool IsSolidQuad(const Vec2 q[4]);

/// The two corners farthest apart: the segment a too-thin box stands for.
void LongestDiagonal(const Vec2 q[4], Vec2& a, Vec2& b);

/// Whether a box contains a point given in the box owner's local space.
bool BoxContainsLocal(Vec2 local, Vec2 offset, Vec2 size, float degrees);

/// BoxContainsLocal with the box's turn worked out once: the same answers, to the bit.
class LocalBox {
 public:
  LocalBox() = default;
  LocalBox(Vec2 offset, Vec2 size, float degrees);
  bool Contains(Vec2 local) const;

 private:
  Vec2 offset_;
  Vec2 half_;
  float cos_ = 1, sin_ = 0;  // of the turn back
};

}  // namespace tw::shape_geometry
