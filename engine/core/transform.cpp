// World placement computed on demand from the parent chain; nothing is cached, so it never goes stale.
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace tw {

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

Affine Transform::LocalToWorld() const {
  Affine local = Affine::Trs(localPosition.xy(), localAngle, localScale.xy());
  const Transform* p = Parent();
  return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  if (!p) return localPosition;
  Vec2 xy = p->LocalToWorld().Apply(localPosition.xy());
  return {xy, p->Position().z + localPosition.z * p->LossyScale().z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = Parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vec2 xy = p->WorldToLocal().Apply(world.xy());
  float pz = p->Position().z, sz = p->LossyScale().z;
  localPosition = {xy, sz != 0 ? (world.z - pz) / sz : world.z};
}

float Transform::Angle() const {
  const Transform* p = Parent();
  return p ? p->Angle() + localAngle : localAngle;
}

void Transform::SetAngle(float worldDegrees) {
  const Transform* p = Parent();
  localAngle = p ? worldDegrees - p->Angle() : worldDegrees;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  if (!p) return localScale;
  Vec3 ps = p->LossyScale();
  return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

}  // namespace tw
