// The path ring: newest point at `index`, distances along the path kept with every point.
#include "game/player/follow.h"

#include <algorithm>

namespace tidewell {

Follow::Follow(int ringCapacity)
    : capacity(std::max(1, ringCapacity)), ringPoints(static_cast<size_t>(capacity)) {}

void Follow::Reset() {
  index = -1;
  filled = false;
}

void Follow::AddPosition(tw::Vec2 p) {
  float d = 0;
  float fromStart = 0;
  if (index >= 0) {
    const FollowPoint& newest = ringPoints[static_cast<size_t>(index)];
    d = tw::Vec2::Distance(newest.Position, p);
    fromStart = newest.DistanceFromStart;
  }
  const int next = (index + 1) % capacity;
  if (next < index) filled = true;
  ringPoints[static_cast<size_t>(next)] = FollowPoint{p, fromStart + d};
  index = next;
}

float Follow::GetLength() const {
  return index < 0 ? 0.0f : ringPoints[static_cast<size_t>(index)].DistanceFromStart;
}

int Follow::OldestSlot() const { return filled ? (index + 1) % capacity : 0; }

int Follow::Count() const { return index < 0 ? 0 : (filled ? capacity : index + 1); }

tw::Vec2 Follow::GetPositionFromEnd(float distance) const {
  if (index < 0) return {};
  const float target = std::max(0.0f, GetLength() - distance);
  const int oldest = OldestSlot();
  // Walk back from the newest point; members near the character stop after a few steps.
  int newer = index;
  int older = index;
  for (;;) {
    if (newer == oldest) break;
    if (ringPoints[static_cast<size_t>(older)].DistanceFromStart <= target) break;
    newer = older;
    older = older == 0 ? capacity - 1 : older - 1;
  }
  const FollowPoint& n = ringPoints[static_cast<size_t>(newer)];
  const FollowPoint& o = ringPoints[static_cast<size_t>(older)];
  if (older == newer || n.DistanceFromStart == o.DistanceFromStart) return n.Position;
  const float t =
      std::clamp((target - o.DistanceFromStart) / (n.DistanceFromStart - o.DistanceFromStart), 0.0f, 1.0f);
  return tw::Vec2::Lerp(o.Position, n.Position, t);
}

}  // namespace tidewell
