// The path ring: newest point at `index`, distances along the path kept with every point.
#include "game/player/follow.h"

#include <algorithm>

namespace tidewell {

Follow::Follow(int ringCapacity)
    : capacity(std::max(1, ringCapacity)), ringPoints(static_cast<size_t>(capacity)) {}

void Follow::Reset() {
  index = -1;
  filled = false;
  ordered = true;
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
  const float along = fromStart + d;
  if (!(along >= fromStart)) ordered = false;  // a point that is not a number
  ringPoints[static_cast<size_t>(next)] = FollowPoint{p, along};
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
  int newer = index;
  int older = index;
  if (ordered) {
    FindSpan(target, oldest, newer, older);
  } else {
    // Walk back from the newest point.
    for (;;) {
      if (newer == oldest) break;
      if (ringPoints[static_cast<size_t>(older)].DistanceFromStart <= target) break;
      newer = older;
      older = older == 0 ? capacity - 1 : older - 1;
    }
  }
  const FollowPoint& n = ringPoints[static_cast<size_t>(newer)];
  const FollowPoint& o = ringPoints[static_cast<size_t>(older)];
  if (older == newer || n.DistanceFromStart == o.DistanceFromStart) return n.Position;
  const float t =
      std::clamp((target - o.DistanceFromStart) / (n.DistanceFromStart - o.DistanceFromStart), 0.0f, 1.0f);
  return tw::Vec2::Lerp(o.Position, n.Position, t);
}

void Follow::FindSpan(float target, int oldest, int& newer, int& older) const {
  // Distances grow from the oldest point to the newest, so the walk back from the newest point
  // (which stops at the first point at or before `target`) is a search for the first point past
  // `target`: the same two points in a handful of steps instead of one step per point behind the
  // chain's member. In path order the ring is [oldest, capacity) and then [0, index] once it has
  // wrapped; the search runs over the one stretch that holds the answer.
  const int count = Count();
  if (count == 1 || ringPoints[static_cast<size_t>(index)].DistanceFromStart <= target) {
    newer = older = index;
    return;
  }
  const FollowPoint* points = ringPoints.data();
  const auto firstPast = [target](const FollowPoint* from, const FollowPoint* to) {
    return std::upper_bound(from, to, target,
                            [](float t, const FollowPoint& p) { return t < p.DistanceFromStart; });
  };
  const FollowPoint* found;
  if (oldest == 0)
    found = firstPast(points, points + count);
  else if (target < points[capacity - 1].DistanceFromStart)
    found = firstPast(points + oldest, points + capacity);
  else
    found = firstPast(points, points + index + 1);
  newer = static_cast<int>(found - points);
  // No point at or before `target`: `older` is the slot behind the oldest, where the walk back ends.
  const int behind = newer == oldest ? oldest : newer;
  older = behind == 0 ? capacity - 1 : behind - 1;
}

}  // namespace tidewell
