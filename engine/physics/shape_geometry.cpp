// Collider shapes mapped through an object's transform.
#include "engine/physics/shape_geometry.h"

#include <cmath>

namespace tw::shape_geometry {
namespace {
// Splits an object's transform into a rigid pose and a leftover linear map, and carries circles
// and boxes through such a map. Mapped box corners can be tested for thickness, and a quad can be
// reduced to its longest diagonal. Point tests work the other way round, turning the point back
// into the box's own axes.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

BodyPose SplitPose(const Affine& w) {
  BodyPose pose;
  pose.position = {w.tx, w.ty};
  // A collapsed x axis has no direction, so its angle is taken as 0.
  pose.radians = (w.a == 0 && w.b == 0) ? 0.0f : Atan2(w.b, w.a);
  float co = Cos(pose.radians), si = Sin(pose.radians);
  // shapeMap = R(-angle) * linear part of w.
  pose.shapeMap = {
      co * w.a + si * w.b, -si * w.a + co * w.b, co * w.c + si * w.d, -si * w.c + co * w.d, 0, 0};
  // A quarter turn with x scale 2 has a=0, b=2, c=-1, d=0; the angle is 90 degrees and the map
  // left over is {2, 0, 0, 1}, the scale alone.
  return pose;
}

bool SameShapeMap(const Affine& a, const Affine& b) {
  float scale = std::fmax(
      1.0f, std::fmax(std::fmax(std::fabs(a.a), std::fabs(a.b)), std::fmax(std::fabs(a.c), std::fabs(a.d))));
  // The tolerance grows with the largest entry of `a` and is at least 1e-5.
  float tol = 1e-5f * scale;
  return std::fabs(a.a - b.a) <= tol && std::fabs(a.b - b.b) <= tol && std::fabs(a.c - b.c) <= tol &&
         std::fabs(a.d - b.d) <= tol && a.tx == b.tx && a.ty == b.ty;
}

MappedCircle MapCircle(const Affine& m, Vec2 offset, float radius) {
  float sx = Vec2{m.a, m.b}.Length(), sy = Vec2{m.c, m.d}.Length();
  return {m.Apply(offset), radius * std::fmax(sx, sy)};
}

void MapBox(const Affine& m, Vec2 offset, Vec2 size, float degrees, Vec2 out[4]) {
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) out[i] = m.Apply(offset + corners[i].Rotated(degrees));
}

bool IsSolidQuad(const Vec2 q[4]) {
  Vec2 u = q[1] - q[0], v = q[3] - q[0];
  float lu = u.Length(), lv = v.Length();
  if (!(lu >= MinFeature && lv >= MinFeature)) return false;  // also rejects NaN
  float area = std::fabs(Cross(u, v));
  // Area divided by an edge is the distance to the opposite edge. Edges (1, 0) and (1, 0.005) are
  // both long, but the area of 0.005 leaves a sliver thinner than MinFeature.
  return area / lu >= MinFeature && area / lv >= MinFeature;
}

void LongestDiagonal(const Vec2 q[4], Vec2& a, Vec2& b) {
  if ((q[2] - q[0]).LengthSquared() >= (q[3] - q[1]).LengthSquared()) {
    a = q[0];
    b = q[2];
  } else {
    a = q[1];
    b = q[3];
  }
}

bool BoxContainsLocal(Vec2 local, Vec2 offset, Vec2 size, float degrees) {
  return LocalBox(offset, size, degrees).Contains(local);
}

// The same steps as Vec2::Rotated, split at the cosine and sine.
LocalBox::LocalBox(Vec2 offset, Vec2 size, float degrees) : offset_(offset), half_(size * 0.5f) {
  const float r = -degrees * Deg2Rad;
  cos_ = Cos(r);
  sin_ = Sin(r);
}

bool LocalBox::Contains(Vec2 local) const {
  const Vec2 d = local - offset_;
  const Vec2 p{d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_};
  // Points on the edge count as inside; a negative size contains nothing.
  return std::fabs(p.x) <= half_.x && std::fabs(p.y) <= half_.y;
}

}  // namespace tw::shape_geometry
