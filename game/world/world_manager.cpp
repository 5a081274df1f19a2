// Level-to-world tables, counting across loops, and the current world's look.
#include "game/world/world_manager.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/content/read_check.h"

namespace tidewell {

// Fills five world looks from content and answers which world a level belongs to, within one loop
// and across loops. The worlds map holds pointers to the five look members, keyed by the first
// level of each world, so reading fills them in place. UpdateCurrentWorld moves currentWorld along
// that map, and the colour getters read whatever it points to.
void WorldManager::ReadFields(const tw::Fields& fields) {
  // Each look is either a record inline or the resource path of a look file ("Worlds/World1").
  static const char* const keys[] = {"world1", "world2", "world3", "world4", "world5"};
  for (size_t i = 0; i < 5; ++i) {
    if (fields.IsRecord(keys[i])) {
      WorldData::Read(fields.Object(keys[i]), *looks[i]);
    } else if (fields.Has(keys[i])) {
      std::string path;
      fields.Read(keys[i], path);
      if (!tw::Content::Exists(path)) fields.Fail(keys[i], "no world look '" + path + "'");
      tw::ReadWholeFile(tw::Content::Json(path), tw::Content::FileOf(path),
                        [&](const tw::Fields& look) { WorldData::Read(look, *looks[i]); });
    }
  }
}

void WorldManager::OnServiceCreate() {
  worlds.clear();
  worlds[-2] = &world1;
  worlds[20] = &world2;
  worlds[40] = &world3;
  worlds[60] = &world4;
  worlds[80] = &world5;
  currentWorld = LookOf(0);
  // Counts the keys at or below i: level 19 gives 1, level 20 gives 2, level 99 gives 5. Level 100
  // is forced to 1, so with one loop counted it becomes world 6, the first of the next five.
  for (int i = 0; i <= 100; ++i) {
    int count = 0;
    for (const auto& [key, look] : worlds)
      if (key <= i) ++count;
    levelToWorld[static_cast<size_t>(i)] = i == 100 ? 1 : count;
  }
}

const WorldData* WorldManager::LookOf(int level) const {
  const WorldData* found = nullptr;
  for (const auto& [key, look] : worlds) {
    if (key > level) break;
    found = look;
  }
  return found;
}

bool WorldManager::UpdateCurrentWorld(int level) {
  const WorldData* look = LookOf(level);
  // A level below -2 has no look, so the current one stays in force.
  if (!look || look == currentWorld) return false;
  currentWorld = look;
  return true;
}

tw::Color WorldManager::GetCurrentColor(ColorType ct) const {
  switch (ct) {
    case ColorType::Highlight: return currentWorld->highlightColor;
    case ColorType::Back: return currentWorld->brightColor;
    default: return tw::Color{1, 1, 1, 1};
  }
}

std::vector<const tw::Prefab*> WorldManager::GetAllSceneryType() const {
  return {world1.scenery, world2.scenery, world3.scenery, world4.scenery, world5.scenery};
}

int WorldManager::GetWorldNumber(int level) const {
  if (level < 0 || level > 100) return 1;
  return levelToWorld[static_cast<size_t>(level)];
}

int WorldManager::GetWorldNumberWithNewGamePlus(int level, int newGamePlus) const {
  return GetWorldNumber(level) + 5 * newGamePlus;
}

int WorldManager::GetLevelNumberWithNewGamePlus(int level, int newgameplus) const {
  // The surface is numbered with the loop just finished: level 100 with newgameplus 1 gives 99,
  // while level 0 gives 100.
  int n = level == SurfaceLevel ? newgameplus - 1 : newgameplus;
  int c = std::clamp(level, -1, 99);
  return 100 * n + c;
}

bool WorldManager::IsFirstLevelInWorld(int level) const { return worlds.count(level) > 0 || level == 100; }

int WorldManager::GetFirstLevelNrInWorld(int worldNr) const {
  if (worldNr > GetNumberOfWorlds() || worldNr < 1) return 0;
  auto it = worlds.begin();
  // Keys are sorted, so world 3 steps twice and lands on 40; world 1 gives -2, not 0.
  std::advance(it, worldNr - 1);
  return it->first;
}

bool WorldManager::AboveLastWorldStart(int level) const { return level > worlds.rbegin()->first; }

int WorldManager::LevelsToNextWorld(int level) const {
  // upper_bound passes over a key equal to level, so level 20 is 20 short of 40; from 80 on, the
  // surface at 100 is the target.
  auto it = worlds.upper_bound(level);
  int next = it == worlds.end() ? 100 : it->first;
  return next - level;
}

}  // namespace tidewell
