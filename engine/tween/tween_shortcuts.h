// Ready-made tweens of a scene object's transform, each linked to the object (killed with it).
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace tw {

class GameObject;

/// Local position to `to` over `duration` seconds.
Tween TweenLocalPosition(GameObject& obj, Vec3 to, float duration);
/// World position to `to` over `duration` seconds.
Tween TweenPosition(GameObject& obj, Vec3 to, float duration);
/// Local scale to `to` over `duration` seconds.
Tween TweenLocalScale(GameObject& obj, Vec3 to, float duration);
/// Local angle (degrees, counter-clockwise) to `toDegrees` over `duration` seconds; no wrapping, so
/// 0 to 180 turns half a circle counter-clockwise.
Tween TweenLocalAngle(GameObject& obj, float toDegrees, float duration);

}  // namespace tw
