// The root component of a level template: play-area size, mirroring, line ranges, activation, removal.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/util/min_max.h"

namespace tw {
class Camera;
class Prefab;
}  // namespace tw

namespace tidewell {

class LevelSpawner;
class TemplatePool;

class Level : public tw::Component {
 public:
  /// Spawns the level's content in a random version and switches the level on.
  void Activate(int newgameplus);
  /// Angle in degrees for the line above the level, mirrored with the level.
  float GetRandomLineAngle() const;
  /// Horizontal hole offset for the line above the level, world units, mirrored with the level.
  float GetRandomLinePosition() const;
  /// Hole scale for the line above the level (never mirrored).
  float GetRandomLineHoleScale() const;
  /// The level is activated earlier than others.
  bool SpawnEarly() const { return spawnEarly; }

  /// Level number, set by the world.
  int LevelNr() const { return levelNr; }
  void SetLevelNr(int nr) { levelNr = nr; }
  /// Set by the world once the camera has passed the level; it then removes itself when its
  /// spawned objects have left the view. A level never activated has nothing in view and goes at once.
  bool CanBeKilled() const { return canBeKilled; }
  void SetCanBeKilled(bool value);
  /// A level made from `source` goes back to `pool` when it is done instead of being destroyed.
  void SetPool(TemplatePool* pool, const tw::Prefab* source) {
    pool_ = pool;
    source_ = source;
  }
  /// Whether OnCreate ran: a copy built ahead and parked has not been set up yet.
  bool Created() const { return created_; }
  /// A parked copy taken again: back to the state of a fresh copy (spawners off, not yet passed,
  /// mirroring drawn again, play area measured again). What the spawners made is reused by them.
  void Recycle();
  /// Has every spawner build the copies it may need in any version or loop (see LevelSpawner::Prepare).
  void PrepareSpawners();
  /// Done at once: parked in its pool, or destroyed when it has none.
  void Retire();
  /// Half height used for spacing the lines, world units.
  float ActualHalfHeightPlayArea() const { return actualHalfHeightPlayArea; }
  /// Half height used for the activation distance, world units.
  float FullHalfHeightPlayArea() const { return fullHalfHeightPlayArea; }

  /// 1, or -1 when mirrored.
  int XScale() const { return xScale; }
  /// Highest spawner version in the template; -1 when it has no spawners.
  int MaxVersion() const { return maxVersion; }
  bool CanBeMirrored() const { return canBeMirrored; }
  MinMax LineAngle() const { return lineAngle; }
  MinMax LinePositionX() const { return linePositionX; }
  MinMax LineHoleScale() const { return lineHoleScale; }
  /// What the spawners produced at activation (entries turn null once destroyed).
  const std::vector<tw::Ref<tw::GameObject>>& ActiveEnemies() const { return activeEnemies; }

  /// Fields: "canBeMirrored", "spawnEarly", "lineAngle", "linePositionX", "lineHoleScale"
  /// (the ranges as [min, max] or {"min", "max"}).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void MeasurePlayArea();
  void DrawMirroring();
  bool JellysAreEssence() const;

  bool canBeMirrored = true;
  bool spawnEarly = false;
  MinMax lineAngle{0, 0};
  MinMax linePositionX{0, 0};
  MinMax lineHoleScale{1, 1};
  int levelNr = 0;
  bool canBeKilled = false;
  std::vector<LevelSpawner*> spawners;
  std::vector<tw::Ref<tw::GameObject>> activeEnemies;
  float actualHalfHeightPlayArea = 0;
  float fullHalfHeightPlayArea = 0;
  int maxVersion = -1;
  tw::Ref<tw::Camera> cam;
  int xScale = 1;
  TemplatePool* pool_ = nullptr;
  const tw::Prefab* source_ = nullptr;
  bool created_ = false;
};

}  // namespace tidewell
