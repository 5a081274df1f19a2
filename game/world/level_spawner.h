// What a level asks of the spawners placed in its template.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

/// Base of the spawners a level finds in its template and calls when it is activated.
class LevelSpawner : public tw::Component {
 public:
  /// The level version the spawner takes part in; 0 for every version.
  virtual int GetLevelVersion() const = 0;
  /// Decides and creates the spawner's content: `version` 1 to the level's highest, `levelRarity`
  /// the level's roll 0 to 100. Returns the created copy, or nullptr when nothing was spawned.
  virtual tw::GameObject* Spawn(int version, int levelRarity, bool newGamePlus, bool jellysAreEssence) = 0;
  /// Builds, switched off, every copy a later Spawn may need; called once when the level copy is
  /// built, so that a spawner first switched on in a later loop or version builds nothing then.
  virtual void Prepare() {}
};

}  // namespace tidewell
