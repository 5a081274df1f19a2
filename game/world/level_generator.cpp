// LevelGenerator: the level table's templates and the random pick per level.
#include "game/world/level_generator.h"

namespace tidewell {

void LevelGenerator::OnCreate() { Setup(); }
void LevelGenerator::Setup() {}
bool LevelGenerator::HasLevels(int levelNr) const {
  return levelNr >= 0 && levelNr < 100 && ranges[static_cast<size_t>(levelNr)] != nullptr;
}
const LevelGenerator::Levels* LevelGenerator::Range(int levelNr) const {
  return HasLevels(levelNr) ? ranges[static_cast<size_t>(levelNr)] : nullptr;
}
const tw::Prefab* LevelGenerator::GetLevel(int) const { return nullptr; }
const tw::Prefab* LevelGenerator::GetEmptyLevel() const { return nullptr; }

}  // namespace tidewell
