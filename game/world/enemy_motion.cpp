// Shared enemy helpers.
#include "game/world/enemy_motion.h"

#include "engine/clock/timeline.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/player/squid.h"

namespace tidewell::enemy {

namespace {
// Whether the parents' placement mirrors what lies under them.
bool ParentMirrors(const tw::Transform& t) {
  // Gives the enemies one way to find the squid, read frame time, and turn and move in world
  // space. The mirror test uses the sign of the determinant of the parent's matrix, and both angle
  // functions negate under a mirrored parent, so reading an angle and setting it again leaves the
  // object unchanged.
  const tw::Transform* p = t.Parent();
  // Mirroring on two axes gives a positive determinant and counts as unmirrored, since it equals a
  // half turn.
  return p && p->LocalToWorld().Determinant() < 0;
}
}  // namespace

Squid* SquidOf(tw::Collider& other) { return other.gameObject().GetComponentInParent<Squid>(); }

float DeltaTime(const tw::Timeline* timeline) {
  return timeline ? timeline->DeltaTime() : tw::Runtime::Current().Time().deltaTime;
}

// Normalised so that the object's scale does not change the speed of callers that multiply this by
// a distance.
tw::Vec2 VisualUp(const tw::Transform& t) { return t.LocalToWorld().ApplyVector({0, 1}).Normalized(); }

float VisualAngle(const tw::Transform& t) { return ParentMirrors(t) ? -t.Angle() : t.Angle(); }

void SetVisualAngle(tw::Transform& t, float degrees) { t.SetAngle(ParentMirrors(t) ? -degrees : degrees); }

void MoveBy(tw::Transform& t, tw::Vec2 delta) {
  if (!Finite(delta)) return;
  const tw::Vec3 p = t.Position();
  t.SetPosition(tw::Vec3{p.x + delta.x, p.y + delta.y, p.z});
}

}  // namespace tidewell::enemy
