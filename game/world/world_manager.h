// Level and world numbering across loops, and the look of the current world.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "game/world/color_type.h"
#include "game/world/world_data.h"

namespace tidewell {

class WorldManager : public tw::Service<WorldManager> {
 public:
  static constexpr int SurfaceLevel = 100;
  static constexpr int Tutoriallevel = -2;
  static constexpr int PreGameLevel = -1;

  void ReadFields(const tw::Fields& fields) override;

  /// Makes the look of `level` current; true when the current record changed.
  bool UpdateCurrentWorld(int level);
  tw::Color GetCurrentColor(ColorType ct) const;
  tw::Color GetCurrentHighlightColor() const { return currentWorld->highlightColor; }
  tw::Color GetCurrentBrightColor() const { return currentWorld->brightColor; }
  tw::Color GetCurrentDarkColor() const { return currentWorld->darkColor; }
  const std::string& GetCurrentBackground() const { return currentWorld->background; }
  const std::string& GetCurrentLine() const { return currentWorld->line; }
  const tw::Prefab* GetCurrentSceneryType() const { return currentWorld->scenery; }
  /// The five scenery templates in world order, repeats kept.
  std::vector<const tw::Prefab*> GetAllSceneryType() const;

  int GetWorldNumber(int level) const;
  int GetWorldNumberWithNewGamePlus(int level, int newGamePlus) const;
  int GetLevelNumberWithNewGamePlus(int level, int newgameplus) const;
  bool IsFirstLevelInWorld(int level) const;
  int GetFirstLevelNrInWorld(int worldNr) const;
  bool AboveLastWorldStart(int level) const;
  int LevelsToNextWorld(int level) const;
  int GetNumberOfWorlds() const { return static_cast<int>(worlds.size()); }

  /// The look record in force (for tests and the backdrop).
  const WorldData* CurrentWorld() const { return currentWorld; }
  const WorldData& World(int worldNr) const { return *looks[static_cast<size_t>(worldNr - 1)]; }

 protected:
  void OnServiceCreate() override;

 private:
  const WorldData* LookOf(int level) const;

  WorldData world1, world2, world3, world4, world5;
  std::array<WorldData*, 5> looks{&world1, &world2, &world3, &world4, &world5};
  std::map<int, const WorldData*> worlds;
  const WorldData* currentWorld = &world1;
  std::array<int, 101> levelToWorld{};
};

}  // namespace tidewell
