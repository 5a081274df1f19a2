// The forced level layout.
#include "game/world/level_sweep.h"

namespace tidewell {

namespace {
const LevelSweep* current = nullptr;
}

const LevelSweep* CurrentLevelSweep() { return current; }
void SetLevelSweep(const LevelSweep* sweep) { current = sweep; }

}  // namespace tidewell
