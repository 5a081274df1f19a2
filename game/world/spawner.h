// A marker in a level template that creates one copy of its template when the level is activated.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/world/level_spawner.h"

namespace tw {
class Animator;
class Prefab;
}  // namespace tw

namespace tidewell {

/// Spawns when three tests pass: rarity (the level's roll, or its own with `individualRarity`, at
/// least `rarity`; below it when `reverseRarity`), loop (`newGamePlusOnly` only in later loops) and
/// version (`levelVersion` equal to the level's version, or 0). The copy is a child of the spawner,
/// so an animation of the spawner carries it.
///
/// Reuse: a level copy activated again calls Spawn again. A copy of the same template made by an
/// earlier Spawn is then put back at the spawner and every Respawnable on it is reset, instead of
/// building a new one; copies of its other templates stay at the spawner, switched off, for a later
/// pass. A spawner whose tests fail switches itself (and so its old copies) off. Prepare makes the
/// copies ahead (its template, and the essence pickup when the template is a jelly); a prepared copy
/// is shown the first time exactly as a fresh one would be.
class Spawner : public LevelSpawner {
 public:
  int GetLevelVersion() const override { return levelVersion; }
  tw::GameObject* Spawn(int version, int levelRarity, bool newGamePlus, bool jellysAreEssence) override;
  void Prepare() override;

  /// The template that the next Spawn copies (the essence pickup once jellies were turned).
  const tw::Prefab* Template() const { return templ; }
  int Rarity() const { return rarity; }
  bool ReverseRarity() const { return reverseRarity; }
  bool IndividualRarity() const { return individualRarity; }
  bool NewGamePlusOnly() const { return newGamePlusOnly; }
  float AnimationOffset() const { return animationOffset; }
  bool RandomAnimationOffset() const { return randomAnimationOffset; }
  /// The last copy made, or null.
  tw::GameObject* Spawned() const { return spawned.Get(); }

  /// The name a jelly template's root must have to be turned into essence.
  static constexpr const char* JellyName = "LPF_Enemy_Jelly";

  /// Fields: "template" (resource path), "animationOffset" (0..1), "randomAnimationOffset",
  /// "rarity" (0..101), "reverseRarity", "individualRarity", "levelVersion" (0 = every version),
  /// "newGamePlusOnly".
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  /// The rarity, loop and version tests.
  bool Decide(int version, int levelRarity, bool newGamePlus) const;
  /// Makes or reuses the copy of `what` at the spawner, switches the spawner on and starts the
  /// animation offset. Returns the copy.
  tw::GameObject* Place(const tw::Prefab* what);

 private:
  tw::Routine OffsetAnimation();

  const tw::Prefab* templ = nullptr;
  float animationOffset = 0;
  bool randomAnimationOffset = false;
  int rarity = 0;
  bool reverseRarity = false;
  bool individualRarity = false;
  int levelVersion = 0;
  bool newGamePlusOnly = false;
  tw::Animator* animator = nullptr;
  const tw::Prefab* ownTemplate = nullptr;  // as read: the jelly before any turning into essence
  tw::Ref<tw::GameObject> spawned;
  /// The copies still at the spawner, one per template it was made from (a jelly and its essence);
  /// held in place, so that a spawner first switched on late in a run allocates nothing for them.
  struct Kept {
    const tw::Prefab* from = nullptr;
    tw::Ref<tw::GameObject> copy;
    bool shown = false;  // a prepared copy that was never switched on needs no reset
  };
  /// Builds a copy of `what` under the spawner (which stays as it is) into a free slot.
  Kept* Make(const tw::Prefab* what);
  std::array<Kept, 2> kept;
  tw::RoutineId offsetRoutine;
};

}  // namespace tidewell
