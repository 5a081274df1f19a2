// The wind band's push at the character's height.
#include "game/world/element_wind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

namespace tidewell {

// Reads the band's height and direction at creation and respawn, then turns the distance from the
// centre line into a signed sideways speed.
void ElementWind::OnCreate() {
  if (const auto* box = gameObject().GetComponent<tw::BoxCollider>()) height = box->Size().x;
  direction = transform().LossyScale().x > 0 ? 1 : -1;
}

float ElementWind::GetValue(tw::Vec3 squidPosition) const {
  const float c = transform().Position().y;
  const float d = std::fabs(squidPosition.y - c);
  const float h = height;
  // Without a box the height stays 0 and this returns 0 for any position.
  if (d >= h / 2) return 0;
  // With h = 10, a distance of 4 gives (5 - 4) * 0.5 = 0.5, and 3 or less gives the full 1.
  const float f = std::min(1.0f, (h / 2 - d) * 0.5f);
  // The sign of the y scale lets Mirror reverse the push while direction stays as it was read.
  return -1.5f * static_cast<float>(direction) * f * transform().LocalScale().y;
}

void ElementWind::Mirror() { transform().SetLocalScale({1, -1, 1}); }

}  // namespace tidewell
