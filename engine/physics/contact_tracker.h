// Touching pairs of one step compared with the last, turned into enter, stay and exit hook calls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

namespace tw {

class Collider;

/// Internal to the physics facility. The world adds every touching Box2D contact of a step, then
/// calls Dispatch. Pairs are keyed by the colliders' serials (older first), so the order of the hook
/// calls follows creation order and not memory addresses.
class ContactTracker {
 public:
  ContactTracker();

  void BeginStep() { current_.clear(); }
  /// One touching contact of this step. `a` must have the smaller serial; `normal` points from a to
  /// b. A pair may be added several times (one per segment or fixture); points are pooled.
  void Add(Collider* a, Collider* b, bool trigger, const Vec2* points, int pointCount, Vec2 normal);
  /// Merges this step's contacts, compares them with the last step's and calls the hooks.
  void Dispatch();
  /// Drops every pair with `c`, silently (it is going away).
  void Forget(const Collider* c);
  /// Pairs touching after the last Dispatch.
  size_t TouchingCount() const { return previous_.size(); }

 private:
  struct Record {
    uint64_t key = 0;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> refA, refB;
    int pointCount = 0;
    Vec2 points[Collision::MaxContacts];
    Vec2 normal;  // from a to b
  };
  enum class Kind : uint8_t { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool fromPrevious;
    uint32_t index;
  };

  void Deliver(Kind kind, const Record& r, bool toA) const;

  std::vector<Record> previous_;  // sorted by key; the pairs touching after the last step
  std::vector<Record> current_;
  std::vector<Event> exits_;   // sent first
  std::vector<Event> events_;  // enters and stays
  bool dispatching_ = false;
};

}  // namespace tw
