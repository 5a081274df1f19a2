// The hole tests of a contact between the player character and a line.
#pragma once

#include "game/player/line.h"

namespace tidewell {

/// What a contact at the character's centre x means for a hole from leftX to rightX.
struct LineContact {
  /// Outside the hole: the centre is not more than 0.3 radius inside both ends (strict bounds).
  bool hit = false;
  /// Within one radius of the left / right end (strict).
  bool nearLeft = false;
  bool nearRight = false;
  /// +1 near the left end only, -1 near the right end only, 0 otherwise: the graze turn's sign.
  int side = 0;
  /// The break state when not a hit: GrazeLeft before GrazeRight, then Perfect, then Standard.
  Line::BreakState state = Line::BreakState::Standard;
};

/// The hole tests: `x` the character's centre, `radius` its collider radius, `leftX` / `rightX`
/// the hole's ends (GetHolePoints), `maxDistanceForPerfect` in world units. A hit is decided first;
/// the state is filled in either way.
LineContact JudgeLineContact(float x, float radius, float leftX, float rightX, float maxDistanceForPerfect);

}  // namespace tidewell
