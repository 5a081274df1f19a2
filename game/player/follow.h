// Records the path the character has swum, so that its trailing chain can follow it exactly.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tidewell {

/// A ring of the newest `Capacity` points of the path with their distance along it. The ring is
/// allocated once, when the component is made; adding and looking up allocate nothing.
class Follow : public tw::Component {
 public:
  struct FollowPoint {
    tw::Vec2 Position;            ///< world units
    float DistanceFromStart = 0;  ///< path length from the first recorded point to this one
  };

  static constexpr int DefaultCapacity = 1000;

  explicit Follow(int capacity = DefaultCapacity);

  /// Number of slots in the ring (1000).
  int Capacity() const { return capacity; }
  /// Empties the ring (keeps its storage).
  void Reset();
  /// Appends `p` as the newest point; the oldest is overwritten once the ring is full.
  void AddPosition(tw::Vec2 p);
  /// The point `distance` world units behind the newest one, measured along the path: the newest
  /// point for 0, the oldest recorded point for a distance beyond the path, (0, 0) when empty.
  tw::Vec2 GetPositionFromEnd(float distance) const;

  /// Points recorded and still held (at most Capacity).
  int Count() const;

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  float GetLength() const;
  int OldestSlot() const;
  // The newest point at or before `target` along the path (older) and the one after it (newer).
  void FindSpan(float target, int oldest, int& newer, int& older) const;

  int capacity;
  std::vector<FollowPoint> ringPoints;
  int index = -1;  // slot of the newest point; -1 when empty
  bool filled = false;
  bool ordered = true;  // distances never fall from the oldest point to the newest (no NaN yet)
};

}  // namespace tidewell
