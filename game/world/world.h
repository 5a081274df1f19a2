// World streaming: the shaft of lines and levels built ahead of the camera and retired behind it,
// the backdrop scrolling with it, the surface above level 99, and the run's special moments.
//
// Scene contract: World sits on "/Game" with Game and LevelGenerator, and has the children
// "BackTop" (Top), "BackgroundLayer" and "MidLayer" (ParallaxLayer) and "Shortcuts" (ShortcutHat).
// Its after-update work runs after the camera rig's (LateOrder::Camera), wherever the rig is.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/world/backdrop.h"
#include "game/world/template_pool.h"

namespace tw {
class Prefab;
}

namespace tidewell {

class Background;
class CameraController;
class Level;
class LevelGenerator;
class Line;
class MidLayerScenery;
class ParallaxLayer;
class ShortcutHat;
class Top;

/// What the world and the camera read of the run controller: the level and the loop count.
/// By default they read the `Game` on "/Game"; tests hand them a stand-in.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  /// -2 before play, -1 until the first break, 0..99, 100 at the surface.
  virtual int CurrentLevel() const = 0;
  /// Surfaces reached in this run.
  virtual int NewGamePlus() const = 0;
};

class World : public tw::Component {
 public:
  /// `NextWorldY` when no line into a next world is known.
  static constexpr float NoNextWorldY = 2147483648.0f;
  /// Lines made when the world is created.
  static constexpr int InitialLines = 15;

  // Called by the run controller.
  /// At the reset of a run: the shaft emptied, the backdrop back at the camera.
  void Reset();
  /// Play starts with the player at `squidY`: the first line and level are placed.
  void OnTutorialEnded(float squidY);
  /// After every break, once the level has advanced; `newWorld` when the look changed.
  void OnBreakThrough(bool newWorld);
  /// The player is at the top of the jump out of the water: the levels move far down.
  void OnSurfaceLevelApex();
  /// Just before re-entry: the surface stops its parallax and its screen place is kept.
  void OnSurfaceLevelReenterBefore();
  /// Re-entry: the surface and backdrop are laid out again near the origin, same picture on screen.
  void OnSurfaceLevelReenter(tw::Vec3 squidPosition);
  /// The player entered a shortcut to the world starting at `destinationLevel`.
  void OnShortcutTaken(int destinationLevel);
  /// The run ended: the background tiles fade to the game-over overlay.
  void OnGameOver();
  /// y of the line that leads into the next world; NoNextWorldY when none is known.
  float NextWorldY() const { return nextWorldY; }

  // The streaming steps, public for tests.
  /// Builds at most one level and the line above it (see the file comment of world.cpp).
  void BuildWorld(bool justAfterShortcut);
  /// Activates levels and lines that the camera has come near; returns passed lines to the pool.
  void ActivateLinesAndLevels();
  /// A free line of the pool, reset; a new one when none is free or `forceInstantiate`.
  Line* GetUnusedLine(bool forceInstantiate = false);

  // Views for tests and the backdrop.
  const std::vector<Line*>& Lines() const { return lines; }
  const std::vector<Level*>& InstantiatedLevels() const { return instantiatedlevels; }
  const std::vector<Background*>& Backgrounds() const { return backdrop.Tiles(); }
  const std::vector<MidLayerScenery*>& Mids() const { return backdrop.Pieces(); }
  /// The three pieces of a scenery template (empty when it has none).
  const std::vector<MidLayerScenery*>& SceneryOf(const tw::Prefab* sceneryTemplate) const {
    return backdrop.SceneryOf(sceneryTemplate);
  }
  Top* BackgroundTop() const { return backgroundTop; }
  ParallaxLayer* BackgroundLayer() const { return backgroundLayer; }
  ParallaxLayer* MidLayer() const { return midLayer; }
  bool Ingame() const { return ingame; }
  float LastLineY() const { return lastLineY; }
  int NextLevelNr() const { return nextLevelNr; }
  float BackgroundSize() const { return backdrop.TileSize(); }
  float BackgroundScale() const { return backdrop.TileScale(); }
  float StartCamMinY() const { return startCamMinY; }

  float UnitsFromTutorialToFirstLine() const { return unitsFromTutorialToFirstLine; }
  float UnitsToLineCreation() const { return unitsToLineCreation; }
  float UnitsToLevelCreation() const { return unitsToLevelCreation; }
  float UnitsFromLineToLevel() const { return unitsFromLineToLevel; }
  float UnitsFromLevelToLine() const { return unitsFromLevelToLine; }

  /// Levels alive at once (built ahead, in view, not yet retired; 9 at most seen in play): the
  /// copies of a template built ahead cover it appearing that often in so many consecutive levels.
  static constexpr int LevelsAliveAtOnce = 10;

  /// Running totals of the streaming work, for profiling tools that look at single frames.
  struct WorkCounts {
    uint64_t levelsPlaced = 0;     // levels taken and placed in the shaft
    uint64_t copiesBuilt = 0;      // level copies built (ahead or when none was parked)
    uint64_t copiesSetUp = 0;      // built-ahead copies set up when first taken
    uint64_t copiesReused = 0;     // retired copies made fresh again
    uint64_t levelsActivated = 0;  // levels whose spawners ran
  };
  const WorkCounts& Work() const { return work_; }

  /// The run read for the level and loop count (tests; by default the run controller).
  void SetRun(const RunProgress* run) { runOverride = run; }

  /// Fields: "backgroundFab", "lineType" (template paths), "height" (scenery height unit),
  /// "camera" (reference to the rig's CameraController), and the five distances
  /// "unitsFromTutorialToFirstLine", "unitsToLineCreation", "unitsToLevelCreation",
  /// "unitsFromLineToLevel", "unitsFromLevelToLine".
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }

 private:
  int CurrentLevel() const;
  int NewGamePlus() const;
  float CameraCenterY() const;
  void CameraEdges(float& bottom, float& top) const;
  void NewWorldRefresh();
  void ResetAllLines();
  /// Retires every level built (each goes back to the pool).
  void DestroyLevels();
  /// A copy of the level template: a retired one made fresh again, else a new copy.
  Level* TakeLevel(const tw::Prefab& tmpl);
  /// Builds ahead, switched off and parked, the copies that the templates of level `levelNr` can
  /// need at once, so that a later loop, or another pick among them, builds none.
  void WarmLevels(int levelNr);

  // Editor fields.
  const tw::Prefab* backgroundFab = nullptr;
  const tw::Prefab* lineType = nullptr;
  float height = 10;
  CameraController* camera = nullptr;
  float unitsFromTutorialToFirstLine = 15;
  float unitsToLineCreation = 15;
  float unitsToLevelCreation = 10;
  float unitsFromLineToLevel = 4;
  float unitsFromLevelToLine = 4;

  // Found when created.
  ParallaxLayer* backgroundLayer = nullptr;
  ParallaxLayer* midLayer = nullptr;
  ShortcutHat* shortcuts = nullptr;
  Top* backgroundTop = nullptr;
  LevelGenerator* levelGenerator = nullptr;
  std::unique_ptr<RunProgress> game;  // reads the run controller on the same object
  const RunProgress* runOverride = nullptr;

  std::vector<Line*> lines;
  Backdrop backdrop;
  float startCamMinY = 0;
  std::vector<Level*> instantiatedlevels;
  TemplatePool levelPool;                // retired level copies, by template
  tw::GameObject* warmHolder = nullptr;  // switched off: copies built ahead stay unset-up under it
  // Levels whose templates have all their copies built ahead: the pool only grows, so they never
  // need counting again.
  std::array<bool, 100> warmedLevels{};
  bool ingame = false;
  float lastLineY = 0;
  int nextLevelNr = 0;
  tw::Vec3 screenPoint{0, 0, 0};
  float nextWorldY = NoNextWorldY;
  bool started = false;
  WorkCounts work_;
};

}  // namespace tidewell
