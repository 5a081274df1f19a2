// Level: play area, mirroring, line ranges, activation of spawners and removal once passed.
#include "game/world/level.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/progress/game_manager.h"
#include "game/world/level_spawner.h"
#include "game/world/level_sweep.h"
#include "game/world/template_pool.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {

// Vertical half-extent of the drawn bounds of the marker sprite at `path`; false when there is none.
bool MarkerHalfHeight(tw::GameObject& root, const char* path, float& out, tw::GameObject*& marker) {
  // Set before either check, so a caller can still switch off a marker that has no sprite
  // renderer.
  marker = root.FindChild(path);
  if (!marker) return false;
  auto* sprite = marker->GetComponent<tw::SpriteRenderer>();
  if (!sprite) return false;
  out = sprite->GetBounds().extents.y;
  return true;
}

// Without a world manager, worlds count as 20 levels apiece: world 2 starts at 20, world 3 at 40.
int FirstLevelOfWorld(int world) {
  if (auto* wm = WorldManager::Instance()) return wm->GetFirstLevelNrInWorld(world);
  return (world - 1) * 20;
}

}  // namespace

void Level::ReadFields(const tw::Fields& fields) {
  fields.Read("canBeMirrored", canBeMirrored);
  fields.Read("spawnEarly", spawnEarly);
  MinMax::Read(fields, "lineAngle", lineAngle);
  MinMax::Read(fields, "linePositionX", linePositionX);
  MinMax::Read(fields, "lineHoleScale", lineHoleScale);
}

void Level::OnCreate() {
  created_ = true;
  cam = tw::Camera::Main();
  maxVersion = -1;
  spawners.clear();
  gameObject().GetComponentsInChildren<LevelSpawner>(spawners, true);
  for (LevelSpawner* s : spawners) {
    maxVersion = std::max(maxVersion, s->GetLevelVersion());
    s->gameObject().SetActive(false);
  }
  // Activate adds at most one object per spawner, so this room is enough and filling the list then
  // needs no allocation.
  activeEnemies.reserve(spawners.size());
  DrawMirroring();
  MeasurePlayArea();
}

void Level::Recycle() {
  canBeKilled = false;
  activeEnemies.clear();
  for (LevelSpawner* s : spawners) s->gameObject().SetActive(false);
  DrawMirroring();
  MeasurePlayArea();
}

void Level::PrepareSpawners() {
  // Found here too, for a copy built ahead: its set-up later finds them again in the room made now.
  spawners.clear();
  gameObject().GetComponentsInChildren<LevelSpawner>(spawners, true);
  activeEnemies.reserve(spawners.size());
  for (LevelSpawner* s : spawners) s->Prepare();
}

// A sweep value of 0 or 1 decides; -1 falls through to an even draw. A level that can't be
// mirrored keeps 1 either way. The sign goes into the x scale of the whole copy and into the angle
// and position getters, so the line above flips with the level.
void Level::DrawMirroring() {
  xScale = 1;
  const LevelSweep* sweep = CurrentLevelSweep();
  if (sweep && sweep->mirror >= 0)
    xScale = canBeMirrored && sweep->mirror == 1 ? -1 : 1;
  else if (canBeMirrored && tw::Random::Value() <= 0.5f)
    xScale = -1;
  transform().SetLocalScale(tw::Vec3{static_cast<float>(xScale), 1, 1});
}

void Level::Retire() {
  // A level already being destroyed must not be parked, or the pool would be handed a copy about
  // to vanish.
  if (IsDestroying() || gameObject().IsDestroying()) return;
  if (pool_ && source_) {
    activeEnemies.clear();
    pool_->Park(*source_, gameObject());
    return;
  }
  tw::GameObject::Destroy(&gameObject());
}

// The order matters, as the tutorial blend reads the height PlayArea has just set. With PlayArea
// at 10 and TutorialPlayArea at 6, the actual height is 0.25 x 10 + 0.75 x 6 = 7 while missions
// are not shown, and 8 once they are but the best level is below world 2. World2PlayArea comes
// last and replaces that blend until the best level reaches world 3.
void Level::MeasurePlayArea() {
  tw::GameObject& root = gameObject();
  tw::GameObject* marker = nullptr;
  float half = 0;
  if (MarkerHalfHeight(root, "PlayArea", half, marker)) {
    actualHalfHeightPlayArea = fullHalfHeightPlayArea = half;
    marker->SetActive(false);
  } else if (marker) {
    marker->SetActive(false);
  }

  // Without a profile the player counts as new, as a fresh save would have it.
  int best = 0;
  bool showMissions = false;
  if (auto* gm = GameManager::Instance()) {
    best = gm->HighScoreLevel();
    showMissions = gm->ShowMissions();
  }

  if (MarkerHalfHeight(root, "TutorialPlayArea", half, marker)) {
    marker->SetActive(false);
    fullHalfHeightPlayArea = half;
    if (!showMissions)
      actualHalfHeightPlayArea = 0.25f * actualHalfHeightPlayArea + 0.75f * fullHalfHeightPlayArea;
    else if (best < FirstLevelOfWorld(2))
      actualHalfHeightPlayArea = 0.5f * actualHalfHeightPlayArea + 0.5f * fullHalfHeightPlayArea;
  }

  if (MarkerHalfHeight(root, "World2PlayArea", half, marker)) {
    fullHalfHeightPlayArea = half;
    marker->SetActive(false);
    if (best < FirstLevelOfWorld(3)) actualHalfHeightPlayArea = fullHalfHeightPlayArea;
  }
}

// Passes the roll about 2 times in 100, and even then is false just before a new world: level 19
// gives next = 20, which the fallback rejects because 20 % 20 is 0, while level 18 gives 19 and
// passes.
bool Level::JellysAreEssence() const {
  if (tw::Random::Value() >= 0.02f) return false;
  const int next = levelNr + 1;
  if (auto* wm = WorldManager::Instance()) return !wm->IsFirstLevelInWorld(next);
  return !(next == -2 || (next >= 20 && next % 20 == 0));
}

void Level::Activate(int newgameplus) {
  const bool jellysAreEssence = JellysAreEssence();
  activeEnemies.clear();
  gameObject().SetActive(true);
  // The upper bound is exclusive: a highest version of 3 rolls 1, 2 or 3. Version and rarity are
  // rolled once here, so all spawners of the level work from the same numbers.
  int version = maxVersion < 1 ? 1 : tw::Random::Range(1, maxVersion + 1);
  if (const LevelSweep* sweep = CurrentLevelSweep(); sweep && sweep->version > 0)
    version = std::clamp(sweep->version, 1, std::max(1, maxVersion));
  const int levelRarity = tw::Random::Range(0, 101);
  for (LevelSpawner* s : spawners)
    if (tw::GameObject* spawned = s->Spawn(version, levelRarity, newgameplus > 0, jellysAreEssence))
      activeEnemies.emplace_back(spawned);
}

void Level::SetCanBeKilled(bool value) {
  canBeKilled = value;
  // An inactive level gets no updates; it spawned nothing that could still be in view.
  if (canBeKilled && !gameObject().ActiveInHierarchy() && !IsDestroying()) Retire();
}

// Once the camera has passed, one object still inside the view, widened by 3, is enough to keep
// the level for another frame. Those found outside before it are switched off and skipped from
// then on, even if the view would reach them again. With none left in view, or no camera, the
// level retires.
void Level::OnUpdate() {
  if (!canBeKilled) return;
  if (!cam) cam = tw::Camera::Main();
  if (tw::Camera* c = cam.Get()) {
    const tw::WorldRect view = c->ViewRect().Expanded(3);
    for (const auto& ref : activeEnemies) {
      tw::GameObject* obj = ref.Get();
      if (!obj || !obj->ActiveInHierarchy()) continue;
      if (view.Contains(obj->transform().Position().xy())) return;
      obj->SetActive(false);
    }
  }
  Retire();
}

// A draw of 15 degrees becomes -15 when the level is mirrored.
float Level::GetRandomLineAngle() const { return lineAngle.GetRandomValue() * static_cast<float>(xScale); }
float Level::GetRandomLinePosition() const {
  return linePositionX.GetRandomValue() * static_cast<float>(xScale);
}
float Level::GetRandomLineHoleScale() const { return lineHoleScale.GetRandomValue(); }

}  // namespace tidewell
