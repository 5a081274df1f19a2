// What the enemies share: finding the player behind a collider, their frame time, and turning and
// moving in world space whether or not their level is mirrored.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace tw {
class Collider;
class GameObject;
class Timeline;
class Transform;
}  // namespace tw

namespace tidewell {

class Squid;

namespace enemy {

/// The player behind `other` (on its object or a parent), or nullptr.
Squid* SquidOf(tw::Collider& other);
/// Seconds of this frame on `timeline`, or the runtime's scaled frame time without one.
float DeltaTime(const tw::Timeline* timeline);
/// The object's up axis as drawn, in world space: a mirrored parent turns it the other way.
tw::Vec2 VisualUp(const tw::Transform& t);
/// The drawn angle in degrees counter-clockwise from world up.
float VisualAngle(const tw::Transform& t);
/// Turns the object so that its drawn up axis is at `degrees` from world up.
void SetVisualAngle(tw::Transform& t, float degrees);
/// Moves by `delta` world units; a step that is not finite is dropped, so no NaN reaches physics.
void MoveBy(tw::Transform& t, tw::Vec2 delta);
inline bool Finite(tw::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace enemy
}  // namespace tidewell
