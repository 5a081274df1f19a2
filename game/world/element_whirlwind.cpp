// The whirlwind's lift inside its band.
#include "game/world/element_whirlwind.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

namespace tidewell {

// Takes the band's height from the box's x size and answers a fixed lift for positions inside the
// band, which starts at the object's y and extends upward.
void ElementWhirlwind::OnCreate() {
  if (const auto* box = gameObject().GetComponent<tw::BoxCollider>()) height = box->Size().x;
}

float ElementWhirlwind::GetValue(tw::Vec3 squidPosition) const {
  const float y = transform().Position().y;
  // With y 10 and height 4, a squid at 12 gets 3, while one at 10 or 14 gets 0.
  return squidPosition.y > y && squidPosition.y < y + height ? 3.0f : 0.0f;
}

}  // namespace tidewell
