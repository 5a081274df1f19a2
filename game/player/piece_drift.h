// How a chain piece (an essence or an egg) flies loose: scattered at the character's death or
// launched out of the gift.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace tw {
class Component;
}  // namespace tw

namespace tidewell {

/// Scatters `piece` at the character's death: `velocity` (its last displacement, world units per
/// frame) becomes per second, turns by up to 45 degrees and eases to rest over 0.4 to 0.9 s
/// (linear) while moving the piece. The returned tween is linked to the piece's object and keeps
/// `velocity` up to date.
tw::Tween StartDeathDrift(tw::Component& piece, tw::Vec3& velocity);

/// Launches `piece` at `direction` times 30 r (r drawn from 1 to 3; world units per second), turned
/// by up to 15 degrees and slowing to rest (out-quart) over 0.13 r s.
tw::Tween StartBonusDrift(tw::Component& piece, tw::Vec3& velocity, tw::Vec3 direction);

}  // namespace tidewell
