// World placement computed on demand from the parent chain; nothing is cached, so it never goes stale.
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace tw {

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

namespace {

// Far deeper than any scene; a deeper chain is walked in parts.
constexpr int kChainMax = 32;

// Calls step(transform, isRoot) for `t` and each of its parents, from the root down: world values
// compose parent first, so working them out in this order gives the same numbers, to the last bit,
// as asking each parent for its own, and in one pass up the chain.
template <class Step>
void FromRoot(const Transform& t, Step& step) {
  const Transform* chain[kChainMax];
  int n = 0;
  const Transform* at = &t;
  for (; at && n < kChainMax; at = at->Parent()) chain[n++] = at;
  if (at) FromRoot(*at, step);
  bool root = !at;
  while (n > 0) {
    step(*chain[--n], root);
    root = false;
  }
}

struct World {
  Affine matrix;  // local to world
  float z = 0;    // world z of the origin
  Vec3 scale;     // lossy scale
};

World WorldOf(const Transform& t) {
  World w;
  auto step = [&w](const Transform& at, bool root) {
    const Affine local = Affine::Trs(at.localPosition.xy(), at.localAngle, at.localScale.xy());
    if (root) {
      w = {local, at.localPosition.z, at.localScale};
      return;
    }
    w.z = w.z + at.localPosition.z * w.scale.z;
    w.scale = {w.scale.x * at.localScale.x, w.scale.y * at.localScale.y, w.scale.z * at.localScale.z};
    w.matrix = w.matrix * local;
  };
  FromRoot(t, step);
  return w;
}

}  // namespace

Affine Transform::LocalToWorld() const { return WorldOf(*this).matrix; }

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  if (!p) return localPosition;
  const World pw = WorldOf(*p);
  return {pw.matrix.Apply(localPosition.xy()), pw.z + localPosition.z * pw.scale.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = Parent();
  if (!p) {
    localPosition = world;
    return;
  }
  const World pw = WorldOf(*p);
  Vec2 xy = pw.matrix.Inverse().Apply(world.xy());
  float pz = pw.z, sz = pw.scale.z;
  localPosition = {xy, sz != 0 ? (world.z - pz) / sz : world.z};
}

float Transform::Angle() const {
  float angle = 0;
  auto step = [&angle](const Transform& at, bool root) {
    angle = root ? at.localAngle : angle + at.localAngle;
  };
  FromRoot(*this, step);
  return angle;
}

void Transform::SetAngle(float worldDegrees) {
  const Transform* p = Parent();
  localAngle = p ? worldDegrees - p->Angle() : worldDegrees;
}

Vec3 Transform::LossyScale() const {
  Vec3 scale;
  auto step = [&scale](const Transform& at, bool root) {
    const Vec3 s = at.localScale;
    scale = root ? s : Vec3{scale.x * s.x, scale.y * s.y, scale.z * s.z};
  };
  FromRoot(*this, step);
  return scale;
}

}  // namespace tw
