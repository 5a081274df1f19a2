// A forced layout for the level sweep and for tests that need a known field: every level the
// generator picks is one template, activated in one version and mirrored or not.
#pragma once

namespace tw {
class Prefab;
}

namespace tidewell {

struct LevelSweep {
  const tw::Prefab* level = nullptr;  ///< every level is a copy of this; nullptr: the level table's pick
  int version = 0;                    ///< 1.. the version to activate (clamped to the template's); 0: random
  int mirror = -1;                    ///< 1 mirrored (where the template allows it), 0 not; -1: random
};

/// The sweep in force, or nullptr (the game).
const LevelSweep* CurrentLevelSweep();
/// Puts `sweep` in force until it is set again (nullptr ends it); the caller keeps it alive.
void SetLevelSweep(const LevelSweep* sweep);

}  // namespace tidewell
