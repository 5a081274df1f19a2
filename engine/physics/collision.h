// What a solid contact hands to OnCollisionEnter / OnCollisionStay.
#pragma once

#include "engine/core/math.h"

namespace tw {

class Collider;
class GameObject;

/// One touching pair of solid colliders as seen from the receiving object. Valid only during the
/// call; keep a Ref to the collider, never the pointer, to use it later.
struct Collision {
  /// Most contact points kept per pair (a circle across the joint of an edge collider has two
  /// segments under it, each with up to two points).
  static constexpr int MaxContacts = 8;

  Collider* other = nullptr;  ///< the collider touched
  Collider* self = nullptr;   ///< the receiving object's collider
  /// Unit vector from the other collider towards this one: the way this one would be pushed out.
  Vec2 normal;
  /// The other collider's velocity minus this one's, each measured from how far its object moved
  /// over the last physics step (world units per second).
  Vec2 relativeVelocity;
  int contactCount = 0;        ///< at least 1 for a touching pair
  Vec2 contacts[MaxContacts];  ///< world points, midway between the two surfaces

  /// The touched object.
  GameObject& gameObject() const;
  Vec2 GetContact(int index) const { return contacts[index]; }
};

}  // namespace tw
