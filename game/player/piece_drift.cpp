// The loose flight shared by the essence pieces and the eggs.
#include "game/player/piece_drift.h"

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace tidewell {

namespace {

// `velocity` eases to rest over `seconds`; every step moves the piece by it, in the piece's own axes.
tw::Tween StartDrift(tw::Component& piece, tw::Vec3& velocity, float seconds, tw::EaseType ease) {
  // Both callbacks keep raw pointers, so the piece and its velocity must outlive the tween; the
  // link to the piece's object below ties their lifetimes together.
  tw::Component* p = &piece;
  tw::Vec3* vel = &velocity;
  return tw::Tween::To([vel] { return *vel; },
                       [p, vel](tw::Vec3 v) {
                         *vel = v;
                         tw::Transform& t = p->transform();
                         const float dt = tw::Runtime::Current().Time().deltaTime;
                         // Only x and y follow the piece's axes; z is added as it is.
                         t.SetPosition(t.Position() + tw::Vec3{t.TransformDirection(v.xy()) * dt, v.z * dt});
                       },
                       tw::Vec3{0, 0, 0}, seconds)
      .SetEase(ease)
      .SetLink(&piece.gameObject());
}

}  // namespace

tw::Tween StartDeathDrift(tw::Component& piece, tw::Vec3& velocity) {
  const float dt = tw::Runtime::Current().Time().deltaTime;
  // Displacement over frame time gives a speed: 0.1 units in a 0.02 s frame is 5 units per second.
  // A frame time of 0 gives rest instead of a division by zero.
  velocity = dt > 0 ? velocity / dt : tw::Vec3{0, 0, 0};
  velocity = tw::Vec3{velocity.xy().Rotated(static_cast<float>(tw::Random::Range(-45, 45))), velocity.z};
  return StartDrift(piece, velocity, tw::Random::Range(0.4f, 0.9f), tw::EaseType::Linear);
}

tw::Tween StartBonusDrift(tw::Component& piece, tw::Vec3& velocity, tw::Vec3 direction) {
  const float r = tw::Random::Range(1.0f, 3.0f);
  // The same r sets speed and duration: with a direction of length 1, r = 2 starts at 60 units per
  // second and lasts 0.26 s.
  const tw::Vec3 v = direction * 30 * r;
  velocity = tw::Vec3{v.xy().Rotated(static_cast<float>(tw::Random::Range(-15, 15))), v.z};
  return StartDrift(piece, velocity, r * 0.13f, tw::EaseType::OutQuart);
}

}  // namespace tidewell
