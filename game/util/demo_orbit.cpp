// Circling for the render demo.
#include "game/util/demo_orbit.h"

#include "engine/content/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace orvel::utility {

// Moves the object around the local position it had on start, advancing the angle by frame time so
// the speed does not depend on the frame rate.
void DemoOrbit::ReadFields(const tw::Fields& f) {
  f.Read("radius", radius_);
  f.Read("degreesPerSecond", speed_);
}

void DemoOrbit::OnStart() { centre_ = transform().LocalPosition(); }

void DemoOrbit::OnUpdate() {
  angle_ += speed_ * tw::Runtime::Current().Time().deltaTime;
  tw::Vec2 offset = tw::Vec2{radius_, 0}.Rotated(angle_);
  // With radius 1 the object swings 1 unit sideways but only 0.6 vertically.
  transform().SetLocalPosition({centre_.x + offset.x, centre_.y + offset.y * 0.6f, centre_.z});
}

}  // namespace orvel::utility
