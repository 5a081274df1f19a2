// World placement composed from the parent chain and kept until a local value or a parent changes.
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace tw {

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkStale() {
  stale_ = true;
  for (size_t i = 0, n = owner_.ChildCount(); i < n; ++i) owner_.Child(i)->transform().Moved();
}

namespace {
// Far deeper than any scene; a deeper stale chain is brought up to date in parts.
constexpr int kChainMax = 32;
}  // namespace

const Transform::World& Transform::WorldPlacement() const {
  if (!stale_) return world_;
  // The stale ones up to the first up-to-date parent, nearest first; then each from its parent,
  // from the top down: the same numbers, to the last bit, as composing the whole chain each time.
  const Transform* chain[kChainMax];
  int n = 0;
  const Transform* at = this;
  for (; at && at->stale_ && n < kChainMax; at = at->Parent()) chain[n++] = at;
  if (at && at->stale_) at->WorldPlacement();
  while (n > 0) {
    const Transform& t = *chain[--n];
    const Affine local = Affine::Trs(t.localPosition_.xy(), t.localAngle_, t.localScale_.xy());
    if (const Transform* p = t.Parent()) {
      const World& pw = p->world_;
      const Vec3 s = t.localScale_;
      t.world_ = {pw.matrix * local, pw.z + t.localPosition_.z * pw.scale.z,
                  Vec3{pw.scale.x * s.x, pw.scale.y * s.y, pw.scale.z * s.z}, pw.angle + t.localAngle_};
    } else {
      t.world_ = {local, t.localPosition_.z, t.localScale_, t.localAngle_};
    }
    t.stale_ = false;
    ++t.version_;
  }
  return world_;
}

Affine Transform::LocalToWorld() const { return WorldPlacement().matrix; }

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  if (!p) return localPosition_;
  const World& pw = p->WorldPlacement();
  return {pw.matrix.Apply(localPosition_.xy()), pw.z + localPosition_.z * pw.scale.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = Parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  const World& pw = p->WorldPlacement();
  Vec2 xy = pw.matrix.Inverse().Apply(world.xy());
  float pz = pw.z, sz = pw.scale.z;
  SetLocalPosition({xy, sz != 0 ? (world.z - pz) / sz : world.z});
}

float Transform::Angle() const { return WorldPlacement().angle; }

void Transform::SetAngle(float worldDegrees) {
  const Transform* p = Parent();
  SetLocalAngle(p ? worldDegrees - p->Angle() : worldDegrees);
}

Vec3 Transform::LossyScale() const { return WorldPlacement().scale; }

}  // namespace tw
