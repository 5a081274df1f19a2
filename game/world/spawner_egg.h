// A spawner of eggs: a shortcut's or a heroine's, offered only while the player may still find it.
#pragma once

#include <string>

#include "game/world/spawner.h"

namespace tidewell {

class Squid;

/// A shortcut egg needs the mission "warp_eggs" done, no shortcut egg carried, this shortcut not yet
/// collected and no shortcut being paid for; a heroine egg needs "heroine_eggs" done, no heroine egg
/// carried and this egg not yet collected. An id that is neither never spawns. The jelly flag does
/// not apply.
class SpawnerEgg : public Spawner {
 public:
  tw::GameObject* Spawn(int version, int levelRarity, bool newGamePlus, bool jellysAreEssence) override;

  const std::string& ItemId() const { return itemId; }
  bool CanSpawnOnShortcut() const;
  bool CanSpawnOnHeroine() const;

  /// Fields: those of Spawner and "itemId" (a shortcut id "world2".."world5" or a heroine id).
  void ReadFields(const tw::Fields& fields) override;

 private:
  Squid* FindSquid() const;

  std::string itemId;
};

}  // namespace tidewell
