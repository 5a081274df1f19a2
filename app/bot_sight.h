// What the bot sees of the field in view: solid hazards, the zones that wake or pull, pickups and
// currents, read from the levels' spawned content each frame into reused lists.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace tw {
class Collider;
class GameObject;
}  // namespace tw

namespace tidewell {

class World;
class ElementWind;
class ElementWhirlwind;

namespace app {

/// A solid part that ends the run on touch, as a circle moving in a straight line.
struct SeenHazard {
  tw::Vec2 position, velocity;  ///< world units, units per second
  float radius = 0;
};

/// An area best kept out of: it wakes an enemy, is a stalk-up's column or a whirler's pull.
struct SeenZone {
  enum class Kind { Wake, Column, LiveColumn, Pull };
  Kind kind = Kind::Wake;
  tw::Vec2 min, max;  ///< box for columns
  tw::Vec2 centre;    ///< circle for the others
  float radius = 0;
};

class BotSight {
 public:
  /// Reads every spawned object of the world's levels within `viewBottom`..`viewTop`.
  void Look(const World& world, float viewBottom, float viewTop);

  const std::vector<SeenHazard>& Hazards() const { return hazards_; }
  const std::vector<SeenZone>& Zones() const { return zones_; }
  const std::vector<tw::Vec2>& Pickups() const { return pickups_; }
  /// Horizontal push of the winds at `p` (units per second), as the character would feel it.
  float WindAt(tw::Vec2 p) const;
  /// Upward push of the drafts at `p`.
  float DraftAt(tw::Vec2 p) const;

 private:
  void AddEnemy(const tw::GameObject& root, int kind);

  std::vector<SeenHazard> hazards_;
  std::vector<SeenZone> zones_;
  std::vector<tw::Vec2> pickups_;
  std::vector<const ElementWind*> winds_;
  std::vector<const ElementWhirlwind*> drafts_;
  std::vector<tw::Collider*> colliders_;
};

}  // namespace app
}  // namespace tidewell
