// The hole tests of a line contact; every comparison is strict.
#include "game/player/line_contact.h"

#include <cmath>

namespace tidewell {

// Judges one contact purely from distances along x, keeping nothing between calls.
LineContact JudgeLineContact(float x, float radius, float leftX, float rightX, float maxDistanceForPerfect) {
  LineContact c;
  const float m = 0.3f * radius;
  // With radius 1 and a hole from 0 to 4, x = 0.5 passes and is GrazeLeft; x = 0.2 is a hit, since
  // -0.1 is not above 0.
  c.hit = !(x - m > leftX && x + m < rightX);
  c.nearLeft = std::fabs(x - leftX) < radius;
  c.nearRight = std::fabs(x - rightX) < radius;
  c.side = (c.nearLeft ? 1 : 0) - (c.nearRight ? 1 : 0);
  if (c.nearLeft)
    c.state = Line::BreakState::GrazeLeft;
  else if (c.nearRight)
    c.state = Line::BreakState::GrazeRight;
  else if (std::fabs(x - (leftX + rightX) / 2) < maxDistanceForPerfect)
    c.state = Line::BreakState::Perfect;
  else
    c.state = Line::BreakState::Standard;
  return c;
}

}  // namespace tidewell
