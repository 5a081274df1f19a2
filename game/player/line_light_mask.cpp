// LineLightMask: shears a hole mask so that its sides stay vertical on a tilted line.
#include "game/player/line_light_mask.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_mask.h"

namespace tidewell {

void LineLightMask::ReadFields(const tw::Fields& fields) { fields.Read("orvelMaskType", orvelMaskType); }

void LineLightMask::OnCreate() {
  // Each mask keeps its own skew, so no two lines share one.
  mask = gameObject().GetComponent<tw::SpriteMask>();
}

void LineLightMask::SetSkewFromAngle(float angle) {
  const float t = std::tan(angle * 0.017453292f);
  const tw::Vec3 worldScale = transform().LossyScale();
  horizontalSkew = worldScale.x != 0 ? t * (worldScale.y / worldScale.x) : 0;
  if (mask) mask->SetHorizontalSkew(horizontalSkew);
  const tw::Transform* parent = transform().Parent();
  const float parentScaleX = parent ? parent->LossyScale().x : 1;
  if (parentScaleX != 0) {
    tw::Vec3 p = transform().LocalPosition();
    p.x = t * p.y / parentScaleX;
    transform().SetLocalPosition(p);
  }
}

void LineLightMask::Reset() { SetSkewFromAngle(0); }

}  // namespace tidewell
